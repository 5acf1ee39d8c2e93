/*
 * Builds the closing line of a batch from its counts and destination; for CUPS it adds the queue
 * and, when known, the job numbers.
 */
#include "batch/run_summary.hpp"

namespace kestrano {
namespace {

std::string counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string queueName(const std::string& queue) {
  return queue.empty() ? "the default CUPS queue" : "the CUPS queue " + queue;
}

}  // namespace

std::string summaryLine(const PrinterDestination& destination, const RunSummary& run) {
  std::string line = "printed " + counted(run.booklets, "booklet", "booklets") + " (" +
                     counted(run.coupons, "coupon", "coupons") + ")";
  switch (destination.kind) {
    case DestinationKind::path: return line + " into " + destination.target;
    case DestinationKind::pdf:
      return line + " as " + counted(run.booklets, "PDF file", "PDF files") + " in " +
             destination.target;
    case DestinationKind::cups:
    case DestinationKind::cupsRaw: {
      // The queue reported for the last job wins over the destination's own; with both empty the
      // line names the default queue.
      const std::string queue = run.last.queue.empty() ? destination.target : run.last.queue;
      line += " to " + queueName(queue);
      // Both numbers must be above 0 to be shown: 41 and 43 give ", jobs 41 to 43", while 41 twice
      // gives ", job 41".
      if (run.first.jobId > 0 && run.last.jobId > 0) {
        line += run.first.jobId == run.last.jobId ? ", job " + std::to_string(run.last.jobId)
                                                  : ", jobs " + std::to_string(run.first.jobId) +
                                                        " to " + std::to_string(run.last.jobId);
      }
      return line;
    }
  }
  return line;
}

}  // namespace kestrano
