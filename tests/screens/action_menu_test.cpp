#include <gtest/gtest.h>

#include "screens/booklet_flow.hpp"
#include "screens/screens.hpp"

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
    EXPECT_EQ(t.text(9, 29, 22), "\xda" + std::string(20, '\xc4') + "\xbf");
    for (int r = 10; r <= 12; ++r) {
      EXPECT_EQ(t.cell(r, 29).ch, 179);
      EXPECT_EQ(t.cell(r, 50).ch, 179);
    }
    EXPECT_EQ(t.text(13, 29, 22), "\xc0" + std::string(20, '\xc4') + "\xd9");
    EXPECT_EQ(t.text(10, 29, 22), "\xb3 P) Print Book      \xb3");
    EXPECT_EQ(t.text(11, 31, 12), "E) Edit Book");
    EXPECT_EQ(t.text(12, 31, 17), "M) Return to Menu");
    EXPECT_EQ(t.text(14, 34, 13), "[Press P-E-M]");
    auto pairAt = [&](int r, int c) {
      return std::pair<int, int>(t.cell(r, c).fg, t.cell(r, c).bg);
    };
    const std::pair<int, int> normal{7, 1}, highlight{14, 2}, frame{11, 4};
    for (auto [r, c] : {std::pair{1, 1}, {25, 80}, {9, 28}, {11, 45}, {14, 33}})
      EXPECT_EQ(pairAt(r, c), frame);
    for (auto [r, c] : {std::pair{9, 29}, {10, 50}, {13, 50}}) EXPECT_EQ(pairAt(r, c), frame);
    for (auto [r, c] : {std::pair{10, 32}, {11, 32}, {12, 32}, {14, 34}, {14, 42}, {14, 46}}) {
      EXPECT_EQ(pairAt(r, c), normal) << r << "," << c;
    }
    for (auto [r, c] : {std::pair{10, 31}, {11, 31}, {12, 31}, {14, 41}, {14, 43}, {14, 45}}) {
      EXPECT_EQ(pairAt(r, c), highlight) << r << "," << c;
    }
    EXPECT_EQ(t.cell(14, 43).ch, 'E');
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
