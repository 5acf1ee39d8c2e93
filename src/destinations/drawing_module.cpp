#include "destinations/drawing_module.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "posix/posix_disk.hpp"

// Set by the build: the module's file name, and its installed folder as seen
// from the installed programs' folder.
#ifndef KESTRANO_MODULE_FILE
#define KESTRANO_MODULE_FILE "kestrano-drawing.so"
#endif
#ifndef KESTRANO_MODULE_FROM_PROGRAM
#define KESTRANO_MODULE_FROM_PROGRAM "../lib/kestrano"
#endif

// Present when the module is linked into the program, as in the tests.
extern "C" const kestrano::DrawingModule* kestranoDrawingModule() __attribute__((weak));

namespace kestrano {
namespace {

// dlopen maps a module without looking at its size, and a module cut short
// (a half-copied install) ends the process with SIGBUS at the first page past
// its end. Its ELF headers tell how long it is: the reason it is shorter, or
// nothing (a file that is no ELF file at all is dlopen's to refuse).
std::optional<std::string> cutShort(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  ElfW(Ehdr) header{};
  const bool whole = fstat(fd, &st) == 0 &&
                     pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  if (whole && std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t needed = sizeof header;
  if (whole) {
    needed = std::max({needed, header.e_phoff + std::uint64_t{header.e_phnum} * header.e_phentsize,
                       header.e_shoff + std::uint64_t{header.e_shnum} * header.e_shentsize});
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    const auto bytes = static_cast<ssize_t>(segments.size() * sizeof(ElfW(Phdr)));
    if (header.e_phentsize == sizeof(ElfW(Phdr)) && needed <= size &&
        pread(fd, segments.data(), static_cast<size_t>(bytes),
              static_cast<off_t>(header.e_phoff)) == bytes) {
      for (const ElfW(Phdr) & segment : segments)
        needed = std::max(needed, std::uint64_t{segment.p_offset} + segment.p_filesz);
    }
  }
  ::close(fd);
  if (size >= needed) return std::nullopt;
  return path + " is cut short: " + std::to_string(size) + " of its " + std::to_string(needed) +
         " bytes";
}

// Where the module may be, in turn: beside the program (a build tree), then
// where the installed programs find it.
std::vector<std::string> modulePlaces() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string folder = n > 0 ? folderOf(std::string(exe, static_cast<size_t>(n))) : ".";
  return {folder + "/" KESTRANO_MODULE_FILE,
          (std::filesystem::path(folder) / KESTRANO_MODULE_FROM_PROGRAM / KESTRANO_MODULE_FILE)
              .lexically_normal()
              .string()};
}

std::string refusal(const std::string& failure) {
  return "PDF pages and CUPS queues need the program's drawing module: " + failure;
}

const DrawingModule* load() {
  if (kestranoDrawingModule != nullptr) return kestranoDrawingModule();
  const std::vector<std::string> candidates = modulePlaces();
  std::string failure;
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    if (auto reason = cutShort(path)) {
      failure = *reason;
      continue;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = dlerror();
      continue;
    }
    using Entry = const DrawingModule* (*)();
    if (auto entry = reinterpret_cast<Entry>(dlsym(module, "kestranoDrawingModule")))
      return entry();
    failure = path + " is not the drawing module";
  }
  if (failure.empty()) failure = candidates.back() + " is not there";
  throw DrawingError(refusal(failure));
}

}  // namespace

const DrawingModule& drawingModule() {
  static std::mutex guard;
  static const DrawingModule* module = nullptr;
  const std::lock_guard lock(guard);
  if (module == nullptr) {
    module = load();  // a failure is tried again next time
    module->readSignalFlag(terminatingSignalFlag());
  }
  return *module;
}

std::optional<ModuleProblem> drawingModuleProblem() {
  if (kestranoDrawingModule != nullptr) return std::nullopt;
  const std::vector<std::string> candidates = modulePlaces();
  std::optional<ModuleProblem> problem;
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    const auto reason = cutShort(path);
    if (!reason) return std::nullopt;
    problem = ModuleProblem{path, reason->substr(std::min(reason->size(), path.size() + 1))};
  }
  return problem.value_or(ModuleProblem{candidates.back(), "is not there"});
}

}  // namespace kestrano
