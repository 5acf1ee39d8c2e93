#pragma once

// The item format shared by the setup file and the booklet file: lines of
// comma-separated items, texts between double quotes, numbers as their
// 16-digit number text, lines ended by carriage return and line feed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "seams/disk.hpp"

namespace kestrano {

class ItemReader {
 public:
  explicit ItemReader(InputFile& file) : file_(file) {}

  std::string readText();
  float readSingle();        // the nearest single-precision value
  std::int16_t readInt16();  // rounded half to even, brought into the 16-bit range

 private:
  static constexpr int endOfInput = -1;
  int peek();
  void advance() { ++position_; }
  // The item's characters up to a character that ends it (or 255 of them).
  std::string readRaw(std::string_view stops, bool endIsError);
  std::string readNumberItem();
  void skipSeparator();

  InputFile& file_;
  char buffer_[4096];
  size_t position_ = 0;
  size_t filled_ = 0;
  bool atEnd_ = false;
};

// Writes one line at a time to the file.
class ItemWriter {
 public:
  explicit ItemWriter(OutputFile& file) : file_(file) {}

  void text(std::string_view value);
  void number(double value);
  void endLine();

 private:
  void separate();
  OutputFile& file_;
  std::string line_;
  bool lineStarted_ = false;
};

// The file `name` on the disk, read by `read`. A failure throws its DeviceError.
void readItemFile(Disk& disk, const std::string& name,
                  const std::function<void(ItemReader&)>& read);

// The file `name` on the disk, written by `write`: the new file takes the old
// one's place only when it is whole; a failure throws its DeviceError and
// leaves the old file as it was.
void writeItemFile(Disk& disk, const std::string& name,
                   const std::function<void(ItemWriter&)>& write);

// Visitors of a record's field list (record_fields.hpp): each field read
// from the reader, or written by the writer line by line.
struct ItemReading {
  ItemReader& in;
  void operator()(float& value) { value = in.readSingle(); }
  void operator()(std::int16_t& value) { value = in.readInt16(); }
  void operator()(std::string& value) { value = in.readText(); }
  void lineEnd() {}
};

struct ItemWriting {
  ItemWriter& out;
  void operator()(double value) { out.number(value); }
  void operator()(const std::string& value) { out.text(value); }
  void lineEnd() { out.endLine(); }
};

}  // namespace kestrano
