#pragma once

#include <memory>

#include "destinations/document_sink.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// The printer's bytes as they come, gathered by a sink into a document that
// it delivers whole at the job's end (a raw job for a CUPS queue). The
// document is opened at the job's first byte.
class SpooledBytesPort final : public PrinterPort {
 public:
  explicit SpooledBytesPort(std::unique_ptr<DocumentSink> sink) : sink_(std::move(sink)) {}
  ~SpooledBytesPort() override { abandonJob(JobEnd::failed); }
  SpooledBytesPort(const SpooledBytesPort&) = delete;
  SpooledBytesPort& operator=(const SpooledBytesPort&) = delete;

  void startJob(const JobTicket& ticket) override;
  PortResult send(const std::uint8_t* bytes, size_t count) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  JobPlace lastPlace() const override { return sink_->place(); }
  bool printsAsItGoes() const override { return false; }
  bool hasPrintHead() const override { return false; }

 private:
  std::unique_ptr<DocumentSink> sink_;
  JobTicket ticket_;
  bool open_ = false;
};

}  // namespace kestrano
