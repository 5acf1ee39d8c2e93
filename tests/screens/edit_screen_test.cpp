/*
 * Runs the edit screen against a scripted terminal and checks what it draws, which screen follows
 * and what stays in the booklet. Keys, typed lines and the checks given to terminal.at are queued
 * first and play back in that order once a screen runs, so a check sees the screen as the keys
 * before it left it. A direct call of editBooklet makes one visit and returns the next screen,
 * while t.run follows screens from one to the next until the script is used up. Tables of cases
 * mostly build a new TestApp for each row, so that no booklet, paper or tone carries over.
 */
#include <gtest/gtest.h>

#include "rules/device_error.hpp"
#include "screens/booklet_flow.hpp"
#include "screens/screens.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::answer;
using test::padRow;
using test::TestApp;

// The three pairs share background 1 but differ in foreground (7 normal, 14 highlight, 11 frame),
// so a cell's foreground alone tells which pair wrote it. The colours are set after
// useDeliveredSetup so that they stand over the delivered ones. A test that makes its own t2 does
// not get them.
struct EditScreenTest : ::testing::Test {
  EditScreenTest() {
    t.useDeliveredSetup();
    s.normalBackground = 1;
    s.highlightForeground = 14;
    s.highlightBackground = 1;
    s.frameForeground = 11;
    s.frameBackground = 1;
  }
  TestApp t;
  // Must stay below t: members are initialised in the order of declaration, and this reference
  // binds to a part of t.
  SetupRecord& s = t.app.setup;
};

TEST_F(EditScreenTest, AnEmptyBookletShowsTheLabelsWithEmptyValues) {
  t.terminal.type("e");
  t.terminal.at([&] {
    EXPECT_TRUE(test::screenIs(t.screen(), "screens/edit_empty"));
    // The screen is cleared in the normal pair; frame, keys and digits in theirs.
    EXPECT_TRUE(test::coloursAre(t.screen(), "screens/edit_empty"));
  });
  // No key follows the check, so the run ends with the edit screen still showing.
  t.run(mainMenu);
}

TEST_F(EditScreenTest, TheValuesStandAtTheirColumns) {
  t.app.booklet = test::sampleBooklet();
  t.app.booklet.fileName = test::glyphs("myäbook.b");  // a lower-case umlaut folds to its capital
  t.terminal.at([&] {
    EXPECT_EQ(t.text(1, 1, 20), test::glyphs("Filename: MYÄBOOK.B "));
    EXPECT_EQ(t.cell(1, 11).fg, 14);
    EXPECT_EQ(t.text(1, 32, 16), "EDIT INFORMATION");
    EXPECT_EQ(t.text(3, 48, 16), "SAMPLE CUSTOMER ");
    EXPECT_EQ(t.text(4, 47, 5), " 12  ");
    EXPECT_EQ(t.text(5, 48, 7), "A-1001 ");
    EXPECT_EQ(t.text(6, 48, 9), "01/15/91 ");
    // The dollar sign is in column 48 and the amount is right-aligned in the nine columns 49 to
    // 57. The final payment below ends in column 57 too, so the two amounts line up.
    EXPECT_EQ(t.text(7, 48, 11), "$    99.99 ");
    EXPECT_EQ(t.text(8, 50, 9), "  130.25 ");
    EXPECT_EQ(t.cell(3, 48).fg, 7);
  });
  t.terminal.pressEsc();
  EXPECT_EQ(editBooklet(t.app).screen, &mainMenu);
  EXPECT_EQ(t.app.booklet.fileName, test::glyphs("myäbook.b"));  // the name stays as typed
}

// A name of a folder's path keeps the heading and the frame clear: its end
// is shown, in columns 11 to 30.
TEST_F(EditScreenTest, ALongFileNameKeepsItsEndAndLeavesTheHeading) {
  // Twenty columns are free for the name. "/DATA/SAMPLE" with the three dots takes 15; the next
  // folder with its slash would add 20 more, so it is dropped whole. A name of exactly 20
  // characters is not cut.
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/kestrano-e2e-AbCdEf/data/SAMPLE", ".../DATA/SAMPLE"},
      {std::string(20, 'n'), std::string(20, 'N')}};
  for (const auto& c : cases) {
    const std::string &name = c.first, &shown = c.second;  // named, as the check below takes them
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.booklet = test::sampleBooklet();
    t2.app.booklet.fileName = name;
    t2.terminal.at([&] {
      // The label fills columns 1 to 10 and the padded name 11 to 31, which puts the heading at
      // column 32.
      EXPECT_EQ(t2.row(1), padRow("Filename: " + test::padRow(shown, 21) + "EDIT INFORMATION"))
          << name;
      EXPECT_EQ(t2.cell(2, 1).ch, 218) << name;  // the frame's corner
    });
    t2.terminal.pressEsc();
    editBooklet(t2.app);
    EXPECT_EQ(t2.app.booklet.fileName, name);  // the name stays whole
  }
}

