/*
 * Shared drawing and key helpers for the screens, working on the console and setup record held in
 * App. setPair reads the record at each call, so changed colours take effect from the next call
 * on. frameAt and labelAt switch pairs as they draw and end in the normal pair.
 */
#include "screens/app.hpp"

#include "console/frames.hpp"

namespace kestrano {

void setPair(App& app, Pair pair) {
  const SetupRecord& s = app.setup;
  switch (pair) {
    case Pair::normal: app.console.setColours(s.normalForeground, s.normalBackground); break;
    case Pair::highlight:
      app.console.setColours(s.highlightForeground, s.highlightBackground);
      break;
    case Pair::frame: app.console.setColours(s.frameForeground, s.frameBackground); break;
  }
}

void frameAt(App& app, int top, int left, int bottom, int right) {
  setPair(app, Pair::frame);
  drawFrame(app.console, top, left, bottom, right);
  setPair(app, Pair::normal);
}

void labelAt(App& app, int row, int column, std::string_view label) {
  app.console.moveTo(row, column);
  // Each pass writes the text before a brace, then the marked letters, and drops both: "{P})
  // Print" gives a highlighted P, then ") Print". Without a closing brace the rest is highlighted.
  while (!label.empty()) {
    const size_t open = label.find('{');
    setPair(app, Pair::normal);
    app.console.writeText(label.substr(0, open));
    if (open == std::string_view::npos) break;
    const size_t close = label.find('}', open);
    setPair(app, Pair::highlight);
    app.console.writeText(label.substr(open + 1, close - open - 1));
    label = close == std::string_view::npos ? std::string_view() : label.substr(close + 1);
  }
  setPair(app, Pair::normal);
}

void clearInNormal(App& app) {
  setPair(app, Pair::normal);
  app.console.clearScreen();
}

bool retypeAsked(App& app) {
  for (;;) {
    const std::uint8_t key = app.console.readKeyFolded();
    if (key == keyCode::esc) return false;
    if (key == 'R') return true;
    app.console.errorTones();
  }
}

}  // namespace kestrano
