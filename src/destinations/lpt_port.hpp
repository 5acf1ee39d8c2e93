#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "destinations/background_writer.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// The first parallel printer: the entry LPT1 of the current directory. A
// regular file (created when missing, or reached through a link) is appended
// to; a symbolic link leads to a printer device; a FIFO leads to a spooler. It
// is opened and locked at the first byte of a job and closed when the job
// ends. A regular file holds each job whole or not at all: one given up is cut
// back to where it began. A regular file is written on a thread of its own
// while the next blocks are made (the bytes of a send are read after it
// returns); a failed write is told at a later block or at the job's end.
class LptPort : public PrinterPort {
 public:
  explicit LptPort(std::string path = "LPT1", int timeoutSeconds = 10)
      : path_(std::move(path)), timeoutMs_(timeoutSeconds * 1000) {}
  ~LptPort() override { closeJob(false); }

  PortResult send(const std::uint8_t* bytes, size_t count) override;
  void startJob(const JobTicket& ticket) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  // A regular file (or a link to one) gets whole blocks; a device or a FIFO
  // each coupon. Known from the job's open: until then the bytes are asked
  // for, so that the first coupon opens the printer.
  bool printsAsItGoes() const override { return printsAsItGoes_; }
  bool readsAfterSend() const override { return fileWriter_ != nullptr; }

  // Asked while the job waits for its printer (its lock, a FIFO's reader)
  // before the first byte: true stops the job (a key was pressed). Once bytes
  // are on their way the key waits for the run to look between two coupons.
  void onWait(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

 private:
  PrinterStatus open();
  std::string openFailure(PrinterStatus status, int error) const;
  PrinterStatus lockExclusively(int fd);
  bool stopAsked() const;
  PrinterStatus waitWritable();
  PortResult diskFailure(size_t taken, int error) const;
  void closeJob(bool whole);
  std::string path_;
  int timeoutMs_;
  int fd_ = -1;
  int lockFd_ = -1;  // a FIFO's job holds its folder's lock here
  bool isFifo_ = false;
  bool paperAdvance_ = false;
  off_t jobStart_ = -1;  // a regular file's length when the job took its lock
  bool printsAsItGoes_ = true;
  std::unique_ptr<BackgroundWriter> fileWriter_;  // a regular file's job
  std::function<bool()> stopRequested_;
};

// The printer status of a failed open or write's errno.
PrinterStatus printerStatusOf(int error);

}  // namespace kestrano
