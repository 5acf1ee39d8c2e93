#pragma once

// Files in memory for the item reader and writer.

#include <algorithm>
#include <string>

#include "seams/disk.hpp"

namespace kestrano::test {

// A file's bytes handed over a few at a time, as a disk would.
class MemoryInput : public InputFile {
 public:
  explicit MemoryInput(std::string bytes, size_t chunk = 5)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  size_t read(char* buffer, size_t size) override {
    const size_t n = std::min({size, chunk_, bytes_.size() - at_});
    bytes_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  size_t chunk_;
  size_t at_ = 0;
};

class MemoryOutput : public OutputFile {
 public:
  void write(std::string_view bytes) override { written.append(bytes); }
  void close() override {}
  std::string written;
};

}  // namespace kestrano::test
