#include "batch/batch_program.hpp"

#include "batch/batch_booklets.hpp"
#include "batch/batch_print.hpp"
#include "batch/failure_words.hpp"
#include "batch/raw_render.hpp"
#include "paper/scan_line_check.hpp"

namespace kestrano {
namespace {

int render(const BatchCommandLine& line, BatchMachine& machine) {
  if (line.print.code != PaymentCodeKind::none) {
    machine.say(
        "the payment code is not drawn from captured bytes, which do not say where coupons are");
  }
  if (line.print.scanLine) {
    machine.say(
        "the scan line is not drawn from captured bytes, which do not say where coupons are");
  }
  RenderRequest request{*line.renderFile,  line.output,        line.paper,
                        line.print.sheets, drawsPicture(line), line.page.value_or(1)};
  if (const auto failure = renderRawFile(machine.disk, request, machine.checkStop)) {
    machine.say(*failure);
    return 1;
  }
  return 0;
}

// Everything the run prints; or false, after a line for each thing that is wrong with it.
bool readWork(const BatchCommandLine& line, BatchMachine& machine, SetupRecord& setup,
              BookletList& booklets) {
  bool good = true;
  if (auto failure = readSetup(machine.disk, line.setupFile, setup)) {
    machine.say(*failure +
                " (the setup file; --setup FILE names another, and the delivered one is " +
                machine.deliveredSetup + ")");
    good = false;
  }
  if (line.csvFile) {
    good = readCsvBooklets(machine.disk, *line.csvFile, booklets, machine.say) && good;
  } else {
    std::vector<NamedBooklet> files;
    for (const std::string& failure : readBookletFiles(machine.disk, line.booklets, files)) {
      machine.say(failure);
      good = false;
    }
    for (NamedBooklet& named : files) booklets.add(std::move(named));
  }
  return checkCouponRange(booklets, line.fromCoupon, line.toCoupon, machine.say) && good;
}

// Each booklet's run tried with its scan line; false, after a line for each
// booklet that cannot carry it.
bool checkScanLines(const BatchCommandLine& line, BatchMachine& machine, const SetupRecord& setup,
                    BookletList& booklets, const RunChoices& choices) {
  if (!line.print.scanLine || !line.print.destination.drawsPages()) return true;
  bool good = true;
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    for (const NamedBooklet& named : chunk) {
      if (const auto refusal = scanLineRefusal(*line.print.scanLine, setup, named.booklet, choices,
                                               line.print.sheets)) {
        machine.say(named.name + ": " + *refusal);
        good = false;
      }
    }
  }
  return good;
}

// printBooklets on one chunk of the list after another, so that only a chunk
// is held; the name of the booklet the printer failed at, if it did.
BatchOutcome printEveryBooklet(PrinterStream& printer, const SetupRecord& setup,
                               BookletList& booklets, const RunChoices& choices,
                               const std::function<void(const BatchProgress&)>& between,
                               std::string& failedName) {
  BatchOutcome outcome;
  BatchProgress before;  // what the chunks before this one printed
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    BatchProgress done = before;
    const BatchOutcome part =
        printBooklets(printer, setup, chunk, choices, [&](const BatchProgress& inChunk) {
          done = {before.booklets + inChunk.booklets, before.coupons + inChunk.coupons};
          between(done);
        });
    outcome.printed = before.booklets + part.printed;
    if (part.failedCode) {
      outcome.failedCode = part.failedCode;
      outcome.failedDetail = part.failedDetail;
      failedName = chunk[static_cast<size_t>(part.printed)].name;
      break;
    }
    before = done;
  }
  return outcome;
}

}  // namespace

int runBatch(const BatchCommandLine& line, BatchMachine& machine) {
  if (line.renderFile) return render(line, machine);

  SetupRecord setup;
  BookletList booklets;
  if (!readWork(line, machine, setup, booklets)) return 1;
  const RunChoices choices{line.paper, line.returnCopy, line.fromCoupon.value_or(1),
                           line.toCoupon.value_or(0)};
  if (!checkScanLines(line, machine, setup, booklets, choices)) return 1;
  if (const auto notice = paymentCodeNotice(line.print)) machine.say(*notice);
  if (const auto notice = scanLineNotice(line.print)) machine.say(*notice);

  long coupons = 0;
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    for (const NamedBooklet& named : chunk) coupons += couponsOf(named.booklet, choices);
  }

  const auto port = machine.openPort();
  PrinterStream printer(*port);
  ProgressLine progress(machine.terminal, static_cast<int>(booklets.size()), coupons,
                        machine.progressOut, machine.now);
  std::string failedName;
  const BatchOutcome outcome = printEveryBooklet(
      printer, setup, booklets, choices,
      [&](const BatchProgress& done) {
        if (machine.checkStop) machine.checkStop();
        progress.update(done.booklets, done.coupons);
      },
      failedName);
  progress.clear();
  if (const int left = port->codesLeftOut(); left > 0) {
    machine.say(
        std::to_string(left) + (left == 1 ? " coupon was" : " coupons were") +
        " printed without a payment code: no free cells on the coupon were big enough for it");
  }
  if (outcome.failedCode) {
    machine.say(failedName + ": " + printFailure(*outcome.failedCode, outcome.failedDetail) + "; " +
                printedBefore(outcome.printed));
    return 1;
  }
  return 0;
}

}  // namespace kestrano
