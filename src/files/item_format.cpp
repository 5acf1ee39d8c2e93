#include "files/item_format.hpp"

#include "rules/device_error.hpp"
#include "rules/number_text.hpp"
#include "rules/rounding.hpp"

namespace kestrano {
namespace {

constexpr size_t maxItemLength = 255;
constexpr int endOfFileByte = 26;

[[noreturn]] void inputPastEnd() {
  throw DeviceError{errorCode::inputPastEnd};
}

}  // namespace

// The next byte, or endOfInput at the end of the file or at a byte 26.
int ItemReader::peek() {
  if (position_ == filled_ && !atEnd_) {
    filled_ = file_.read(buffer_, sizeof buffer_);
    position_ = 0;
    atEnd_ = filled_ == 0;
  }
  if (position_ == filled_) return endOfInput;
  const int ch = static_cast<unsigned char>(buffer_[position_]);
  return ch == endOfFileByte ? endOfInput : ch;
}

std::string ItemReader::readRaw(std::string_view stops, bool endIsError) {
  std::string item;
  while (item.size() < maxItemLength) {
    const int ch = peek();
    if (ch == endOfInput) {
      if (endIsError) inputPastEnd();
      break;
    }
    if (stops.find(static_cast<char>(ch)) != std::string_view::npos) break;
    item.push_back(static_cast<char>(ch));
    advance();
  }
  return item;
}

// After an item: blanks and tabs, then one comma or one line end.
void ItemReader::skipSeparator() {
  while (peek() == ' ' || peek() == '\t') advance();
  const int ch = peek();
  if (ch == ',') {
    advance();
  } else if (ch == '\r') {
    advance();
    while (peek() == '\n') advance();
  } else if (ch == '\n') {
    while (peek() == '\n') advance();
    if (peek() == '\r') {
      advance();
      while (peek() == '\n') advance();
    }
  }
}

std::string ItemReader::readText() {
  while (peek() == ' ') advance();
  if (peek() == endOfInput) inputPastEnd();
  std::string item;
  if (peek() == '"') {
    advance();
    item = readRaw("\"", true);
    if (peek() == '"') advance();
  } else {
    item = readRaw(",\r\n", true);
  }
  skipSeparator();
  return item;
}

std::string ItemReader::readNumberItem() {
  while (peek() == ' ') advance();
  if (peek() == endOfInput) inputPastEnd();
  std::string item = readRaw(" ,\r\n", false);
  skipSeparator();
  return item;
}

float ItemReader::readSingle() {
  return leadingSingle(readNumberItem());
}

std::int16_t ItemReader::readInt16() {
  return toInt16(leadingNumber(readNumberItem()));
}

void ItemWriter::separate() {
  if (lineStarted_) line_.push_back(',');
  lineStarted_ = true;
}

// A text is written only with bytes the reader gives back: a double quote
// would end it early and byte 26 would end the file, so they are written as a
// single quote and a blank; a text the reader would cut is cut here.
void ItemWriter::text(std::string_view value) {
  separate();
  line_.push_back('"');
  for (const char ch : value.substr(0, maxItemLength)) {
    if (ch == '"') {
      line_.push_back('\'');
    } else if (ch == static_cast<char>(endOfFileByte)) {
      line_.push_back(' ');
    } else {
      line_.push_back(ch);
    }
  }
  line_.push_back('"');
}

void ItemWriter::number(double value) {
  separate();
  line_.append(fileNumberText(value));
}

void ItemWriter::endLine() {
  line_.append("\r\n");
  file_.write(line_);
  line_.clear();
  lineStarted_ = false;
}

void readItemFile(Disk& disk, const std::string& name,
                  const std::function<void(ItemReader&)>& read) {
  const auto file = disk.openRead(name);
  ItemReader reader(*file);
  read(reader);
}

void writeItemFile(Disk& disk, const std::string& name,
                   const std::function<void(ItemWriter&)>& write) {
  // Only close() puts the new file in the old one's place: a failure before
  // it destroys the file unclosed.
  const auto file = disk.create(name);
  ItemWriter writer(*file);
  write(writer);
  file->close();
}

}  // namespace kestrano
