#pragma once

// The text fields of a record, taken from its field list, for tests that
// put chosen bytes in each.

#include <string>
#include <vector>

#include "files/record_fields.hpp"

namespace kestrano::test {

template <class Field>
struct TextCollector {
  std::vector<Field*>& texts;
  void operator()(Field& text) { texts.push_back(&text); }
  template <class Number>
  void operator()(Number&) {}
  void lineEnd() {}
};

// Every text field of the booklet or setup record, in file order.
template <class Record>
auto recordTexts(Record& record) {
  using Field = std::conditional_t<std::is_const_v<Record>, const std::string, std::string>;
  std::vector<Field*> texts;
  if constexpr (RecordOf<Record, Booklet>) {
    bookletFields(record, TextCollector<Field>{texts});
  } else {
    setupFields(record, TextCollector<Field>{texts});
  }
  return texts;
}

}  // namespace kestrano::test
