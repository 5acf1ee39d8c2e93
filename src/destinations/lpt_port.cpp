#include "destinations/lpt_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "posix/last_steps.hpp"
#include "posix/path_problem.hpp"
#include "posix/posix_disk.hpp"
#include "posix/signals.hpp"
#include "posix/write_all.hpp"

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

namespace {

constexpr int sliceMs = 50;  // how often a wait looks for a signal and the stop key
// The disk is set writing every this many bytes, so that a job's end waits
// for the last of them only.
constexpr size_t writeBackStep = 1 << 20;

}  // namespace

// Before the job's first byte nothing of it is on paper, so the stop key may
// end a wait for the printer then, except in a paper advance, which is never stopped.
bool LptPort::stopAsked() const {
  return !paperAdvance_ && stopRequested_ && stopRequested_();
}

// Waits for the exclusive lock on `fd`, as long as the time-out allows.
PrinterStatus LptPort::lockExclusively(int fd) {
  for (int waited = 0;; waited += sliceMs) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return PrinterStatus::taken;
    if (errno != EWOULDBLOCK && errno != EINTR) return printerStatusOf(errno);
    if (waited >= timeoutMs_) return PrinterStatus::timeOut;
    if (stopAsked()) return PrinterStatus::stopped;
    sleepSeconds(sliceMs / 1000.0);
  }
}

// A job holds an exclusive lock for its whole length, so that another
// program's job waits and then follows whole. A regular file or a device is
// locked itself. A FIFO cannot be held without being a reader or a writer of
// it, and a waiting writer would keep the spooler from seeing the end of the
// job before it, so a FIFO's job locks the FIFO's folder instead.
PrinterStatus LptPort::open() {
  struct stat entry {};
  const bool present = lstat(path_.c_str(), &entry) == 0;
  struct stat target {};
  isFifo_ = present && stat(path_.c_str(), &target) == 0 && S_ISFIFO(target.st_mode);
  if (isFifo_) {
    lockFd_ = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd_ < 0) return printerStatusOf(errno);
    if (const PrinterStatus s = lockExclusively(lockFd_); s != PrinterStatus::taken) {
      return s;
    }
  }
  // Every file is appended to, also one reached through a link; only a missing entry is created.
  int flags = O_WRONLY | O_NONBLOCK | O_APPEND | O_CLOEXEC;
  if (!present) flags |= O_CREAT;
  created_ = !present;
  for (int waited = 0;; waited += sliceMs) {
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ >= 0) break;
    // A FIFO whose spooler is between two jobs has no reader for a moment.
    if (!isFifo_ || errno != ENXIO || waited >= timeoutMs_) return printerStatusOf(errno);
    if (stopAsked()) return PrinterStatus::stopped;
    sleepSeconds(sliceMs / 1000.0);
  }
  struct stat opened {};
  isFile_ = fstat(fd_, &opened) == 0 && S_ISREG(opened.st_mode);
  printsAsItGoes_ = !isFile_;
  if (isFifo_) return PrinterStatus::taken;
  return lockExclusively(fd_);
}

// Under the lock the file's end is where a job begins; a job that does not
// finish is cut back to it, also when the process ends at once. 0, or the errno.
int LptPort::beginFileJob() {
  jobStart_ = ::lseek(fd_, 0, SEEK_END);
  if (jobStart_ < 0) return errno;
  watchFile(fd_, jobStart_);
  return 0;
}

// A regular file fails as the disk under it does (a full disk is not out of paper).
PortResult LptPort::diskFailure(size_t taken, int error) const {
  return {taken, PrinterStatus::diskError, diskErrorCode(error, false),
          path_ + ": " + std::strerror(error)};
}

// The printer named, and why it could not be opened.
std::string LptPort::openFailure(PrinterStatus status, int error) const {
  if (status == PrinterStatus::stopped) return {};
  if (error == EWOULDBLOCK) return "another job held " + path_ + " for too long";
  return pathProblem(path_, error);
}

