#pragma once

// A job's document for a CUPS queue: the PDF of its pages (PdfPagesPort), or
// the printer's raw bytes for a queue whose printer prints text itself
// (SpooledBytesPort). One CUPS job either way, which reaches the queue only
// when it is whole.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cups/cups_job.hpp"
#include "destinations/document_sink.hpp"

namespace kestrano {

// The document submitted to a queue (empty: the default destination).
class CupsDocument final : public DocumentSink {
 public:
  // `keyPressed`, when given, is asked while the scheduler is waited for;
  // `answerSeconds`, when given, is how long it may keep silent.
  CupsDocument(std::string queue, CupsFormat format, std::function<bool()> keyPressed = {},
               std::optional<double> answerSeconds = std::nullopt)
      : queue_(std::move(queue)),
        format_(format),
        keyPressed_(std::move(keyPressed)),
        answerSeconds_(answerSeconds) {}
  PortResult open(const JobTicket& ticket, double sheetWidth, double sheetHeight) override;
  PortResult write(std::span<const std::uint8_t> bytes) override;
  PortResult finish() override;
  void abandon() override;
  JobPlace place() const override { return place_; }

 private:
  std::string queue_;
  CupsFormat format_;
  std::function<bool()> keyPressed_;
  std::optional<double> answerSeconds_;
  std::unique_ptr<CupsJob> job_;
  JobPlace place_;
};

}  // namespace kestrano
