#include "drawn/cups_document.hpp"

#include "cups/cups_queue.hpp"

namespace kestrano {
namespace {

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

}  // namespace

// The queue is looked for at the job's start, so that a scheduler that is
// down or a queue that is not there is told at once, not after the run.
PortResult CupsDocument::open(const JobTicket& ticket, double sheetWidth, double sheetHeight) {
  abandon();
  CupsSettings settings;
  settings.keyPressed = keyPressed_;
  if (answerSeconds_) settings.answerSeconds = *answerSeconds_;
  const CupsQueue found = findCupsQueue(queue_, settings);
  if (PortResult result = resultOf(found.outcome, found.message);
      result.status != PrinterStatus::taken) {
    return result;
  }
  std::vector<CupsOption> options;
  if (format_ == CupsFormat::pdf)
    options = pdfJobOptions(mediaForPageSize(sheetWidth, sheetHeight));
  job_ = std::make_unique<CupsJob>(found.name, jobTitle(ticket), format_, std::move(options),
                                   std::move(settings));
  // The temporary file is made at once: a folder that is not there is told now.
  if (const CupsOutcome made = job_->write(nullptr, 0); made != CupsOutcome::done) {
    PortResult result = resultOf(made, *job_);
    job_.reset();
    return result;
  }
  return {};
}

PortResult CupsDocument::write(std::span<const std::uint8_t> bytes) {
  if (!job_) return {0, PrinterStatus::ioError};  // not open, or given up
  return resultOf(job_->write(bytes.data(), bytes.size()), *job_);
}

PortResult CupsDocument::finish() {
  if (!job_) return {0, PrinterStatus::ioError};
  PortResult result = resultOf(job_->finish(), *job_);
  place_ = {{}, job_->queue(), job_->jobId()};
  job_.reset();
  return result;
}

void CupsDocument::abandon() {
  if (job_) job_->abandon();
  job_.reset();
}

}  // namespace kestrano
