#include <gtest/gtest.h>

#include "paper/coupon.hpp"
#include "rules/device_error.hpp"
#include "screens/print_support.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

using test::answers;
using test::printWith;
using test::sampleBooklet;
using test::TestApp;

struct PrintRunTest : ::testing::Test {
  PrintRunTest() {
    t.useDeliveredSetup();
    // Three pairs that can be told apart.
    SetupRecord& s = t.app.setup;
    s.normalForeground = 7, s.normalBackground = 1;
    s.highlightForeground = 14, s.highlightBackground = 1;
    s.frameForeground = 11, s.frameBackground = 4;
    setPair(t.app, Pair::normal);
    t.app.booklet = sampleBooklet(2);
  }
  std::pair<int, int> colours(int r, int c) const { return {t.cell(r, c).fg, t.cell(r, c).bg}; }
  static constexpr std::pair<int, int> normal{7, 1}, highlight{14, 1}, frame{11, 4};
  TestApp t;
};

TEST_F(PrintRunTest, TheThreeQuestionsAndThePrintingScreen) {
  t.terminal.at([&] {
    EXPECT_EQ(t.row(12),
              "   Do you want  'PLEASE RETURN THIS COPY ' printed on this batch ? (Y/N)        ");
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    for (int c = 18; c <= 40; ++c) EXPECT_EQ(colours(12, c), highlight) << c;
    EXPECT_EQ(colours(12, 17), normal);
    EXPECT_EQ(colours(12, 41), normal);
    EXPECT_EQ(colours(12, 69), highlight);
    EXPECT_EQ(colours(12, 70), normal);
    EXPECT_EQ(colours(12, 71), highlight);
    EXPECT_EQ(colours(1, 1), normal);  // cleared in the normal pair
  });
  t.terminal.type("y");
  t.terminal.at([&] {
    EXPECT_EQ(t.text(9, 31, 18), "FORM TYPE AND SIZE");
    EXPECT_EQ(t.text(10, 23, 34), "\xda" + std::string(32, '\xc4') + "\xbf");
    for (int r = 11; r <= 13; ++r) {
      EXPECT_EQ(t.cell(r, 23).ch, 179);
      EXPECT_EQ(t.cell(r, 56).ch, 179);
      EXPECT_EQ(colours(r, 23), frame);
      EXPECT_EQ(colours(r, 56), frame);
    }
    EXPECT_EQ(t.text(14, 23, 34), "\xc0" + std::string(32, '\xc4') + "\xd9");
    EXPECT_EQ(colours(10, 40), frame);
    EXPECT_EQ(colours(14, 23), frame);
    EXPECT_EQ(t.text(11, 24, 32), "(1) 9.5 x 11 inch standard paper");
    EXPECT_EQ(t.text(12, 24, 32), "(2) 9.5 x 3.5 inch blank forms  ");
    EXPECT_EQ(t.text(13, 24, 32), "(3) 9.5 x 3.5 inch printed forms");
    for (int r = 11; r <= 13; ++r) {
      EXPECT_EQ(t.cell(r, 25).ch, '1' + (r - 11));
      EXPECT_EQ(colours(r, 25), highlight);
      EXPECT_EQ(colours(r, 24), normal);
      EXPECT_EQ(colours(r, 26), normal);
    }
    EXPECT_EQ(t.row(12).find("PLEASE"), std::string::npos);  // the screen was cleared
  });
  t.terminal.type("1");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(12),
              "   Set PAPER PERF just above top of print head then press any key to print      ");
    EXPECT_EQ(t.row(9), std::string(80, ' '));
  });
  t.terminal.type(" ");
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_EQ(t.text(12, 25, 30), "Press any key to stop printing");
  EXPECT_EQ(t.row(11) + t.row(13), std::string(160, ' '));
  EXPECT_EQ(t.terminal.frames.back().rowText(12), t.row(12));  // shown while printing
  EXPECT_TRUE(t.app.trapOn);
  EXPECT_EQ(t.app.paperKind, PaperKind::standard);
  EXPECT_NE(t.port.paper.find("PLEASE RETURN THIS COPY"), std::string::npos);
  EXPECT_EQ(t.errorTonePairs(), 0);
}

