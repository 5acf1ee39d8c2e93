/*
 * Plays scripted keystrokes into the new-booklet screen and checks the drawing, the stored booklet
 * and the screen that comes next. Keys and `at` checks are queued first and are worked through in
 * that order once `run` or `enterNewBooklet` is called. `run` follows the program from screen to
 * screen, while `enterNewBooklet` is called directly where only its returned next screen matters.
 * The table tests build a new TestApp for each case, so answers and counted tones do not carry
 * over.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "screens/booklet_flow.hpp"
#include "screens/screens.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::answer;
using test::answerEntry;
using test::EntryAnswers;
using test::TestApp;

struct EntryScreenTest : ::testing::Test {
  EntryScreenTest() {
    t.useDeliveredSetup();
    t.app.setup.highlightForeground = 14;  // the keys apart from the normal text
  }
  TestApp t;
};

TEST_F(EntryScreenTest, KeyOneAsksTheSixFieldsBelowTheMenu) {
  // Filled before the run, so that the comparison at the end can tell a kept reserved field from
  // an emptied one.
  t.app.booklet.reservedTexts[2] = "KEPT";
  t.terminal.type("1");
  answerEntry(t);
  t.terminal.at([&] {
    // The menu stays above row 14; the answers below it, the keys highlighted on row 25.
    EXPECT_TRUE(test::screenIs(t.screen(), "screens/entry_answered"));
    EXPECT_TRUE(test::coloursAre(t.screen(), "screens/entry_answered"));
  });
  t.run(mainMenu);
  Booklet expected = test::sampleBooklet();
  expected.reservedTexts[2] = "KEPT";  // clearBooklet leaves the reserved fields
  EXPECT_EQ(t.app.booklet, expected);
}

// Name, account and final payment keep the whole line, commas and outer spaces included. The date
// is an item: leading spaces and enclosing quotes go, and a comma ends it. Numbers are read as far
// as they make sense, so "1,250.00" gives 1 and "$5" gives 0. The count rounds halves to the even
// neighbour (12.5 to 12, 13.5 to 14) and is held within 16 bits, so 40000 becomes 32767.
TEST_F(EntryScreenTest, AnswersAreReadAsLinesNumbersAndAnItem) {
  struct Case {
    EntryAnswers typed;
    Booklet stored;
  };
  auto booklet = [](std::string name, std::int16_t count, std::string account, std::string date,
                    float regular, std::string final) {
    Booklet b;
    b.customerName = std::move(name);
    b.paymentCount = count;
    b.account = std::move(account);
    b.startDate = std::move(date);
    b.regularPayment = regular;
    b.finalPayment = std::move(final);
    return b;
  };
  const Case cases[] = {
      {{"", "", "", "", "", ""}, booklet("", 0, "", "", 0, "")},
      {{" A, B ", "12.5", " 1,2 ", "01/15/91,later", "$5", " 7, 8 "},
       booklet(" A, B ", 12, " 1,2 ", "01/15/91", 0, " 7, 8 ")},
      {{"x", "13.5", "x", "\"02/01/92\"", "1,250.00", "x"},
       booklet("x", 14, "x", "02/01/92", 1, "x")},
      {{"x", "letters", "x", "  03/03/93", "99.99", "x"},
       booklet("x", 0, "x", "03/03/93", 99.99f, "x")},
      {{"x", "12 months", "x", "x", "-5", "x"}, booklet("x", 12, "x", "x", -5, "x")},
      {{"x", "-3", "x", "x", "1e39", "x"}, booklet("x", -3, "x", "x", FLT_MAX, "x")},
      {{"x", "40000", "x", "x", "-1e39", "x"}, booklet("x", 32767, "x", "x", -FLT_MAX, "x")},
      {{"x", "-99999", "x", "x", "0", "x"}, booklet("x", -32768, "x", "x", 0, "x")},
      // A double quote cannot be held by the booklet file: it is stored as an apostrophe.
      {{"JOHN \"JACK\" DOE", "1", "\"A\"", "01\"15", "1", "\"130\""},
       booklet("JOHN 'JACK' DOE", 1, "'A'", "01'15", 1, "'130'")},
  };
  for (const auto& c : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    answerEntry(t2, c.typed);
    // Esc ends the key line; without it the direct call below would have no key that leads on.
    t2.terminal.pressEsc();
    EXPECT_EQ(enterNewBooklet(t2.app).screen, &mainMenu) << c.typed.name;
    EXPECT_EQ(t2.app.booklet, c.stored)
        << c.typed.name << " / " << c.typed.payments << " / " << c.typed.date;
  }
}

TEST_F(EntryScreenTest, TheKeyLineLeadsOnAndRefusesOtherKeysWithTheErrorTones) {
  const std::pair<Key, ScreenFn> cases[] = {
      {{'p', 0}, printBooklet}, {{'P', 0}, printBooklet}, {{'e', 0}, editBooklet},
      {{'E', 0}, editBooklet},  {{'s', 0}, saveBooklet},  {{'S', 0}, saveBooklet},
      {{'q', 0}, quitProgram},  {{'Q', 0}, quitProgram},  {{27, 1}, mainMenu},
  };
  for (const auto& [key, screen] : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    answerEntry(t2);
    // Five refused keys come first: x, M, F1, Up and Enter. Each sounds one pair of tones, which
    // makes the 5 pairs and 10 single tones checked below.
    t2.terminal.type("xM");
    t2.terminal.press({0, scanCode::f1});
    t2.terminal.press({0, scanCode::up});
    t2.terminal.pressEnter();
    t2.terminal.press(key);
    EXPECT_EQ(enterNewBooklet(t2.app).screen, screen) << int(key.ch);
    EXPECT_EQ(t2.errorTonePairs(), 5) << int(key.ch);
    EXPECT_EQ(t2.speaker.tones.size(), 10u);
  }
}

// Quitting returns 0 from `run`, unlike the -1 of a script that runs out of keys. The screen is
// left blank in colours 7 on 0, and the unsaved booklet leaves no file behind.
TEST_F(EntryScreenTest, QuitEndsTheProgramWithoutAQuestion) {
  t.terminal.type("1");
  answerEntry(t);
  t.terminal.type("q");
  EXPECT_EQ(t.run(mainMenu), 0);
  EXPECT_EQ(t.console.foreground(), 7);
  EXPECT_EQ(t.console.background(), 0);
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  EXPECT_FALSE(std::filesystem::exists(t.dir.file("SAMPLE CUSTOMER")));
}

TEST_F(EntryScreenTest, EscKeepsTheBookletForTheEditScreen) {
  t.terminal.type("1");
  answerEntry(t);
  // Esc goes to the main menu, where the "e" is then read as a menu key.
  t.terminal.pressEsc();
  t.terminal.type("e");
  t.terminal.at([&] {
    EXPECT_EQ(t.text(1, 32, 16), "EDIT INFORMATION");
    EXPECT_EQ(t.text(3, 48, 15), "SAMPLE CUSTOMER");
  });
  t.run(mainMenu);
  EXPECT_EQ(t.app.booklet, test::sampleBooklet());
}

}  // namespace
}  // namespace kestrano
