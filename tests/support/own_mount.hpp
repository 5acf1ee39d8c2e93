#pragma once

// File systems of a test's own, on folders of a temporary directory; only
// root may mount them, so a test skips (saying so) where they are not mounted.

#include <sys/mount.h>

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
