/*
 * Prints the test page as one job and returns the exit status. The setup is read first, then the
 * page is checked against the printer, and only then are the notices said and the page printed. A
 * DeviceError while printing ends in a said line and status 1; other exceptions there abandon the
 * job and go on to the caller.
 */
#include "batch/test_page_job.hpp"

#include "batch/batch_booklets.hpp"
#include "batch/failure_words.hpp"
#include "pages/test_page.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

// Prefers the place the job reports; an empty file or queue falls back to the destination's
// target, and a job number of 0 is left out.
std::string printedWhere(const PrinterDestination& destination, const JobPlace& place) {
  switch (destination.kind) {
    case DestinationKind::path: return " into " + destination.target;
    case DestinationKind::pdf:
      return " into " + (place.file.empty() ? destination.target : place.file);
    case DestinationKind::cups:
    case DestinationKind::cupsRaw: {
      const std::string queue = place.queue.empty() ? destination.target : place.queue;
      std::string where =
          queue.empty() ? " to the default CUPS queue" : " to the CUPS queue " + queue;
      if (place.jobId > 0) where += ", job " + std::to_string(place.jobId);
      return where;
    }
  }
  return "";
}

}  // namespace

int printTestPageJob(const BatchCommandLine& line, BatchContext& machine) {
  SetupRecord setup;
  if (auto failure = readSetup(machine.disk, line.setupFile, setup)) {
    machine.say(*failure +
                " (the setup file; --setup FILE names another, and the delivered one is " +
                machine.deliveredSetup + ")");
    return 1;
  }
  const TestPage page(setup, line.paper, line.returnCopy);
  const auto port = machine.openPort();
  // The stream works on the port, so the port is declared first and outlives it.
  PrinterStream printer(*port);
  if (const auto refusal = page.marksRefusal(printer)) {
    machine.say("the test page is not printed: " + *refusal);
    return 1;
  }
  if (const auto notice = paymentCodeNotice(line.print)) machine.say(*notice);
  if (const auto notice = scanLineNotice(line.print)) machine.say(*notice);
  JobResult job;
  try {
    job = page.print(printer);
  } catch (const DeviceError& error) {
    printer.abandonJob();
    machine.say("the test page is not printed: " + printFailure(error.code, error.detail));
    return 1;
  } catch (...) {
    printer.abandonJob();  // nothing of a job ended by a signal is delivered
    throw;
  }
  // The caller may leave summarise unset; then no closing line is given.
  if (machine.summarise)
    machine.summarise("printed a test page" + printedWhere(line.print.destination, job.place));
  return 0;
}

}  // namespace kestrano
