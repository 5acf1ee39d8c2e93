#include <gtest/gtest.h>

#include "screens/booklet_flow.hpp"
#include "screens/screens.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::TestApp;

// Three pairs that differ in both colours, so each cell tells which pair wrote it.
void distinctPairs(SetupRecord& s) {
  s.normalForeground = 7;
  s.normalBackground = 1;
  s.highlightForeground = 14;
  s.highlightBackground = 2;
  s.frameForeground = 11;
  s.frameBackground = 4;
}

TEST(ActionMenu, DrawsTheBoxOnAScreenInTheFramePairsBackground) {
  TestApp t;
  t.useDeliveredSetup();
  distinctPairs(t.app.setup);
  t.terminal.at([&] {
    EXPECT_TRUE(test::screenIs(t.screen(), "screens/action_menu"));
    // The screen and box in the frame pair, the choices in the normal pair, their keys highlighted.
    EXPECT_TRUE(test::coloursAre(t.screen(), "screens/action_menu"));
  });
  t.terminal.type("m");
  EXPECT_EQ(bookletActionMenu(t.app).screen, &mainMenu);
  EXPECT_EQ(t.console.foreground(), 7);  // the normal pair is left current
  EXPECT_EQ(t.console.background(), 1);
}

TEST(ActionMenu, KeysLeadOnAndOthersBeep) {
  const std::pair<Key, ScreenFn> cases[] = {
      {{'M', 0}, mainMenu},     {{'m', 0}, mainMenu},    {{27, 1}, mainMenu},
      {{'p', 0}, printBooklet}, {{'e', 0}, editBooklet}, {{'E', 0}, editBooklet},
  };
  for (const auto& [key, screen] : cases) {
    TestApp t;
    t.useDeliveredSetup();
    t.terminal.type("sSx1");
    t.terminal.press({0, scanCode::f1});
    t.terminal.press(key);
    EXPECT_EQ(bookletActionMenu(t.app).screen, screen) << int(key.ch);
    EXPECT_EQ(t.speaker.tones, std::vector<test::Tone>(5, test::Tone{800, 8})) << int(key.ch);
  }
}

}  // namespace
}  // namespace kestrano
