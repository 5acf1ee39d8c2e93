#pragma once

#include <sys/types.h>

#include <set>
#include <string>

#include "seams/disk.hpp"

namespace kestrano {

// The files of a directory on the machine ("." for the current one). A save
// replaces the file it finally reaches whole or not at all: a temporary file
// in that file's folder, synced, renamed over it, and the folder synced; a
// device or a FIFO is written in place.
class PosixDisk : public Disk {
 public:
  explicit PosixDisk(std::string directory = ".") : directory_(std::move(directory)) {}

  std::unique_ptr<InputFile> openRead(const std::string& name) override;
  std::unique_ptr<InputFile> openStandardInput() override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  std::unique_ptr<NewFile> createNew(const CopyNames& names) override;
  std::vector<DirectoryEntry> list() override;
  std::uint64_t freeBytes() override;
  bool sameFile(const std::string& a, const std::string& b) override;
  void remove(const std::string& name) override;

 private:
  std::string pathOf(const std::string& name) const;
  void sweepOnce(const std::string& folder);
  std::string directory_;
  std::set<std::string> swept_;  // folders cleared of the temporary files of runs that are gone
};

// The folder of a path ("." for a bare name).
std::string folderOf(const std::string& path);

// The mkostemp pattern of a temporary file in a folder: a save's, or a PDF's
// while it is written. Such files are never listed; each is locked (flock)
// by its writer, and one that no one holds locked is removed.
std::string temporaryPattern(const std::string& folder);

// The mode of a new file: read and write for all, less the umask the process started with.
mode_t newFileMode();

// Gives the file `from` the name `to` unless a file has that name (EEXIST);
// where the file system cannot rename without replacing, a link and an unlink.
// 0 or the errno.
int renameWithoutReplacing(const std::string& from, const std::string& to);

// Removes the temporary files of a folder that no writer holds locked.
void removeStaleSaveFiles(const std::string& folder);

// The error code of a failed file operation's errno.
int diskErrorCode(int error, bool reading);

}  // namespace kestrano
