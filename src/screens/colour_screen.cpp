/*
 * Lets the user choose one of three colour schemes. A digit key picks a row of the schemes table,
 * useScheme copies it into app.setup, and the whole screen is drawn again. Esc goes on to
 * saveSetup, with the last choice already in app.setup.
 */
#include "console/frames.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {
namespace {

// One colour scheme: the six colour fields as they are stored.
struct ColourScheme {
  // The rows of schemes fill these fields by position, so the order here must match them.
  float normalForeground, normalBackground;
  float highlightForeground, highlightBackground;
  float frameForeground, frameBackground;
};

// Keys 1 to 3. Blue/White keeps background 9, shown as blue and stored as 9.
constexpr ColourScheme schemes[] = {
    {7, 0, 15, 0, 15, 0},
    {15, 0, 14, 0, 9, 0},
    {15, 9, 15, 9, 15, 9},
};

// In the order of schemes: the name at index i belongs to key i + 1.
constexpr const char* schemeNames[] = {
    "{1}) Monochrome",
    "{2}) Black/White/Yellow/Blue",
    "{3}) Blue/White",
};

void useScheme(SetupRecord& s, const ColourScheme& c) {
  s.normalForeground = c.normalForeground;
  s.normalBackground = c.normalBackground;
  s.highlightForeground = c.highlightForeground;
  s.highlightBackground = c.highlightBackground;
  s.frameForeground = c.frameForeground;
  s.frameBackground = c.frameBackground;
}

void drawColourScreen(App& app) {
  Console& console = app.console;
  console.clearScreen();  // in the colours last set
  setPair(app, Pair::normal);
  console.clearScreen();
  console.writeAt(1, 1, "SET SCREEN COLORS");
  setPair(app, Pair::frame);
  console.writeAt(2, 1, repeated(glyph::horizontal, 27));
  setPair(app, Pair::normal);
  // The names take rows 3 to 5, right above the rule on row 6. A further scheme would need this
  // bound, that row and the key range below changed together.
  for (int i = 0; i < 3; ++i) labelAt(app, 3 + i, 1, schemeNames[i]);
  setPair(app, Pair::frame);
  console.writeAt(6, 1, repeated(glyph::horizontal, 27));
  setPair(app, Pair::normal);
  labelAt(app, 7, 1, "Press [{1}-{3}] or [{ESC}] if ok");
}

}  // namespace

Next editScreenColours(App& app) {
  drawColourScreen(app);
  for (;;) {
    const std::uint8_t key = app.console.readKeyFolded();
    if (key == keyCode::esc) return {saveSetup};
    if (key >= '1' && key <= '3') {
      // Key '1' gives index 0 and '3' gives 2; the test above keeps the index inside the table.
      useScheme(app.setup, schemes[key - '1']);
      drawColourScreen(app);
    } else {
      app.console.errorTones();
    }
  }
}

}  // namespace kestrano
