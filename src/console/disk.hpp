#pragma once

// The seam to the disk: files of the current directory, opened, read,
// written and closed, with failures thrown as numbered DeviceErrors.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Up to `size` bytes into `buffer`; 0 at the end of the file.
  virtual size_t read(char* buffer, size_t size) = 0;
};

// A file being written. Its bytes take the place of the old file only when
// close() succeeds; a file destroyed without close() leaves the old one.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
};

struct DirectoryEntry {
  std::string name;
  bool directory = false;
};

class Disk {
 public:
  virtual ~Disk() = default;
  virtual std::unique_ptr<InputFile> openRead(const std::string& name) = 0;
  virtual std::unique_ptr<OutputFile> create(const std::string& name) = 0;
  // The entries of the current directory in the file system's order.
  virtual std::vector<DirectoryEntry> list() = 0;
  virtual std::uint64_t freeBytes() = 0;
  // The two names reach one file (links and other names for it included).
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;
};

}  // namespace kestrano
