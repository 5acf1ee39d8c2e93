#pragma once

// File systems of a test's own, on folders of a temporary directory; only
// root may mount them, so a test skips (saying so) where they are not mounted.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/fakes.hpp"

namespace kestrano::test {

inline constexpr const char* mountSkip =
    "mounting needs root (CAP_SYS_ADMIN), which this run has not";

// A small tmpfs: a disk that fills up.
struct OwnMount {
  TempDir dir;
  std::string point = dir.file("mnt");
  bool mounted = false;
  explicit OwnMount(const std::string& options = "size=64k") {
    std::filesystem::create_directory(point);
    mounted = mount("tmpfs", point.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~OwnMount() {
    if (mounted) umount(point.c_str());
  }
  OwnMount(const OwnMount&) = delete;
  OwnMount& operator=(const OwnMount&) = delete;
  bool readOnly() {
    return mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
};

// A disk that takes every write and fails when the bytes are written back:
// ext4 on a loop device whose image lies on a tmpfs far smaller than the
// image, so that the loop device runs out of room under the file system.
struct WriteBackFailingDisk {
  TempDir dir;
  std::string backing = dir.file("backing");
  std::string image = backing + "/disk.img";
  std::string point = dir.file("mnt");
  bool mounted = false;
  explicit WriteBackFailingDisk(const std::string& room = "size=4m") {
    std::filesystem::create_directory(backing);
    std::filesystem::create_directory(point);
    if (mount("tmpfs", backing.c_str(), "tmpfs", 0, room.c_str()) != 0) return;
    backingMounted_ = true;
    const int made = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const bool sized = made >= 0 && ftruncate(made, 64 << 20) == 0;
    if (made >= 0) ::close(made);
    if (!sized) return;
    // The loop device goes with the unmount (mount -o loop sets it to clear itself).
    const std::string command = "mkfs.ext4 -q -F -O ^has_journal '" + image +
                                "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + point +
                                "' 2>/dev/null";
    mounted = std::system(command.c_str()) == 0;
  }
  ~WriteBackFailingDisk() {
    if (mounted) umount(point.c_str());
    if (backingMounted_) umount2(backing.c_str(), MNT_DETACH);
  }
  WriteBackFailingDisk(const WriteBackFailingDisk&) = delete;
  WriteBackFailingDisk& operator=(const WriteBackFailingDisk&) = delete;

 private:
  bool backingMounted_ = false;
};

inline constexpr const char* loopSkip =
    "a loop-mounted ext4 needs root (CAP_SYS_ADMIN), mkfs.ext4 and a free loop device";

// A file that may only grow (chattr +a), made so for as long as this lives;
// only root may do it (CAP_LINUX_IMMUTABLE), and not every file system.
struct AppendOnly {
  explicit AppendOnly(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    int flags = 0;
    made = fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags |= FS_APPEND_FL, ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
  }
  ~AppendOnly() {
    int flags = 0;
    if (made && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_APPEND_FL;
      ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  AppendOnly(const AppendOnly&) = delete;
  AppendOnly& operator=(const AppendOnly&) = delete;
  bool made = false;

 private:
  int fd_;
};

inline constexpr const char* appendOnlySkip =
    "making a file append-only needs root (CAP_LINUX_IMMUTABLE) and a file system that keeps the "
    "flag";

// A folder seen again through bindfs, a FUSE file system that, like network
// mounts, cannot rename without replacing (EINVAL). Its daemon ends with the unmount.
struct FuseMirror {
  TempDir dir;
  std::string source = dir.file("source");
  std::string point = dir.file("mnt");
  bool mounted = false;
  FuseMirror() {
    std::filesystem::create_directory(source);
    std::filesystem::create_directory(point);
    const std::string command = "bindfs '" + source + "' '" + point + "' 2>/dev/null";
    mounted = std::system(command.c_str()) == 0;
  }
  ~FuseMirror() {
    if (mounted && umount(point.c_str()) != 0) {
      const std::string command = "fusermount -u '" + point + "' 2>/dev/null";
      (void)!std::system(command.c_str());  // a user's own FUSE mount
    }
  }
  FuseMirror(const FuseMirror&) = delete;
  FuseMirror& operator=(const FuseMirror&) = delete;
};

}  // namespace kestrano::test
