#pragma once

// Where a job's document goes, delivered whole at the job's end or not at all:
// a new file in a folder, a CUPS queue.

#include <cstdint>
#include <span>

#include "seams/printer_port.hpp"

namespace kestrano {

class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  // At the job's first byte; `sheetWidth` and `sheetHeight` in points, 0 for
  // a document of the printer's raw bytes, which has no sheets of its own.
  virtual PortResult open(const JobTicket& ticket, double sheetWidth, double sheetHeight) = 0;
  virtual PortResult write(std::span<const std::uint8_t> bytes) = 0;
  // The document is whole: it is delivered.
  virtual PortResult finish() = 0;
  // Nothing is delivered.
  virtual void abandon() = 0;
  // Where the last document delivered went.
  virtual JobPlace place() const { return {}; }
  // The holding back of finished documents this sink offers, or none.
  virtual HeldJobs* heldJobs() { return nullptr; }
  // True when the sink takes one document for every job of a batch (a
  // merged file): it is opened at the first job and finished once, at the end.
  virtual bool joinsJobs() const { return false; }
};

}  // namespace kestrano
