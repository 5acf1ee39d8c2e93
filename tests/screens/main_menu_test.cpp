/*
 * Checks the main menu, the error display and trap that lead back to it, a start without a setup
 * file, and the joining of the command line's words. A test that drives a screen first fills the
 * scripted terminal of its TestApp: type and press queue keys, and at queues a check that runs
 * once the keys before it are used and the program waits for the next. The script must stand
 * before run, or a direct call of a screen function, starts reading it. run gives the program's
 * exit code, or -1 when the script runs out while a screen still wants a key, so -1 is the
 * expected end of a test that stays in the menu.
 */
#include <gtest/gtest.h>

#include "options/kestrano_command_line.hpp"
#include "rules/device_error.hpp"
#include "screens/error_trap.hpp"
#include "screens/screen_loop.hpp"
#include "screens/screens.hpp"
#include "support/golden.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

using test::TestApp;

struct MainMenuTest : ::testing::Test {
  MainMenuTest() { t.useDeliveredSetup(); }
  TestApp t;
};

TEST_F(MainMenuTest, DrawsTheHeadingFrameChoicesAndKeyLine) {
  t.app.setup.companyName = "ACME FINANCE COMPANY";  // 20 characters: column 30
  // Colours: scheme 1 is light grey text, bright white heading, keys and frame, all on black.
  t.terminal.at([&] {
    EXPECT_TRUE(test::screenIs(t.screen(), "screens/main_menu"));
    EXPECT_TRUE(test::coloursAre(t.screen(), "screens/main_menu"));
  });
  t.run(mainMenu);
  EXPECT_FALSE(t.app.trapOn);
}

TEST_F(MainMenuTest, TheHeadingIsCentredAndAsLongAsItsRule) {
  // The columns fit 40 less half the length, halves going to the even neighbour and nothing below
  // 1: 21 gives 29.5 and so 30, 23 gives 28.5 and so 28, 79 gives 0.5, which would be 0 and is
  // held at 1.
  const std::pair<int, int> cases[] = {{20, 30}, {21, 30}, {23, 28}, {25, 28},
                                       {1, 40},  {78, 1},  {79, 1},  {80, 1}};
  for (const auto& c : cases) {
    const int length = c.first, column = c.second;  // named, as the check below takes them
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.setup.companyName = std::string(static_cast<size_t>(length), 'N');
    t2.terminal.at([&] {
      EXPECT_EQ(t2.row(1).find('N'), static_cast<size_t>(column - 1)) << length;
      // The last N less the first, plus one, is the whole width of the name, so a name cut short
      // shows here.
      EXPECT_EQ(t2.row(1).find_last_of('N') + 1 - t2.row(1).find('N'), static_cast<size_t>(length))
          << length;
      const std::string rule = t2.row(2);
      EXPECT_EQ(rule.find(test::glyphs("═")), static_cast<size_t>(column - 1)) << length;
      EXPECT_EQ(std::count(rule.begin(), rule.end(), test::glyphs("═")[0]), length) << length;
      // Even a name that fills all 80 columns must leave the choices on their rows.
      EXPECT_EQ(t2.text(5, 21, 21), "1) Create New Booklet");
    });
    t2.run(mainMenu);
  }
  // An empty name writes nothing on rows 1 and 2.
  t.app.setup.companyName.clear();
  t.terminal.at([&] {
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    EXPECT_EQ(t.row(2), std::string(80, ' '));
  });
  t.run(mainMenu);
}

TEST_F(MainMenuTest, UnlistedKeysSoundTheTonesAndDrawTheMenuAgain) {
  t.terminal.type("x9");
  t.terminal.press({0, scanCode::f1});
  t.terminal.press({0, scanCode::up});
  t.terminal.type("p");  // no customer name: refused like an unlisted key
  t.terminal.at([&] { EXPECT_EQ(t.text(5, 21, 21), "1) Create New Booklet"); });
  EXPECT_EQ(t.run(mainMenu), -1);
  // One pair for each refused key: x, 9, F1, cursor up and p.
  EXPECT_EQ(t.errorTonePairs(), 5);
  EXPECT_TRUE(t.port.paper.empty());
}