TEST_F(PrintRunTest, EscAtAnyQuestionGoesToTheMainMenuAndPrintsNothing) {
  struct Case {
    std::string keys;
    PaperKind paperAfter;
  };
  const Case cases[] = {
      {"\x1b", PaperKind::blankForms},  // paperKind stays what the last run left
      {"Y\x1b", PaperKind::blankForms},
      {"N3\x1b", PaperKind::printedForms},  // the paper chosen at the second question is kept
      {"N\x1b", PaperKind::blankForms},
  };
  for (const Case& c : cases) {
    t.app.paperKind = PaperKind::blankForms;
    t.port.paper.clear();
    t.terminal.type(c.keys);
    EXPECT_EQ(printBooklet(t.app).screen, &mainMenu) << c.keys;
    EXPECT_EQ(t.app.paperKind, c.paperAfter) << c.keys;
    EXPECT_EQ(t.port.paper, "");
    EXPECT_FALSE(t.app.trapOn);
    EXPECT_EQ(t.port.sends, 0);
  }
}

TEST_F(PrintRunTest, OnlyYAsksForTheCopyLine) {
  const std::pair<Key, bool> cases[] = {
      {{'Y', 0}, true},  {{'y', 0}, true},  {{'N', 0}, false},          {{'n', 0}, false},
      {{13, 28}, false}, {{'X', 0}, false}, {{0, scanCode::up}, false},
  };
  for (auto [key, copy] : cases) {
    TestApp run;
    run.useDeliveredSetup();
    run.app.booklet = sampleBooklet(2);
    run.terminal.press(key);
    run.terminal.type("1 ");
    printBooklet(run.app);
    const size_t first = run.port.paper.find("PLEASE RETURN THIS COPY");
    EXPECT_EQ(first != std::string::npos, copy) << int(key.ch);
    if (copy) {  // on both coupons
      EXPECT_NE(run.port.paper.find("PLEASE RETURN THIS COPY", first + 1), std::string::npos);
    }
  }
}

TEST_F(PrintRunTest, ThePaperQuestionRefusesOtherKeysWithTheErrorTones) {
  t.terminal.type("N");
  t.terminal.at([] {});
  const Key refused[] = {{'4', 0},          {'0', 0},          {'a', 0},
                         {0, scanCode::up}, {0, scanCode::f1}, {13, 28}};
  for (Key key : refused) t.terminal.press(key);
  t.terminal.at([&] {
    EXPECT_EQ(t.errorTonePairs(), 6);
    EXPECT_EQ(t.text(9, 31, 18), "FORM TYPE AND SIZE");
    EXPECT_EQ(t.terminal.frames.back(), t.console.screen());
  });
  t.terminal.type("2");
  t.terminal.at([&] { EXPECT_EQ(t.app.paperKind, PaperKind::blankForms); });
  t.terminal.press({0, scanCode::down});  // any key but Esc starts the printing
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_EQ(test::lineFeeds(t.port.paper), 2 * 21);
}

TEST_F(PrintRunTest, ABookletWithoutPaymentsIsNotPrinted) {
  for (int count : {0, -1, -32768}) {
    t.app.booklet.paymentCount = static_cast<std::int16_t>(count);
    const int tonesBefore = t.errorTonePairs();
    EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);  // no question is asked: no key is read
    EXPECT_EQ(t.errorTonePairs(), tonesBefore + 1);
    EXPECT_EQ(t.port.sends, 0);
  }
}

TEST_F(PrintRunTest, TheRunLeavesTheBookletAndClosesTheJob) {
  t.app.booklet = sampleBooklet(5);
  const Booklet before = t.app.booklet;
  printWith(t, false, PaperKind::standard);
  EXPECT_EQ(t.app.booklet, before);
  EXPECT_NE(t.port.paper.find("05/15/91"), std::string::npos);  // the fifth coupon's date
  EXPECT_FALSE(t.port.jobOpen);
  EXPECT_EQ(t.port.jobsEnded, 1);
}

TEST_F(PrintRunTest, TheMainMenuPrintsOnlyABookletWithAName) {
  t.app.booklet.customerName.clear();
  t.terminal.type("p");
  t.terminal.at([&] {
    EXPECT_EQ(t.errorTonePairs(), 1);
    EXPECT_EQ(t.text(3, 24, 20), "KESTRANO Version 1.1");
  });
  t.terminal.type("x");
  t.run(mainMenu);
  EXPECT_EQ(t.port.sends, 0);

  TestApp named;
  named.useDeliveredSetup();
  named.app.booklet = sampleBooklet(1);
  named.terminal.type("P");
  named.terminal.at(
      [&] { EXPECT_NE(named.row(12).find("PLEASE RETURN THIS COPY"), std::string::npos); });
  named.terminal.type(answers(false, PaperKind::standard));
  named.run(mainMenu);
  EXPECT_EQ(test::lineFeeds(named.port.paper), 66);
}

