#pragma once

#include <string>

#include "console/disk.hpp"

namespace kestrano {

// The files of a directory on the machine ("." for the current one). A file
// saved over an existing regular file replaces it whole or not at all.
class PosixDisk : public Disk {
 public:
  explicit PosixDisk(std::string directory = ".") : directory_(std::move(directory)) {}

  std::unique_ptr<InputFile> openRead(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  std::vector<DirectoryEntry> list() override;
  std::uint64_t freeBytes() override;

 private:
  std::string pathOf(const std::string& name) const;
  std::string directory_;
};

// The error code of a failed file operation's errno.
int diskErrorCode(int error, bool reading);

}  // namespace kestrano