TEST_F(EditScreenTest, TheFinalPaymentEndsInColumn57OrStartsOnTheRowBelow) {
  struct Case {
    std::string text;
    int row;
    int column;
  };
  // The start column is 58 less the length: 6 characters start at 52, 7 at 51. Eight would start
  // at 50, before the first free column, so the value keeps that column but moves to row 9. At 57
  // characters the start reaches column 1, and longer values start there as well.
  const Case cases[] = {{"", 8, 58},
                        {"130.25", 8, 52},
                        {"1234.56", 8, 51},
                        {"12345.67", 9, 50},
                        {std::string(57, '9'), 9, 1},
                        {std::string(60, '9'), 9, 1}};
  for (const auto& c : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.booklet.finalPayment = c.text;
    t2.terminal.at([&] {
      const int length = static_cast<int>(c.text.size());
      EXPECT_EQ(t2.text(c.row, c.column, length), c.text) << length;
      // The columns after the label up to the value are blank.
      const int blankTo = c.row == 8 ? c.column : 58;
      EXPECT_EQ(t2.text(8, 51, blankTo - 51), std::string(static_cast<size_t>(blankTo - 51), ' '))
          << length;
      if (c.row == 9) {
        // The longest value here ends in column 60, so the frame's corner, character 217, is still
        // in column 80.
        EXPECT_EQ(t2.cell(9, 80).ch, c.column + length - 1 >= 80 ? '9' : 217) << length;
      }
    });
    t2.terminal.pressEsc();
    editBooklet(t2.app);
  }
}

TEST_F(EditScreenTest, ALongNameRunsOverTheFrameIntoTheNextRow) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 characters
  t.app.booklet.customerName = name;
  t.terminal.at([&] {
    // Columns 48 to 80 hold 33 characters. The other 7 go to columns 1 to 7 of row 4, over the
    // frame's left edge, and the second field's label after them stays readable.
    EXPECT_EQ(t.text(3, 48, 33), name.substr(0, 33));
    EXPECT_EQ(t.text(4, 1, 7), name.substr(33));
    EXPECT_EQ(t.text(4, 8, 5), "  2) ");
  });
  t.terminal.pressEsc();
  editBooklet(t.app);
}

// One field's prompt and answer. The guide line has guideInner strokes between two corners, so it
// covers guideInner + 2 columns.
struct RetypeCase {
  char key;
  int promptRow;
  std::string prompt;
  int guideColumn;  // 0: none
  int guideInner;
  std::string typed;
};

// The note a print run leaves is cut to the bottom row's 79 columns: the
// screen's last cell is never written, so the screen does not scroll.
TEST_F(EditScreenTest, ANoteTooLongForTheBottomRowIsCut) {
  t.app.booklet = test::sampleBooklet();
  t.app.statusNote = "Saved as /home/lender/coupons/" + std::string(60, 'a') + ".pdf";
  t.terminal.at([&] {
    // The opening text has 30 characters; with 46 letters and three dots that makes 79. Here the
    // end of the note is lost, not its start.
    EXPECT_EQ(t.row(25), padRow("Saved as /home/lender/coupons/" + std::string(46, 'a') + "..."));
    EXPECT_EQ(t.text(1, 32, 16), "EDIT INFORMATION");  // not scrolled up
    EXPECT_EQ(t.text(3, 48, 16), "SAMPLE CUSTOMER ");
  });
  EXPECT_EQ(t.run(editBooklet), -1);
}

