#include <gtest/gtest.h>

#include <string>

#include "paper/coupon.hpp"
#include "screens/screens.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

using test::padRow;
using test::TestApp;

struct CouponPreviewTest : ::testing::Test {
  CouponPreviewTest() {
    t.useDeliveredSetup();
    t.app.booklet = test::sampleBooklet(3);
    t.app.previewRun = true;
  }
  // The run's questions answered: the copy line, standard paper.
  void answer() { t.terminal.type("Y1"); }
  TestApp t;
};

// Keys that would go past the run's ends, arrows on a coupon that fits and
// keys the screen has no use for sound the error tones and change nothing;
// Esc then goes to the edit screen with nothing printed.
TEST_F(CouponPreviewTest, KeysThatGoNowhereSoundTheErrorTones) {
  answer();
  const Key refused[] = {{0, scanCode::pageUp},
                         {'b', 0},
                         {0, scanCode::home},
                         {0, scanCode::up},
                         {0, scanCode::down},
                         {'x', 0},
                         {' ', 0}};
  for (const Key key : refused) t.terminal.press(key);
  t.terminal.at([&] {
    EXPECT_EQ(t.text(25, 1, 13), "Coupon 1 of 3");
    EXPECT_EQ(t.errorTonePairs(), 7);
  });
  t.terminal.press({0, scanCode::end});
  t.terminal.press({0, scanCode::end});
  t.terminal.press({'N', 0});
  t.terminal.at([&] {
    EXPECT_EQ(t.text(25, 1, 13), "Coupon 3 of 3");
    EXPECT_EQ(t.text(10, 35, 6), "3 OF 3");
    EXPECT_EQ(t.errorTonePairs(), 9);
  });
  t.terminal.pressEsc();
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_EQ(t.port.sends, 0);
  EXPECT_EQ(t.port.paper, "");
}

// A coupon taller than the 24 rows (letterhead lines that wrap at 80
// columns) scrolls with the arrows, an arrow beside the count telling which
// way more lines lie; the next coupon starts at its top again.
TEST_F(CouponPreviewTest, ACouponTallerThanTheScreenScrolls) {
  // The letterhead's telephone line wraps at 80 columns: three lines more,
  // and with the cutting line and the blank after it the coupon has 25.
  t.app.setup.companyPhone = std::string(250, 'P');
  answer();
  t.terminal.at([&] {
    EXPECT_NE(t.row(1).find(t.app.setup.companyName), std::string::npos);
    EXPECT_EQ(t.row(4), std::string(80, 'P'));
    EXPECT_EQ(t.row(7), padRow(std::string(10, 'P')));
    EXPECT_EQ(t.row(24), padRow(cuttingLine));
    EXPECT_EQ(t.cell(25, 22).ch, 0x19);  // more below
  });
  t.terminal.press({0, scanCode::down});
  t.terminal.at([&] {
    EXPECT_EQ(t.row(3), std::string(80, 'P'));
    EXPECT_EQ(t.row(23), padRow(cuttingLine));
    EXPECT_EQ(t.row(24), padRow(""));    // the blank after the cutting line
    EXPECT_EQ(t.cell(25, 22).ch, 0x18);  // more above, none below
    EXPECT_EQ(t.errorTonePairs(), 0);
  });
  t.terminal.press({0, scanCode::down});  // no more below
  t.terminal.press({0, scanCode::pageDown});
  t.terminal.at([&] {
    EXPECT_EQ(t.errorTonePairs(), 1);
    EXPECT_EQ(t.text(25, 1, 13), "Coupon 2 of 3");
    EXPECT_EQ(t.row(4), std::string(80, 'P'));  // from its top again
  });
  t.terminal.pressEsc();
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_EQ(t.port.paper, "");
}

}  // namespace
}  // namespace kestrano
