/*
 * Gathers the booklets of a batch and hands them out by chunk or through a cursor: first those
 * held in memory, then the rows of a loan CSV that wait in a spool. A CSV is read to its end and
 * joins the list only if no row had a fault. Device errors caught here become message text,
 * returned or passed to the caller's say function. The list keeps one reading position, so a new
 * pass over it starts with a rewind.
 */
#include "batch/batch_booklets.hpp"

#include "batch/failure_words.hpp"
#include "files/booklet_file.hpp"
#include "files/loan_csv.hpp"
#include "files/setup_file.hpp"
#include "rules/cp437.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

std::string spoolFailure(int code) {
  return "its checked rows could not be put aside until they print, in a temporary file: " +
         writeFailure(code);
}

}  // namespace

// Takes ownership of the spool and replaces an earlier one. The reading position stays as it is.
void BookletList::addSpool(std::string csvName, std::unique_ptr<LoanCsvSpool> spool) {
  csvName_ = std::move(csvName);
  spool_ = std::move(spool);
}

void BookletList::rewind() {
  at_ = 0;
  if (spool_) spool_->rewind();
}

// Replaces the chunk's contents with up to `most` booklets; false means that none were left. The
// position counts held and spooled booklets together, so a chunk can span both.
bool BookletList::next(std::vector<NamedBooklet>& chunk, size_t most) {
  chunk.clear();
  for (; at_ < held_.size() && chunk.size() < most; ++at_) chunk.push_back(held_[at_]);
  while (spool_ && chunk.size() < most) {
    NamedBooklet named;
    if (!spool_->take(named.booklet, named.address)) break;
    // Counted before the name is made, so numbers start at 1: with 2 held booklets the first
    // spooled one moves the position to 3 and is named booklet 1.
    ++at_;
    named.name = spoolName(at_ - held_.size()) + utf8FromCp437(named.booklet.account) + ")";
    chunk.push_back(std::move(named));
  }
  return !chunk.empty();
}

// The account is code page 437, as the booklet holds it; a message is UTF-8.
std::string BookletList::spoolName(size_t number) const {
  // The parenthesis is left open: the callers add the account and close it.
  return csvName_ + " booklet " + std::to_string(number) + " (";
}

// Reads one booklet at a position of its own, in the same order and with the same names as the
// list.
bool BookletList::Cursor::next(NamedBooklet& named) {
  if (at_ < list_.held_.size()) {
    named = list_.held_[at_++];
    return true;
  }
  if (!list_.spool_ || at_ >= list_.size()) return false;
  // The list's own reading is left where it was.
  const long listAt = list_.spool_->position();
  list_.spool_->seek(spoolAt_);
  const bool taken = list_.spool_->take(named.booklet, named.address);
  spoolAt_ = list_.spool_->position();
  // Put back before the result is looked at, so a take that finds nothing also leaves the list's
  // place alone.
  list_.spool_->seek(listAt);
  if (!taken) return false;
  ++at_;
  named.name =
      list_.spoolName(at_ - list_.held_.size()) + utf8FromCp437(named.booklet.account) + ")";
  return true;
}

// An empty optional means success; otherwise it holds the message.
std::optional<std::string> readSetup(Disk& disk, const std::string& path, SetupRecord& setup) {
  try {
    loadSetupFile(disk, path, setup);
  } catch (const DeviceError& error) {
    return path + ": " + readFailure(error.code, "setup file");
  }
  return std::nullopt;
}

