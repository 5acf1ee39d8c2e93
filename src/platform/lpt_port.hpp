#pragma once

#include <string>

#include "console/printer_port.hpp"

namespace kestrano {

// The first parallel printer: the entry LPT1 of the current directory. A
// regular file (created when missing) is appended to; a symbolic link leads to
// a printer device; a FIFO leads to a spooler. It is opened at the first byte
// of a job and closed when the job ends.
class LptPort : public PrinterPort {
 public:
  explicit LptPort(std::string path = "LPT1", int timeoutSeconds = 10)
      : path_(std::move(path)), timeoutMs_(timeoutSeconds * 1000) {}
  ~LptPort() override { endJob(); }

  PortResult send(const std::uint8_t* bytes, size_t count) override;
  PortResult endJob() override;
  // A regular file (or a link to one) gets whole blocks; a device or a FIFO
  // each coupon. Known from the job's open: until then the bytes are asked
  // for, so that the first coupon opens the printer.
  bool printsAsItGoes() const override { return asItGoes_; }

 private:
  PrinterStatus open();
  std::string path_;
  int timeoutMs_;
  int fd_ = -1;
  bool asItGoes_ = true;
};

// The printer status of a failed open or write's errno.
PrinterStatus printerStatusOf(int error);

}  // namespace kestrano
