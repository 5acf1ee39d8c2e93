#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "paper/line_layout.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// The stop key ended the port's wait for a destination that delivers at the
// job's end: the job is given up.
struct PrintStopped {};
struct CouponLayout;

// The error code of a printer's refusal.
int errorCodeOf(const PortResult& result);

// The one channel to the printer. It keeps the print head's column (0..79,
// printable characters since the last line end) and hands the bytes to the
// port in blocks; a refused byte does not count in the column.
class PrinterStream {
 public:
  explicit PrinterStream(PrinterPort& port) : port_(port) { chooseBlockSize(); }
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  void tab(int column) { layout_.tab(column); }
  void printText(std::string_view text) { layout_.text(text); }
  void printNumber(double value) { layout_.number(value); }
  void printMoney(float amount) { layout_.money(amount); }
  void endLine() { layout_.endLine(); }
  // A whole line's bytes and its line end.
  void printLine(std::string_view bytes);
  // A coupon and the lines after it to the next: its lines as bytes, or the
  // coupon itself to a port that draws its pages (CouponPages).
  void printCoupon(const CouponLayout& coupon);
  // A booklet's cover, to a port that draws covers; a refusal throws its DeviceError.
  void printCover(const CoverSheet& cover, PaymentSchedule& schedule);

  // Hands every waiting byte to the port; a refusal throws its DeviceError.
  void flush();
  // Tells the port of the job that the next bytes begin.
  void startJob(const JobTicket& ticket);
  // Flushes and closes the printer job, whole; a refusal throws its
  // DeviceError, a stop by key PrintStopped.
  JobResult endJob();
  // Drops what was not yet handed over and gives the job up: stopped by the
  // key, or failed (a failure, or the program ended).
  JobResult abandonJob(JobEnd why = JobEnd::failed);
  // What became of the job last ended or given up.
  const JobResult& lastJob() const { return lastJob_; }

  // For a batch of jobs, where the port offers it (HeldJobs): finished jobs
  // are held back, and delivered together; elsewhere each is delivered as it ends.
  void holdFinishedJobs() {
    if (HeldJobs* jobs = port_.heldJobs()) jobs->holdFinished();
  }
  int jobsHeld() const {
    const HeldJobs* jobs = port_.heldJobs();
    return jobs != nullptr ? jobs->held() : 0;
  }
  HeldDelivery deliverHeld() {
    HeldJobs* jobs = port_.heldJobs();
    return jobs != nullptr ? jobs->deliverHeld() : HeldDelivery{};
  }
  HeldDelivery deliverHeldLater() {
    HeldJobs* jobs = port_.heldJobs();
    return jobs != nullptr ? jobs->deliverHeldLater() : HeldDelivery{};
  }

  int column() const { return layout_.column(); }
  bool printsAsItGoes() const { return port_.printsAsItGoes(); }
  bool hasPrintHead() const { return port_.hasPrintHead(); }
  // The port draws pages from laid-out coupons; nothing when it takes bytes.
  CouponPages* couponPages() const { return port_.couponPages(); }

  // The most bytes held before they are handed over: the largest block and
  // room for a line after it.
  static constexpr size_t capacity = 294912;

 private:
  // The line layout's output: bytes of a line, and a line end.
  friend class LineLayout<PrinterStream>;
  void append(const std::uint8_t* bytes, size_t count);
  void lineEnd();
  [[noreturn]] void fail(size_t taken, const PortResult& result);
  int columnAfter(size_t taken) const;
  void chooseBlockSize();
  void giveUp(JobEnd why, int errorCode);

  PrinterPort& port_;
  JobResult lastJob_;
  LineLayout<PrinterStream> layout_{*this};
  int handedColumn_ = 0;  // the column after the last byte the port took
  // Bytes not yet handed to the port (on the heap: too large for a stack).
  std::unique_ptr<std::uint8_t[]> pending_ =
      std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  size_t used_ = 0;
  std::vector<size_t> lineEnds_;  // where the line ends among them begin
  size_t handOverAt_ = 0;         // the block size for the port, asked again after each hand-over
};

}  // namespace kestrano
