#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "drawn/pdf_folder.hpp"
#include "drawn/pdf_pages_port.hpp"
#include "options/scan_line_option.hpp"
#include "paper/coupon.hpp"
#include "paper/paper_run.hpp"
#include "posix/posix_disk.hpp"
#include "rules/device_error.hpp"
#include "screens/print_support.hpp"
#include "screens/screens.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::answers;
using test::coloursAre;
using test::padRow;
using test::printWith;
using test::sampleBooklet;
using test::screenIs;
using test::TestApp;

// The paper a whole run of t's booklet on t's setup gives with these answers,
// laid by the run itself on a capture port of its own: what the print screen
// must have handed the printer. The coupons' layout is tested with the paper.
std::string paperOfTheRun(const TestApp& t, bool returnCopy, PaperKind paper) {
  TestApp alone;
  alone.app.setup = t.app.setup;
  alone.app.booklet = t.app.booklet;
  return test::printRun(alone, returnCopy, paper);
}

// The screens the terminal was shown in turn, a screen shown again unchanged
// counted once.
std::vector<Screen> screensShown(const test::ScriptedTerminal& terminal) {
  std::vector<Screen> shown;
  for (const Screen& frame : terminal.frames) {
    if (shown.empty() || !(shown.back() == frame)) shown.push_back(frame);
  }
  return shown;
}

struct PrintRunTest : ::testing::Test {
  PrintRunTest() {
    t.useDeliveredSetup();
    // Three pairs that can be told apart in the colour maps: normal (a), then
    // highlight and frame in the order the screens first show them.
    SetupRecord& s = t.app.setup;
    s.normalForeground = 7, s.normalBackground = 1;
    s.highlightForeground = 14, s.highlightBackground = 1;
    s.frameForeground = 11, s.frameBackground = 4;
    setPair(t.app, Pair::normal);
    t.app.booklet = sampleBooklet(2);
  }
  TestApp t;
};

TEST_F(PrintRunTest, TheThreeQuestionsAndThePrintingScreen) {
  // Each screen is cleared in the normal pair; the copy line's words and the
  // Y and N keys, the paper digits are in the highlight pair, the box in the frame pair.
  t.terminal.at([&] {
    EXPECT_TRUE(screenIs(t.screen(), "screens/print_copy_question"));
    EXPECT_TRUE(coloursAre(t.screen(), "screens/print_copy_question"));
  });
  t.terminal.type("y");
  t.terminal.at([&] {
    EXPECT_TRUE(screenIs(t.screen(), "screens/print_paper_question"));
    EXPECT_TRUE(coloursAre(t.screen(), "screens/print_paper_question"));
  });
  t.terminal.type("1");
  t.terminal.at([&] {
    EXPECT_TRUE(screenIs(t.screen(), "screens/print_alignment"));
    EXPECT_TRUE(coloursAre(t.screen(), "screens/print_alignment"));
  });
  t.terminal.type(" ");
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_TRUE(screenIs(t.screen(), "screens/print_printing"));
  EXPECT_TRUE(coloursAre(t.screen(), "screens/print_printing"));
  EXPECT_EQ(t.terminal.frames.back(), t.screen());  // shown while printing
  EXPECT_TRUE(t.app.trapOn);
  EXPECT_EQ(t.app.paperKind, PaperKind::standard);
  EXPECT_EQ(t.port.paper, paperOfTheRun(t, true, PaperKind::standard));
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
    EXPECT_EQ(run.port.paper, paperOfTheRun(run, copy, PaperKind::standard)) << int(key.ch);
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
    EXPECT_TRUE(screenIs(t.screen(), "screens/print_paper_question"));
    EXPECT_TRUE(coloursAre(t.screen(), "screens/print_paper_question"));
    EXPECT_EQ(t.terminal.frames.back(), t.console.screen());
  });
  t.terminal.type("2");
  t.terminal.at([&] { EXPECT_EQ(t.app.paperKind, PaperKind::blankForms); });
  t.terminal.press({0, scanCode::down});  // any key but Esc starts the printing
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_EQ(t.port.paper, paperOfTheRun(t, false, PaperKind::blankForms));
}

// Nothing is printed, and the edit screen says why on its bottom row, once.
TEST_F(PrintRunTest, ABookletWithoutPaymentsIsNotPrinted) {
  for (int count : {0, -1, -32768}) {
    t.app.booklet.paymentCount = static_cast<std::int16_t>(count);
    const int tonesBefore = t.errorTonePairs();
    EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);  // no question is asked: no key is read
    EXPECT_EQ(t.errorTonePairs(), tonesBefore + 1);
    EXPECT_EQ(t.port.sends, 0);
    t.terminal.pressEsc();
    editBooklet(t.app);
    EXPECT_EQ(t.row(25),
              padRow("Nothing to print: the booklet has no payments (2 sets how many)."));
    t.terminal.pressEsc();
    editBooklet(t.app);
    EXPECT_EQ(t.row(25), padRow(""));
  }
}

TEST_F(PrintRunTest, TheRunLeavesTheBookletAndClosesTheJob) {
  t.app.booklet = sampleBooklet(5);
  const Booklet before = t.app.booklet;
  printWith(t, false, PaperKind::standard);
  EXPECT_EQ(t.app.booklet, before);
  EXPECT_EQ(t.port.paper, paperOfTheRun(t, false, PaperKind::standard));  // all five coupons
  EXPECT_FALSE(t.port.jobOpen);
  EXPECT_EQ(t.port.jobsEnded, 1);
}

