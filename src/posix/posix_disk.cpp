#include "posix/posix_disk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "posix/path_problem.hpp"
#include "posix/write_all.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

[[noreturn]] void fail(int error, bool reading) {
  throw DeviceError{diskErrorCode(error, reading)};
}

constexpr const char* savePrefix = ".kestrano-save-";

// The file a name finally stands for: symbolic links followed, also a link
// whose target does not exist yet (that target is then created).
std::string finalTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) fail(errno, false);
    target.resize(static_cast<size_t>(n));
    path = target.front() == '/' ? std::move(target) : folderOf(path).append("/").append(target);
  }
  fail(ELOOP, false);
}

bool onReadOnlyMount(const std::string& folder) {
  struct statvfs fs {};
  return statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

bool isSaveFile(const char* name) {
  return std::strncmp(name, savePrefix, std::strlen(savePrefix)) == 0;
}

// A temporary file no one holds locked, still under `name` in `dir`, is
// removed. Its writer holds the lock from the file's making to its rename
// (or removal), from any process of any PID namespace; a lock taken here is
// given back at once, and one that cannot be taken tells a live writer.
void removeIfUnlocked(int dir, const char* name) {
  constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = openat(dir, name, O_RDONLY | flags);
  if (fd < 0 && errno == EACCES) fd = openat(dir, name, O_WRONLY | flags);  // a write-only file
  if (fd < 0) return;  // whether it is stale cannot be told
  struct stat held {
  }, named{};
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino) {
    unlinkat(dir, name, 0);
  }
  ::close(fd);
}

// Makes a temporary file in a folder and takes its writer's lock. A sweep
// may have found it before the lock was taken and removed it: then another.
// A file system without locks (ENOLCK) leaves the file unlocked.
int openTemporary(const std::string& folder, std::string& name) {
  for (;;) {
    name = temporaryPattern(folder);
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fd;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_nlink > 0) return fd;
    ::close(fd);
  }
}

// The folder's entries on the disk, so that a file given its name there keeps
// it after a power cut. A folder this process may not read is not synced, and
// a file system that syncs no folder says EINVAL. 0 or the errno.
int syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? 0 : errno;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

void checkName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos)
    throw DeviceError{errorCode::badFileName};
}

class FdInput : public InputFile {
 public:
  explicit FdInput(int fd) : fd_(fd) {}
  ~FdInput() override { ::close(fd_); }
  size_t read(char* buffer, size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) fail(errno, true);
    }
  }

 private:
  int fd_;
};

// Writes to `fd`; when `temporary` is set, close() renames it over `target`
// and syncs the folder. A temporary file's lock is held until it has its
// name or is gone.
class FdOutput : public OutputFile {
 public:
  FdOutput(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~FdOutput() override {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    releaseLock();
  }
  void write(std::string_view bytes) override {
    const WriteOutcome wrote =
        writeAll(fd_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (wrote.written < bytes.size()) fail(wrote.error != 0 ? wrote.error : ENOSPC, false);
  }
  void close() override {
    flushAndClose();
    if (temporary_.empty()) return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, false);
    forget();
    // The old file is replaced by now: a folder that cannot be synced is
    // reported, so that the save is not taken for a durable one.
    if (const int error = syncFolder(folderOf(target_))) fail(error, false);
  }
  // The bytes on the disk and the file closed; a temporary one keeps its
  // name, and its lock, held by a second descriptor of the same open file.
  void flushAndClose() {
    if (fd_ < 0) return;
    if (!temporary_.empty() && ::fsync(fd_) != 0) fail(errno, false);
    if (!temporary_.empty()) lock_ = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errno, false);
  }
  // The temporary file has been given its name: it is not to be removed.
  void forget() {
    temporary_.clear();
    releaseLock();
  }
  // The kernel starts writing the bytes out without being waited for; the
  // fsync at close() then finds them written, or on their way. A failure
  // here is the fsync's to report.
  void startWriteBack() {
    if (fd_ >= 0) (void)sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

 private:
  void releaseLock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
  }

  int fd_;
  int lock_ = -1;
  std::string temporary_;
  std::string target_;
};

// Written under a temporary name; close() gives it the first free name.
class NewFdFile : public NewFile {
 public:
  NewFdFile(int fd, std::string temporary, CopyNames names,
            std::function<std::string(const std::string&)> pathOf)
      : output_(fd, temporary, ""),
        temporary_(std::move(temporary)),
        names_(std::move(names)),
        pathOf_(std::move(pathOf)) {}
  void write(std::string_view bytes) override { output_.write(bytes); }
  void close() override {
    output_.flushAndClose();
    for (int n = 1;; ++n) {
      const std::string name = names_(n);
      if (name.empty()) fail(EEXIST, false);
      checkName(name);
      const std::string path = pathOf_(name);
      const int error = renameWithoutReplacing(temporary_, path);
      if (error == 0) {
        output_.forget();
        // A file that may not outlast a power cut is not left as one that will.
        if (const int unsynced = syncFolder(folderOf(path))) {
          ::unlink(path.c_str());
          fail(unsynced, false);
        }
        name_ = name;
        return;
      }
      if (error != EEXIST) fail(error, false);
    }
  }
  const std::string& name() const override { return name_; }
  void seal() override { output_.startWriteBack(); }

