#pragma once

#include <thread>

namespace kestrano {

// Makes a file's bytes durable (fdatasync) on a thread of its own, so that
// the caller goes on writing the next jobs while the disk takes the last
// ones. The thread only syncs: every write and every cut-back stays the
// caller's. It syncs through a descriptor of its own, so that a failure it
// is told of is still told to the caller's descriptor too. The thread takes
// no signal: those reach the program's own thread.
class BackgroundSync {
 public:
  BackgroundSync() = default;
  ~BackgroundSync() { finish(); }
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Syncs what the file `fd` holds by now, without waiting; false when no
  // sync could be begun (the caller syncs itself).
  bool begin(int fd);
  bool underWay() const { return thread_.joinable(); }
  // Waits for the sync begun: 0, or its errno (0 when none was under way).
  int finish();

 private:
  std::thread thread_;
  int fd_ = -1;  // the file opened again, for the sync
  int error_ = 0;
};

}  // namespace kestrano
