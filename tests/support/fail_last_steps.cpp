// The last steps of a save failing on the real disk: fsync, fdatasync, close,
// rename (rename, renameat, renameat2) and link fail for the paths a pattern
// names, as a disk or a network mount fails them. Built into the tests, and
// as a module the end-to-end tests preload (LD_PRELOAD) into the programs.
// Read at every call, so that a test can change them as it goes:
//   KESTRANO_FAIL_STEPS  the steps that fail, by name: "fsync,close"
//   KESTRANO_FAIL_PATHS  an fnmatch pattern of the path: a descriptor's file
//                        (the folder, for a folder's fsync), either name of a
//                        rename or link; a relative name is made whole from
//                        the current folder, without a leading "./"
//   KESTRANO_FAIL_AFTER  matching calls let through before the first that
//                        fails (0)
//   KESTRANO_FAIL_TIMES  calls that fail, then the rest go through (all)
//   KESTRANO_FAIL_ERRNO  the error (EIO)
// A failed close closes the descriptor all the same, as Linux does; a failed
// rename or link leaves both names as they were. A change of any of them
// starts the count again.

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

// Seen by a test: the steps can be made to fail in this process.
extern "C" const int kestranoFailLastSteps = 1;

namespace {

std::string wholePath(const char* path) {
  if (path == nullptr || path[0] == '/') return path != nullptr ? path : "";
  while (path[0] == '.' && path[1] == '/') path += 2;
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return path;
  return std::string(folder) + "/" + path;
}

std::string pathOfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

bool namesStep(const char* steps, const char* step) {
  const size_t length = std::strlen(step);
  for (const char* at = steps; (at = std::strstr(at, step)) != nullptr; at += length) {
    const bool starts = at == steps || at[-1] == ',';
    const bool ends = at[length] == '\0' || at[length] == ',';
    if (starts && ends) return true;
  }
  return false;
}

// The step is one the settings name: its paths are worth working out.
bool chosen(const char* step) {
  const char* steps = std::getenv("KESTRANO_FAIL_STEPS");
  return steps != nullptr && std::getenv("KESTRANO_FAIL_PATHS") != nullptr &&
         namesStep(steps, step);
}

// Whether this call of a chosen step on these paths fails; the count kept under a lock.
bool fails(const std::string& path, const std::string& other = {}) {
  const char* steps = std::getenv("KESTRANO_FAIL_STEPS");
  const char* pattern = std::getenv("KESTRANO_FAIL_PATHS");
  const bool matches = fnmatch(pattern, path.c_str(), 0) == 0 ||
                       (!other.empty() && fnmatch(pattern, other.c_str(), 0) == 0);
  if (!matches) return false;
  const char* after = std::getenv("KESTRANO_FAIL_AFTER");
  const char* times = std::getenv("KESTRANO_FAIL_TIMES");
  const std::string settings = std::string(steps) + '\n' + pattern + '\n' + (after ? after : "") +
                               '\n' + (times ? times : "");
  static std::mutex guard;
  static std::string counted;
  static long seen = 0;
  const std::lock_guard lock(guard);
  if (settings != counted) {
    counted = settings;
    seen = 0;
  }
  const long n = seen++;
  const long first = after != nullptr ? std::atol(after) : 0;
  return n >= first && (times == nullptr || n < first + std::atol(times));
}

int failure() {
  const char* error = std::getenv("KESTRANO_FAIL_ERRNO");
  errno = error != nullptr ? std::atoi(error) : EIO;
  return -1;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  return chosen("fsync") && fails(pathOfDescriptor(fd)) ? failure() : real(fd);
}

int fdatasync(int fd) {
  static const auto real = next<int (*)(int)>("fdatasync");
  return chosen("fdatasync") && fails(pathOfDescriptor(fd)) ? failure() : real(fd);
}

int close(int fd) {
  static const auto real = next<int (*)(int)>("close");
  if (!chosen("close")) return real(fd);
  const bool failing = fails(pathOfDescriptor(fd));
  const int closed = real(fd);
  return failing ? failure() : closed;
}

int rename(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  return chosen("rename") && fails(wholePath(to), wholePath(from)) ? failure() : real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
  // Names relative to a folder descriptor other than the current folder are matched as given.
  return chosen("rename") && fails(wholePath(to), wholePath(from))
             ? failure()
             : real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return chosen("rename") && fails(wholePath(to), wholePath(from))
             ? failure()
             : real(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("link");
  return chosen("link") && fails(wholePath(to), wholePath(from)) ? failure() : real(from, to);
}

}  // extern "C"
