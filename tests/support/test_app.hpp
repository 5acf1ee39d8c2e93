#pragma once

// A whole program on test devices: scripted keys, a fake clock, a recording
// speaker, a capture printer and a temporary directory as the disk.

#include <string>

#include "console/console.hpp"
#include "platform/posix_disk.hpp"
#include "paper/printer_stream.hpp"
#include "state/app.hpp"
#include "support/fakes.hpp"

namespace kestrano::test {

struct TestApp {
  TestApp();

  // Copies the delivered setup file into the directory and reads it.
  void useDeliveredSetup();

  // Runs screens from `first` until the program ends (returns its result) or
  // the script runs out of keys (returns -1).
  int run(ScreenFn first);

  // A row of the console's screen as 80 characters, or the columns from..to.
  std::string row(int r) const { return console.screen().rowText(r); }
  std::string text(int r, int fromColumn, int length) const {
    return row(r).substr(static_cast<size_t>(fromColumn - 1), static_cast<size_t>(length));
  }
  const Cell& cell(int r, int c) const { return console.screen().at(r, c); }

  // The error tones were sounded this many times (1000 Hz then 800 Hz pairs).
  int errorTonePairs() const;

  ScriptedTerminal terminal;
  RecordingSpeaker speaker;
  FakeClock clock;
  Console console{terminal, speaker, clock};
  TempDir dir;
  PosixDisk realDisk{dir.path().string()};
  FaultyDisk disk{realDisk};
  CapturePort port;
  PrinterStream printer{port};
  App app{console, disk, printer};
};

// The delivered setup file's bytes.
std::string deliveredSetup();

}  // namespace kestrano::test
