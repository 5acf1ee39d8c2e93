/*
 * Writes a job's document to a temporary file and gives it its final name once it is flushed,
 * synced and closed. Bytes gather in pending_ through write, flush moves them to the descriptor,
 * and finish does the renaming. The members temporary_ and fd_ tell what is left to clean up:
 * abandon closes and unlinks only what they still hold, so calling it again does nothing more.
 */
#include "platform/pdf_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>

#include "platform/posix_disk.hpp"

namespace kestrano {
namespace {

PortResult diskFailure(int error) { return {0, PrinterStatus::diskError, diskErrorCode(error, false)}; }

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string fileNameOf(const std::string& account, const std::string& customerName) {
  // An account of nothing but spaces counts as none, and the customer's name is used.
  const std::string& source = account.find_first_not_of(' ') != std::string::npos ? account : customerName;
  std::string name;
  for (const char ch : source) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 128 && (std::isalnum(c) || ch == '-' || ch == '.')) {
      name.push_back(ch);
    } else if (!name.empty() && name.back() != '_') {
      // A run of other characters gives one '_', and none at the start: " Smith & Co" becomes
      // "Smith_Co".
      name.push_back('_');
    }
    if (name.size() == 40) break;
  }
  while (!name.empty() && (name.back() == '_' || name.back() == '.')) name.pop_back();
  while (!name.empty() && name.front() == '.') name.erase(0, 1);  // no hidden files
  return name.empty() ? "booklet" : name;
}

PortResult PdfFolder::open(const JobTicket& ticket, double, double) {
  abandon();
  stem_ = fileNameOf(ticket.account, ticket.customerName) + "-" + timeStamp();
  // The temporary file lies in the target folder, so the rename in finish stays within one file
  // system.
  temporary_ = temporaryPattern(folder_);
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    // No file was made, so abandon must find no name to unlink.
    temporary_.clear();
    return diskFailure(error);
  }
  // mkostemp creates the file for its owner alone, whatever the umask allows.
  fchmod(fd_, newFileMode());
  return {};
}

// cairo hands the document over in small pieces: they go to the disk in blocks.
PortResult PdfFolder::write(std::span<const std::uint8_t> bytes) {
  pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return pending_.size() >= blockSize ? flush() : PortResult{};
}

PortResult PdfFolder::flush() {
  std::string_view bytes = pending_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return diskFailure(errno);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  pending_.clear();
  return {};
}

// The file takes the first free name: STEM.pdf, then STEM-2.pdf, STEM-3.pdf ...
PortResult PdfFolder::finish() {
  if (fd_ < 0) return {};
  if (const PortResult flushed = flush(); flushed.status != PrinterStatus::taken) {
    abandon();
    return flushed;
  }
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    const int error = errno;
    fd_ = -1;
    abandon();
    return diskFailure(error);
  }
  fd_ = -1;
  for (int n = 1; n < 1000; ++n) {
    const std::string name = folder_ + "/" + stem_ + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf";
    // The kernel refuses a taken name in the same step as the rename, so two programs finishing at
    // once cannot replace each other's file.
    if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      temporary_.clear();
      lastFile_ = name;
      return {};
    }
    if (errno != EEXIST) {
      const int error = errno;
      abandon();
      return diskFailure(error);
    }
  }
  abandon();
  // Every name up to STEM-999.pdf was taken.
  return diskFailure(EEXIST);
}

void PdfFolder::abandon() {
  pending_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace kestrano
