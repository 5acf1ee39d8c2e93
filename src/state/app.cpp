/*
 * Chooses the setup's colour pairs and draws frames and highlighted text in them, going back to
 * the normal pair after drawing so that later writing starts from it.
 */
#include "state/app.hpp"

#include "console/frames.hpp"

namespace kestrano {

void setPair(App& app, Pair pair) {
  // Read from the setup at each call, so changed colours apply from the next one.
  const SetupRecord& s = app.setup;
  switch (pair) {
    case Pair::normal: app.console.setColours(s.normalForeground, s.normalBackground); break;
    case Pair::highlight: app.console.setColours(s.highlightForeground, s.highlightBackground); break;
    case Pair::frame: app.console.setColours(s.frameForeground, s.frameBackground); break;
  }
}

void frameAt(App& app, int top, int left, int bottom, int right) {
  setPair(app, Pair::frame);
  drawFrame(app.console, top, left, bottom, right);
  setPair(app, Pair::normal);
}

void highlightAt(App& app, int row, int column, std::string_view text) {
  setPair(app, Pair::highlight);
  app.console.writeAt(row, column, text);
  setPair(app, Pair::normal);
}

}  // namespace kestrano
