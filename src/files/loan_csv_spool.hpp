#pragma once

// The booklets of a checked loan CSV put aside in a temporary file until
// they print, so that a file of any length takes disk space, not memory. The
// file has no name and goes with the spool (or the process).

#include <cstdio>
#include <memory>

#include "records/booklet.hpp"

namespace kestrano {

class LoanCsvSpool {
 public:
  // Throws a DeviceError when no temporary file can be made.
  LoanCsvSpool();

  // Its six fields at the end; a DeviceError when the disk is full.
  void put(const Booklet& booklet);
  size_t count() const { return count_; }

  // take() gives the booklets from the first, in the order put.
  void rewind();
  bool take(Booklet& booklet);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  size_t count_ = 0;
  bool writing_ = true;
};

}  // namespace kestrano