PortResult LptPort::send(const std::uint8_t* bytes, size_t count) {
  if (fd_ < 0 && lockFd_ < 0) {
    const PrinterStatus status = open();
    const int error = errno;  // of the call that failed, the last one open() made
    if (status != PrinterStatus::taken) {
      closeJob(false);
      return {0, status, 0, openFailure(status, error)};
    }
  }
  if (fd_ < 0) return {0, PrinterStatus::ioError};  // the job's open failed; it ends first
  if (isFile_) return sendToFile(bytes, count);
  size_t taken = 0;
  while (taken < count) {
    const WriteOutcome wrote = writeAll(fd_, bytes + taken, count - taken, checkSignals);
    taken += wrote.written;
    if (taken == count) break;
    const int error = wrote.error;
    if (error != 0 && error != EAGAIN) return {taken, printerStatusOf(error)};
    // The printer is busy: wait for it to take a byte, up to the time-out.
    if (const PrinterStatus s = waitWritable(); s != PrinterStatus::taken) return {taken, s};
  }
  return {taken, PrinterStatus::taken};
}

// Written at once: a regular file takes the bytes into the page cache, and
// the disk is set writing them as they come.
PortResult LptPort::sendToFile(const std::uint8_t* bytes, size_t count) {
  if (jobStart_ < 0) {
    if (const int error = beginFileJob(); error != 0) return diskFailure(0, error);
  }
  const WriteOutcome wrote = writeAll(fd_, bytes, count);
  if (wrote.written < count)
    return diskFailure(wrote.written, wrote.error != 0 ? wrote.error : EIO);
  sinceWriteBack_ += count;
  if (sinceWriteBack_ >= writeBackStep) {
    (void)sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    sinceWriteBack_ = 0;
  }
  return {count, PrinterStatus::taken};
}

PrinterStatus LptPort::waitWritable() {
  for (int waited = 0; waited < timeoutMs_; waited += sliceMs) {
    pollfd ready{fd_, POLLOUT, 0};
    const int r = ::poll(&ready, 1, sliceMs);
    if (r < 0 && errno == EINTR) {
      checkSignals();
      continue;
    }
    if (r < 0 || (ready.revents & (POLLERR | POLLHUP)) != 0) return PrinterStatus::ioError;
    if (r > 0) return PrinterStatus::taken;
    // No stop key here: a coupon handed over is never cut.
  }
  return PrinterStatus::timeOut;
}

// A file the first job made is durable once its folder is: 0, or the errno.
int LptPort::keepNewEntry() {
  if (!created_) return 0;
  const int folder = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int error = folder < 0 || ::fsync(folder) == 0 ? 0 : errno;
  if (folder >= 0) ::close(folder);
  if (error != 0 && error != EINVAL) return error;  // a folder that cannot be synced is no fault
  created_ = false;
  return 0;
}

// The file's jobs so far made durable: 0, or the errno of the sync that failed.
int LptPort::makeDurable() {
  while (::fdatasync(fd_) != 0) {
    if (errno != EINTR) return errno;
  }
  sinceWriteBack_ = 0;
  return keepNewEntry();
}

// The file cut back to `length`: nothing, or, when it cannot be (an
// append-only file), what stays of the job or jobs (`ofWhat`) for a message.
std::string LptPort::cutBack(off_t length, const char* ofWhat) const {
  struct stat now {};
  if (fstat(fd_, &now) == 0 && now.st_size <= length) return {};
  while (::ftruncate(fd_, length) != 0) {
    if (errno == EINTR) continue;
    return std::string("what was written of ") + ofWhat + " stays at the end of " + path_ +
           ": it could not be cut back (" + std::strerror(errno) + ")";
  }
  return {};
}

