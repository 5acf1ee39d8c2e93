#pragma once

// Test doubles for the machine: a scripted terminal, a recording speaker, a
// clock that advances at once, a capture printer, a disk with faults and a
// chosen listing.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal.hpp"
#include "seams/disk.hpp"
#include "seams/printer_port.hpp"
#include "seams/speaker_clock.hpp"

namespace kestrano::test {

// Thrown when a screen waits for a key the script does not have.
struct ScriptExhausted {};

// A queue of keys; every frame shown is kept. Each key may carry an action
// run just before the key is delivered (to look at the screen at that moment).
class ScriptedTerminal : public Terminal {
 public:
  // A check that never ran is a test that checked nothing: it fails the test.
  ~ScriptedTerminal() override;
  void show(const Screen& frame, CursorShape cursor) override {
    frames.push_back(frame);
    lastCursor = cursor;
  }
  Key waitKey() override;
  std::optional<Key> pollKey() override;

  // Queues the bytes of a text as ordinary keys.
  void type(std::string_view text);
  void press(Key key) { keys.push_back(key); }
  void pressEnter() { press({13, 28}); }
  void pressEsc() { press({27, 1}); }
  // Runs `check` when the screen next waits for a key, before the next queued key.
  void at(std::function<void()> check) {
    checks.emplace_back(delivered_ + keys.size(), std::move(check));
  }

  // Keys looked for without waiting answer "none" this many times first.
  int pollsBeforeKey = 0;
  // Told of every look for a key without waiting, counted from 1, before it is answered.
  std::function<void(int)> onPoll;
  int polls = 0;
  std::deque<Key> keys;
  std::vector<Screen> frames;
  CursorShape lastCursor;

 private:
  void runChecks();
  std::vector<std::pair<size_t, std::function<void()>>> checks;
  size_t delivered_ = 0;
};

struct Tone {
  int frequency;
  int ticks;
  bool operator==(const Tone&) const = default;
};

class RecordingSpeaker : public Speaker {
 public:
  void tone(int frequency, int ticks) override { tones.push_back({frequency, ticks}); }
  std::vector<Tone> tones;
};

// Time passes only when a test says so: a wait for a tick change moves it
// on by a tick, and each reading of the time by `stepPerReading`.
class FakeClock : public Clock {
 public:
  std::uint64_t ticks() override { return now; }
  void waitTickChange() override {
    ++now;
    ++changesWaited;
    time += std::chrono::microseconds(static_cast<long>(1e6 / ticksPerSecond));
  }
  std::chrono::microseconds elapsed() override {
    ++readings;
    const std::chrono::microseconds read = time;
    time += stepPerReading;
    return read;
  }
  std::uint64_t now = 1000;
  int changesWaited = 0;
  std::chrono::microseconds time{0};
  std::chrono::microseconds stepPerReading{0};
  int readings = 0;  // readings of the time
};

// Keeps every byte taken; can refuse the byte at a chosen position.
class CapturePort : public PrinterPort {
 public:
  PortResult send(const std::uint8_t* bytes, size_t count) override;
  void startJob(const JobTicket& ticket) override { tickets.push_back(ticket); }
  PortResult endJob() override {
    if (jobOpen) ++jobsEnded;
    jobOpen = false;
    return {};
  }
  void abandonJob(JobEnd why) override {
    ++jobsAbandoned;
    abandonedAs.push_back(why);
    jobOpen = false;
  }
  bool printsAsItGoes() const override { return asItGoes; }
  bool hasPrintHead() const override { return printHead; }
  JobPlace lastPlace() const override { return place; }

  std::string paper;
  // Told of the whole paper after every block taken (to act at a chosen coupon).
  std::function<void(const std::string&)> onTaken;
  bool jobOpen = false;
  int jobsEnded = 0;
  int jobsAbandoned = 0;
  std::vector<JobEnd> abandonedAs;  // why each job was given up
  bool printHead = true;
  JobPlace place;                  // where every finished job went
  std::vector<JobTicket> tickets;  // every job's ticket, in order
  bool asItGoes = true;            // as a device or a FIFO
  int sends = 0;
  // Refuse the byte at this index of `paper` (counted over all jobs) with this status.
  std::optional<size_t> failAt;
  PrinterStatus failWith = PrinterStatus::ioError;
};

// A temporary directory, removed with everything in it at the end of a test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Wraps a disk; fails the Nth write (counted from 1 over all files), or the
// Nth open or create, with a chosen code. It can list chosen entries and
// free bytes instead of the real ones, and is told of every open or create
// (to note what the screen showed at that moment).
class TestDisk : public Disk {
 public:
  explicit TestDisk(Disk& inner) : inner_(inner) {}
  std::unique_ptr<InputFile> openRead(const std::string& name) override;
  std::unique_ptr<InputFile> openStandardInput() override { return inner_.openStandardInput(); }
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  std::unique_ptr<NewFile> createNew(const CopyNames& names) override;
  std::vector<DirectoryEntry> list() override;
  std::uint64_t freeBytes() override;
  bool sameFile(const std::string& a, const std::string& b) override {
    return inner_.sameFile(a, b);
  }
  void remove(const std::string& name) override { inner_.remove(name); }

  std::optional<int> failWrite;  // the write to fail, from 1
  std::optional<int> failOpen;   // the open or create to fail, from 1
  std::optional<int> failClose;  // the close of a new file to fail, from 1 (its fsync or rename)
  std::optional<int> failList;
  int code = 61;
  std::optional<std::vector<DirectoryEntry>> entries;
  std::optional<std::uint64_t> free;
  std::function<void()> onOpen;
  int writes = 0;
  int opens = 0;
  int closes = 0;
  // What was done to new files, in order: "seal N" and "close N", N the
  // file's number from 1 in the order they were made.
  std::vector<std::string> newFileSteps;

 private:
  Disk& inner_;
  int newFiles_ = 0;
};

// The file's bytes.
std::string readFile(const std::string& path);

}  // namespace kestrano::test
