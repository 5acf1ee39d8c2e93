#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "seams/printer_port.hpp"

namespace kestrano {

// The stop key ended the port's wait for a destination that delivers at the
// job's end: the job is given up.
struct PrintStopped {};
// What a stretch of layout sent, kept to be sent again: the bytes with their
// line ends, where those line ends fall, and the columns it began and ended at.
struct RecordedPiece {
  bool recorded = false;
  int startColumn = 0;
  int endColumn = 0;
  std::string bytes;
  std::vector<size_t> lineEnds;  // offsets of the line ends' CR in bytes
};

// The error code of a printer's refusal.
int errorCodeOf(const PortResult& result);

// The one channel to the printer. It keeps the print head's column (0..79,
// printable characters since the last line end) and hands the bytes to the
// port in blocks; a refused byte does not count in the column.
class PrinterStream {
 public:
  explicit PrinterStream(PrinterPort& port) : port_(port) { chooseBlockSize(); }
  // A job whose last bytes the port may still be reading is given up first.
  ~PrinterStream();
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  void tab(int column);
  void printText(std::string_view text);
  void printNumber(double value);
  void printMoney(float amount);
  void endLine();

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

  int column() const { return column_; }
  bool printsAsItGoes() const { return port_.printsAsItGoes(); }
  bool hasPrintHead() const { return port_.hasPrintHead(); }
  bool wantsCouponMarks() const { return port_.couponMarks() != nullptr; }
  // Marks a coupon's start and end among the bytes, for a port that wants them.
  void couponStarts(const std::string& codeText);
  void couponEnds();

  // Keeps a copy of everything sent from now until stopRecording in the
  // piece; only a kept piece counts as recorded (not one cut short by a failure).
  void startRecording(RecordedPiece& piece);
  void stopRecording(bool keep);
  // Sends a piece recorded from the current column again: the bytes, line
  // ends, blocks and column that laying it out again would give.
  void replay(const RecordedPiece& piece);

  // The most bytes held before they are handed over: the largest block and
  // room for a line after it.
  static constexpr size_t capacity = 294912;

 private:
  void append(const std::uint8_t* bytes, size_t count);
  void send(std::uint8_t ch);
  void sendLineEnd();
  [[noreturn]] void fail(size_t taken, const PortResult& result);
  int columnAfter(size_t taken) const;
  void chooseBlockSize();
  void giveUp(JobEnd why, int errorCode);

  PrinterPort& port_;
  JobResult lastJob_;
  // Coupons whose payment code the port left out, since it was made.
  int portCodesLeftOut();
  int codesLeftOutBefore_ = 0;  // the port's count when the job started
  int column_ = 0;
  int handedColumn_ = 0;  // the column after the last byte the port took
  // Bytes not yet handed to the port (on the heap: too large for a stack).
  std::unique_ptr<std::uint8_t[]> pending_ =
      std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  // For a port that reads the bytes handed over after the send: the last two
  // blocks, oldest first, which it may still be reading while the next is
  // made in pending_.
  std::array<std::unique_ptr<std::uint8_t[]>, 2> handed_;
  bool portReads_ = false;  // the port may still be reading them
  size_t used_ = 0;
  std::vector<size_t> lineEnds_;  // where the line ends among them begin
  size_t handOverAt_ = 0;         // the block size for the port, asked again after each hand-over
  RecordedPiece* recording_ = nullptr;
};

}  // namespace kestrano
