#include "destinations/spooled_bytes_port.hpp"

namespace kestrano {

void SpooledBytesPort::startJob(const JobTicket& ticket) {
  abandonJob(JobEnd::failed);
  ticket_ = ticket;
}

// A refusal gives the whole job up: the sink keeps nothing of it, and no byte counts as taken.
PortResult SpooledBytesPort::send(const std::uint8_t* bytes, size_t count) {
  if (!open_) {
    if (PortResult opened = sink_->open(ticket_, 0, 0); opened.status != PrinterStatus::taken) {
      sink_->abandon();
      return opened;
    }
    open_ = true;
  }
  if (PortResult wrote = sink_->write(std::span(bytes, count));
      wrote.status != PrinterStatus::taken) {
    abandonJob(JobEnd::failed);
    return wrote;
  }
  return {count, PrinterStatus::taken};
}

PortResult SpooledBytesPort::endJob() {
  if (!open_) return {};
  open_ = false;
  return sink_->finish();
}

void SpooledBytesPort::abandonJob(JobEnd) {
  if (!open_) return;
  open_ = false;
  sink_->abandon();
}

}  // namespace kestrano
