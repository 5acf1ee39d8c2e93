#pragma once

// Print jobs for CUPS queues: pages drawn as PDF (through PdfPagesPort), or
// the printer's raw bytes for a queue whose printer prints text itself. A job
// reaches the queue only when it is whole.

#include <functional>
#include <memory>
#include <string>

#include "cups/cups_job.hpp"
#include "destinations/pdf_pages_port.hpp"

namespace kestrano {

// The PDF of a job, submitted to a queue (empty: the default destination).
class CupsDocument : public DocumentSink {
 public:
  // `keyPressed`, when given, is asked while the scheduler is waited for.
  explicit CupsDocument(std::string queue, std::function<bool()> keyPressed = {})
      : queue_(std::move(queue)), keyPressed_(std::move(keyPressed)) {}
  PortResult open(const JobTicket& ticket, double sheetWidth, double sheetHeight) override;
  PortResult write(std::span<const std::uint8_t> bytes) override;
  PortResult finish() override;
  void abandon() override;
  JobPlace place() const override { return place_; }

 private:
  std::string queue_;
  std::function<bool()> keyPressed_;
  std::unique_ptr<CupsJob> job_;
  JobPlace place_;
};

// The raw bytes of a job, submitted to a queue as a raw job.
class CupsRawPort : public PrinterPort {
 public:
  explicit CupsRawPort(std::string queue, std::function<bool()> keyPressed = {})
      : queue_(std::move(queue)), keyPressed_(std::move(keyPressed)) {}
  void startJob(const JobTicket& ticket) override;
  PortResult send(const std::uint8_t* bytes, size_t count) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  JobPlace lastPlace() const override { return place_; }
  bool printsAsItGoes() const override { return false; }
  bool hasPrintHead() const override { return false; }

 private:
  std::string queue_;
  std::function<bool()> keyPressed_;
  JobTicket ticket_;
  std::unique_ptr<CupsJob> job_;
  JobPlace place_;
};

}  // namespace kestrano