TEST_F(EditScreenTest, KeysOneToSixRetypeTheirFieldBelowTheKeyLine) {
  const RetypeCase cases[] = {
      {'1', 14, "Enter Customer's Name: ", 28, 26, "JOHN \"JACK\" DOE, JR."},
      {'2', 13, "Enter Maximum No. of Payments: ", 0, 0, "13.5 months"},
      {'3', 14, "Enter Account Name or Number: ", 35, 8, " B-2, 7 "},
      {'4', 13, "Enter Starting Date (MM/DD/YY): ", 0, 0, " \"02/01/92\", x"},
      {'5', 13, "Enter Regular Payment $", 0, 0, "1234.5"},
      {'6', 13, "Enter Final Payment ($) ", 0, 0, "9,999"},
  };
  Booklet expected = test::sampleBooklet();
  // Double quotes in a typed text are kept as apostrophes.
  expected.customerName = "JOHN 'JACK' DOE, JR.";
  // The number at the start of "13.5 months" is read, the words after it are ignored, and 13.5 is
  // made whole as 14.
  expected.paymentCount = 14;
  expected.account = " B-2, 7 ";
  expected.startDate = " '02/01/92', x";  // read as a whole line here
  expected.regularPayment = 1234.5f;
  expected.finalPayment = "9,999";
  t.app.booklet = test::sampleBooklet();
  // One run through the six keys: each answer redraws the screen for the next key.
  for (const auto& c : cases) {
    t.terminal.press({static_cast<std::uint8_t>(c.key), 0});
    t.terminal.type(c.typed);
    t.terminal.at([&] {
      // The prompt starts in column 5, so the typed text begins at 5 plus the prompt's length: 5 +
      // 23 = 28 for the name.
      const int echo = 5 + static_cast<int>(c.prompt.size());
      EXPECT_EQ(t.text(c.promptRow, 5, echo - 5 + static_cast<int>(c.typed.size())),
                c.prompt + c.typed)
          << c.key;
      EXPECT_EQ(t.cell(c.promptRow, 5).fg, 7);
      if (c.guideColumn > 0) {
        EXPECT_EQ(t.text(13, c.guideColumn, c.guideInner + 2),
                  test::glyphs("┌") + test::glyphs("─", c.guideInner) + test::glyphs("┐"))
            << c.key;
        EXPECT_EQ(t.cell(13, c.guideColumn).fg, 11);
        EXPECT_EQ(c.guideColumn, echo);  // the guide line stands over the echo
      }
      EXPECT_EQ(t.text(10, 2, 10), "[1-6] Edit");  // the screen as drawn stays under the prompt
    });
    t.terminal.pressEnter();
  }
  t.terminal.at([&] {
    EXPECT_EQ(t.text(3, 48, 20), "JOHN 'JACK' DOE, JR.");
    EXPECT_EQ(t.text(4, 47, 4), " 14 ");
    EXPECT_EQ(t.text(6, 48, 14), " '02/01/92', x");
    EXPECT_EQ(t.text(7, 48, 10), "$ 1,234.50");
    EXPECT_EQ(t.text(8, 51, 7), "  9,999");
    EXPECT_EQ(t.row(13), std::string(80, ' '));  // the redraw clears the prompt
  });
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(editBooklet), -1);
  // Comparing the whole booklet also shows that no answer reached a field other than its own.
  EXPECT_EQ(t.app.booklet, expected);
}

TEST_F(EditScreenTest, EnterAloneEmptiesATextAndZeroesANumber) {
  t.app.booklet = test::sampleBooklet();
  for (char key : {'1', '2', '3', '4', '5', '6'}) {
    t.terminal.press({static_cast<std::uint8_t>(key), 0});
    t.terminal.pressEnter();
    // One visit takes one key and its answer, hence a call for each key on the same booklet.
    editBooklet(t.app);
  }
  EXPECT_EQ(t.app.booklet, Booklet{});
}

TEST_F(EditScreenTest, NumbersBeyondTheirFieldsAreBroughtToTheNearestEnd) {
  // The count is held in 16 bits, so 40000 becomes 32767 and -1e6 becomes -32768. A payment of
  // 1e39 is beyond the largest float, about 3.4e38, and becomes FLT_MAX. The field that was not
  // typed must stay 0.
  const std::tuple<char, const char*, std::int16_t, float> cases[] = {{'2', "40000", 32767, 0},
                                                                      {'2', "-1e6", -32768, 0},
                                                                      {'5', "1e39", 0, FLT_MAX},
                                                                      {'5', "-1e39", 0, -FLT_MAX}};
  for (const auto& [key, typed, count, payment] : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    t2.terminal.press({static_cast<std::uint8_t>(key), 0});
    answer(t2, typed);
    editBooklet(t2.app);
    EXPECT_EQ(t2.app.booklet.paymentCount, count) << typed;
    EXPECT_EQ(t2.app.booklet.regularPayment, payment) << typed;
  }
}

