/*
 * Keeps booklets and their addresses as binary records in a temporary file. The puts come first,
 * then rewind, which flushes them and goes back to the start, then the takes. Records carry no
 * marks between them, so put and take must go through the same fields in the same order and with
 * the same types. Failed file calls end in fail, which turns errno into a DeviceError.
 */
#include "files/loan_csv_spool.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rules/device_error.hpp"

namespace kestrano {
namespace {

// Must follow the failed call directly, before another call can change errno.
[[noreturn]] void fail() {
  const int error = errno;
  if (error == ENOSPC || error == EDQUOT) throw DeviceError{errorCode::diskFull};
  if (error == EACCES || error == EPERM) throw DeviceError{errorCode::pathFileAccess};
  if (error == EROFS) throw DeviceError{errorCode::writeProtected};
  if (error == ENOENT || error == ENOTDIR) throw DeviceError{errorCode::pathNotFound};
  throw DeviceError{errorCode::deviceIoError};
}

// A text as its length in two bytes and its bytes (the six fields are short).
void putText(std::string& record, const std::string& text) {
  // Two bytes count up to 65,535; a longer text would put every later read out of step.
  const auto size = static_cast<std::uint16_t>(text.size());
  record.append(reinterpret_cast<const char*>(&size), sizeof size);
  record.append(text);
}

// Writes the number's bytes as they lie in memory, which suits a file read back by the same
// process.
template <typename Number>
void putNumber(std::string& record, Number number) {
  record.append(reinterpret_cast<const char*>(&number), sizeof number);
}

// False means that the file ended before size bytes came; a read error throws instead.
bool takeBytes(std::FILE* file, void* into, size_t size) {
  if (size == 0) return true;
  if (std::fread(into, 1, size, file) == size) return true;
  if (std::ferror(file)) fail();
  return false;
}

bool takeText(std::FILE* file, std::string& text) {
  std::uint16_t size = 0;
  if (!takeBytes(file, &size, sizeof size)) return false;
  text.resize(size);
  return takeBytes(file, text.data(), size);
}

// A nameless file in TMPDIR, else /tmp: made under a unique name that is
// removed at once, so the file goes with the spool or the process.
std::FILE* openSpoolFile() {
  // An empty TMPDIR counts as unset.
  const char* folder = std::getenv("TMPDIR");
  std::string path = (folder && *folder) ? folder : "/tmp";
  path += "/kestrano-spool-XXXXXX";
  // mkstemp writes the unique name over the X's, so it needs the path's own characters.
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) fail();
  std::remove(path.c_str());
  std::FILE* file = fdopen(descriptor, "w+b");
  if (!file) fail();
  return file;
}

}  // namespace

LoanCsvSpool::LoanCsvSpool() : file_(openSpoolFile()) {}

void LoanCsvSpool::put(const Booklet& booklet, const CustomerAddress& address) {
  std::string record;
  putText(record, booklet.customerName);
  putText(record, booklet.account);
  putNumber(record, booklet.regularPayment);
  putNumber(record, booklet.paymentCount);
  putText(record, booklet.startDate);
  putText(record, booklet.finalPayment);
  for (const std::string* part :
       {&address.line1, &address.line2, &address.city, &address.state, &address.zip})
    putText(record, *part);
  // The write is buffered, so a full disk may not show until rewind flushes.
  if (std::fwrite(record.data(), 1, record.size(), file_.get()) != record.size()) fail();
  ++count_;
}

void LoanCsvSpool::rewind() {
  // A stream must be flushed or repositioned between writing and reading. The flush is checked
  // here so that a failed one is reported.
  if (writing_ && std::fflush(file_.get()) != 0) fail();
  writing_ = false;
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) fail();
}

bool LoanCsvSpool::take(Booklet& booklet, CustomerAddress& address) {
  booklet = Booklet();
  address = CustomerAddress();
  std::FILE* file = file_.get();
  // && reads from left to right, in the order put wrote, and stops at the first field that is not
  // there; at the end of the file that is the first name.
  return takeText(file, booklet.customerName) && takeText(file, booklet.account) &&
         takeBytes(file, &booklet.regularPayment, sizeof booklet.regularPayment) &&
         takeBytes(file, &booklet.paymentCount, sizeof booklet.paymentCount) &&
         takeText(file, booklet.startDate) && takeText(file, booklet.finalPayment) &&
         takeText(file, address.line1) && takeText(file, address.line2) &&
         takeText(file, address.city) && takeText(file, address.state) &&
         takeText(file, address.zip);
}

long LoanCsvSpool::position() const {
  const long at = std::ftell(file_.get());
  if (at < 0) fail();
  return at;
}

void LoanCsvSpool::seek(long position) {
  // Ends the writing first if no rewind has done so. The position should come from position()
  // between two takes, where a record starts.
  if (writing_) rewind();
  if (std::fseek(file_.get(), position, SEEK_SET) != 0) fail();
}

}  // namespace kestrano
