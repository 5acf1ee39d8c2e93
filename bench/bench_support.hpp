#pragma once

// What the benchmarks share: a scratch directory and a printer that keeps the paper.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/printer_port.hpp"

namespace kestrano::bench {

// A directory of its own under the system's temporary directory.
struct BenchDir {
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrano-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~BenchDir() { std::filesystem::remove_all(path); }
  std::string file(const char* name) const { return (path / name).string(); }
  std::string lpt1() const { return file("LPT1"); }
  std::filesystem::path path;
};

// A printer that takes every byte and keeps it.
class MemoryPort : public PrinterPort {
 public:
  PortResult send(const std::uint8_t* bytes, size_t count) override {
    paper.append(reinterpret_cast<const char*>(bytes), count);
    return {count, PrinterStatus::taken};
  }
  PortResult endJob() override { return {}; }
  std::string paper;
};

}  // namespace kestrano::bench
