/*
 * Delivers a print job to a CUPS queue as one CUPS job, either a PDF document or the printer's raw
 * bytes. Both classes start through startCupsJob, pass their bytes to job_ and submit it with its
 * finish(). CupsDocument starts in open(), while CupsRawPort keeps the ticket and starts at the
 * first send(). job_ exists only while a job is under way; place_ keeps the queue and number after
 * it is gone.
 */
#include "destinations/cups_ports.hpp"

#include "cups/cups_queue.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

// An empty result has the status taken, which startCupsJob tests for. The leading 0 is the count
// of bytes taken, and fileCode is passed on for fileError alone: a code of 28 gives {0, diskError,
// 28, detail}.
PortResult resultOf(CupsOutcome outcome, std::string detail, int fileCode = 0) {
  switch (outcome) {
    case CupsOutcome::done: return {};
    case CupsOutcome::stopped: return {0, PrinterStatus::stopped};
    case CupsOutcome::timeOut: return {0, PrinterStatus::timeOut, 0, std::move(detail)};
    case CupsOutcome::fileError: return {0, PrinterStatus::diskError, fileCode, std::move(detail)};
    default: return {0, PrinterStatus::ioError, 0, std::move(detail)};
  }
}

PortResult resultOf(CupsOutcome outcome, const CupsJob& job) {
  return resultOf(outcome, job.message(), job.fileCode());
}

CupsSettings settingsWith(const std::function<bool()>& keyPressed) {
  CupsSettings settings;
  settings.keyPressed = keyPressed;
  return settings;
}

// The queue is looked for at the job's start, so that a scheduler that is
// down or a queue that is not there is told at once, not after the run.
std::unique_ptr<CupsJob> startCupsJob(const std::string& queue, const JobTicket& ticket,
                                      CupsFormat format, std::vector<CupsOption> options,
                                      const CupsSettings& settings, PortResult& result) {
  const CupsQueue found = findCupsQueue(queue, settings);
  result = resultOf(found.outcome, found.message);
  if (result.status != PrinterStatus::taken) return nullptr;
  // found.name, not queue: an empty queue has become the default destination's name by now.
  auto job =
      std::make_unique<CupsJob>(found.name, jobTitle(ticket), format, std::move(options), settings);
  // The temporary file is made at once: a folder that is not there is told now.
  if (const CupsOutcome made = job->write(nullptr, 0); made != CupsOutcome::done) {
    result = resultOf(made, *job);
    return nullptr;
  }
  return job;
}

// Where a job the scheduler took went: its queue and number.
JobPlace placeOf(const CupsJob& job) {
  return {{}, job.queue(), job.jobId()};
}

}  // namespace

PortResult CupsDocument::open(const JobTicket& ticket, double sheetWidth, double sheetHeight) {
  PortResult result;
  job_ = startCupsJob(queue_, ticket, CupsFormat::pdf,
                      pdfJobOptions(mediaForPageSize(sheetWidth, sheetHeight)),
                      settingsWith(keyPressed_), result);
  return result;
}

PortResult CupsDocument::write(std::span<const std::uint8_t> bytes) {
  return resultOf(job_->write(bytes.data(), bytes.size()), *job_);
}

PortResult CupsDocument::finish() {
  const PortResult result = resultOf(job_->finish(), *job_);
  // Queue and number are read from the job, so this must come before the reset.
  place_ = placeOf(*job_);
  job_.reset();
  return result;
}

void CupsDocument::abandon() {
  if (job_) job_->abandon();
  job_.reset();
}

void CupsRawPort::startJob(const JobTicket& ticket) {
  // A job still open from before is dropped, so that its bytes never mix with the new ticket's.
  abandonJob(JobEnd::failed);
  ticket_ = ticket;
}

PortResult CupsRawPort::send(const std::uint8_t* bytes, size_t count) {
  // The first send() starts the job; later ones find job_ set and only append.
  if (!job_) {
    PortResult result;
    job_ = startCupsJob(queue_, ticket_, CupsFormat::raw, {}, settingsWith(keyPressed_), result);
    if (!job_) return result;
  }
  const PortResult result = resultOf(job_->write(bytes, count), *job_);
  // The result is already built here, since abandonJob destroys the job it was read from.
  if (result.status != PrinterStatus::taken) {
    abandonJob(JobEnd::failed);
    return result;
  }
  return {count, PrinterStatus::taken};
}

PortResult CupsRawPort::endJob() {
  // With no job started there is nothing to submit, and that counts as success.
  if (!job_) return {};
  const PortResult result = resultOf(job_->finish(), *job_);
  place_ = placeOf(*job_);
  job_.reset();
  return result;
}

void CupsRawPort::abandonJob(JobEnd) {
  if (job_) job_->abandon();
  job_.reset();
}

}  // namespace kestrano