TEST_F(MainMenuTest, NoticesTakeTheBottomRowOneAVisitThenItsKeys) {
  // The menu takes one notice from the front at each drawing. The refused x below makes it draw
  // again, so two notices need two visits and the third shows the key line.
  t.app.menuNotices = {"first notice", "second notice"};
  const std::string keys =
      "Choose with the keys shown.   F: advance the paper one page.   Q: quit.";
  t.terminal.at([&] { EXPECT_EQ(t.row(25), test::padRow("first notice")); });
  t.terminal.type("x");
  t.terminal.at([&] { EXPECT_EQ(t.row(25), test::padRow("second notice")); });
  t.terminal.type("x");
  t.terminal.at([&] { EXPECT_EQ(t.row(25), test::padRow(keys)); });
  t.terminal.type("x");
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_TRUE(t.app.menuNotices.empty());
}

// A note longer than the bottom row's 79 columns is cut with "...": it never
// reaches the screen's last cell, which would scroll the menu up a row.
TEST_F(MainMenuTest, ANoteTooLongForTheBottomRowIsCut) {
  const std::string words =
      "a note of many words, as a destination's check may give, which "
      "runs past the screen's last column";
  t.app.menuNotices = {words};
  t.terminal.at([&] {
    // The kept words take 76 columns and the three dots bring the row to exactly 79.
    EXPECT_EQ(t.row(25), test::padRow("a note of many words, as a destination's check may give, "
                                      "which runs past the..."));
    // A scroll would have moved this title from row 3 to row 2.
    EXPECT_EQ(t.text(3, 24, 20), "KESTRANO Version 1.1");
  });
  EXPECT_EQ(t.run(mainMenu), -1);
}

TEST_F(MainMenuTest, QuitKeysEndTheProgramInLightGreyOnBlack) {
  for (const char* key : {"8", "Q", "q"}) {
    TestApp t2;
    t2.useDeliveredSetup();
    // A background other than black, so the black cells below can only come from quitting, not
    // from the setup's own colours.
    t2.app.setup.normalBackground = 1;
    t2.terminal.type(key);
    EXPECT_EQ(t2.run(mainMenu), 0) << key;
    EXPECT_EQ(t2.cell(1, 1), (Cell{' ', 7, 0}));
    EXPECT_EQ(t2.cell(25, 80), (Cell{' ', 7, 0}));
  }
}

TEST_F(MainMenuTest, SetupKeysAskTheBlinkingQuestionFirst) {
  t.terminal.type("4");
  t.terminal.at([&] {
    // 18 blanks and the 45 characters of the question make the 63 compared, so the question starts
    // in column 19.
    EXPECT_EQ(t.row(25).substr(0, 63),
              std::string(18, ' ') + "ARE YOU SURE YOU WANT TO CHANGE SETUP ? (Y/N)");
    // 16 added to a foreground colour makes it blink.
    EXPECT_EQ(t.cell(25, 19).fg, static_cast<int>(t.app.setup.highlightForeground) + 16);
    EXPECT_EQ(t.cell(25, 19).bg, static_cast<int>(t.app.setup.highlightBackground));
    EXPECT_EQ(t.row(14), std::string(80, ' '));  // the key line was blanked
  });
  t.terminal.type("x");  // neither Y nor N: tones, the question stays
  t.terminal.at([&] { EXPECT_EQ(t.text(25, 19, 12), "ARE YOU SURE"); });
  t.terminal.type("n");
  t.terminal.at([&] {  // N: the menu again, nothing changed
    EXPECT_EQ(t.row(25).find("ARE YOU SURE"), std::string::npos);
    EXPECT_EQ(t.text(8, 21, 25), "4) Change Print Positions");
  });
  EXPECT_EQ(t.run(mainMenu), -1);
  // Only the x counts: N is a valid answer and sounds nothing.
  EXPECT_EQ(t.errorTonePairs(), 1);
}

TEST_F(MainMenuTest, TheSetupQuestionReturnsOnY) {
  t.terminal.type("y");
  EXPECT_TRUE(confirmSetupChange(t.app));
  // Only 79 columns are compared, as the bottom row's last cell is not written by these screens.
  EXPECT_EQ(t.row(25).substr(0, 79), std::string(79, ' '));
  t.terminal.type("N");
  EXPECT_FALSE(confirmSetupChange(t.app));
}

