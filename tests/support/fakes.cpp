/*
 * Stands in for the keyboard, the printer port and the disk in tests. The terminal hands out
 * queued keys and runs the checks tied to them, the port gathers printed bytes in one string, and
 * the disk passes calls to a real one unless a fault the test has set is due.
 */
#include "support/fakes.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "rules/device_error.hpp"

namespace kestrano::test {

// runChecks empties a check when it runs, so one still set here was never reached; without this
// the test would pass unchecked.
ScriptedTerminal::~ScriptedTerminal() {
  for (const auto& [index, check] : checks) {
    if (check) ADD_FAILURE() << "a screen check queued before key " << index << " never ran";
  }
}

void ScriptedTerminal::runChecks() {
  for (auto& [index, check] : checks) {
    if (index == delivered_ && check) {
      // Taken out before the call, so it runs once even if the program waits again at the same key
      // count.
      auto run = std::move(check);
      check = nullptr;
      run();
    }
  }
}

Key ScriptedTerminal::waitKey() {
  // Comes before the empty test, so a check queued after the last key still runs.
  runChecks();
  if (keys.empty()) throw ScriptExhausted{};
  const Key key = keys.front();
  keys.pop_front();
  ++delivered_;
  return key;
}

std::optional<Key> ScriptedTerminal::pollKey() {
  ++polls;
  if (onPoll) onPoll(polls);
  // A value of 2 makes two polls find nothing; the third takes the key.
  if (pollsBeforeKey > 0) {
    --pollsBeforeKey;
    return std::nullopt;
  }
  if (keys.empty()) return std::nullopt;
  // Goes through waitKey so that polled keys are counted and run their checks too.
  return waitKey();
}

void ScriptedTerminal::type(std::string_view text) {
  for (char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
}

PortResult CapturePort::send(const std::uint8_t* bytes, size_t count) {
  ++sends;
  jobOpen = true;
  PortResult result{count, PrinterStatus::taken};
  for (size_t i = 0; i < count; ++i) {
    // failAt counts from the start of the paper, not of this send: with 10 bytes printed and
    // failAt 12, a send of 5 takes 2 and reports 2. It is cleared, so the next send goes through.
    if (failAt && paper.size() == *failAt) {
      failAt.reset();
      result = {i, failWith};
      break;
    }
    paper.push_back(static_cast<char>(bytes[i]));
  }
  if (onTaken) onTaken(paper);
  return result;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrano-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away its own access to the folder, which would stop the removal.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  return readFile(file(name));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

class FaultyOutput : public OutputFile {
 public:
  FaultyOutput(std::unique_ptr<OutputFile> inner, TestDisk& disk)
      : inner_(std::move(inner)), disk_(disk) {}
  void write(std::string_view bytes) override {
    // The count is kept in the disk and shared by its files, and moves only while a fault is set.
    // With failWrite 2 the second write throws before reaching the file and the third passes.
    if (disk_.failWrite && ++disk_.writes == *disk_.failWrite) throw DeviceError{disk_.code};
    inner_->write(bytes);
  }
  void close() override { inner_->close(); }

 private:
  std::unique_ptr<OutputFile> inner_;
  TestDisk& disk_;
};

class FaultyNewFile : public NewFile {
 public:
  FaultyNewFile(std::unique_ptr<NewFile> inner, TestDisk& disk, int number)
      : inner_(std::move(inner)), disk_(disk), number_(std::to_string(number)) {}
  void write(std::string_view bytes) override {
    if (disk_.failWrite && ++disk_.writes == *disk_.failWrite) throw DeviceError{disk_.code};
    inner_->write(bytes);
  }
  void close() override {
    // Noted before the fault, so a failed close is in the list too.
    disk_.newFileSteps.push_back("close " + number_);
    if (disk_.failClose && ++disk_.closes == *disk_.failClose) throw DeviceError{disk_.code};
    inner_->close();
  }
  const std::string& name() const override { return inner_->name(); }
  void seal() override {
    disk_.newFileSteps.push_back("seal " + number_);
    inner_->seal();
  }

 private:
  std::unique_ptr<NewFile> inner_;
  TestDisk& disk_;
  std::string number_;
};

}  // namespace

std::unique_ptr<NewFile> TestDisk::createNew(const CopyNames& names) {
  if (onOpen) onOpen();
  if (failOpen && ++opens == *failOpen) throw DeviceError{code};
  return std::make_unique<FaultyNewFile>(inner_.createNew(names), *this, ++newFiles_);
}

std::unique_ptr<InputFile> TestDisk::openRead(const std::string& name) {
  if (onOpen) onOpen();
  if (failOpen && ++opens == *failOpen) throw DeviceError{code};
  return inner_.openRead(name);
}

std::unique_ptr<OutputFile> TestDisk::create(const std::string& name) {
  if (onOpen) onOpen();
  if (failOpen && ++opens == *failOpen) throw DeviceError{code};
  return std::make_unique<FaultyOutput>(inner_.create(name), *this);
}

std::vector<DirectoryEntry> TestDisk::list() {
  if (failList) throw DeviceError{*failList};
  return entries ? *entries : inner_.list();
}

std::uint64_t TestDisk::freeBytes() {
  return free ? *free : inner_.freeBytes();
}

}  // namespace kestrano::test
