#pragma once

// What the benchmarks share: a scratch directory and a printer that keeps the paper.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/setup_format.hpp"
#include "posix/posix_disk.hpp"
#include "records/setup_record.hpp"
#include "seams/printer_port.hpp"

namespace kestrano::bench {

// A directory of its own under the system's temporary directory.
struct BenchDir {
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrano-bench-XXXXXX").string();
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

// The delivered setup file, read once by the program's reader so that no
// run times the reading.
inline const SetupRecord& deliveredSetup() {
  static const SetupRecord setup = [] {
    PosixDisk data(KESTRANO_SOURCE_DIR "/data");
    auto file = data.openRead("KQSETUP");
    ItemReader reader(*file);
    SetupRecord s;
    readSetupFile(reader, s);
    return s;
  }();
  return setup;
}

}  // namespace kestrano::bench