TEST_F(MainMenuTest, FAdvancesThePaperByThePaperOfTheLastRun) {
  t.terminal.type("f");
  t.terminal.at([&] {
    // 65 line feeds and the closing line end advance standard paper by 66 lines.
    EXPECT_EQ(t.port.paper, std::string(65, '\n') + "\r\n");
    EXPECT_EQ(t.port.jobsEnded, 1);  // the job is closed at once
    // Emptied here, between the two keys, so that the comparison after the run sees only the
    // second advance: 20 line feeds and a line end, 21 lines for blank forms.
    t.port.paper.clear();
    t.app.paperKind = PaperKind::blankForms;
  });
  t.terminal.type("F");
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_EQ(t.port.paper, std::string(20, '\n') + "\r\n");
  EXPECT_TRUE(t.speaker.tones.empty());
}

TEST_F(MainMenuTest, APrinterFailureDuringFIsShownAndLeadsToTheMenu) {
  // The port takes ten bytes and then fails, in the middle of the 65 line feeds.
  t.port.failAt = 10;
  t.port.failWith = PrinterStatus::outOfPaper;
  t.terminal.type("f");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(25).substr(0, 37), "Printer Not Ready. [ENTER] for menu? ");
    // The trap is on while the paper advances, which is why the failure reaches the display
    // instead of ending the program. It is off again once the menu is drawn.
    EXPECT_TRUE(t.app.trapOn);
  });
  t.terminal.type("junk");
  t.terminal.pressEnter();
  t.terminal.at([&] {
    EXPECT_FALSE(t.app.trapOn);
    EXPECT_EQ(t.text(5, 21, 21), "1) Create New Booklet");
  });
  EXPECT_EQ(t.run(mainMenu), -1);
  // Nothing is sent after the failure, neither the rest of the advance nor a line end.
  EXPECT_EQ(t.port.paper, std::string(10, '\n'));
  EXPECT_EQ(t.errorTonePairs(), 1);
}

TEST(ErrorDisplay, ShowsTheMessageOfEachCode) {
  // Codes without words of their own, such as 61, get the numbered text, which has two blanks
  // after the number and a full stop at its end.
  const std::pair<int, const char*> cases[] = {
      {27, "Printer Not Ready. [ENTER] for menu"},
      {53, "Disk File Not Found. [ENTER] for menu"},
      {70, "Disk Write Protected. [ENTER] for menu"},
      {71, "Drive Door Open/Disk Missing. [ENTER] for menu"},
      {24, "Device Timeout. [ENTER] for menu"},
      {61, "Error No. 61  has occured. [ENTER] for menu."},
      {62, "Error No. 62  has occured. [ENTER] for menu."},
      {5, "Error No. 5  has occured. [ENTER] for menu."},
  };
  for (auto [code, text] : cases) EXPECT_EQ(errorMessage(code), text);
}

TEST(ErrorDisplay, ClearsInTheColoursInForceSoundsTheTonesAndWaitsForEnter) {
  TestApp t;
  t.useDeliveredSetup();
  // Colours unlike the setup's, set just before the call, show that the display clears in the
  // current pair and does not go back to the normal one.
  t.console.setColours(14, 1);
  t.console.writeAt(5, 5, "left over");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(5), std::string(80, ' '));
    EXPECT_EQ(t.cell(5, 5), (Cell{' ', 14, 1}));
    EXPECT_EQ(t.row(25).substr(0, 39), "Disk File Not Found. [ENTER] for menu? ");
    EXPECT_EQ(t.errorTonePairs(), 1);
  });
  t.terminal.type("abc");
  t.terminal.pressEsc();
  t.terminal.pressEnter();
  // showError hands back the next screen without running it, so the test compares the function's
  // address.
  EXPECT_EQ(showError(t.app, 53).screen, &mainMenu);
}

