#pragma once

// The seam to the disk: files of the current directory, opened, read,
// written and closed, with failures thrown as numbered DeviceErrors.

#include <cstdint>
#include <functional>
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

// A file that never takes the place of another: written under a temporary
// name, it is given its name only when close() succeeds.
class NewFile : public OutputFile {
 public:
  // The name close() gave it.
  virtual const std::string& name() const = 0;
  // Every byte is written, and close() comes later: the disk may start
  // putting the bytes down now, so that the close waits less. Files sealed
  // one after another and then closed in turn are made durable together.
  virtual void seal() {}
};

// The name of a new file's copy `n` (1 for the first choice); empty: none left.
using CopyNames = std::function<std::string(int n)>;

struct DirectoryEntry {
  std::string name;
  bool directory = false;
};

class Disk {
 public:
  virtual ~Disk() = default;
  virtual std::unique_ptr<InputFile> openRead(const std::string& name) = 0;
  // The process's standard input as it was handed over (a pipe, a socket, a
  // file), read from where it stands; never opened again by a name.
  virtual std::unique_ptr<InputFile> openStandardInput() = 0;
  virtual std::unique_ptr<OutputFile> create(const std::string& name) = 0;
  // A new file in the folder of names(1), named at close() with the first of
  // names(1), names(2) ... that no file has; a file already there is never replaced.
  virtual std::unique_ptr<NewFile> createNew(const CopyNames& names) = 0;
  // The entries of the current directory in the file system's order.
  virtual std::vector<DirectoryEntry> list() = 0;
  virtual std::uint64_t freeBytes() = 0;
  // The two names reach one file (links and other names for it included).
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;
  // The file of that name is gone; a DeviceError when it cannot be removed.
  virtual void remove(const std::string& name) = 0;
};

}  // namespace kestrano
