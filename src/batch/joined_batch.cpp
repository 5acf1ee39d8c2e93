/*
 * Prints a whole batch into one PDF and writes a CSV manifest beside it, a row for each booklet.
 * runBatch first asks the two refusal functions whether the options and the folder allow it.
 * printJoined then opens the manifest, prints in booklet order or as a cut stack, delivers the PDF
 * and closes the manifest last. The printer, joined jobs, progress line and booklet list are
 * shared through JoinedBatch. Failures while printing travel as BookletFailed and those of the
 * manifest as plain DeviceError, which is how the message names the right thing.
 */
#include "batch/joined_batch.hpp"

#include <memory>
#include <utility>

#include "batch/batch_print.hpp"
#include "batch/failure_words.hpp"
#include "pages/cut_stack.hpp"
#include "paper/coupon_layout.hpp"
#include "records/due_dates.hpp"
#include "rules/cp437.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

// A failure that gives up the whole file, and what it came at.
struct BookletFailed {
  // A booklet's name from printInOrder, but the PDF's file name from printCutStack, where one
  // sheet can hold coupons of several booklets.
  std::string name;
  DeviceError error;
};

const char* const wholeOrNothing =
    "nothing was made: --merge makes its file and manifest whole or not at all";

// A CSV field: a text always quoted, its quotes doubled.
std::string quotedField(const std::string& text) {
  std::string field = "\"";
  for (const char c : text) {
    // A text of A "B" C becomes "A ""B"" C", so commas and quotes in names cannot split a field.
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

// No amount gives an empty field. Adding 100 keeps the leading zero of the decimals: 1205 cents
// leave 5, then 105, then "05", so the field is 12.05.
std::string centsField(const std::optional<std::int64_t>& cents) {
  if (!cents) return {};
  const std::string decimals = std::to_string(*cents % 100 + 100).substr(1);
  return std::to_string(*cents / 100) + "." + decimals;
}

// The manifest, written row by row as the booklets go into the file, under a
// temporary name until it is closed.
class Manifest {
 public:
  Manifest(Disk& disk, const std::string& path) {
    // Only the first number is answered with the path, so no numbered variant of the name is
    // offered.
    file_ = disk.createNew([path](int n) { return n == 1 ? path : std::string(); });
    text_ = "account,name,first_page,pages,coupons,total_due,first_sheet,first_third\r\n";
  }

  struct Row {
    // Borrowed: add() reads it at once, so the booklet has to live only until that call returns.
    const Booklet* booklet = nullptr;
    long firstPage = 0;
    long pages = 0;
    int coupons = 0;
    std::optional<std::int64_t> totalCents;
    std::optional<StackPlace> stack;  // with --cut-stack, where it begins
  };

  void add(const Row& row) {
    text_ += quotedField(utf8FromCp437(row.booklet->account)) + "," +
             quotedField(utf8FromCp437(row.booklet->customerName)) + "," +
             std::to_string(row.firstPage) + "," + std::to_string(row.pages) + "," +
             std::to_string(row.coupons) + "," + centsField(row.totalCents) + ",";
    // StackPlace counts from 0 and the manifest from 1. Without a place both columns stay empty
    // but keep their comma, so every row has eight fields.
    if (row.stack) {
      text_ += std::to_string(row.stack->sheet + 1) + "," + std::to_string(row.stack->third + 1);
    } else {
      text_ += ",";
    }
    text_ += "\r\n";
    // Rows gather in memory and go out in blocks, so add() can also throw a write's DeviceError in
    // the middle of a run.
    if (text_.size() >= 65536) flush();
  }

  void close() {
    flush();
    file_->close();
  }

 private:
  void flush() {
    file_->write(text_);
    text_.clear();
  }

  std::unique_ptr<NewFile> file_;
  std::string text_;
};

// The coupons of one third of a cut stack, one after another from its first
// coupon on: each laid out from its booklet when it is wanted.
class StackThird {
 public:
  // Moves past `skip` coupons, booklet by booklet. With booklets of 12 coupons each and a skip of
  // 15, the first is used up, 3 go from the second, and 9 are left in it. A skip of the whole
  // batch ends with nothing left to lay out.
  StackThird(BookletList& list, const SetupRecord& setup, const RunChoices& choices, long skip)
      : cursor_(list), setup_(setup), choices_(choices) {
    while (skip > 0) {
      if (left_ == 0 && !nextBooklet()) return;
      const long step = std::min<long>(skip, left_);
      for (long i = 0; i < step; ++i) stepPlace();
      skip -= step;
    }
  }

  void layOut(int pagePosition, CouponLayout& coupon) {
    // The result is not looked at, so the caller must ask only while coupons remain; printCutStack
    // checks couponAt first.
    if (left_ == 0) nextBooklet();
    place_.pagePosition = isForm(choices_.paper) ? 1 : pagePosition;
    layouter_->layOut(place_, coupon);
    stepPlace();
  }

 private:
  bool nextBooklet() {
    if (!cursor_.next(named_)) return false;
    // The layouter, place and count all belong to the booklet now in named_, so they are renewed
    // together.
    layouter_ = std::make_unique<CouponLayouter>(setup_, named_.booklet, choices_.paper,
                                                 choices_.returnCopy);
    place_ = firstPlaceOfRun(named_.booklet, choices_);
    left_ = couponsOf(named_.booklet, choices_);
    return true;
  }
  void stepPlace() {
    ++place_.paymentNumber;
    // Each date follows from the one before, which is why skipped coupons are stepped through one
    // at a time too.
    place_.dueDate = nextDueDate(place_.dueDate);
    --left_;
  }

  // Each third has its own cursor, since the three read the list at different places during the
  // same run.
  BookletList::Cursor cursor_;
  const SetupRecord& setup_;
  const RunChoices& choices_;
  NamedBooklet named_;  // the layouter reads it: it stays here
  std::unique_ptr<CouponLayouter> layouter_;
  CouponPlace place_;
  // Coupons of named_ not yet laid out or skipped; 0 also before the first booklet, which makes
  // the next use fetch one.
  long left_ = 0;
};

// Every booklet in turn, each its own job of the joined document.
void printInOrder(JoinedBatch& b, Manifest& manifest) {
  long done = 0;
  int printed = 0;
  std::vector<NamedBooklet> chunk;
  for (b.booklets.rewind(); b.booklets.next(chunk);) {
    for (const NamedBooklet& named : chunk) {
      // Taken before the run, so that the page count is a difference: with 10 sheets out before
      // and 14 after, the booklet starts on page 11 and has 4 pages.
      const long firstPage = b.joined.sheetsOut() + 1;
      long started = 0;
      const long before = done;
      try {
        printBookletRun(
            b.printer, b.setup, named.booklet, b.choices,
            [&] {
              if (b.machine.checkStop) b.machine.checkStop();
              b.progress.update(printed, before + started++);
              return false;
            },
            named.address);
      } catch (const DeviceError& error) {
        // Renamed here because a plain DeviceError would be reported by printJoined as a failure
        // of the manifest.
        throw BookletFailed{named.name, error};
      }
      const int coupons = couponsOf(named.booklet, b.choices);
      done += coupons;
      ++printed;
      manifest.add({&named.booklet, firstPage, b.joined.sheetsOut() - firstPage + 1, coupons,
                    runTotalCents(b.setup, named.booklet, b.choices), std::nullopt});
    }
  }
}

// The whole batch as one job, sheet after sheet of the cut stack.
void printCutStack(JoinedBatch& b, Manifest& manifest) {
  // b.coupons must be the sum of couponsOf over the list, as runBatch counts it, or the places and
  // the thirds would not match.
  const CutStack stack(b.coupons);
  // The manifest first: where each booklet begins follows from the order alone.
  long first = 0;
  std::vector<NamedBooklet> chunk;
  for (b.booklets.rewind(); b.booklets.next(chunk);) {
    for (const NamedBooklet& named : chunk) {
      const int coupons = couponsOf(named.booklet, b.choices);
      const StackPlace place = stack.placeOf(first);
      // A booklet's coupons run down one third, a sheet each, and go on at the top of the next. It
      // therefore touches no more sheets than the stack has: 5 coupons in a stack of 4 sheets give
      // 4 pages.
      manifest.add({&named.booklet, place.sheet + 1, std::min<long>(coupons, stack.sheets()),
                    coupons, runTotalCents(b.setup, named.booklet, b.choices), place});
      first += coupons;
    }
  }
  // Third t starts t times the stack's height into the batch: 0, 3 and 6 coupons for 3 sheets. The
  // cap keeps a start within a small batch.
  std::vector<std::unique_ptr<StackThird>> thirds;
  for (int t = 0; t < 3; ++t) {
    thirds.push_back(std::make_unique<StackThird>(b.booklets, b.setup, b.choices,
                                                  std::min(b.coupons, t * stack.sheets())));
  }
  CouponPages* pages = b.printer.couponPages();
  b.printer.startJob({b.choices.paper, b.line.merge.value_or(""), "", false});
  CouponLayout coupon;
  long done = 0;
  try {
    for (long sheet = 0; sheet < stack.sheets(); ++sheet) {
      for (int third = 0; third < 3; ++third) {
        // The batch need not fill the last third: 7 coupons on 3 sheets leave it empty after the
        // first sheet.
        if (stack.couponAt(sheet, third) < 0) continue;
        if (b.machine.checkStop) b.machine.checkStop();
        // Booklets are spread over the sheets, so none is counted as done along the way; only
        // coupons advance.
        b.progress.update(0, done++);
        thirds[static_cast<size_t>(third)]->layOut(third + 1, coupon);
        b.printer.printCoupon(coupon);
      }
      // A refused sheet comes back as a status, and is thrown so that it gives up the job like a
      // failing coupon.
      if (const PortResult broken = pages->breakSheet(); broken.status != PrinterStatus::taken)
        throw DeviceError{errorCodeOf(broken), broken.detail};
    }
    b.printer.endJob();
  } catch (const DeviceError& error) {
    b.printer.abandonJob();
    throw BookletFailed{b.line.merge.value_or("") + ".pdf", error};
  }
}

}  // namespace

// With target "out" and --merge "may" this is out/may.pdf, and the manifest is out/may.csv.
std::string joinedPdfPath(const BatchCommandLine& line) {
  return line.print.destination.target + "/" + line.merge.value_or("") + ".pdf";
}

std::string manifestPath(const BatchCommandLine& line) {
  return line.print.destination.target + "/" + line.merge.value_or("") + ".csv";
}

std::optional<std::string> joinedUsageRefusal(const BatchCommandLine& line) {
  if (!line.merge || line.print.destination.kind == DestinationKind::pdf) return std::nullopt;
  return "--merge makes one PDF file in a folder: it goes with --printer pdf:DIR, not " +
         line.print.destination.target;
}

std::optional<std::string> joinedRefusal(const BatchCommandLine& line, Disk& disk) {
  if (!line.merge) return std::nullopt;
  for (const std::string& path : {joinedPdfPath(line), manifestPath(line)}) {
    bool there = false;
    try {
      // Opening serves only as a test of existence; a DeviceError leaves `there` false.
      disk.openRead(path);
      there = true;
    } catch (const DeviceError&) {
    }
    if (there) return path + " is there already: --merge never replaces a file";
  }
  return std::nullopt;
}

int printJoined(JoinedBatch& b) {
  try {
    Manifest manifest(b.machine.disk, manifestPath(b.line));
    try {
      if (b.line.cutStack)
        printCutStack(b, manifest);
      else
        printInOrder(b, manifest);
    } catch (const BookletFailed& failed) {
      b.progress.clear();
      b.machine.say(failed.name + ": " + printFailure(failed.error.code, failed.error.detail) +
                    "; " + wholeOrNothing);
      return 1;
    }
    b.progress.clear();
    // The PDF goes first because it can be removed again if closing the manifest then fails.
    // Returning here leaves the manifest unclosed.
    if (const PortResult done = b.joined.deliverJoined(); done.status != PrinterStatus::taken) {
      b.machine.say(joinedPdfPath(b.line) + ": " + printFailure(errorCodeOf(done), done.detail) +
                    "; " + wholeOrNothing);
      return 1;
    }
    try {
      manifest.close();
    } catch (const DeviceError& error) {
      // The file goes again, so that neither is left.
      std::string left;
      try {
        b.machine.disk.remove(joinedPdfPath(b.line));
      } catch (const DeviceError&) {
        left = "; " + joinedPdfPath(b.line) + " is left without it";
      }
      b.machine.say(
          manifestPath(b.line) + ": " + writeFailure(error.code) + "; " +
          (left.empty() ? std::string(wholeOrNothing) : "the manifest was not made" + left));
      return 1;
    }
  } catch (const DeviceError& error) {
    // Reached when the manifest cannot be created, or a block of rows cannot be written during
    // printing; the PDF has not been delivered then.
    b.progress.clear();
    b.machine.say(manifestPath(b.line) + ": " + writeFailure(error.code) + "; " + wholeOrNothing);
    return 1;
  }
  if (b.machine.summarise) {
    b.machine.summarise("printed " + std::to_string(b.booklets.size()) + " booklets (" +
                        std::to_string(b.coupons) + " coupons) into " + joinedPdfPath(b.line) +
                        ", with its manifest " + manifestPath(b.line));
  }
  return 0;
}

}  // namespace kestrano
