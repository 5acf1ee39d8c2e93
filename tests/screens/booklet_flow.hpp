#pragma once

// Helpers for the booklet screens' tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "records/booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

// Checks run when the screen next waits for a key (as ScriptedTerminal::at);
// at the end of the test each one must have run.
class Checks {
 public:
  explicit Checks(ScriptedTerminal& terminal) : terminal_(terminal) {}
  ~Checks() { EXPECT_EQ(ran_, registered_) << "a screen check never ran"; }
  Checks(const Checks&) = delete;
  Checks& operator=(const Checks&) = delete;
  void at(std::function<void()> check) {
    ++registered_;
    terminal_.at([this, check = std::move(check)] {
      check();
      ++ran_;
    });
  }

 private:
  ScriptedTerminal& terminal_;
  int registered_ = 0;
  int ran_ = 0;
};

// Types a line and Enter.
inline void answer(TestApp& t, std::string_view line) {
  t.terminal.type(line);
  t.terminal.pressEnter();
}

// The six entry answers in the order of the entry screen.
struct EntryAnswers {
  std::string name = "SAMPLE CUSTOMER";
  std::string payments = "12";
  std::string account = "A-1001";
  std::string date = "01/15/91";
  std::string regular = "99.99";
  std::string final = "130.25";
};

inline void answerEntry(TestApp& t, const EntryAnswers& a = {}) {
  for (const auto* line : {&a.name, &a.payments, &a.account, &a.date, &a.regular, &a.final})
    answer(t, *line);
}

// The booklet the default answers give.
inline Booklet sampleBooklet() {
  Booklet b;
  b.customerName = "SAMPLE CUSTOMER";
  b.account = "A-1001";
  b.paymentCount = 12;
  b.regularPayment = 99.99f;
  b.startDate = "01/15/91";
  b.finalPayment = "130.25";
  return b;
}

inline const std::string sampleFile =
    "\"SAMPLE CUSTOMER\",\"A-1001\",99.98999786376953,12,\"01/15/91\"\r\n"
    "0,0,0,0,0\r\n"
    "\"130.25\",\"\",\"\",\"\",\"\",\"\"\r\n";

// A text padded with blanks to `width`, to compare with a screen row.
inline std::string padRow(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

}  // namespace kestrano::test
