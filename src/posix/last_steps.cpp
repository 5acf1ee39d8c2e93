#include "posix/last_steps.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>

namespace kestrano {
namespace {

static_assert(std::atomic<off_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler reads them as they are being set");

constexpr size_t lineRoom = 2048;

// The lines and the cut that go with them. Two are kept: the one in use, and
// the one made ready while the handler may still read the other.
struct Words {
  std::atomic<off_t> cutAt{-1};
  char lines[lastStepsOutcomes][lineRoom];
  size_t lengths[lastStepsOutcomes];
};
Words words[2];
std::atomic<int> current{0};
std::atomic<int> watchedFd{-1};
std::atomic<off_t> heldFrom{-1};

std::function<std::string(const std::string&)> lineForm;

// Cuts the file back to `length` unless it is no longer than that (an
// append-only file refuses even a cut that changes nothing).
bool cutBack(int fd, off_t length) {
  struct stat now {};
  if (fstat(fd, &now) == 0 && now.st_size <= length) return true;
  for (;;) {
    if (ftruncate(fd, length) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool watchFile(int fd, off_t cutAt) {
  int expected = -1;
  if (!watchedFd.compare_exchange_strong(expected, fd) && expected != fd) return false;
  words[current.load()].cutAt.store(cutAt);
  return true;
}

void unwatchFile(int fd) {
  int expected = fd;
  if (!watchedFd.compare_exchange_strong(expected, -1)) return;
  heldFrom.store(-1);
  for (Words& w : words) w.cutAt.store(-1);
}

void fileHeldFrom(int fd, off_t from) {
  if (watchedFd.load() == fd) heldFrom.store(from);
}

void formLastWords(std::function<std::string(const std::string&)> form) {
  lineForm = std::move(form);
}

void setLastWords(const std::array<std::string, lastStepsOutcomes>& lines) {
  const int next = 1 - current.load();
  Words& ready = words[next];
  for (size_t i = 0; i < lastStepsOutcomes; ++i) {
    const std::string text = lines[i].empty() || !lineForm ? lines[i] : lineForm(lines[i]);
    // A line too long to keep is cut, with its line end kept.
    ready.lengths[i] = std::min(text.size(), lineRoom);
    std::copy_n(text.data(), ready.lengths[i], ready.lines[i]);
    if (text.size() > lineRoom) ready.lines[i][lineRoom - 1] = '\n';
  }
  const int fd = watchedFd.load();
  ready.cutAt.store(fd >= 0 ? lseek(fd, 0, SEEK_END) : -1);
  current.store(next);
}

void clearLastWords() {
  setLastWords({});
}

LastStepsOutcome settleWatchedFileNow() {
  const int fd = watchedFd.load();
  if (fd < 0) return LastStepsOutcome::clean;
  const off_t cutAt = words[current.load()].cutAt.load();
  const off_t held = heldFrom.load();
  bool partLeft = cutAt >= 0 && !cutBack(fd, cutAt);
  bool heldLost = false;
  // Whole jobs before the cut that are not yet durable.
  if (held >= 0 && (cutAt < 0 || held < cutAt)) {
    while (fdatasync(fd) != 0) {
      if (errno == EINTR) continue;
      heldLost = true;
      partLeft = !cutBack(fd, held) || partLeft;
      break;
    }
  }
  if (heldLost) return partLeft ? LastStepsOutcome::heldLostPartLeft : LastStepsOutcome::heldLost;
  return partLeft ? LastStepsOutcome::partLeft : LastStepsOutcome::clean;
}

void sayLastWordsNow(LastStepsOutcome outcome) {
  const Words& w = words[current.load()];
  const auto i = static_cast<size_t>(outcome);
  size_t done = 0;
  while (done < w.lengths[i]) {
    const ssize_t n = ::write(STDERR_FILENO, w.lines[i] + done, w.lengths[i] - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
}

}  // namespace kestrano
