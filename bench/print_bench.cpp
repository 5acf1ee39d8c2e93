// Print runs of 1,000, 10,000 and 32,767 coupons into an LPT1 file, from the
// three questions to the end feed, against one plain write of the same bytes;
// and the run's peak heap. The run itself keeps no paper in memory, so that
// `--benchmark_filter=PrintRunIntoLpt1File/N$` under /usr/bin/time -v shows
// the program's own peak memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#include "bench_support.hpp"
#include "destinations/lpt_port.hpp"
#include "files/setup_format.hpp"
#include "posix/machine_clock.hpp"
#include "posix/posix_disk.hpp"
#include "screens/app.hpp"
#include "screens/screens.hpp"
#include "support/sample_booklet.hpp"

// Heap accounting: every allocation carries its size in front of it.
namespace {
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};
constexpr size_t header = alignof(std::max_align_t);

void* allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + header));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  const size_t now = heapInUse += size;
  size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block + header;
}

void release(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - header;
  heapInUse -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}
}  // namespace

void* operator new(size_t size) {
  return allocate(size);
}
void* operator new[](size_t size) {
  return allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, size_t) noexcept {
  release(p);
}
void operator delete[](void* p, size_t) noexcept {
  release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  release(p);
}

namespace {

using namespace kestrano;
using bench::BenchDir;
using bench::MemoryPort;

// The keyboard of a user who answers N, 1 and a blank and then waits.
class AnsweringTerminal : public Terminal {
 public:
  void show(const Screen&, CursorShape) override {}
  Key waitKey() override {
    static constexpr char answers[] = {'N', '1', ' '};
    return Key{static_cast<std::uint8_t>(answers[next++ % 3]), 0};
  }
  std::optional<Key> pollKey() override { return std::nullopt; }
  size_t next = 0;
};

class SilentSpeaker : public Speaker {
 public:
  void tone(int, int) override {}
};

// Waits take no time; the time read is the machine's, as the stop key reads it in a run.
class StillClock : public Clock {
 public:
  std::uint64_t ticks() override { return now; }
  void waitTickChange() override { ++now; }
  std::chrono::microseconds elapsed() override { return machine.elapsed(); }
  std::uint64_t now = 0;
  MachineClock machine;
};

// Takes every byte and keeps none; like a file, it is handed whole blocks.
class NullPort : public PrinterPort {
 public:
  PortResult send(const std::uint8_t*, size_t count) override {
    taken += count;
    return {count, PrinterStatus::taken};
  }
  PortResult endJob() override { return {}; }
  bool printsAsItGoes() const override { return false; }
  size_t taken = 0;
};

// The program's state on quiet devices, printing to the given port.
struct Machine {
  Machine(PrinterPort& port, int couponCount) : printer(port) {
    app.setup = bench::deliveredSetup();
    app.booklet = test::sampleBooklet(couponCount);
  }
  AnsweringTerminal terminal;
  SilentSpeaker speaker;
  StillClock clock;
  Console console{terminal, speaker, clock};
  StopKey stopKey{console, clock};
  PosixDisk disk;
  PrinterStream printer;
  App app{console, disk, printer, stopKey};
};

// The bytes of one whole run of `couponCount` coupons.
const std::string& runBytes(int couponCount) {
  static std::map<int, std::string> runs;
  auto [at, fresh] = runs.try_emplace(couponCount);
  if (fresh) {
    MemoryPort memory;
    Machine machine(memory, couponCount);
    printBooklet(machine.app);
    at->second = std::move(memory.paper);
  }
  return at->second;
}

// How many bytes a whole run prints, counted without keeping them.
size_t runSize(int couponCount) {
  static std::map<int, size_t> sizes;
  auto [at, fresh] = sizes.try_emplace(couponCount);
  if (fresh) {
    NullPort null;
    Machine machine(null, couponCount);
    printBooklet(machine.app);
    at->second = null.taken;
  }
  return at->second;
}

void countCoupons(benchmark::State& state, int couponCount) {
  state.counters["coupons/s"] = benchmark::Counter(static_cast<double>(couponCount),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PrintRunIntoLpt1File(benchmark::State& state) {
  const int couponCount = static_cast<int>(state.range(0));
  const size_t paperBytes = runSize(couponCount);
  BenchDir dir;
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    unlink(dir.lpt1().c_str());
    heapPeak = heapInUse.load();
    const size_t before = heapInUse.load();
    state.ResumeTiming();
    {
      LptPort port(dir.lpt1());
      Machine machine(port, couponCount);
      benchmark::DoNotOptimize(printBooklet(machine.app));
    }
    state.PauseTiming();
    peak = std::max(peak, heapPeak.load() - before);
    if (std::filesystem::file_size(dir.lpt1()) != paperBytes) state.SkipWithError("short paper");
    state.ResumeTiming();
  }
  countCoupons(state, couponCount);
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["paper_bytes"] = static_cast<double>(paperBytes);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["process_max_rss_kB"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_PrintRunIntoLpt1File)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

// The run's bytes into a fresh LPT1 file in writes of `block` bytes.
void writeInBlocks(benchmark::State& state, int couponCount, size_t block) {
  BenchDir dir;
  const std::string& bytes = runBytes(couponCount);
  for (auto _ : state) {
    state.PauseTiming();
    unlink(dir.lpt1().c_str());
    state.ResumeTiming();
    const int fd = open(dir.lpt1().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    for (size_t at = 0; at < bytes.size(); at += block) {
      benchmark::DoNotOptimize(write(fd, bytes.data() + at, std::min(block, bytes.size() - at)));
    }
    close(fd);
  }
  countCoupons(state, couponCount);
}

void BM_OnePlainWriteOfTheSameBytes(benchmark::State& state) {
  const int couponCount = static_cast<int>(state.range(0));
  writeInBlocks(state, couponCount, runBytes(couponCount).size());
}
BENCHMARK(BM_OnePlainWriteOfTheSameBytes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

// For reference: the same bytes in writes of the printer stream's block size.
void BM_PlainWritesInBlocks(benchmark::State& state) {
  writeInBlocks(state, static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
}
BENCHMARK(BM_PlainWritesInBlocks)
    ->Args({10000, 32768})
    ->Args({32767, 32768})
    ->Args({32767, 65536})
    ->Args({32767, 131072})
    ->Args({32767, 262144})
    ->Args({32767, 1048576})
    ->Unit(benchmark::kMillisecond);

// For reference: a printer that prints as it goes is handed each coupon before
// the stop key is looked for (as a file once was); these are such writes alone.
void BM_OnePlainWritePerCoupon(benchmark::State& state) {
  const int couponCount = static_cast<int>(state.range(0));
  BenchDir dir;
  const std::string& bytes = runBytes(couponCount);
  const size_t perCoupon = bytes.size() / static_cast<size_t>(couponCount);
  for (auto _ : state) {
    state.PauseTiming();
    unlink(dir.lpt1().c_str());
    state.ResumeTiming();
    const int fd = open(dir.lpt1().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    for (size_t at = 0; at < bytes.size(); at += perCoupon) {
      benchmark::DoNotOptimize(
          write(fd, bytes.data() + at, std::min(perCoupon, bytes.size() - at)));
    }
    close(fd);
  }
  countCoupons(state, couponCount);
}
BENCHMARK(BM_OnePlainWritePerCoupon)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

// For reference: the same run to a printer that takes everything at once and
// keeps nothing: the cost of the questions, the layout and the stream alone.
void BM_PrintRunToANullPrinter(benchmark::State& state) {
  const int couponCount = static_cast<int>(state.range(0));
  const size_t paperBytes = runSize(couponCount);
  for (auto _ : state) {
    NullPort null;
    Machine machine(null, couponCount);
    benchmark::DoNotOptimize(printBooklet(machine.app));
    if (null.taken != paperBytes) state.SkipWithError("short paper");
  }
  countCoupons(state, couponCount);
}
BENCHMARK(BM_PrintRunToANullPrinter)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
