#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kestrano {

// Appends blocks to a file on a thread of its own, so that the next block is
// made while the kernel copies the last one into the file. One block is
// written while the next one waits, so that the thread goes on without a
// pause while the caller makes a third. The first write that fails is kept, and every block
// after it is dropped. The thread takes no signal: those reach the program's
// own thread, as they would without it.
class BackgroundWriter {
 public:
  explicit BackgroundWriter(int fd);
  // The blocks still waiting are written first.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands the block to the thread once the one before it is being written.
  // Its bytes must stay as they are until two more puts, or a drain or drop,
  // have returned. 0, or the errno of a write that failed before.
  int put(const std::uint8_t* bytes, size_t count);
  // Waits until every block is written: 0, or the errno of the first that failed.
  int drain();
  // Drops the block not yet begun and waits for the one being written, so
  // that nothing more reaches the file.
  void drop();

 private:
  void run();

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::uint8_t* waiting_ = nullptr;  // the block handed over, not yet begun
  size_t waitingCount_ = 0;
  bool hasWaiting_ = false;
  bool busy_ = false;
  bool ending_ = false;
  int error_ = 0;
  std::thread thread_;  // last: started once everything it uses is made
};

}  // namespace kestrano
