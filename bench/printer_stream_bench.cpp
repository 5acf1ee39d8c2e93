// PrinterStream into an LPT1 file, against one plain write of the same bytes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_support.hpp"
#include "destinations/lpt_port.hpp"
#include "paper/printer_stream.hpp"

namespace {

using namespace kestrano;
using bench::BenchDir;
using bench::MemoryPort;

// Lines shaped like a coupon's: items at columns, numbers, amounts, line ends.
void printLines(PrinterStream& stream, int lines) {
  for (int i = 0; i < lines; ++i) {
    stream.tab(10);
    stream.printText("ACME FINANCE COMPANY");
    stream.tab(34);
    stream.printNumber(i % 24 + 1);
    stream.printText("OF");
    stream.printNumber(24);
    stream.tab(50);
    stream.printText("PAY BY DUE DATE");
    stream.tab(67);
    stream.printMoney(1234.56f);
    stream.endLine();
  }
}

// Lines of text at columns, as the letterhead and disclosure lines are sent.
void printTextLines(PrinterStream& stream, int lines) {
  for (int i = 0; i < lines; ++i) {
    stream.tab(10);
    stream.printText("ACME FINANCE COMPANY");
    stream.tab(50);
    stream.printText("PAY BY THE DUE DATE  LATE CHG");
    stream.endLine();
  }
}

using Workload = void (*)(PrinterStream&, int);

constexpr int lineCount = 20000;  // about 1,000 coupons' worth of lines

std::string paperOf(Workload workload) {
  MemoryPort memory;
  PrinterStream capture(memory);
  workload(capture, lineCount);
  capture.endJob();
  return memory.paper;
}

void streamToLptFile(benchmark::State& state, Workload workload) {
  const BenchDir dir;
  const std::string path = dir.lpt1();
  for (auto _ : state) {
    unlink(path.c_str());
    LptPort port(path);
    PrinterStream stream(port);
    workload(stream, lineCount);
    stream.endJob();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(paperOf(workload).size()));
}

void plainWrite(benchmark::State& state, Workload workload) {
  const std::string paper = paperOf(workload);
  const BenchDir dir;
  const std::string path = dir.lpt1();
  for (auto _ : state) {
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    benchmark::DoNotOptimize(write(fd, paper.data(), paper.size()));
    close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(paper.size()));
}

BENCHMARK_CAPTURE(streamToLptFile, couponLines, printLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainWrite, couponLines, printLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamToLptFile, textLines, printTextLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainWrite, textLines, printTextLines)->Unit(benchmark::kMillisecond);

// The stream's own work, with a port that only keeps the bytes.
void BM_PrinterStreamToMemory(benchmark::State& state) {
  for (auto _ : state) {
    MemoryPort memory;
    PrinterStream stream(memory);
    printLines(stream, lineCount);
    stream.endJob();
    benchmark::DoNotOptimize(memory.paper.data());
  }
}
BENCHMARK(BM_PrinterStreamToMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
