#include "destinations/background_sync.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kestrano {

bool BackgroundSync::begin(int fd) {
  finish();
  // The same file, not the same open file: each hears of a failed write-back.
  fd_ = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  // The thread inherits the signal mask it is started with.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread([this] {
      while (::fdatasync(fd_) != 0) {
        if (errno != EINTR) {
          error_ = errno;
          break;
        }
      }
    });
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return underWay();
}

int BackgroundSync::finish() {
  if (!underWay()) return 0;
  thread_.join();
  ::close(fd_);
  fd_ = -1;
  const int error = error_;
  error_ = 0;
  return error;
}

}  // namespace kestrano
