#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrano {

// Appends blocks to a file on a thread of its own, so that the next block is
// made while the kernel copies the last one into the file. One block waits
// while another is written. The first write that fails is kept, and every
// block after it is dropped. The thread takes no signal: those reach the
// program's own thread, as they would without it.
class BackgroundWriter {
 public:
  explicit BackgroundWriter(int fd);
  // The blocks still waiting are written first.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Copies the block and queues it, once the block before it is being
  // written: 0, or the errno of a write that failed before.
  int put(const std::uint8_t* bytes, size_t count);
  // Waits until every block is written: 0, or the errno of the first that failed.
  int drain();
  // Drops the block that waits and waits for the one being written, so that
  // nothing more reaches the file.
  void drop();

 private:
  void run();

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> waiting_;  // filled by put while the thread writes the other
  std::vector<std::uint8_t> writing_;  // the thread's alone while busy_
  bool hasWaiting_ = false;
  bool busy_ = false;
  bool ending_ = false;
  int error_ = 0;
  std::thread thread_;  // last: started once everything it uses is made
};

}  // namespace kestrano