// A destination without a print head (pages drawn, a spool) has no paper to
// line up: the run starts after the paper question, and the edit screen then
// says where the job went, once.
TEST_F(PrintRunTest, WithoutAPrintHeadTheRunStartsAtOnceAndSaysWhereTheJobWent) {
  struct Case {
    JobPlace place;
    int codesLeftOut;
    std::string note;
  } cases[] = {
      {{"coupons/A-1-20270101-120000.pdf", {}, 0}, 0, "Saved as coupons/A-1-20270101-120000.pdf"},
      {{{}, "office", 42}, 0, "Sent to office as job 42"},
  };
  for (const Case& c : cases) {
    TestApp r;
    r.useDeliveredSetup();
    r.app.booklet = sampleBooklet(2);
    r.port.printHead = false;
    r.port.place = c.place;
    r.terminal.type("N1");  // no key for the paper's alignment
    EXPECT_EQ(printBooklet(r.app).screen, &editBooklet) << c.note;
    EXPECT_EQ(r.port.jobsEnded, 1) << c.note;
    for (const Screen& shown : r.terminal.frames) {
      EXPECT_EQ(shown.rowText(12).find("PAPER PERF"), std::string::npos) << c.note;
    }
    r.terminal.pressEsc();
    EXPECT_EQ(editBooklet(r.app).screen, &mainMenu);
    EXPECT_EQ(r.row(25), test::padRow(c.note)) << c.note;
    EXPECT_EQ(r.row(10).substr(0, 12), " [1-6] Edit ");
    r.terminal.pressEsc();
    editBooklet(r.app);
    EXPECT_EQ(r.row(25), std::string(80, ' '));  // said once
  }
}

// Keys typed while the printer worked are not left for a later question:
// after a whole run, and before the error display of a failed one.
TEST_F(PrintRunTest, KeysTypedDuringARunAreDropped) {
  for (const bool fails : {false, true}) {
    TestApp r;
    r.useDeliveredSetup();
    r.app.booklet = sampleBooklet(10);
    r.port.asItGoes = false;  // a file: ten coupons are one block, handed over at the job's end
    if (fails) r.port.failAt = 2000;
    bool typed = false;
    r.port.onTaken = [&](const std::string&) {
      if (!typed) r.terminal.type("abc");
      typed = true;
    };
    r.terminal.type(answers(false, PaperKind::standard));
    if (fails) {
      EXPECT_THROW(printBooklet(r.app), DeviceError);
    } else {
      EXPECT_EQ(printBooklet(r.app).screen, &editBooklet);
    }
    EXPECT_TRUE(typed);
    EXPECT_TRUE(r.terminal.keys.empty()) << fails;
  }
}

}  // namespace
}  // namespace kestrano

namespace kestrano {
namespace {

// A scan line the booklet cannot carry stops the run after the paper
// question, saying why, and nothing is printed; one it can carry is printed.
TEST(PrintRunScanLine, ABookletThatCannotCarryTheScanLineIsNotPrintedAndSaysWhy) {
  test::TestApp t;
  t.useDeliveredSetup();
  t.app.booklet = test::sampleBooklet(2);
  t.app.booklet.account = "7700-1234-56789";
  t.app.scanLine = readScanLineTemplate("a12 n3 d m9 c").scanLine;
  t.terminal.type("Y1");
  t.terminal.at([&] {
    EXPECT_EQ(t.text(10, 2, 27), "The booklet is not printed:");
    EXPECT_EQ(t.text(11, 4, 71),
              "the scan line's field a12 cannot hold the account '7700-1234-56789' (13");
    EXPECT_EQ(t.text(12, 4, 17), "digits) on coupon");
    EXPECT_EQ(t.text(25, 1, 27), "Press any key for the menu.");
  });
  t.terminal.type(" ");
  EXPECT_EQ(printBooklet(t.app).screen, &mainMenu);
  EXPECT_EQ(t.port.sends, 0);

  t.app.booklet.account = "7700-1234";
  t.terminal.type("Y1 ");
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_NE(t.port.paper.find("7700-1234"), std::string::npos);
}

}  // namespace
}  // namespace kestrano
