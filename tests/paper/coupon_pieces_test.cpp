#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "paper/coupon.hpp"
#include "paper/coupon_layout.hpp"
#include "paper/paper_run.hpp"
#include "records/due_dates.hpp"
#include "screens/print_support.hpp"

namespace kestrano {
namespace {

using test::CapturePort;
using test::matchesFixture;
using test::printRun;
using test::sampleBooklet;
using test::TestApp;

// One program prints run after run while the setup and the paper change
// between them: each run matches its fixture, none reuses another's lines.
TEST(CouponPieces, RunsOnChangingSetupsAndPapersMatchTheirFixtures) {
  struct Run {
    const char* fixture;
    int payments;
    bool returnCopy;
    PaperKind paperKind;
    std::function<void(SetupRecord&)> change;
  };
  auto cut = [](const char* choice) { return [=](SetupRecord& s) { s.printCutLine = choice; }; };
  const auto noDisclosure = [](SetupRecord& s) {
    s.lateChargeDisclosure.clear();
    for (auto& line : s.disclosureLines) line.clear();
  };
  // clang-format off
  const Run runs[] = {
      {"print_empty_disclosure_1.prn", 1, false, PaperKind::standard, noDisclosure},
      {"print_standard_nocut_7.prn", 7, false, PaperKind::standard, cut("N")},  // the same paper
      {"print_standard_cut_2.prn", 2, true, PaperKind::standard, cut("Y")},
      {"print_blank_forms_3.prn", 3, true, PaperKind::blankForms, cut("Y")},
      {"print_printed_forms_3.prn", 3, false, PaperKind::printedForms, cut("Y")},
      {"print_empty_disclosure_1.prn", 1, false, PaperKind::standard, noDisclosure},
  };
  // clang-format on
  TestApp t;
  for (const Run& run : runs) {
    t.useDeliveredSetup();
    run.change(t.app.setup);
    t.app.booklet = sampleBooklet(run.payments);
    t.port.paper.clear();
    EXPECT_TRUE(matchesFixture(run.fixture, printRun(t, run.returnCopy, run.paperKind)));
  }
}

// Coupons printed with a run's pieces are the coupons laid out in full, for
// setups whose texts push lines down, wrap, or hold control bytes; and pieces
// made for one setup, paper and copy line leave the coupons of the others alone.
TEST(CouponPieces, CopiedCouponsAreTheCouponsLaidOutInFull) {
  struct Case {
    const char* what;
    std::function<void(SetupRecord&, Booklet&)> change;
  };
  // clang-format off
  const Case cases[] = {
      {"the delivered setup", [](SetupRecord&, Booklet&) {}},
      {"a letterhead line of 80", [](SetupRecord& s, Booklet&) { s.companyPhone = std::string(80, 'L'); }},
      {"a disclosure line of 23", [](SetupRecord& s, Booklet&) { s.disclosureLines[1] = std::string(23, 'D'); }},
      {"control bytes in the name", [](SetupRecord& s, Booklet&) { s.companyName = "ACME\r\nLOANS\x07"; }},
      {"empty texts", [](SetupRecord& s, Booklet& b) {
         s = SetupRecord{};
         b.customerName.clear();
         b.account.clear();
       }},
      {"tabs behind the head", [](SetupRecord& s, Booklet&) {
         s.accountTab = 1;
         s.paymentDueTab = 75;
         s.addressWindowTab = 60;
       }},
      {"a long name and account", [](SetupRecord&, Booklet& b) {
         b.customerName = std::string(31, 'N');
         b.account = std::string(14, 'A');
       }},
      {"no cut-line choice and a plain rule", [](SetupRecord& s, Booklet&) {
         s.printCutLine = "X";
         s.lineStyleChar = '-';
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    TestApp t;
    t.useDeliveredSetup();
    Booklet booklet = sampleBooklet(12);
    c.change(t.app.setup, booklet);
    SetupRecord otherSetup = t.app.setup;
    otherSetup.companyName = "ANOTHER LENDER";
    otherSetup.lineStyleChar = '=';
    // One layout's buffers serve coupon after coupon, of every kind.
    CouponLayout reused;
    for (const SetupRecord* setup : {&t.app.setup, &otherSetup}) {
      for (PaperKind paperKind :
           {PaperKind::standard, PaperKind::blankForms, PaperKind::printedForms}) {
        for (bool returnCopy : {false, true}) {
          CouponLayouter layouter(*setup, booklet, paperKind, returnCopy);
          CapturePort laidPort, copiedPort;
          PrinterStream laid(laidPort), copied(copiedPort);
          CouponPlace place;
          place.paperKind = paperKind;
          place.returnCopy = returnCopy;
          place.dueDate = booklet.startDate;
          for (; place.paymentNumber <= booklet.paymentCount; ++place.paymentNumber) {
            place.pagePosition =
                paperKind == PaperKind::standard ? (place.paymentNumber - 1) % 3 + 1 : 1;
            printCoupon(laid, *setup, booklet, place);
            layouter.layOut(place, reused);
            copied.printCoupon(reused);
            place.dueDate = nextDueDate(place.dueDate);
          }
          laid.flush();
          copied.flush();
          EXPECT_EQ(copiedPort.paper, laidPort.paper)
              << c.what << (setup == &otherSetup ? ", another setup" : "") << ", paper "
              << static_cast<int>(paperKind) << ", copy " << returnCopy;
          EXPECT_EQ(copied.column(), laid.column()) << c.what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrano
