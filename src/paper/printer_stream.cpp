#include "paper/printer_stream.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "records/money.hpp"
#include "rules/device_error.hpp"
#include "rules/number_text.hpp"

namespace kestrano {
namespace {

constexpr int lineWidth = 80;
// A block is handed to the port once it holds this much: a printer that
// prints as it goes is kept fed, a file gets fewer and larger writes.
constexpr size_t blockSize = 32768;
constexpr size_t fileBlockSize = 262144;

}  // namespace

int errorCodeOf(const PortResult& result) {
  switch (result.status) {
    case PrinterStatus::outOfPaper: return errorCode::outOfPaper;
    case PrinterStatus::timeOut: return errorCode::deviceTimeout;
    case PrinterStatus::diskError: return result.diskCode;
    default: return errorCode::deviceIoError;
  }
}

// Bytes of one piece (at most a line's worth). A full block is handed over
// before them, so a block never ends inside a piece whose columns are not yet counted.
void PrinterStream::append(const std::uint8_t* bytes, size_t count) {
  if (used_ + count > capacity) flush();
  std::memcpy(pending_.get() + used_, bytes, count);
  used_ += count;
  if (recording_ != nullptr) recording_->bytes.append(reinterpret_cast<const char*>(bytes), count);
}

void PrinterStream::send(std::uint8_t ch) {
  append(&ch, 1);
  if (ch >= 32 && ++column_ == lineWidth) sendLineEnd();  // the automatic wrap
}

void PrinterStream::sendLineEnd() {
  static constexpr std::uint8_t crlf[2] = {13, 10};
  if (used_ + 2 > capacity) flush();
  lineEnds_.push_back(used_);
  if (recording_ != nullptr) recording_->lineEnds.push_back(recording_->bytes.size());
  append(crlf, 2);
  column_ = 0;
  if (used_ >= handOverAt_) flush();
}

// Whether the port prints as it goes may change when it opens or closes.
void PrinterStream::chooseBlockSize() {
  handOverAt_ = port_.printsAsItGoes() ? blockSize : fileBlockSize;
}

// The column after the first `taken` pending bytes, counted again from the
// column before them: printable bytes count, line ends start from 0.
int PrinterStream::columnAfter(size_t taken) const {
  int column = handedColumn_;
  size_t nextEnd = 0;
  for (size_t i = 0; i < taken; ++i) {
    if (nextEnd < lineEnds_.size() && lineEnds_[nextEnd] == i) {
      column = 0;
      ++i;  // the line feed of the line end
      ++nextEnd;
    } else if (pending_[i] >= 32) {
      ++column;
    }
  }
  return column;
}

void PrinterStream::tab(int column) {
  int target = (column >= 1 && column <= 256) ? column - 1 : 0;
  target %= lineWidth;
  if (target < column_) endLine();
  static constexpr std::uint8_t blanks[lineWidth] = {
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (column_ < target) {
    append(blanks, static_cast<size_t>(target - column_));
    column_ = target;  // the target is at most 79: no wrap
  }
}

void PrinterStream::printText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (column_ + length > lineWidth && length <= lineWidth) endLine();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    // A run of printable bytes that ends before column 80 goes in at once.
    const size_t room = std::min(static_cast<size_t>(lineWidth - column_ - 1), size - i);
    size_t run = 0;
    while (run < room && bytes[i + run] >= 32) ++run;
    append(bytes + i, run);
    column_ += static_cast<int>(run);
    i += run;
    if (i < size) send(bytes[i++]);
  }
}

// A whole number of up to seven digits, as counts and payment numbers are, is
// written out here: numberText's text for it, without building strings.
void PrinterStream::printNumber(double value) {
  if (value <= -1e7 || value >= 1e7 || value != std::trunc(value)) {  // NaN too
    printText(numberText(value, 7));
    return;
  }
  char text[10];  // sign, seven digits, blank
  char* const end = text + sizeof text;
  char* first = end;
  *--first = ' ';
  auto magnitude = static_cast<unsigned>(std::fabs(value));
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--first = value < 0 ? '-' : ' ';
  printText(std::string_view(first, static_cast<size_t>(end - first)));
}

void PrinterStream::printMoney(float amount) {
  printText(moneyText(amount));
}

void PrinterStream::endLine() {
  sendLineEnd();
}

void PrinterStream::startRecording(RecordedPiece& piece) {
  piece = RecordedPiece{};
  piece.startColumn = column_;
  recording_ = &piece;
}

void PrinterStream::stopRecording(bool keep) {
  if (recording_ == nullptr) return;
  recording_->endColumn = column_;
  recording_->recorded = keep;
  recording_ = nullptr;
}

