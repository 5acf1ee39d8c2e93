#pragma once

// The booklets of a checked loan CSV put aside in a temporary file until
// they print, so that a file of any length takes disk space, not memory. The
// file has no name and goes with the spool (or the process).

#include <cstdio>
#include <memory>

#include "records/booklet.hpp"
#include "records/customer_address.hpp"

namespace kestrano {

class LoanCsvSpool {
 public:
  // Throws a DeviceError when no temporary file can be made.
  LoanCsvSpool();

  // Its six fields and the address at the end; a DeviceError when the disk is full.
  void put(const Booklet& booklet, const CustomerAddress& address = {});
  size_t count() const { return count_; }

  // take() gives the booklets from the first, in the order put.
  void rewind();
  bool take(Booklet& booklet, CustomerAddress& address);
  // Where the next take() reads, and reading from there: a cursor of its
  // own may go through the spool beside another.
  long position() const;
  void seek(long position);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  size_t count_ = 0;
  bool writing_ = true;
};

}  // namespace kestrano
