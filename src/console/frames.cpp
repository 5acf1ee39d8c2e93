/*
 * Draws a box outline through the console: top edge, then both sides row by row, then the bottom
 * edge.
 */
#include "console/frames.hpp"

namespace kestrano {

void drawFrame(Console& console, int top, int left, int bottom, int right) {
  // Columns between the corners: left 1 and right 80 give 78.
  const int inner = right - left - 1;
  console.writeAt(top, left, guideLine(inner));
  for (int row = top + 1; row < bottom; ++row) {
    console.writeAt(row, left, repeated(glyph::vertical, 1));
    console.writeAt(row, right, repeated(glyph::vertical, 1));
  }
  console.writeAt(bottom, left,
                  repeated(glyph::bottomLeft, 1) + repeated(glyph::horizontal, inner) +
                      repeated(glyph::bottomRight, 1));
}

}  // namespace kestrano
