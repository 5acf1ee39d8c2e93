#pragma once

// What a batch prints, read and checked before anything prints: the setup
// file, the booklets from their files or a loan CSV, the part of each.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/loan_csv_spool.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"
#include "seams/disk.hpp"

namespace kestrano {

// A booklet and the name the lines about it give it.
struct NamedBooklet {
  std::string name;
  Booklet booklet;
  CustomerAddress address = {};  // from a loan CSV's address columns
};

// The booklets of a run in order: those of booklet files held here, those
// of a loan CSV in its spool, read back a chunk at a time.
class BookletList {
 public:
  void add(NamedBooklet booklet) { held_.push_back(std::move(booklet)); }
  // The spool's booklets after those added, named after the CSV file.
  void addSpool(std::string csvName, std::unique_ptr<LoanCsvSpool> spool);
  size_t size() const { return held_.size() + (spool_ ? spool_->count() : 0); }

  // next() gives the booklets from the first again.
  void rewind();
  // The next ones, at most `most`, in place of what `chunk` held; false when none are left.
  bool next(std::vector<NamedBooklet>& chunk, size_t most = 256);

  // Goes through the booklets from the first, one at a time, beside the
  // list's own reading and other cursors.
  class Cursor {
   public:
    explicit Cursor(BookletList& list) : list_(list) {}
    // The next booklet; false when none are left.
    bool next(NamedBooklet& booklet);

   private:
    BookletList& list_;
    size_t at_ = 0;
    long spoolAt_ = 0;
  };

 private:
  std::string spoolName(size_t number) const;  // a spooled booklet's, from 1

  std::vector<NamedBooklet> held_;
  std::unique_ptr<LoanCsvSpool> spool_;
  std::string csvName_;
  size_t at_ = 0;  // the next booklet's number, from 0
};

// Where a line about what is wrong goes (standard error).
using SayLine = std::function<void(const std::string&)>;

// The setup file, read as the interactive program reads it at start-up; the
// line that says why it could not be, or nothing.
std::optional<std::string> readSetup(Disk& disk, const std::string& path, SetupRecord& setup);

// Each file read as the load screen reads a booklet, appended to `booklets`;
// a line for every file that cannot be read or has no payments to print.
std::vector<std::string> readBookletFiles(Disk& disk, const std::vector<std::string>& names,
                                          std::vector<NamedBooklet>& booklets);

// The name a loan CSV read from standard input goes by; "-" names it on the
// command line.
inline const std::string standardInputName = "<stdin>";

// One booklet a row of a loan CSV ("-": standard input), read as a stream
// and added only when every row is good; otherwise a line said for every bad
// row ("FILE:LINE: what is wrong"), and false. With `mailingColumns`, a row
// whose name and address have a longer line is bad (they go on a cover).
bool readCsvBooklets(Disk& disk, const std::string& file, BookletList& booklets, const SayLine& say,
                     size_t mailingColumns = 0);

// A line for every booklet that has no coupon `from` or `to`.
std::vector<std::string> checkCouponRange(const std::vector<NamedBooklet>& booklets,
                                          std::optional<int> from, std::optional<int> to);
// The same, said for each booklet of the list; false when any was said.
bool checkCouponRange(BookletList& booklets, std::optional<int> from, std::optional<int> to,
                      const SayLine& say);

}  // namespace kestrano
