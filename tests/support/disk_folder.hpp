#pragma once

#include "posix/posix_disk.hpp"
#include "support/fakes.hpp"

namespace kestrano::test {

// A temporary folder as the disk, one that can be made to fail.
struct DiskFolder {
  TempDir dir;
  PosixDisk realDisk{dir.path().string()};
  TestDisk disk{realDisk};
};

}  // namespace kestrano::test
