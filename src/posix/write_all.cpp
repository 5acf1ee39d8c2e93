/*
 * Writes a buffer out across short and interrupted writes, and reports how far it got.
 */
#include "posix/write_all.hpp"

#include <unistd.h>

#include <cerrno>

namespace kestrano {

WriteOutcome writeAll(int fd, const std::uint8_t* bytes, size_t count,
                      const std::function<void()>& interrupted) {
  WriteOutcome outcome;
  while (outcome.written < count) {
    const ssize_t n = ::write(fd, bytes + outcome.written, count - outcome.written);
    if (n > 0) {
      outcome.written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      if (interrupted) interrupted();
    } else {
      // A write that returns 0 stops with error 0; only the short count shows it.
      outcome.error = n < 0 ? errno : 0;
      break;
    }
  }
  return outcome;
}

}  // namespace kestrano
