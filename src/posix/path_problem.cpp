/*
 * Turns an errno into a phrase that names the path, and looks at the path again where the number
 * alone leaves the cause open. Those looks come after the failure, so they tell what the path is
 * now, and a look that fails falls back to the more general wording.
 */
#include "posix/path_problem.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrano {
namespace {

// Where a symbolic link leads, or nothing when the path is not one.
std::string linkTarget(const std::string& path) {
  struct stat entry {};
  // lstat sees the link itself; stat would follow it and fail when the target is missing, the very
  // case asked about.
  if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return {};
  std::string target(4096, '\0');
  const ssize_t n = readlink(path.c_str(), target.data(), target.size());
  if (n <= 0) return {};
  target.resize(static_cast<size_t>(n));
  return target;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFifo(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string pathProblem(const std::string& path, int error, bool folder) {
  const std::string named = (folder ? "the folder " : "") + path;
  switch (error) {
    case ENOENT:
      if (const std::string target = linkTarget(path); !target.empty()) {
        return named + " leads to " + target + ", which is not there";
      }
      return named + " is not there";
    case ENOTDIR:
      // A path that stat can reach has only folders before its last part, so the path itself is
      // the file in the way.
      if (folder && exists(path) && !isFolder(path)) return named + " is a file, not a folder";
      return named + " is not there (a part of its path is a file, not a folder)";
    case EISDIR: return named + " is a folder";
    case EACCES:
    case EPERM: return named + " cannot be written to (no permission)";
    case EROFS: return named + " is on a read-only disk";
    case ENOSPC:
    case EDQUOT: return "the disk of " + named + " is full";
    case EFBIG: return named + " cannot grow any larger";
    case ELOOP: return named + " is a loop of links";
    case ENXIO:
    case ENODEV:
      // A FIFO opened for writing without blocking gives ENXIO while no one has it open for
      // reading.
      if (isFifo(path)) return "no program reads the FIFO " + named;
      return named + " leads to a device that is not there";
    default: return named + ": " + std::strerror(error);
  }
}

}  // namespace kestrano
