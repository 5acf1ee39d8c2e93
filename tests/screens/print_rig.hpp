#pragma once

// A program on test devices with a printer port of the test's choosing (a
// capture port that reacts to what it takes, or the real LPT1 port on a FIFO),
// and a terminal that can act each time the run looks for the stop key.

#include <functional>
#include <memory>
#include <string>

#include "console/console.hpp"
#include "platform/posix_disk.hpp"
#include "paper/printer_stream.hpp"
#include "state/app.hpp"
#include "support/fakes.hpp"

namespace kestrano::test {

class PollWatchingTerminal : public ScriptedTerminal {
 public:
  std::optional<Key> pollKey() override {
    ++polls;
    if (onPoll) onPoll(polls);
    return ScriptedTerminal::pollKey();
  }
  std::function<void(int)> onPoll;  // given the number of the look, from 1
  int polls = 0;
};

// A capture port that tells what it has taken after every block.
class WatchingPort : public CapturePort {
 public:
  PortResult send(const std::uint8_t* bytes, size_t count) override {
    const PortResult result = CapturePort::send(bytes, count);
    if (onTaken) onTaken(paper);
    return result;
  }
  std::function<void(const std::string&)> onTaken;
};

struct PrintRig {
  using PortMaker = std::function<std::unique_ptr<PrinterPort>(const TempDir&)>;
  // The delivered setup is loaded.
  explicit PrintRig(const PortMaker& makePort);

  // Runs screens until the program ends or the keys run out (then -1).
  int run(ScreenFn first);
  std::string row(int r) const { return console.screen().rowText(r); }

  TempDir dir;
  PollWatchingTerminal terminal;
  RecordingSpeaker speaker;
  FakeClock clock;
  Console console{terminal, speaker, clock};
  PosixDisk disk{dir.path().string()};
  std::unique_ptr<PrinterPort> port;
  PrinterStream printer{*port};
  App app{console, disk, printer};
};

}  // namespace kestrano::test
