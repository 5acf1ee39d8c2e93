/*
 * Splits a stream of bytes into CSV rows over one sliding buffer. next() drives a row: readField()
 * and readQuoted() consume a field up to its ending comma or line break, and keep() decides which
 * bytes are stored. They index buffer_ at at_ after atEnd() or peek() has made sure that a byte is
 * there. A malformed row is reported in row.fault instead of thrown, and reading can go on with
 * the row after it.
 */
#include "files/csv_reader.hpp"

#include <algorithm>
#include <cstring>

#include "records/money.hpp"

namespace kestrano {
namespace {

constexpr size_t chunkBytes = 65536;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isLineBreak(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

CsvReader::CsvReader(ByteSource source) : source_(std::move(source)) {}

// At least `wanted` bytes ahead of at_, unless the text ends first.
bool CsvReader::fill(size_t wanted) {
  // A source may give fewer bytes than asked, so this loops until enough are held; a return of 0
  // alone marks the end, and source_ is not called after it.
  while (buffer_.size() - at_ < wanted && !ended_) {
    // Dropping the bytes already read keeps the buffer small, but at_ moves to 0, so an index
    // taken before a call is stale after it.
    buffer_.erase(0, at_);
    at_ = 0;
    const size_t held = buffer_.size();
    buffer_.resize(held + chunkBytes);
    const size_t got = source_(buffer_.data() + held, chunkBytes);
    buffer_.resize(held + got);
    ended_ = got == 0;
  }
  return buffer_.size() - at_ >= wanted;
}

bool CsvReader::atEnd() {
  return at_ == buffer_.size() && !fill(1);
}

char CsvReader::peek(size_t ahead) {
  // The NUL given past the end matches no character the callers compare it with.
  if (at_ + ahead < buffer_.size() || fill(ahead + 1)) return buffer_[at_ + ahead];
  return '\0';
}

bool CsvReader::startsWith(std::string_view prefix) {
  fill(prefix.size());
  return std::string_view(buffer_).substr(at_, prefix.size()) == prefix;
}

void CsvReader::skip(size_t count) {
  fill(count);
  at_ += std::min(count, buffer_.size() - at_);
}

void CsvReader::keepEvery(size_t fieldBytes) {
  keepAll_ = true;
  kept_.clear();
  fieldBytes_ = fieldBytes;
}

void CsvReader::keepOnly(std::vector<size_t> columns, size_t fieldBytes) {
  keepAll_ = false;
  kept_.clear();
  // Sorting by column lets next() walk the kept columns with one cursor: columns {4, 0} become (0,
  // 1), (4, 0), so column 0 lands in fields[1].
  for (size_t place = 0; place < columns.size(); ++place) kept_.emplace_back(columns[place], place);
  std::sort(kept_.begin(), kept_.end());
  fieldBytes_ = fieldBytes;
}

void CsvReader::keep(std::string* into, char c) {
  // Storing stops one byte past the limit: with a limit of 256, a field of 300 bytes is held as
  // 257.
  if (into != nullptr && into->size() <= fieldBytes_) into->push_back(c);
}

// CR LF counts as one line break.
void CsvReader::skipLineBreak(std::string* into) {
  const size_t length = peek() == '\r' && peek(1) == '\n' ? 2 : 1;
  for (size_t i = 0; i < length; ++i) keep(into, buffer_[at_ + i]);
  at_ += length;
  ++line_;
}

bool CsvReader::atFieldEnd() {
  if (atEnd()) return true;
  const char c = buffer_[at_];
  return c == ',' || isLineBreak(c);
}

void CsvReader::readField(std::string* into, CsvRow& row) {
  // Blanks belong to an unquoted field, and go before a quoted one.
  size_t blanks = 0;
  while (!atEnd() && isBlank(buffer_[at_])) {
    keep(into, buffer_[at_++]);
    ++blanks;
  }
  if (!atEnd() && buffer_[at_] == '"') {
    if (into != nullptr) into->clear();
    ++at_;
    readQuoted(into, row);
    return;
  }
  while (!atFieldEnd()) {
    const char c = buffer_[at_++];
    keep(into, c);
    if (!isBlank(c)) row.blank = false;
  }
}

void CsvReader::readQuoted(std::string* into, CsvRow& row) {
  for (;;) {
    if (atEnd()) {
      if (row.fault.empty()) row.fault = "a quoted field is not closed before the end of the file";
      return;
    }
    const char c = buffer_[at_];
    if (c == '"') {
      ++at_;
      // A second quote right after the first is a literal one: "a""b" gives a"b.
      if (peek() != '"') break;
      ++at_;
      keep(into, '"');
      row.blank = false;
    } else if (isLineBreak(c)) {
      skipLineBreak(into);
      row.blank = false;
    } else {
      keep(into, c);
      if (!isBlank(c)) row.blank = false;
      ++at_;
    }
  }
  while (!atEnd() && isBlank(buffer_[at_])) ++at_;
  if (!atFieldEnd()) {
    // Whatever follows is ambiguous: the row is bad, the field is read on to its end.
    if (row.fault.empty()) row.fault = "text follows the closing quote of a field";
    while (!atFieldEnd()) ++at_;
  }
}

bool CsvReader::next(CsvRow& row) {
  if (atEnd()) return false;
  row.line = line_;
  row.fault.clear();
  row.width = 0;
  row.blank = true;
  if (keepAll_) {
    row.fields.clear();
  } else {
    // Sizing the fields before reading leaves an empty string for a column that the row lacks.
    row.fields.resize(kept_.size());
    for (std::string& field : row.fields) field.clear();
  }
  size_t cursor = 0;  // the next kept column
  for (;;) {
    std::string* into = nullptr;
    if (keepAll_) {
      if (row.width < mostFields) into = &row.fields.emplace_back();
    } else {
      while (cursor < kept_.size() && kept_[cursor].first < row.width) ++cursor;
      if (cursor < kept_.size() && kept_[cursor].first == row.width) {
        into = &row.fields[kept_[cursor].second];
      }
    }
    readField(into, row);
    if (++row.width == mostFields + 1 && row.fault.empty()) {
      row.fault = "the row has more than " + groupThousands(std::to_string(mostFields)) + " fields";
    }
    if (atEnd()) break;
    if (buffer_[at_] == ',') {
      // A comma always opens another field, so "a," at the end of the text gives two, the second
      // empty.
      ++at_;
      continue;
    }
    skipLineBreak(nullptr);
    break;
  }
  return true;
}

std::vector<CsvRow> readCsvRows(std::string_view text) {
  CsvReader reader(bytesOf(text));
  std::vector<CsvRow> rows;
  CsvRow row;
  while (reader.next(row)) rows.push_back(row);
  return rows;
}

ByteSource bytesOf(std::string_view text) {
  // The captured view shrinks with each call, and the text it points to must outlive the source.
  return [text](char* buffer, size_t size) mutable {
    const size_t count = std::min(size, text.size());
    std::memcpy(buffer, text.data(), count);
    text.remove_prefix(count);
    return count;
  };
}

}  // namespace kestrano
