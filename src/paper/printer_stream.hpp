#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer_port.hpp"

namespace kestrano {

// A key stopped the job while the printer took nothing: the job is abandoned.
struct PrintStopped {};

// The one channel to the printer. It keeps the print head's column (0..79,
// printable characters since the last line end) and hands the bytes to the
// port in blocks; a refused byte does not count in the column.
class PrinterStream {
 public:
  explicit PrinterStream(PrinterPort& port) : port_(port) {}

  void tab(int column);
  void printText(std::string_view text);
  void printNumber(double value);
  void printMoney(float amount);
  void endLine();

  // Hands every waiting byte to the port; a refusal throws its DeviceError.
  void flush();
  // Tells the port of the job that the next bytes begin.
  void startJob(const JobTicket& ticket);
  // Flushes and closes the printer job; a refusal throws its DeviceError.
  void endJob();
  // Drops what was not yet handed over and closes the job (after a failure).
  void abandonJob();

  int column() const { return column_; }
  bool printsAsItGoes() const { return port_.printsAsItGoes(); }
  bool wantsCouponMarks() const { return port_.wantsCouponMarks(); }
  // Marks a coupon's start and end among the bytes, for a port that wants them.
  void couponStarts(const std::string& codeText);
  void couponEnds();

  // The most bytes held before they are handed over.
  static constexpr size_t capacity = 65536;

 private:
  void append(const std::uint8_t* bytes, size_t count);
  void send(std::uint8_t ch);
  void sendLineEnd();
  [[noreturn]] void fail(size_t taken, const PortResult& result);
  int columnAfter(size_t taken) const;

  PrinterPort& port_;
  int column_ = 0;
  int handedColumn_ = 0;  // the column after the last byte the port took
  std::array<std::uint8_t, capacity> pending_{};  // bytes not yet handed to the port
  size_t used_ = 0;
  std::vector<size_t> lineEnds_;  // where the line ends among them begin
};

}  // namespace kestrano
