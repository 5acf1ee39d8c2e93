#include "files/csv_reader.hpp"

namespace kestrano {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

class RowReader {
 public:
  explicit RowReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return at_ == text_.size(); }

  CsvRow readRow() {
    CsvRow row;
    row.line = line_;
    for (;;) {
      row.fields.push_back(readField(row.fault));
      if (atEnd()) break;
      if (text_[at_] == ',') {
        ++at_;
        continue;
      }
      skipLineBreak();
      break;
    }
    return row;
  }

 private:
  char peek(size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }

  // CR LF counts as one line break.
  std::string_view skipLineBreak() {
    const size_t length = peek() == '\r' && peek(1) == '\n' ? 2 : 1;
    const std::string_view lineBreak = text_.substr(at_, length);
    at_ += length;
    ++line_;
    return lineBreak;
  }

  bool atFieldEnd() const { return atEnd() || peek() == ',' || isLineBreak(peek()); }

  std::string readField(std::string& fault) {
    size_t start = at_;
    while (start < text_.size() && isBlank(text_[start])) ++start;
    if (start < text_.size() && text_[start] == '"') {
      at_ = start + 1;
      return readQuoted(fault);
    }
    std::string field;
    while (!atFieldEnd()) field.push_back(text_[at_++]);
    return field;
  }

  std::string readQuoted(std::string& fault) {
    std::string field;
    for (;;) {
      if (atEnd()) {
        if (fault.empty()) fault = "a quoted field is not closed before the end of the file";
        return field;
      }
      const char c = peek();
      if (c == '"') {
        ++at_;
        if (peek() != '"') break;
        ++at_;
        field.push_back('"');
      } else if (isLineBreak(c)) {
        field.append(skipLineBreak());
      } else {
        field.push_back(c);
        ++at_;
      }
    }
    while (!atEnd() && isBlank(peek())) ++at_;
    if (!atFieldEnd()) {
      // Whatever follows is ambiguous: the row is bad, the field is read on to its end.
      if (fault.empty()) fault = "text follows the closing quote of a field";
      while (!atFieldEnd()) ++at_;
    }
    return field;
  }

  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<CsvRow> readCsvRows(std::string_view text) {
  RowReader reader(text);
  std::vector<CsvRow> rows;
  while (!reader.atEnd()) rows.push_back(reader.readRow());
  return rows;
}

}  // namespace kestrano
