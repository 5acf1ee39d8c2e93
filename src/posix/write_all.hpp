#pragma once

// The one loop that writes a whole block to a file descriptor.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kestrano {

struct WriteOutcome {
  size_t written = 0;
  int error = 0;  // the errno of the write that failed; 0 when none did
};

// Writes the bytes until all are written or a write fails: a write
// interrupted by a signal is made again (after `interrupted`, which may
// throw), a partial one goes on with the rest. A write that takes nothing
// ends it with `written` short and no error.
WriteOutcome writeAll(int fd, const std::uint8_t* bytes, size_t count,
                      const std::function<void()>& interrupted = {});

}  // namespace kestrano
