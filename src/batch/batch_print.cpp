#include "batch/batch_print.hpp"

#include "paper/coupon.hpp"
#include "rules/device_error.hpp"

namespace kestrano {

int couponsOf(const Booklet& booklet, const RunChoices& choices) {
  return runLastCoupon(choices.lastCoupon, booklet) - choices.firstCoupon + 1;
}

namespace {

// Jobs held back at most, for a port that holds them: the files of a PDF
// folder made durable this many at a time, each with its descriptor open
// until then; a file's jobs set on their way this many at a time.
constexpr int mostHeld = 64;

}  // namespace

BatchOutcome printBooklets(PrinterStream& printer, const SetupRecord& setup,
                           const std::vector<NamedBooklet>& booklets, const RunChoices& choices,
                           const std::function<void(const BatchProgress&)>& between) {
  BatchOutcome outcome;
  BatchProgress done;
  int finished = 0;  // booklets whose job ended, held ones among them
  // The held jobs delivered (`now`: every one, else those the port delivers
  // while it takes the next ones); false when one failed, which is then the outcome's.
  const auto deliver = [&](bool now) {
    const HeldDelivery held = now ? printer.deliverHeld() : printer.deliverHeldLater();
    outcome.printed = finished - printer.jobsHeld() - held.givenUp;
    if (held.givenUp == 0) return true;
    outcome.failedCode = errorCodeOf(held.refusal);
    outcome.failedDetail = held.refusal.detail;
    return false;
  };
  for (const NamedBooklet& named : booklets) {
    const long before = done.coupons;
    long started = 0;  // coupons of this booklet begun
    JobResult job;
    RunNotes notes;
    try {
      job = printBookletRun(
          printer, setup, named.booklet, choices,
          [&] {
            done.coupons = before + started++;
            done.jobUnderWay = true;
            if (between) between(done);
            return false;
          },
          named.address, &notes);
    } catch (const DeviceError& error) {
      outcome.remains = printer.abandonJob().remains;
      // The jobs before it are whole: they are delivered, unless one of them fails first.
      if (!deliver(true)) return outcome;
      outcome.failedCode = error.code;
      outcome.failedDetail = error.detail;
      return outcome;
    } catch (...) {
      printer.abandonJob();  // nothing of a job ended by a signal is delivered
      throw;
    }
    if (notes.pushedCoupon > 0) outcome.pushed.emplace_back(finished, notes);
    if (finished == 0) outcome.firstPlace = job.place;
    outcome.lastPlace = job.place;
    ++finished;
    if (finished % mostHeld == 0 && printer.jobsHeld() > 0 && !deliver(false)) return outcome;
    outcome.printed = finished - printer.jobsHeld();
    done.booklets = outcome.printed;
    done.held = printer.jobsHeld();
    done.coupons = before + couponsOf(named.booklet, choices);
    done.jobUnderWay = false;
    if (between) between(done);
  }
  deliver(true);
  return outcome;
}

}  // namespace kestrano
