// Loading and saving a booklet through the program's disk and item format,
// against reading and writing the same bytes with plain file calls; and the
// directory list of a crowded folder against a plain walk of its names.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "files/booklet_file.hpp"
#include "posix/posix_disk.hpp"
#include "support/memory_files.hpp"
#include "support/sample_booklet.hpp"

namespace {

using namespace kestrano;
using bench::BenchDir;
using test::MemoryInput;
using test::MemoryOutput;
using test::sampleBooklet;

std::string bookletBytes() {
  MemoryOutput out;
  ItemWriter writer(out);
  writeBookletFile(writer, sampleBooklet());
  return out.written;
}

void writePlain(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void BM_LoadBooklet(benchmark::State& state) {
  BenchDir dir;
  writePlain(dir.file("book"), bookletBytes());
  PosixDisk disk(dir.path.string());
  for (auto _ : state) {
    Booklet booklet;
    auto file = disk.openRead("book");
    ItemReader reader(*file);
    readBookletFile(reader, booklet);
    benchmark::DoNotOptimize(booklet);
  }
}
BENCHMARK(BM_LoadBooklet);

void BM_PlainRead(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.file("book");
  writePlain(path, bookletBytes());
  char buffer[4096];
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_PlainRead);

// The save as the program does it: a temporary file, flushed to disk, renamed over the old one.
void BM_SaveBooklet(benchmark::State& state) {
  BenchDir dir;
  PosixDisk disk(dir.path.string());
  const Booklet booklet = sampleBooklet();
  for (auto _ : state) {
    auto file = disk.create("book");
    ItemWriter writer(*file);
    writeBookletFile(writer, booklet);
    file->close();
  }
}
BENCHMARK(BM_SaveBooklet)->Unit(benchmark::kMicrosecond);

// The same bytes written in place, without the flush and the rename.
void BM_PlainWrite(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.file("book");
  const std::string bytes = bookletBytes();
  for (auto _ : state) writePlain(path, bytes);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);

// The same bytes by plain calls with the same replace-whole protocol as the save.
void BM_PlainWriteSyncRename(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.file("book");
  const std::string temporary = dir.file(".book-new");
  const std::string bytes = bookletBytes();
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) < 0) state.SkipWithError("write failed");
    ::fsync(fd);
    ::close(fd);
    std::rename(temporary.c_str(), path.c_str());
  }
}
BENCHMARK(BM_PlainWriteSyncRename)->Unit(benchmark::kMicrosecond);

// The item format alone, in memory: the three lines written and the 16 items read back.
void BM_FormatInMemory(benchmark::State& state) {
  const Booklet booklet = sampleBooklet();
  for (auto _ : state) {
    MemoryOutput out;
    ItemWriter writer(out);
    writeBookletFile(writer, booklet);
    MemoryInput in(out.written, 4096);
    ItemReader reader(in);
    Booklet back;
    readBookletFile(reader, back);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_FormatInMemory);

// A folder of 20,000 booklet files and a few folders, as the load screen lists it.
constexpr int crowdedFiles = 20000;

struct CrowdedDir {
  CrowdedDir() {
    for (int i = 0; i < crowdedFiles; ++i) {
      const std::string name = dir.file(("B" + std::to_string(i)).c_str());
      ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    for (int i = 0; i < 10; ++i)
      std::filesystem::create_directory(dir.path / ("D" + std::to_string(i)));
  }
  BenchDir dir;
};

void BM_ListCrowdedDirectory(benchmark::State& state) {
  CrowdedDir crowded;
  PosixDisk disk(crowded.dir.path.string());
  for (auto _ : state) {
    const auto entries = disk.list();
    if (entries.size() != crowdedFiles + 10) state.SkipWithError("entries missing");
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_ListCrowdedDirectory)->Unit(benchmark::kMillisecond);

// The names alone, read by a plain walk of the folder.
void BM_PlainReaddirOfTheSameDirectory(benchmark::State& state) {
  CrowdedDir crowded;
  for (auto _ : state) {
    DIR* dir = opendir(crowded.dir.path.c_str());
    size_t names = 0;
    while (const dirent* entry = readdir(dir)) names += entry->d_name[0] != '\0';
    closedir(dir);
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_PlainReaddirOfTheSameDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
