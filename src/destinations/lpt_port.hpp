#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "destinations/background_sync.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// The first parallel printer: the entry LPT1 of the current directory. A
// regular file (created when missing, or reached through a link) is appended
// to; a symbolic link leads to a printer device; a FIFO leads to a spooler. It
// is opened and locked at the first byte of a job and closed when the job
// ends. A regular file holds each job whole or not at all: one given up is cut
// back to where it began, and one is printed only once it is durable
// (fdatasync). Jobs held back (HeldJobs, for a batch) stay in the file under
// its lock until they are made durable together; if they cannot be, they are
// cut back. A job under way and the jobs held are cut back and made durable
// even when the process ends at once (posix/last_steps.hpp).
class LptPort : public PrinterPort, public HeldJobs {
 public:
  explicit LptPort(std::string path = "LPT1", int timeoutSeconds = 10)
      : path_(std::move(path)), timeoutMs_(timeoutSeconds * 1000) {}
  // A job under way is given up, and jobs held are not delivered.
  ~LptPort() override;
  LptPort(const LptPort&) = delete;
  LptPort& operator=(const LptPort&) = delete;

  PortResult send(const std::uint8_t* bytes, size_t count) override;
  void startJob(const JobTicket& ticket) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  std::string remainsOfGivenUp() const override { return remains_; }
  // A regular file (or a link to one) gets whole blocks; a device or a FIFO
  // each coupon. Known from the job's open: until then the bytes are asked
  // for, so that the first coupon opens the printer.
  bool printsAsItGoes() const override { return printsAsItGoes_; }
  HeldJobs* heldJobs() override { return this; }

  // Only a regular file holds jobs back; elsewhere each job is printed as it ends.
  void holdFinished() override { holding_ = true; }
  int held() const override { return held_; }
  // Between two jobs: the jobs held made durable, or cut back when they
  // cannot be (with every job held after them).
  HeldDelivery deliverHeld() override;
  // The jobs held are synced while the next ones are written.
  HeldDelivery deliverHeldLater() override;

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
  int beginFileJob();
  PortResult sendToFile(const std::uint8_t* bytes, size_t count);
  int keepNewEntry();
  int makeDurable();
  HeldDelivery finishSync();
  HeldDelivery giveUpHeld(int error, int delivered);
  std::string cutBack(off_t length, const char* ofWhat) const;
  void closeJob(bool whole);
  std::string path_;
  int timeoutMs_;
  int fd_ = -1;
  int lockFd_ = -1;  // a FIFO's job holds its folder's lock here
  bool isFifo_ = false;
  bool isFile_ = false;   // a regular file, known from the open
  bool created_ = false;  // the open made the file: its folder is synced with its first job
  bool paperAdvance_ = false;
  bool printsAsItGoes_ = true;
  off_t jobStart_ = -1;  // a regular file's length where the job under way began
  bool holding_ = false;
  int held_ = 0;          // a regular file's whole jobs, not yet durable
  off_t heldStart_ = -1;  // where the first of them began
  BackgroundSync sync_;   // the first `syncing_` of them, being made durable
  int syncing_ = 0;
  off_t syncedTo_ = -1;        // where the jobs being made durable end
  size_t sinceWriteBack_ = 0;  // bytes written since the write-back was last started
  std::string remains_;        // what stays of the job last given up
  std::function<bool()> stopRequested_;
};

// The printer status of a failed open or write's errno.
PrinterStatus printerStatusOf(int error);

}  // namespace kestrano