 private:
  FdOutput output_;
  std::string temporary_;
  CopyNames names_;
  std::function<std::string(const std::string&)> pathOf_;
  std::string name_;
};

}  // namespace

int renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Network and FUSE mounts: a new link fails on a name that is taken, as a rename would.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryPattern(const std::string& folder) {
  return folder + "/" + savePrefix + "XXXXXX";
}

// The umask is read only by setting it, two calls; the program never sets
// one of its own, so it is read once, not for every file of a batch.
mode_t newFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

int diskErrorCode(int error, bool reading) {
  switch (error) {
    case ENOENT: return reading ? errorCode::fileNotFound : errorCode::pathNotFound;
    case ENOTDIR: return errorCode::pathNotFound;
    case EROFS: return errorCode::writeProtected;
    case EACCES:
    case EPERM:
    case EISDIR: return errorCode::pathFileAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errorCode::diskFull;
    case ENAMETOOLONG:
    case EINVAL: return errorCode::badFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return errorCode::diskNotReady;
    case EIO: return errorCode::diskMediaError;
    default: return errorCode::deviceIoError;
  }
}

std::string PosixDisk::pathOf(const std::string& name) const {
  if (name.front() == '/' || directory_ == ".") return name;
  return directory_ + "/" + name;
}

std::unique_ptr<InputFile> PosixDisk::openRead(const std::string& name) {
  checkName(name);
  const std::string path = pathOf(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT && !exists(folderOf(path))) throw DeviceError{errorCode::pathNotFound};
    fail(error, true);
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw DeviceError{errorCode::pathFileAccess};
  }
  return std::make_unique<FdInput>(fd);
}

std::unique_ptr<InputFile> PosixDisk::openStandardInput() {
  // A copy of the descriptor, so that the file's close leaves standard input open.
  const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail(errno, true);
  return std::make_unique<FdInput>(fd);
}

std::unique_ptr<OutputFile> PosixDisk::create(const std::string& name) {
  checkName(name);
  // Through links to the file that is finally replaced; the links stay links.
  const std::string path = finalTarget(pathOf(name));
  const std::string folder = folderOf(path);
  struct stat st {};
  const bool present = stat(path.c_str(), &st) == 0;
  if (present && S_ISDIR(st.st_mode)) throw DeviceError{errorCode::pathFileAccess};
  if (present && !S_ISREG(st.st_mode)) {
    // A device or a FIFO: written in place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) fail(errno, false);
    return std::make_unique<FdOutput>(fd, "", "");
  }
  if (onReadOnlyMount(present ? path : folder)) throw DeviceError{errorCode::writeProtected};
  // A read-only file is refused, also for a user whom the system would let write.
  if (present && ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
    throw DeviceError{errno == EROFS ? errorCode::writeProtected : errorCode::pathFileAccess};
  }
  sweepOnce(folder);
  std::string temporary;
  const int fd = openTemporary(folder, temporary);
  if (fd < 0) fail(errno, false);
  if (present) {
    // The owner and group of the old file where the process may give them.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  fchmod(fd, present ? (st.st_mode & 07777) : newFileMode());
  return std::make_unique<FdOutput>(fd, temporary, path);
}

std::unique_ptr<NewFile> PosixDisk::createNew(const CopyNames& names) {
  const std::string first = names(1);
  checkName(first);
  const std::string folder = folderOf(pathOf(first));
  sweepOnce(folder);
  std::string temporary;
  const int fd = openTemporary(folder, temporary);
  if (fd < 0) {
    // The folder is named: its file's name is not known yet.
    const int error = errno;
    const int code = error == ENOENT ? errorCode::pathNotFound : diskErrorCode(error, false);
    throw DeviceError{code, pathProblem(folder, error, true)};
  }
  fchmod(fd, newFileMode());
  return std::make_unique<NewFdFile>(fd, temporary, names,
                                     [this](const std::string& name) { return pathOf(name); });
}

// A folder is read through for what runs that are gone left once, not at
// every file: a batch makes thousands of files in one folder.
void PosixDisk::sweepOnce(const std::string& folder) {
  if (swept_.insert(folder).second) removeStaleSaveFiles(folder);
}

bool PosixDisk::sameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(pathOf(a).c_str(), &first) == 0 && stat(pathOf(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void PosixDisk::remove(const std::string& name) {
  if (::unlink(pathOf(name).c_str()) != 0) fail(errno, false);
}

void removeStaleSaveFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (isSaveFile(entry->d_name)) removeIfUnlocked(dirfd(dir), entry->d_name);
  }
  closedir(dir);
}

std::vector<DirectoryEntry> PosixDisk::list() {
  DIR* dir = opendir(directory_.c_str());
  if (dir == nullptr) fail(errno, true);
  std::vector<DirectoryEntry> entries;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (isSaveFile(name)) continue;  // a save's temporary file is no one's to load
    // The entry's own type saves a stat a name; a link is followed (one to a
    // folder is listed as a folder), and a file system that gives no type is asked.
    bool isDir = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      isDir = fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({name, isDir});
  }
  closedir(dir);
  return entries;
}

std::uint64_t PosixDisk::freeBytes() {
  struct statvfs fs {};
  if (statvfs(directory_.c_str(), &fs) != 0) fail(errno, true);
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

}  // namespace kestrano
