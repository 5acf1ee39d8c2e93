#include "platform/lpt_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.hpp"

namespace kestrano {

PrinterStatus printerStatusOf(int error) {
  switch (error) {
    case ENOSPC: return PrinterStatus::outOfPaper;
    case ENXIO:   // a FIFO with no reader
    case ENOENT:  // a link to a device that is not there
    case ENODEV:
    case ETIMEDOUT: return PrinterStatus::timeOut;
    default: return PrinterStatus::ioError;  // EIO (off line), EPIPE (the reader went away), ...
  }
}

PrinterStatus LptPort::open() {
  signal(SIGPIPE, SIG_IGN);  // a reader that went away is a write error, not the end of the program
  struct stat link {};
  int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC;
  if (lstat(path_.c_str(), &link) != 0 || S_ISREG(link.st_mode)) flags |= O_CREAT | O_APPEND;
  fd_ = ::open(path_.c_str(), flags, 0666);
  if (fd_ < 0) return printerStatusOf(errno);
  struct stat opened {};
  asItGoes_ = fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode);
  return PrinterStatus::taken;
}

PortResult LptPort::send(const std::uint8_t* bytes, size_t count) {
  if (fd_ < 0) {
    const PrinterStatus status = open();
    if (status != PrinterStatus::taken) return {0, status};
  }
  size_t taken = 0;
  while (taken < count) {
    const ssize_t n = ::write(fd_, bytes + taken, count - taken);
    if (n > 0) {
      taken += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      checkSignals();
      continue;
    }
    if (n < 0 && errno != EAGAIN) return {taken, printerStatusOf(errno)};
    // The printer is busy: wait for it to take a byte, up to the time-out.
    pollfd ready{fd_, POLLOUT, 0};
    const int r = ::poll(&ready, 1, timeoutMs_);
    if (r < 0 && errno == EINTR) {
      checkSignals();
      continue;
    }
    if (r == 0) return {taken, PrinterStatus::timeOut};
    if (r < 0 || (ready.revents & (POLLERR | POLLHUP)) != 0) return {taken, PrinterStatus::ioError};
  }
  return {taken, PrinterStatus::taken};
}

PortResult LptPort::endJob() {
  if (fd_ < 0) return {};
  // A device or FIFO may still be taking what it was given; close waits for nothing.
  ::close(fd_);
  fd_ = -1;
  asItGoes_ = true;
  return {};
}

}  // namespace kestrano
