/*
 * Queues bytes for the printer port and keeps, beside each byte, the column the print head has
 * after it. The print calls all end in send or sendLineEnd, which fill pending_ and columnAfter_
 * in step; flush hands them over and goes through fail when the port refuses. The rest turns
 * amounts into rounded, comma-grouped text for printMoney.
 */
#include "print/printer_stream.hpp"

#include <charconv>
#include <cmath>

#include "console/device_error.hpp"
#include "console/number_text.hpp"

namespace kestrano {
namespace {

constexpr int lineWidth = 80;
constexpr size_t blockSize = 8192;  // bytes handed to the port at once, at most

int statusCode(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::outOfPaper: return errorCode::outOfPaper;
    case PrinterStatus::timeOut: return errorCode::deviceTimeout;
    default: return errorCode::deviceIoError;
  }
}

}  // namespace

void PrinterStream::send(std::uint8_t ch) {
  pending_.push_back(ch);
  if (ch >= 32) ++column_;
  // Column 80 is recorded as 0 because the line end queued next belongs to this byte. Bytes below
  // 32 leave the column alone.
  columnAfter_.push_back(static_cast<std::uint8_t>(column_ == lineWidth ? 0 : column_));
  if (column_ == lineWidth) sendLineEnd();  // the automatic wrap
  if (pending_.size() >= blockSize) flush();
}

void PrinterStream::sendLineEnd() {
  column_ = 0;
  pending_.push_back(13);
  columnAfter_.push_back(0);
  pending_.push_back(10);
  columnAfter_.push_back(0);
}

void PrinterStream::tab(int column) {
  // Columns count from 1 here and from 0 in column_: 81 becomes 80, then 0 after the modulo. A
  // target left of the current column is reached on the next line.
  int target = (column >= 1 && column <= 256) ? column - 1 : 0;
  target %= lineWidth;
  if (target < column_) endLine();
  while (column_ < target) send(' ');
}

void PrinterStream::printText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // At column 75 a text of 10 starts a new line; one longer than 80 starts where it is and wraps
  // in send.
  if (column_ + length > lineWidth && length <= lineWidth) endLine();
  for (char c : text) send(static_cast<std::uint8_t>(c));
}

void PrinterStream::printNumber(double value) { printText(numberText(value, 7)); }

void PrinterStream::printMoney(float amount) { printText(moneyText(amount)); }

void PrinterStream::endLine() {
  sendLineEnd();
  if (pending_.size() >= blockSize) flush();
}

void PrinterStream::flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    const PortResult result = port_.send(pending_.data() + done, pending_.size() - done);
    // Counted before the status is checked, since a refusing port may have taken some bytes and
    // fail needs that number.
    done += result.taken;
    if (result.status != PrinterStatus::taken) fail(done, result.status);
    if (result.taken == 0) fail(done, PrinterStatus::ioError);  // a port that takes nothing
  }
  if (!pending_.empty()) handedColumn_ = columnAfter_.back();
  pending_.clear();
  columnAfter_.clear();
}

// The byte after the `taken` ones was refused: the column is the one after
// the last byte taken, the rest is dropped and the job is over.
void PrinterStream::fail(size_t taken, PrinterStatus status) {
  column_ = taken == 0 ? handedColumn_ : columnAfter_[taken - 1];
  handedColumn_ = column_;
  pending_.clear();
  columnAfter_.clear();
  port_.endJob();
  throw DeviceError{statusCode(status)};
}

void PrinterStream::endJob() {
  flush();
  port_.endJob();
}

void PrinterStream::abandonJob() {
  pending_.clear();
  columnAfter_.clear();
  // The queued bytes were not handed over, so the column goes back to the one after the last byte
  // the port took.
  column_ = handedColumn_;
  port_.endJob();
}

Cents roundToCents(double amount) {
  Cents cents;
  cents.negative = amount < 0;
  char buf[1500];
  // A finite double has at most 1074 decimals and 309 integer digits, so 1100 decimals give its
  // exact value and fit the buffer.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::fixed, 1100);
  std::string exact(buf, res.ptr);
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, 2);
  if (exact[point + 3] >= '5') {  // half a cent or more: away from zero
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    // The carry ran through every digit: 9.9975 gives "999", then "000", then "1000", which is
    // 10.00.
    if (i < 0) digits.insert(digits.begin(), '1');
    else ++digits[static_cast<size_t>(i)];
  }
  cents.decimals = digits.substr(digits.size() - 2);
  cents.whole = digits.substr(0, digits.size() - 2);
  const size_t firstNonZero = cents.whole.find_first_not_of('0');
  cents.whole = firstNonZero == std::string::npos ? "0" : cents.whole.substr(firstNonZero);
  if (cents.whole == "0" && cents.decimals == "00") cents.negative = false;
  return cents;
}

std::string groupThousands(std::string_view digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string moneyText(float amount) {
  const Cents cents = roundToCents(amount);
  std::string text = (cents.negative ? "-$" : "$") + groupThousands(cents.whole) + "." + cents.decimals;
  constexpr size_t field = 10;
  // 1234.5 becomes "$1,234.50", 9 characters, and gets one blank in front.
  if (text.size() <= field) return std::string(field - text.size(), ' ') + text;
  return "%" + text;
}

}  // namespace kestrano