// Before a FIFO's lock is given up after a job it printed, the spooler is let
// see the end of it: the pipe drained, then a moment for its reader to reach
// the end. A regular file that is not to keep the job under way is cut back
// to where the job began, still under its lock; one that holds jobs stays
// open and locked until they are delivered.
void LptPort::closeJob(bool whole) {
  if (fd_ >= 0 && jobStart_ >= 0 && !whole) remains_ = cutBack(jobStart_, "it");
  jobStart_ = -1;
  if (isFile_ && held_ > 0) return;
  if (fd_ >= 0 && isFifo_ && whole) {
    for (int waited = 0; waited < timeoutMs_; waited += sliceMs) {
      int unread = 0;
      if (ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) break;
      sleepSeconds(sliceMs / 1000.0);
    }
  }
  if (fd_ >= 0) {
    unwatchFile(fd_);
    ::close(fd_);
  }
  if (lockFd_ >= 0 && fd_ >= 0 && whole) sleepSeconds(0.2);
  fd_ = -1;
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  isFile_ = false;
  printsAsItGoes_ = true;  // until the next job's open says what the printer is
}

LptPort::~LptPort() {
  (void)sync_.finish();
  syncing_ = 0;
  closeJob(false);
  if (held_ > 0) {
    (void)cutBack(heldStart_, "them");
    held_ = 0;
    closeJob(false);
  }
}

void LptPort::startJob(const JobTicket& ticket) {
  closeJob(false);
  remains_.clear();
  paperAdvance_ = ticket.paperAdvance;
}

// A regular file's job is printed once it is durable; one held back waits
// for the delivery. One that cannot be made durable is cut back.
PortResult LptPort::endJob() {
  if (isFile_ && jobStart_ >= 0) {
    if (holding_) {
      if (held_++ == 0) {
        heldStart_ = jobStart_;
        fileHeldFrom(fd_, heldStart_);
      }
      jobStart_ = -1;
      return {};
    }
    if (const int error = makeDurable(); error != 0) {
      closeJob(false);
      return diskFailure(0, error);
    }
  }
  closeJob(true);
  return {};
}

// A device or a FIFO has printed what it took, and a stop comes only between
// two coupons: the spooler is let see the end of a stopped job as of a whole one.
void LptPort::abandonJob(JobEnd why) {
  closeJob(why == JobEnd::stopped && !isFile_);
}

// Every job held given up: the file cut back to where the first began.
HeldDelivery LptPort::giveUpHeld(int error, int delivered) {
  HeldDelivery done{delivered, held_, diskFailure(0, error)};
  if (std::string left = cutBack(heldStart_, "them"); !left.empty()) {
    done.refusal.detail += "; " + left;
  }
  held_ = 0;
  heldStart_ = -1;
  fileHeldFrom(fd_, -1);
  return done;
}

// The jobs being made durable delivered once their sync is done; at a
// failure every job held is given up.
HeldDelivery LptPort::finishSync() {
  HeldDelivery done;
  if (!sync_.underWay()) return done;
  int error = sync_.finish();
  if (error == 0) error = keepNewEntry();
  if (error != 0) {
    syncing_ = 0;
    return giveUpHeld(error, 0);
  }
  done.delivered = syncing_;
  held_ -= syncing_;
  syncing_ = 0;
  heldStart_ = held_ > 0 ? syncedTo_ : -1;
  fileHeldFrom(fd_, heldStart_);
  return done;
}

HeldDelivery LptPort::deliverHeld() {
  HeldDelivery done = finishSync();
  if (held_ > 0) {
    if (const int error = makeDurable(); error == 0) {
      done.delivered += held_;
      held_ = 0;
      heldStart_ = -1;
      fileHeldFrom(fd_, -1);
    } else {
      done = giveUpHeld(error, done.delivered);
    }
  }
  if (jobStart_ < 0) closeJob(true);
  return done;
}

HeldDelivery LptPort::deliverHeldLater() {
  HeldDelivery done = finishSync();
  if (done.givenUp > 0 || held_ == 0) {
    if (jobStart_ < 0) closeJob(true);
    return done;
  }
  syncedTo_ = ::lseek(fd_, 0, SEEK_END);
  if (syncedTo_ >= 0 && sync_.begin(fd_)) {
    syncing_ = held_;
    return done;
  }
  const HeldDelivery now = deliverHeld();  // no thread to sync on: synced here
  return {done.delivered + now.delivered, now.givenUp, now.refusal};
}

}  // namespace kestrano