// The device's words stand above the message, where the typed answer
// cannot reach them; long ones are broken at blanks over up to three rows.
TEST(ErrorDisplay, TheDevicesWordsStandAboveTheMessageOutOfTheAnswersWay) {
  const std::string blank(80, ' ');
  // The text may have at most 80 characters: substr throws when asked to start beyond the end of
  // blank.
  const auto padded = [&](const std::string& text) { return text + blank.substr(text.size()); };
  TestApp t;
  t.useDeliveredSetup();
  // Typed before the check, so that the check sees the answer already echoed after the message.
  t.terminal.type("abcdefghijklmnop");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(23), blank);
    EXPECT_EQ(t.row(24), padded("LPT1: File too large"));
    EXPECT_EQ(t.row(25), padded("Error No. 61  has occured. [ENTER] for menu.? abcdefghijklmnop"));
  });
  t.terminal.pressEnter();
  EXPECT_EQ(showError(t.app, 61, "LPT1: File too large").screen, &mainMenu);

  const std::string words =
      "the print queue coupons refused the job: the scheduler says that the printer is stopped "
      "because its filter failed, and that it was paused by an administrator who gave the "
      "reason as maintenance of the paper path, which will be done by Friday afternoon at the "
      "latest";
  TestApp u;
  u.useDeliveredSetup();
  u.terminal.at([&] {
    // The words fill rows 22 to 24 and no more. What does not fit is cut with dots on row 24, and
    // row 21 stays empty.
    EXPECT_EQ(u.row(21), blank);
    EXPECT_EQ(u.row(22), padded("the print queue coupons refused the job: the scheduler says "
                                "that the printer is"));
    EXPECT_EQ(u.row(23), padded("stopped because its filter failed, and that it was paused by "
                                "an administrator"));
    EXPECT_EQ(u.row(24), padded("who gave the reason as maintenance of the paper path, which "
                                "will be done by..."));
  });
  u.terminal.pressEnter();
  EXPECT_EQ(showError(u.app, 57, words).screen, &mainMenu);
}

// A screen that fails with a chosen code.
int failingCode = 0;
// A screen takes nothing but the App, so the code travels in failingCode, which a test must set
// before run.
Next failingScreen(App&) {
  throw DeviceError{failingCode};
}

TEST(ErrorTrap, OffTheErrorEndsTheProgramWithItsReport) {
  TestApp t;
  failingCode = 53;
  // The trap is off in a new TestApp, so the error's code becomes the program's exit code.
  EXPECT_EQ(t.run(failingScreen), 53);
  EXPECT_EQ(t.row(1).substr(0, 8), "Error 53");
  EXPECT_EQ(errorReport(62).substr(0, 9), "Error 62:");
}

Next trappedFailingScreen(App& app) {
  // Must come before the throw: with the trap off the same error would end the program, as in the
  // test above.
  trapErrors(app);
  throw DeviceError{failingCode};
}

TEST(ErrorTrap, OnTheErrorGoesToTheDisplayAndTheMenu) {
  TestApp t;
  t.useDeliveredSetup();
  failingCode = 72;
  t.terminal.at([&] {
    EXPECT_EQ(t.row(25).substr(0, 46), "Error No. 72  has occured. [ENTER] for menu.? ");
  });
  t.terminal.pressEnter();
  t.terminal.at([&] { EXPECT_EQ(t.text(3, 24, 20), "KESTRANO Version 1.1"); });
  // The program lives on after the error, and the keys run out in the menu.
  EXPECT_EQ(t.run(trappedFailingScreen), -1);
  EXPECT_FALSE(t.app.trapOn);
}

TEST(StartUp, WithoutASetupFileTheProgramEndsWithError53) {
  TestApp t;
  // 53 is the code the display words as Disk File Not Found. No trap is on yet, so run returns it.
  EXPECT_EQ(t.run(startUp), 53);
  EXPECT_TRUE(t.terminal.keys.empty());
}

TEST(StartUp, TheCommandLineIsOneTextWithoutLeadingBlanks) {
  const char* none[] = {"kestrano"};
  const char* blanks[] = {"kestrano", "  "};
  const char* name[] = {"kestrano", "  mybook"};
  const char* words[] = {"kestrano", "my", "Book ", "x"};
  EXPECT_EQ(commandLineText(1, none), "");
  EXPECT_EQ(commandLineText(2, blanks), "");
  EXPECT_EQ(commandLineText(2, name), "mybook");
  // The words are joined with one blank each and only leading blanks are dropped: the blank that
  // ends "Book " stays, which makes two before x.
  EXPECT_EQ(commandLineText(4, words), "my Book  x");
}

}  // namespace
}  // namespace kestrano
