#include <gtest/gtest.h>

#include "screens/screens.hpp"
#include "setup_screen_fixture.hpp"

namespace kestrano {
namespace {

using test::rowWith;
using test::setupFileWith;

const std::string label = "Current LATE CHARGE disclosure reads: ";
const std::string prompt = "Enter New Late Charge Disclosure (8 Char.max.): ";

using LateChargeTest = test::SetupScreenTest;

// The line 4 of the fixture with another late-charge text.
std::string line4With(const std::string& text) {
  return "\"spare one\",\"two, with a comma\",\"\",\"  four  \",\"5\",\"" + text + "\"";
}

TEST_F(LateChargeTest, ShowsTheCurrentTextAndStoresTheAnswerWhole) {
  t.terminal.at([&] {
    for (int r = 1; r <= 25; ++r) {
      if (r == 11) {
        EXPECT_EQ(t.row(r), rowWith(20, label + "$5.00"));
      } else if (r == 12) {
        EXPECT_EQ(t.row(r), rowWith(20, prompt));
      } else {
        EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
      }
    }
    EXPECT_EQ(t.console.row(), 12);
    EXPECT_EQ(t.console.column(), 20 + static_cast<int>(prompt.size()));
    EXPECT_EQ(t.cell(11, 20).fg, 7);
  });
  t.terminal.type("LATE $10.00!");  // 12 characters, more than the prompt asks for
  t.terminal.pressEnter();
  EXPECT_EQ(t.run(editLateChargeDisclosure), -1);
  EXPECT_TRUE(someFrameShowed(12, 32, "Saving Setup File..."));
  EXPECT_TRUE(atMainMenu());
  EXPECT_EQ(savedFile(), setupFileWith(4, line4With("LATE $10.00!")));

  // The next visit shows it whole.
  t.run(editLateChargeDisclosure);
  EXPECT_EQ(t.row(11), rowWith(20, label + "LATE $10.00!"));
}

struct TextCase {
  const char* typed;
  const char* stored;
  const char* nextRow11;  // from column 20
};

TEST_F(LateChargeTest, EveryAnswerIsTakenAndShownOnTheNextVisit) {
  const TextCase cases[] = {
      {"", "", "LATE CHARGE disclosure line is currently blank"},
      {"   ", "   ", "Current LATE CHARGE disclosure reads:    "},
      {" $5 ", " $5 ", "Current LATE CHARGE disclosure reads:  $5 "},
      // A double quote could not be read back from the file: it is kept as an apostrophe.
      {"5\" MIN", "5' MIN", "Current LATE CHARGE disclosure reads: 5' MIN"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.typed);
    test::SetupFixture fresh;
    fresh.t.terminal.type(c.typed);
    fresh.t.terminal.pressEnter();
    fresh.t.run(editLateChargeDisclosure);
    EXPECT_EQ(fresh.t.app.setup.lateChargeDisclosure, c.stored);
    EXPECT_EQ(fresh.savedFile(), setupFileWith(4, line4With(c.stored)));
    EXPECT_EQ(fresh.savedRecord(), fresh.t.app.setup);  // the file reads back as saved
    fresh.t.run(editLateChargeDisclosure);              // the next visit, waiting at the prompt
    EXPECT_EQ(fresh.t.row(11), rowWith(20, c.nextRow11));
  }
}

TEST_F(LateChargeTest, ALongTextGoesOnRightAfterTheLabel) {
  // 30 characters: 23 fit after the label on row 11, the rest starts row 12.
  t.app.setup.lateChargeDisclosure = "ABCDEFGHIJKLMNOPQRSTUVW1234567";
  t.terminal.at([&] {
    EXPECT_EQ(t.row(11), rowWith(20, label + "ABCDEFGHIJKLMNOPQRSTUVW"));
    EXPECT_EQ(t.row(12), "1234567" + rowWith(20, prompt).substr(7));
  });
  t.run(editLateChargeDisclosure);
}

TEST_F(LateChargeTest, MenuKey5AsksTheQuestionFirst) {
  t.terminal.type("5");
  t.terminal.at([&] { EXPECT_EQ(t.text(25, 19, 12), "ARE YOU SURE"); });
  t.terminal.type("y");
  t.terminal.at([&] { EXPECT_EQ(t.row(12), rowWith(20, prompt)); });
  t.terminal.type("NEW");
  t.terminal.pressEnter();
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_EQ(savedFile(), setupFileWith(4, line4With("NEW")));
  EXPECT_TRUE(atMainMenu());
}

}  // namespace
}  // namespace kestrano