TEST_F(EditScreenTest, KeysLeaveOrRedrawSilently) {
  const std::pair<Key, ScreenFn> cases[] = {
      {{27, 1}, mainMenu},      {{'s', 0}, saveBooklet},          {{'S', 0}, saveBooklet},
      {{'p', 0}, printBooklet}, {{'P', 0}, printBooklet},         {{'q', 0}, quitProgram},
      {{'x', 0}, editBooklet},  {{0, scanCode::up}, editBooklet}, {{0, scanCode::f1}, editBooklet},
      {{'7', 0}, editBooklet},  {{'E', 0}, editBooklet},          {{13, 28}, editBooklet},
  };
  // A key without a use leads back to editBooklet, which redraws, and unlike on the action menu no
  // tone sounds. Printing and saving are only handed on here: nothing reaches the paper and the
  // booklet is unchanged.
  for (const auto& [key, screen] : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.booklet = test::sampleBooklet();
    t2.terminal.press(key);
    EXPECT_EQ(editBooklet(t2.app).screen, screen) << int(key.ch) << "/" << int(key.scan);
    EXPECT_TRUE(t2.speaker.tones.empty());
    EXPECT_TRUE(t2.port.paper.empty());
    EXPECT_FALSE(t2.app.trapOn);
    EXPECT_EQ(t2.app.booklet, test::sampleBooklet());
  }
}

TEST_F(EditScreenTest, FormFeedAdvancesOnePageOrOneFormAndRedraws) {
  for (PaperKind paperKind :
       {PaperKind::standard, PaperKind::blankForms, PaperKind::printedForms}) {
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.paperKind = paperKind;
    t2.terminal.type("f");
    EXPECT_EQ(editBooklet(t2.app).screen, &editBooklet);
    // The closing line end adds one more line feed: 65 + 1 = 66 lines for standard paper, 20 + 1 =
    // 21 for either kind of form.
    EXPECT_EQ(t2.port.paper, std::string(paperKind == PaperKind::standard ? 65 : 20, '\n') + "\r\n")
        << static_cast<int>(paperKind);
    EXPECT_TRUE(t2.app.trapOn);
  }
}

// The path is menu, edit screen, failed form feed, error display, then Enter back to the menu. The
// trap that a successful feed leaves on must be off by the end, and the booklet must survive.
TEST_F(EditScreenTest, APrinterFailureAtTheFormFeedGoesToTheErrorDisplayAndTheMenu) {
  t.app.booklet = test::sampleBooklet();
  t.port.failAt = 10;
  t.port.failWith = PrinterStatus::outOfPaper;
  t.terminal.type("e");
  t.terminal.type("f");
  t.terminal.at([&] { EXPECT_EQ(t.row(25), padRow("Printer Not Ready. [ENTER] for menu? ")); });
  t.terminal.pressEnter();
  t.terminal.at([&] { EXPECT_EQ(t.text(5, 21, 21), "1) Create New Booklet"); });
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_FALSE(t.app.trapOn);
  EXPECT_EQ(t.app.booklet, test::sampleBooklet());
}

TEST_F(EditScreenTest, SavingFromTheEditScreenAsksForTheNameAgain) {
  t.app.booklet = test::sampleBooklet();
  t.app.booklet.fileName = "earlier";
  t.terminal.type("e");
  t.terminal.type("s");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(12), padRow(std::string(17, ' ') + "Enter Filename: "));
    // Seventeen blanks and the 16 characters of the prompt leave the cursor in column 34.
    EXPECT_EQ(t.console.column(), 34);
  });
  answer(t, "later");
  t.run(mainMenu);
  EXPECT_EQ(t.dir.read("later"), test::sampleFile);
  // The name already in the booklet is not used for the save, so no file may appear under it.
  EXPECT_FALSE(std::filesystem::exists(t.dir.file("earlier")));
}

}  // namespace
}  // namespace kestrano
