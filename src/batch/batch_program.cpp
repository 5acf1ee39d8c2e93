#include "batch/batch_program.hpp"

#include "batch/batch_booklets.hpp"
#include "batch/batch_print.hpp"
#include "batch/failure_words.hpp"
#include "batch/raw_render.hpp"

namespace kestrano {
namespace {

int render(const BatchCommandLine& line, BatchMachine& machine) {
  if (line.print.code != PaymentCodeKind::none) {
    machine.say(
        "the payment code is not drawn from captured bytes, which do not say where coupons are");
  }
  RenderRequest request{*line.renderFile,  line.output,        line.paper,
                        line.print.sheets, drawsPicture(line), line.page.value_or(1)};
  if (const auto failure = renderRawFile(machine.disk, request, machine.checkStop)) {
    machine.say(*failure);
    return 1;
  }
  return 0;
}

// Everything the run prints, or a line for each thing that is wrong with it.
std::vector<std::string> readWork(const BatchCommandLine& line, BatchMachine& machine,
                                  SetupRecord& setup, std::vector<NamedBooklet>& booklets) {
  std::vector<std::string> failures;
  if (auto failure = readSetup(machine.disk, line.setupFile, setup)) {
    failures.push_back(*failure +
                       " (the setup file; --setup FILE names another, and the delivered one is " +
                       machine.deliveredSetup + ")");
  }
  auto more = line.csvFile ? readCsvBooklets(machine.disk, *line.csvFile, booklets)
                           : readBookletFiles(machine.disk, line.booklets, booklets);
  failures.insert(failures.end(), more.begin(), more.end());
  more = checkCouponRange(booklets, line.fromCoupon, line.toCoupon);
  failures.insert(failures.end(), more.begin(), more.end());
  return failures;
}

}  // namespace

int runBatch(const BatchCommandLine& line, BatchMachine& machine) {
  if (line.renderFile) return render(line, machine);

  SetupRecord setup;
  std::vector<NamedBooklet> booklets;
  const std::vector<std::string> failures = readWork(line, machine, setup, booklets);
  if (!failures.empty()) {
    for (const std::string& failure : failures) machine.say(failure);
    return 1;
  }
  if (const auto notice = paymentCodeNotice(line.print)) machine.say(*notice);

  const RunChoices choices{line.paper, line.returnCopy, line.fromCoupon.value_or(1),
                           line.toCoupon.value_or(0)};
  long coupons = 0;
  for (const NamedBooklet& named : booklets) coupons += couponsOf(named.booklet, choices);

  const auto port = machine.openPort();
  PrinterStream printer(*port);
  ProgressLine progress(machine.terminal, static_cast<int>(booklets.size()), coupons,
                        machine.progressOut, machine.now);
  const BatchOutcome outcome =
      printBooklets(printer, setup, booklets, choices, [&](const BatchProgress& done) {
        if (machine.checkStop) machine.checkStop();
        progress.update(done.booklets, done.coupons);
      });
  progress.clear();
  if (const int left = port->codesLeftOut(); left > 0) {
    machine.say(std::to_string(left) + (left == 1 ? " coupon was" : " coupons were") +
                " printed without a payment code: no free cells on the coupon were big enough for it");
  }
  if (outcome.failedCode) {
    machine.say(booklets[static_cast<size_t>(outcome.printed)].name + ": " +
                printFailure(*outcome.failedCode) + "; " + printedBefore(outcome.printed));
    return 1;
  }
  return 0;
}

}  // namespace kestrano