// A file that fails is reported and skipped, and the rest are still read. Good booklets are
// appended in the order of their names.
std::vector<std::string> readBookletFiles(Disk& disk, const std::vector<std::string>& names,
                                          std::vector<NamedBooklet>& booklets) {
  std::vector<std::string> failures;
  for (const std::string& name : names) {
    NamedBooklet named{name, {}};
    try {
      loadBookletFile(disk, name, named.booklet);
    } catch (const DeviceError& error) {
      failures.push_back(name + ": " + readFailure(error.code, "booklet file"));
      continue;
    }
    // The print run is refused for such a booklet: no coupon would be its last.
    if (named.booklet.paymentCount < 1) {
      failures.push_back(name + ": no payments to print (the number of payments is " +
                         std::to_string(named.booklet.paymentCount) + ")");
      continue;
    }
    named.booklet.fileName = name;
    booklets.push_back(std::move(named));
  }
  return failures;
}

// Every false return has said why and comes before the list is touched.
bool readCsvBooklets(Disk& disk, const std::string& file, BookletList& booklets, const SayLine& say,
                     size_t mailingColumns) {
  const bool piped = file == "-";
  const std::string name = piped ? standardInputName : file;
  bool good = true;
  std::unique_ptr<LoanCsvSpool> spool;
  try {
    // Made in a try of its own, because both failures arrive as DeviceError and this one must not
    // be reported as a fault in reading the CSV.
    spool = std::make_unique<LoanCsvSpool>();
  } catch (const DeviceError& error) {
    say(name + ": " + spoolFailure(error.code));
    return false;
  }
  try {
    const auto input = piped ? disk.openStandardInput() : disk.openRead(file);
    LoanCsvReader reader([&input](char* buffer, size_t size) { return input->read(buffer, size); });
    reader.limitMailingLines(mailingColumns);
    Booklet booklet;
    std::vector<LoanCsvError> errors;
    for (;;) {
      const LoanCsvReader::Row row = reader.next(booklet, errors);
      // A header that cannot be used gives its faults with the end.
      for (const LoanCsvError& error : errors) say(errorText(name, error));
      // Once false it stays false, while later rows still have their errors said.
      good = good && errors.empty();
      errors.clear();
      if (row == LoanCsvReader::Row::end) break;
      // Once a row is bad nothing prints: the rows after it are only checked.
      if (row == LoanCsvReader::Row::booklet && good) {
        try {
          spool->put(booklet, reader.address());
        } catch (const DeviceError& error) {
          say(name + ": " + spoolFailure(error.code));
          return false;
        }
      }
    }
    if (!good) return false;
    if (spool->count() == 0) {
      say(name + ": no booklets in it (only its header, or nothing)");
      return false;
    }
    booklets.addSpool(name, std::move(spool));
  } catch (const DeviceError& error) {
    say(name + ": " + readFailure(error.code, "loan CSV file"));
    return false;
  }
  return true;
}

// Gives at most one message per booklet, --from first: with 12 coupons, --from 13 --to 20 reports
// only --from, while --from 12 passes.
std::vector<std::string> checkCouponRange(const std::vector<NamedBooklet>& booklets,
                                          std::optional<int> from, std::optional<int> to) {
  std::vector<std::string> failures;
  for (const NamedBooklet& named : booklets) {
    const int count = named.booklet.paymentCount;
    const std::string has =
        " (it has " + std::to_string(count) + (count == 1 ? " coupon)" : " coupons)");
    if (from && *from > count) {
      failures.push_back(named.name + ": --from " + std::to_string(*from) +
                         " is past its last coupon" + has);
    } else if (to && *to > count) {
      failures.push_back(named.name + ": --to " + std::to_string(*to) + " is past its last coupon" +
                         has);
    }
  }
  return failures;
}

// Checks chunk by chunk, so the spooled booklets need not all be in memory. A check that runs
// leaves the list at its end, and it must be rewound before it is read again.
bool checkCouponRange(BookletList& booklets, std::optional<int> from, std::optional<int> to,
                      const SayLine& say) {
  if (!from && !to) return true;
  bool good = true;
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    const std::vector<std::string> failures = checkCouponRange(chunk, from, to);
    for (const std::string& failure : failures) say(failure);
    good = good && failures.empty();
  }
  return good;
}

}  // namespace kestrano
