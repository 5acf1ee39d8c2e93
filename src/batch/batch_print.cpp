#include "batch/batch_print.hpp"

#include "paper/coupon.hpp"
#include "rules/device_error.hpp"

namespace kestrano {

int couponsOf(const Booklet& booklet, const RunChoices& choices) {
  return runLastCoupon(choices.lastCoupon, booklet) - choices.firstCoupon + 1;
}

BatchOutcome printBooklets(PrinterStream& printer, const SetupRecord& setup,
                           const std::vector<NamedBooklet>& booklets, const RunChoices& choices,
                           const std::function<void(const BatchProgress&)>& between) {
  BatchOutcome outcome;
  BatchProgress done;
  for (const NamedBooklet& named : booklets) {
    const long before = done.coupons;
    long started = 0;  // coupons of this booklet begun
    JobResult job;
    try {
      job = printBookletRun(printer, setup, named.booklet, choices, [&] {
        done.coupons = before + started++;
        done.jobUnderWay = true;
        if (between) between(done);
        return false;
      });
    } catch (const DeviceError& error) {
      printer.abandonJob();
      outcome.failedCode = error.code;
      outcome.failedDetail = error.detail;
      return outcome;
    } catch (...) {
      printer.abandonJob();  // nothing of a job ended by a signal is delivered
      throw;
    }
    outcome.codesLeftOut.push_back(job.codesLeftOut);
    ++outcome.printed;
    done.booklets = outcome.printed;
    done.coupons = before + couponsOf(named.booklet, choices);
    done.jobUnderWay = false;
    if (between) between(done);
  }
  return outcome;
}

}  // namespace kestrano
