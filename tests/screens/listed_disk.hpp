#pragma once

// A disk with a chosen directory list and free bytes, its files in a
// temporary directory; it notes what the screen showed when a file was opened.

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/disk.hpp"

namespace kestrano::test {

class ListedDisk : public Disk {
 public:
  ListedDisk(Disk& files, const Console& console) : files_(files), console_(console) {}

  std::unique_ptr<InputFile> openRead(const std::string& name) override {
    note();
    return files_.openRead(name);
  }
  std::unique_ptr<OutputFile> create(const std::string& name) override {
    note();
    return files_.create(name);
  }
  std::vector<DirectoryEntry> list() override { return entries; }
  std::uint64_t freeBytes() override { return free; }
  bool sameFile(const std::string& a, const std::string& b) override { return files_.sameFile(a, b); }

  std::vector<DirectoryEntry> entries;
  std::uint64_t free = 1457664;
  // Row 12, the colours of its column 32 and the trap when the file was opened or created.
  std::string rowAtOpen;
  Cell cellAtOpen;
  bool trapAtOpen = false;
  const bool* trap = nullptr;  // the program's trap flag

 private:
  void note() {
    rowAtOpen = console_.screen().rowText(12);
    cellAtOpen = console_.screen().at(12, 32);
    trapAtOpen = trap != nullptr && *trap;
  }
  Disk& files_;
  const Console& console_;
};

}  // namespace kestrano::test
