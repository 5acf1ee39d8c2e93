#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "rules/device_error.hpp"
#include "screens/screens.hpp"
#include "setup_screen_fixture.hpp"

namespace kestrano {
namespace {

using test::rowWith;
using test::setupFileWith;

struct PrintPositionsTest : test::SetupScreenTest {
  void answer(const std::string& line) {
    t.terminal.type(line);
    t.terminal.pressEnter();
  }
};

const char* const currentTexts[] = {
    "Current PAYMENT NUMBER tab is set for: ", "Current ACCOUNT # tab is set for: ",
    "Current DUE DATE tab is set for: ",       "Current PAYMENT DUE tab is set for: ",
    "Current 'LATE CHG.' tab is set for: ",    "Current ADDRESS WINDOW tab is set for: ",
};
const char* const prompts[] = {
    "Enter tab position for printing PAYMENT NUMBER (Default=34): ",
    "Enter tab position for printing ACCOUNT # (Default=46): ",
    "Enter tab position for printing DUE DATE (Default=59): ",
    "Enter tab position for printing PAYMENT DUE (Default=67): ",
    "Enter tab position for printing LATE CHG. (Default=72): ",
    "Enter tab position for WINDOW ADDRESS. (Default=10): ",
};

TEST_F(PrintPositionsTest, FillsTheScreenFromTopToBottomInTheAskedOrder) {
  // The fixture's columns in the order asked: due date third.
  const char* const values[] = {" 34 ", " 46 ", " 59 ", " 67 ", " 72 ", " 10 "};
  for (int item = 0; item < 6; ++item) {
    t.terminal.at([&, item] {
      EXPECT_EQ(t.row(1), rowWith(5, "Customer's NAME is automatically centered at tab 19,"));
      EXPECT_EQ(t.row(2), rowWith(5, "Therefore, this tab position is not changeable."));
      for (int i = 0; i < 6; ++i) {
        const int r = 4 + 3 * i;
        if (i < item) {  // answered: the old value stays shown, the answer after its prompt
          EXPECT_EQ(t.row(r), rowWith(5, std::string(currentTexts[i]) + values[i])) << r;
          EXPECT_EQ(t.row(r + 1), rowWith(5, prompts[i] + std::string(i == 1 ? "47" : ""))) << r;
          continue;
        }
        if (i == item) {
          EXPECT_EQ(t.row(r), rowWith(5, std::string(currentTexts[i]) + values[i])) << r;
          EXPECT_EQ(t.row(r + 1), rowWith(5, prompts[i])) << r;
          // The echo starts right after the prompt.
          EXPECT_EQ(t.console.row(), r + 1);
          EXPECT_EQ(t.console.column(), 5 + static_cast<int>(std::string(prompts[i]).size()));
        } else {
          EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
          EXPECT_EQ(t.row(r + 1), rowWith(1, "")) << r;
        }
      }
      for (int r : {3, 6, 9, 12, 15, 18, 21, 22, 23, 24, 25})
        EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
    });
    answer(item == 1 ? "47" : "");
  }
  t.terminal.at([&] {  // the main menu after the save
    EXPECT_TRUE(atMainMenu());
  });
  EXPECT_EQ(t.run(editPrintPositions), -1);
  EXPECT_EQ(t.app.setup.accountTab, 47);
  EXPECT_TRUE(someFrameShowed(12, 32, "Saving Setup File..."));
}

struct AnswersCase {
  const char* answers[6];  // in the order asked
  const char* line1;       // payment number, account, amount due, late charge, due date
  const char* line5;       // ... address window last
};

TEST_F(PrintPositionsTest, AnswersAreMadeWholeAndZeroKeepsTheColumn) {
  const AnswersCase cases[] = {
      // Enter, 0.3 and letters keep the column; 0.6 stores 1; minus 5 and 120 are stored.
      {{"", "0.3", "0.6", "-5", "120", "abc"}, "34,46,-5,120,1", "10"},
      // A number followed by other text; a leading blank; halves to the even neighbour.
      {{"40 words", " 47", "40abc", "34.5", "35.5", "46,5"}, "40,47,34,36,40", "46"},
      // Beyond the 16-bit range: the nearest end; -0.4 comes to 0 and keeps the column.
      {{"99999", "-1e9", "-0.4", "0", "1.5e1", "2.5"}, "32767,-32768,67,15,59", "2"},
      // Only the fourth item changes.
      {{"", "", "", "70", "", ""}, "34,46,70,72,59", "10"},
  };
  for (const AnswersCase& c : cases) {
    SCOPED_TRACE(c.answers[0]);
    test::SetupFixture fresh;
    for (const char* a : c.answers) {
      fresh.t.terminal.type(a);
      fresh.t.terminal.pressEnter();
    }
    EXPECT_EQ(fresh.t.run(editPrintPositions), -1);
    EXPECT_TRUE(fresh.atMainMenu());
    std::string expected =
        setupFileWith(1, "7,0,15,0,15,0,.1000000014901161," + std::string(c.line1) + ",-2.5");
    const std::string oldLine5 = "1.5,-7,123456,0,3,10";
    expected.replace(expected.find(oldLine5), oldLine5.size(),
                     "1.5,-7,123456,0,3," + std::string(c.line5));
    EXPECT_EQ(fresh.savedFile(), expected);
    EXPECT_EQ(fresh.savedRecord(), fresh.t.app.setup);
  }
}

TEST_F(PrintPositionsTest, TheNextVisitShowsNegativeAndZeroColumns) {
  t.app.setup.paymentDueTab = -5;
  t.app.setup.accountTab = 0;  // as a setup file with 0 there would leave it
  t.terminal.pressEnter();
  t.terminal.at([&] { EXPECT_EQ(t.row(7), rowWith(5, "Current ACCOUNT # tab is set for:  0 ")); });
  t.terminal.pressEnter();
  t.terminal.pressEnter();
  t.terminal.at(
      [&] { EXPECT_EQ(t.row(13), rowWith(5, "Current PAYMENT DUE tab is set for: -5 ")); });
  for (int i = 0; i < 3; ++i) t.terminal.pressEnter();
  t.run(editPrintPositions);
  EXPECT_EQ(t.app.setup.accountTab, 0);
  EXPECT_EQ(t.app.setup.paymentDueTab, -5);
  EXPECT_EQ(savedFile(), setupFileWith(1, "7,0,15,0,15,0,.1000000014901161,34,0,-5,72,59,-2.5"));
}

struct FailureCase {
  std::optional<int> failWrite;
  std::optional<int> failOpen;
  int code;
  const char* message;
};

// A failure while the screen saves: the message, then the main menu; the old
// file is left as it was, and the record keeps what the screen stored.
TEST_F(PrintPositionsTest, AFailedSaveKeepsTheOldFileAndTheNewColumns) {
  const FailureCase cases[] = {
      {3, std::nullopt, errorCode::diskFull, "Error No. 61  has occured. [ENTER] for menu.? "},
      {std::nullopt, 1, errorCode::writeProtected, "Disk Write Protected. [ENTER] for menu? "},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.code);
    test::SetupFixture fresh;
    const std::string oldFile = fresh.savedFile();
    fresh.t.disk.failWrite = c.failWrite;
    fresh.t.disk.failOpen = c.failOpen;
    fresh.t.disk.code = c.code;
    for (const char* a : {"30", "", "", "", "", "12"}) {
      fresh.t.terminal.type(a);
      fresh.t.terminal.pressEnter();
    }
    fresh.t.terminal.at([&] {
      EXPECT_EQ(fresh.t.row(25).substr(0, std::string(c.message).size()), c.message);
      EXPECT_EQ(fresh.savedFile(), oldFile);
    });
    fresh.t.terminal.pressEnter();
    EXPECT_EQ(fresh.t.run(editPrintPositions), -1);
    EXPECT_EQ(fresh.t.errorTonePairs(), 1);
    EXPECT_TRUE(fresh.atMainMenu());
    EXPECT_EQ(fresh.savedFile(), oldFile);
    EXPECT_EQ(fresh.t.app.setup.paymentNumberTab, 30);
    EXPECT_EQ(fresh.t.app.setup.addressWindowTab, 12);
    EXPECT_EQ(fresh.t.app.setup.accountTab, 46);
    // No half-written file is left beside the old one.
    const std::filesystem::directory_iterator entries(fresh.t.dir.path());
    EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 1);
  }
}

}  // namespace
}  // namespace kestrano
