#pragma once

// Helpers for the booklet screens' tests.

#include <string>
#include <string_view>

#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

// Types a line and Enter.
inline void answer(TestApp& t, std::string_view line) {
  t.terminal.type(line);
  t.terminal.pressEnter();
}

// The six entry answers in the order of the entry screen; by default those
// that enter the sample booklet.
struct EntryAnswers {
  std::string name = sampleBooklet().customerName;
  std::string payments = "12";
  std::string account = sampleBooklet().account;
  std::string date = sampleBooklet().startDate;
  std::string regular = "99.99";
  std::string final = sampleBooklet().finalPayment;
};

inline void answerEntry(TestApp& t, const EntryAnswers& a = {}) {
  for (const auto* line : {&a.name, &a.payments, &a.account, &a.date, &a.regular, &a.final})
    answer(t, *line);
}

}  // namespace kestrano::test
