#include "paper/printer_stream.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "paper/coupon_layout.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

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
}

void PrinterStream::lineEnd() {
  static constexpr std::uint8_t crlf[2] = {13, 10};
  if (used_ + 2 > capacity) flush();
  lineEnds_.push_back(used_);
  std::memcpy(pending_.get() + used_, crlf, 2);
  used_ += 2;
  if (used_ >= handOverAt_) flush();
}

// A line laid out from the first column goes in as it is: laying its text
// out again from there gives the same bytes (a line the wrap at 80 columns
// ended among them).
void PrinterStream::printLine(std::string_view bytes) {
  if (layout_.column() == 0) {
    append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    layout_.endLine();
    return;
  }
  layout_.text(bytes);
  layout_.endLine();
}

void PrinterStream::printCover(const CoverSheet& cover, PaymentSchedule& schedule) {
  CouponPages* pages = port_.couponPages();
  if (pages == nullptr || !pages->drawsCover()) return;
  if (const PortResult drawn = pages->addCover(cover, schedule);
      drawn.status != PrinterStatus::taken)
    fail(0, drawn);
}

void PrinterStream::printCoupon(const CouponLayout& coupon) {
  if (CouponPages* pages = port_.couponPages()) {
    if (const PortResult drawn = pages->addCoupon(coupon); drawn.status != PrinterStatus::taken)
      fail(0, drawn);
    return;
  }
  if (coupon.leadBlank) printLine(" ");
  for (int i = 0; i < coupon.lines.count(); ++i) printLine(coupon.lines.line(i));
  for (int i = 0; i < coupon.separator.count(); ++i) printLine(coupon.separator.line(i));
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

void PrinterStream::flush() {
  size_t done = 0;
  while (done < used_) {
    const PortResult result = port_.send(pending_.get() + done, used_ - done);
    done += result.taken;
    if (result.status != PrinterStatus::taken) fail(done, result);
    if (result.taken == 0) fail(done, {done, PrinterStatus::ioError});  // a port that takes nothing
  }
  handedColumn_ = layout_.column();
  used_ = 0;
  lineEnds_.clear();
  chooseBlockSize();
}

// The byte after the `taken` ones was refused: the column is the one after
// the last byte taken, the rest is dropped and the job is over.
void PrinterStream::fail(size_t taken, const PortResult& result) {
  layout_.setColumn(columnAfter(taken));
  handedColumn_ = layout_.column();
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
  chooseBlockSize();
  lastJob_ = JobResult{why, errorCode, {}, port_.remainsOfGivenUp()};
}

void PrinterStream::startJob(const JobTicket& ticket) {
  lastJob_ = {};
  port_.startJob(ticket);
  chooseBlockSize();
}

JobResult PrinterStream::endJob() {
  flush();
  const PortResult result = port_.endJob();
  chooseBlockSize();
  // A job delivered at its end can be stopped while it is handed over.
  if (result.status == PrinterStatus::stopped) {
    lastJob_ = JobResult{JobEnd::stopped, 0, {}};
    throw PrintStopped{};
  }
  if (result.status != PrinterStatus::taken) {
    lastJob_ = JobResult{JobEnd::failed, errorCodeOf(result), {}};
    throw DeviceError{lastJob_.errorCode, result.detail};
  }
  lastJob_ = JobResult{JobEnd::finished, 0, port_.lastPlace()};
  return lastJob_;
}

JobResult PrinterStream::abandonJob(JobEnd why) {
  used_ = 0;
  lineEnds_.clear();
  layout_.setColumn(handedColumn_);
  giveUp(why, why == JobEnd::failed ? lastJob_.errorCode : 0);
  return lastJob_;
}

}  // namespace kestrano
