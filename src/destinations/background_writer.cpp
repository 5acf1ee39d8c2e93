/*
 * Passes blocks from the calling thread to one writing thread through a single slot, guarded by
 * one mutex and one condition variable. put() fills the slot once it is empty, and run() empties
 * it before it writes, so one block can wait while another is written. The slot holds a pointer,
 * not a copy of the bytes.
 */
#include "destinations/background_writer.hpp"

#include <pthread.h>
#include <signal.h>

#include <cerrno>

#include "posix/write_all.hpp"

namespace kestrano {

BackgroundWriter::BackgroundWriter(int fd) : fd_(fd) {
  // The thread inherits the signal mask it is started with.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return hasWaiting_ || ending_; });
    // A block still waiting when ending_ is set is written first; the thread leaves on a later
    // turn, with the slot empty.
    if (!hasWaiting_) return;
    const std::uint8_t* const bytes = waiting_;
    const size_t count = waitingCount_;
    hasWaiting_ = false;
    busy_ = true;
    const bool failedBefore = error_ != 0;
    lock.unlock();
    changed_.notify_all();  // the place of the waiting block is free
    WriteOutcome outcome;
    // After a failure blocks are still taken from the slot, unwritten, so that put() and drain()
    // do not wait for ever.
    if (!failedBefore) outcome = writeAll(fd_, bytes, count);
    lock.lock();
    busy_ = false;
    if (!failedBefore && outcome.written < count) {
      error_ = outcome.error != 0 ? outcome.error : EIO;  // a write that took nothing
    }
    changed_.notify_all();
  }
}

int BackgroundWriter::put(const std::uint8_t* bytes, size_t count) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hasWaiting_; });
  if (error_ != 0) return error_;
  waiting_ = bytes;
  waitingCount_ = count;
  hasWaiting_ = true;
  lock.unlock();
  changed_.notify_all();
  return 0;
}

int BackgroundWriter::drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hasWaiting_ && !busy_; });
  return error_;
}

void BackgroundWriter::drop() {
  std::unique_lock lock(mutex_);
  // Cleared under the lock, so run() can no longer pick the block up.
  hasWaiting_ = false;
  changed_.wait(lock, [this] { return !busy_; });
}

}  // namespace kestrano
