#pragma once

// A whole program on test devices: scripted keys, a fake clock, a recording
// speaker, a capture printer (or a port of the test's choosing) and a
// temporary directory as the disk.

#include <functional>
#include <memory>
#include <string>

#include "console/console.hpp"
#include "paper/printer_stream.hpp"
#include "posix/posix_disk.hpp"
#include "screens/app.hpp"
#include "support/fakes.hpp"

namespace kestrano::test {

struct TestApp {
  // Makes the printer port in the test's directory, as the real LPT1 port on a FIFO.
  using PortMaker = std::function<std::unique_ptr<PrinterPort>(const TempDir&)>;

  // Prints to `port`.
  TestApp();
  // Prints to the port `makePort` makes; `port` stays unused.
  explicit TestApp(const PortMaker& makePort);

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
  const Screen& screen() const { return console.screen(); }

  // The error tones were sounded this many times (1000 Hz then 800 Hz pairs).
  int errorTonePairs() const;

  TempDir dir;
  ScriptedTerminal terminal;
  RecordingSpeaker speaker;
  FakeClock clock;
  Console console{terminal, speaker, clock};
  StopKey stopKey{console, clock};
  PosixDisk realDisk{dir.path().string()};
  TestDisk disk{realDisk};
  CapturePort port;
  std::unique_ptr<PrinterPort> madePort;
  PrinterStream printer;
  App app{console, disk, printer, stopKey};
};

// The delivered setup file's bytes.
std::string deliveredSetup();

// A text padded with blanks to `width`, to compare with a screen row.
inline std::string padRow(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

}  // namespace kestrano::test
