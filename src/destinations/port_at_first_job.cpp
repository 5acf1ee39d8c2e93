#include "destinations/port_at_first_job.hpp"

#include <stdexcept>

namespace kestrano {

bool PortAtFirstJob::make() {
  if (port_) return true;
  try {
    port_ = make_();
    failure_.clear();
  } catch (const std::runtime_error& error) {
    failure_ = error.what();
  }
  return port_ != nullptr;
}

void PortAtFirstJob::startJob(const JobTicket& ticket) {
  if (make()) port_->startJob(ticket);
}

CouponPages* PortAtFirstJob::couponPages() {
  return make() ? port_->couponPages() : nullptr;
}

// The job's first byte is refused with the reason, as a destination that
// cannot be opened refuses it.
PortResult PortAtFirstJob::refused() const {
  return {0, PrinterStatus::ioError, 0, failure_.empty() ? "no job was started" : failure_};
}

PortResult PortAtFirstJob::send(const std::uint8_t* bytes, size_t count) {
  return port_ ? port_->send(bytes, count) : refused();
}

PortResult PortAtFirstJob::endJob() {
  return port_ ? port_->endJob() : refused();
}

void PortAtFirstJob::abandonJob(JobEnd why) {
  if (port_) port_->abandonJob(why);
}

}  // namespace kestrano
