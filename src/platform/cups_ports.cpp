/*
 * Sends PDF documents and raw printer bytes to a CUPS queue, turning the queue's outcomes into
 * port results. Both classes hold at most one job, got from startCupsJob: a document gets its job
 * in open, the raw port only when the first bytes arrive.
 */
#include "platform/cups_ports.hpp"

#include "console/device_error.hpp"
#include "platform/cups_queue.hpp"

namespace kestrano {
namespace {

PortResult resultOf(CupsOutcome outcome) {
  switch (outcome) {
    case CupsOutcome::done: return {};
    case CupsOutcome::timeOut: return {0, PrinterStatus::timeOut};
    case CupsOutcome::diskFull: return {0, PrinterStatus::diskError, errorCode::diskFull};
    default: return {0, PrinterStatus::ioError};
  }
}

// The queue is looked for at the job's start, so that a scheduler that is
// down or a queue that is not there is told at once, not after the run.
std::unique_ptr<CupsJob> startCupsJob(const std::string& queue, const JobTicket& ticket,
                                      CupsFormat format, std::vector<CupsOption> options,
                                      PortResult& result) {
  const CupsQueue found = findCupsQueue(queue);
  result = resultOf(found.outcome);
  if (result.status != PrinterStatus::taken) return nullptr;
  // The job goes to the name the look-up gave back, which for an empty queue name is the default
  // destination's.
  return std::make_unique<CupsJob>(found.name, jobTitle(ticket), format, std::move(options));
}

}  // namespace

PortResult CupsDocument::open(const JobTicket& ticket, double sheetWidth, double sheetHeight) {
  PortResult result;
  job_ = startCupsJob(queue_, ticket, CupsFormat::pdf,
                      pdfJobOptions(mediaForPageSize(sheetWidth, sheetHeight)), result);
  return result;
}

// Needs an open that succeeded, as finish does: job_ is used without a test.
PortResult CupsDocument::write(std::span<const std::uint8_t> bytes) {
  return resultOf(job_->write(bytes.data(), bytes.size()));
}

PortResult CupsDocument::finish() {
  const PortResult result = resultOf(job_->finish());
  // The job is dropped even when finishing failed, so another document needs a new open.
  job_.reset();
  return result;
}

void CupsDocument::abandon() {
  if (job_) job_->abandon();
  job_.reset();
}

void CupsRawPort::startJob(const JobTicket& ticket) {
  // A job left unfinished is abandoned here, or the next bytes would join it under the old ticket.
  abandonJob();
  ticket_ = ticket;
}

PortResult CupsRawPort::send(const std::uint8_t* bytes, size_t count) {
  if (!job_) {
    PortResult result;
    job_ = startCupsJob(queue_, ticket_, CupsFormat::raw, {}, result);
    if (!job_) return result;
  }
  const PortResult result = resultOf(job_->write(bytes, count));
  // A failed write ends the whole job; a later send would start a new one with the same ticket.
  if (result.status != PrinterStatus::taken) {
    abandonJob();
    return result;
  }
  return {count, PrinterStatus::taken};
}

PortResult CupsRawPort::endJob() {
  // No bytes were sent, so no job was ever made and there is nothing to finish.
  if (!job_) return {};
  const PortResult result = resultOf(job_->finish());
  job_.reset();
  return result;
}

void CupsRawPort::abandonJob() {
  if (job_) job_->abandon();
  job_.reset();
}

}  // namespace kestrano