TEST_F(PrintRunTest, TheMainMenuPrintsOnlyABookletWithAName) {
  t.app.setup.companyName = "ACME FINANCE COMPANY";  // as the main menu's golden screen has it
  t.app.booklet.customerName.clear();
  t.terminal.type("p");
  t.terminal.at([&] {
    EXPECT_EQ(t.errorTonePairs(), 1);
    EXPECT_TRUE(screenIs(t.screen(), "screens/main_menu"));  // the menu stays
  });
  t.terminal.type("x");
  t.run(mainMenu);
  EXPECT_EQ(t.port.sends, 0);

  TestApp named;
  named.useDeliveredSetup();
  named.app.booklet = sampleBooklet(1);
  named.terminal.type("P");
  named.terminal.at([&] { EXPECT_TRUE(screenIs(named.screen(), "screens/print_copy_question")); });
  named.terminal.type(answers(false, PaperKind::standard));
  named.run(mainMenu);
  EXPECT_EQ(named.port.paper, paperOfTheRun(named, false, PaperKind::standard));
}

// A destination without a print head (pages drawn, a spool) has no paper to
// line up: the run starts after the paper question, and the edit screen then
// says where the job went, once.
TEST_F(PrintRunTest, WithoutAPrintHeadTheRunStartsAtOnceAndSaysWhereTheJobWent) {
  struct Case {
    JobPlace place;
    std::string golden;
  } cases[] = {
      {{"coupons/A-1-20270101-120000.pdf", {}, 0}, "screens/print_edit_saved_as"},
      {{{}, "office", 42}, "screens/print_edit_sent_to"},
  };
  for (const Case& c : cases) {
    TestApp r;
    r.useDeliveredSetup();
    r.app.booklet = sampleBooklet(2);
    r.port.printHead = false;
    r.port.place = c.place;
    r.terminal.type("N1");  // no key for the paper's alignment
    EXPECT_EQ(printBooklet(r.app).screen, &editBooklet) << c.golden;
    EXPECT_EQ(r.port.jobsEnded, 1) << c.golden;
    // No alignment prompt between the paper question and the printing.
    const std::vector<Screen> shown = screensShown(r.terminal);
    ASSERT_EQ(shown.size(), 3u) << c.golden;
    EXPECT_TRUE(screenIs(shown[0], "screens/print_copy_question")) << c.golden;
    EXPECT_TRUE(screenIs(shown[1], "screens/print_paper_question")) << c.golden;
    EXPECT_TRUE(screenIs(shown[2], "screens/print_printing")) << c.golden;
    r.terminal.pressEsc();
    EXPECT_EQ(editBooklet(r.app).screen, &mainMenu);
    EXPECT_TRUE(screenIs(r.screen(), c.golden));
    r.terminal.pressEsc();
    editBooklet(r.app);
    EXPECT_TRUE(screenIs(r.screen(), "screens/print_edit_after_note"));  // said once
  }
}

// An account too long for its place takes the payment line onto a second
// line: the bytes are printed as ever, and the edit screen says so, once.
TEST_F(PrintRunTest, APushedPaymentLineIsToldAfterTheRun) {
  t.app.booklet.account = "ACCOUNT-123456";
  printWith(t, false, PaperKind::standard);
  EXPECT_EQ(t.port.paper, paperOfTheRun(t, false, PaperKind::standard));
  t.terminal.pressEsc();
  editBooklet(t.app);
  EXPECT_EQ(t.row(25),
            padRow("Later coupons are off their perforations: the account is too long."));
  t.terminal.pressEsc();
  editBooklet(t.app);
  EXPECT_EQ(t.row(25), padRow(""));

  // On a queue of raw bytes it takes the place of the job's note.
  TestApp r;
  r.useDeliveredSetup();
  r.app.booklet = sampleBooklet(2);
  r.app.booklet.customerName = std::string(34, 'N');
  r.port.printHead = false;
  r.port.place = {{}, "office", 42};
  r.terminal.type("N1");
  printBooklet(r.app);
  r.terminal.pressEsc();
  editBooklet(r.app);
  EXPECT_EQ(r.row(25), padRow("Later coupons are off their perforations: the name is too long."));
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

// A scan line the booklet cannot carry stops the run after the paper
// question, saying why, and nothing is printed; one it can carry is printed.
TEST(PrintRunScanLine, ABookletThatCannotCarryTheScanLineIsNotPrintedAndSaysWhy) {
  const auto scanLine = readScanLineTemplate("a12 n3 d m9 c").scanLine;
  PosixDisk disk;
  TestApp t([&](const test::TempDir& dir) {
    std::filesystem::create_directory(dir.path() / "pdf");
    return std::make_unique<PdfPagesPort>(
        std::make_unique<PdfFolder>(disk, (dir.path() / "pdf").string()), SheetChoice{},
        PaymentCodeKind::none, scanLine);
  });
  t.useDeliveredSetup();
  t.app.booklet = sampleBooklet(2);
  t.app.booklet.account = "7700-1234-56789";
  t.app.scanLine = scanLine;
  t.terminal.type("Y1");
  t.terminal.at([&] { EXPECT_TRUE(screenIs(t.screen(), "screens/print_scan_line_refused")); });
  t.terminal.type(" ");
  EXPECT_EQ(printBooklet(t.app).screen, &mainMenu);
  EXPECT_TRUE(std::filesystem::is_empty(t.dir.path() / "pdf"));

  t.app.booklet.account = "7700-1234";
  t.terminal.type("Y1");
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_FALSE(std::filesystem::is_empty(t.dir.path() / "pdf"));
}

}  // namespace
}  // namespace kestrano
