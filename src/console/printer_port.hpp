#pragma once

// The seam to the first parallel printer: bytes handed over, and how many
// were taken before the printer refused one.

#include <cstddef>
#include <cstdint>

namespace kestrano {

enum class PrinterStatus { taken, outOfPaper, ioError, timeOut };

struct PortResult {
  size_t taken = 0;
  PrinterStatus status = PrinterStatus::taken;  // why the byte after the taken ones was refused
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Hands the bytes over; the first bytes of a job open the printer.
  virtual PortResult send(const std::uint8_t* bytes, size_t count) = 0;
  // The job is over: the printer is closed until the next byte.
  virtual void endJob() = 0;
};

}  // namespace kestrano