void PrinterStream::replay(const RecordedPiece& piece) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.bytes.data());
  if (used_ + piece.bytes.size() < handOverAt_) {
    // No block fills up inside the piece: it goes in whole.
    std::memcpy(pending_.get() + used_, bytes, piece.bytes.size());
    const size_t at = used_;
    const size_t before = lineEnds_.size();
    lineEnds_.resize(before + piece.lineEnds.size());
    std::transform(piece.lineEnds.begin(), piece.lineEnds.end(),
                   lineEnds_.begin() + static_cast<std::ptrdiff_t>(before),
                   [at](size_t end) { return at + end; });
    used_ += piece.bytes.size();
  } else {
    // Line by line, so that the blocks end where they would have.
    size_t from = 0;
    for (size_t end : piece.lineEnds) {
      append(bytes + from, end - from);
      sendLineEnd();
      from = end + 2;
    }
    append(bytes + from, piece.bytes.size() - from);
  }
  column_ = piece.endColumn;
}

PrinterStream::~PrinterStream() {
  if (portReads_) port_.abandonJob(JobEnd::failed);
}

void PrinterStream::flush() {
  size_t done = 0;
  while (done < used_) {
    const PortResult result = port_.send(pending_.get() + done, used_ - done);
    done += result.taken;
    if (result.status != PrinterStatus::taken) fail(done, result);
    if (result.taken == 0) fail(done, {done, PrinterStatus::ioError});  // a port that takes nothing
  }
  // The port reads the blocks handed over while the next one is made in the
  // oldest of them, which it has done with.
  portReads_ = done > 0 ? port_.readsAfterSend() : portReads_;
  if (done > 0 && portReads_) {
    std::unique_ptr<std::uint8_t[]> free = std::move(handed_[0]);
    handed_[0] = std::move(handed_[1]);
    handed_[1] = std::move(pending_);
    pending_ = free ? std::move(free) : std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  }
  handedColumn_ = column_;
  used_ = 0;
  lineEnds_.clear();
  chooseBlockSize();
}

// The byte after the `taken` ones was refused: the column is the one after
// the last byte taken, the rest is dropped and the job is over.
void PrinterStream::fail(size_t taken, const PortResult& result) {
  column_ = columnAfter(taken);
  handedColumn_ = column_;
  used_ = 0;
  lineEnds_.clear();
  if (result.status == PrinterStatus::stopped) {
    giveUp(JobEnd::stopped, 0);
    throw PrintStopped{};
  }
  giveUp(JobEnd::failed, errorCodeOf(result));
  throw DeviceError{lastJob_.errorCode, result.detail};
}

void PrinterStream::giveUp(JobEnd why, int errorCode) {
  port_.abandonJob(why);
  portReads_ = false;
  chooseBlockSize();
  lastJob_ = JobResult{why, errorCode, {}, portCodesLeftOut() - codesLeftOutBefore_};
}

int PrinterStream::portCodesLeftOut() {
  CouponMarks* marks = port_.couponMarks();
  return marks != nullptr ? marks->codesLeftOut() : 0;
}

void PrinterStream::startJob(const JobTicket& ticket) {
  codesLeftOutBefore_ = portCodesLeftOut();
  lastJob_ = {};
  port_.startJob(ticket);
  chooseBlockSize();
}

// The bytes before a mark are handed over first, so that the port sees the
// mark where it stands among them.
void PrinterStream::couponStarts(const std::string& codeText) {
  CouponMarks* marks = port_.couponMarks();
  if (marks == nullptr) return;
  flush();
  marks->couponStarts(codeText);
}

void PrinterStream::couponEnds() {
  CouponMarks* marks = port_.couponMarks();
  if (marks == nullptr) return;
  flush();
  marks->couponEnds();
}

JobResult PrinterStream::endJob() {
  flush();
  const PortResult result = port_.endJob();
  portReads_ = false;
  chooseBlockSize();
  // A job delivered at its end can be stopped while it is handed over.
  const int codesLeftOut = portCodesLeftOut() - codesLeftOutBefore_;
  if (result.status == PrinterStatus::stopped) {
    lastJob_ = JobResult{JobEnd::stopped, 0, {}, codesLeftOut};
    throw PrintStopped{};
  }
  if (result.status != PrinterStatus::taken) {
    lastJob_ = JobResult{JobEnd::failed, errorCodeOf(result), {}, codesLeftOut};
    throw DeviceError{lastJob_.errorCode, result.detail};
  }
  lastJob_ = JobResult{JobEnd::finished, 0, port_.lastPlace(), codesLeftOut};
  return lastJob_;
}

JobResult PrinterStream::abandonJob(JobEnd why) {
  used_ = 0;
  lineEnds_.clear();
  column_ = handedColumn_;
  giveUp(why, why == JobEnd::failed ? lastJob_.errorCode : 0);
  return lastJob_;
}

}  // namespace kestrano
