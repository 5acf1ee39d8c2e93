#include "marks/ruler_drawing.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fonts/grid_font.hpp"

namespace kestrano {
namespace {

constexpr double inch = 72;
constexpr double tenth = inch / 10;
constexpr double margin = inch / 4;  // inside the edge a laser cannot print
constexpr double band = 16;          // how deep each ruler reaches in from the margin
constexpr double stroke = 0.4;
constexpr double numberSize = 5;  // points: two digits fit in a cell

// The digits of the rulers' numbers, shaped once for the life of the process.
class RulerDigits {
 public:
  RulerDigits() {
    cairo_matrix_t matrix, identity;
    cairo_matrix_init_scale(&matrix, numberSize, numberSize);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    scaled_ = cairo_scaled_font_create(GridFont::shared(gridFontPath()).face(), &matrix, &identity,
                                       options);
    cairo_font_options_destroy(options);
    for (int d = 0; d < 10; ++d) {
      const char ch = static_cast<char>('0' + d);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(scaled_, 0, 0, &ch, 1, &glyphs, &count, nullptr, nullptr,
                                           nullptr) == CAIRO_STATUS_SUCCESS &&
          count == 1) {
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled_, glyphs, 1, &extents);
        advance_ = extents.x_advance;
        shapes_[static_cast<size_t>(d)] = makeGlyphShape(scaled_, glyphs[0].index);
      }
      cairo_glyph_free(glyphs);
    }
  }
  static const RulerDigits& shared() {
    static const RulerDigits digits;
    return digits;
  }
  double width(const std::string& number) const {
    return advance_ * static_cast<double>(number.size());
  }
  // The number's digits from `left` on `baseline`.
  void draw(PageCanvas& canvas, const std::string& number, double left, double baseline) const {
    std::vector<PlacedShape> placed;
    for (size_t i = 0; i < number.size(); ++i) {
      const GlyphShape& shape = shapes_[static_cast<size_t>(number[i] - '0')];
      if (shape.recording != nullptr)
        placed.push_back({&shape, left + advance_ * static_cast<double>(i), baseline});
    }
    canvas.fillShapes(placed);
    canvas.hiddenText(number, left, baseline);
  }

 private:
  cairo_scaled_font_t* scaled_ = nullptr;  // kept with the shapes, for the life of the process
  double advance_ = 0;
  std::array<GlyphShape, 10> shapes_{};
};

// A box on the sheet, y running down.
struct Box {
  double x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Each line's stretch of text, from its first inked cell to its last (the
// blanks between words too), as a box with a little room round it.
std::vector<Box> inkedLines(const CellGrid& grid, const Page& page) {
  std::vector<Box> inked;
  constexpr double room = 1;  // above and below; a cell's width each side
  for (int line = 0; line < static_cast<int>(page.lines.size()); ++line) {
    const std::string& cells = page.lines[static_cast<size_t>(line)];
    int first = -1, last = -1;
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      if (isBlankCell(static_cast<std::uint8_t>(cells[static_cast<size_t>(column)]))) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first < 0) continue;
    inked.push_back({grid.cellLeft(first - 1), grid.lineTop(line) - room, grid.cellLeft(last + 2),
                     grid.lineTop(line + 1) + room});
  }
  return inked;
}

class Rulers {
 public:
  Rulers(PageCanvas& canvas, std::vector<Box> inked) : canvas_(canvas), inked_(std::move(inked)) {}

  // A filled box, left out where it would meet the page's ink.
  void fill(const Box& box) {
    static constexpr ModuleRun whole[1] = {};
    if (clear(box)) canvas_.fillModules({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}, whole);
  }
  void number(int value, double left, double baseline) {
    const std::string text = std::to_string(value);
    const RulerDigits& digits = RulerDigits::shared();
    if (clear({left, baseline - numberSize, left + digits.width(text), baseline + 1}))
      digits.draw(canvas_, text, left, baseline);
  }
  static double width(int value) { return RulerDigits::shared().width(std::to_string(value)); }

 private:
  bool clear(const Box& box) const {
    for (const Box& ink : inked_) {
      if (ink.meets(box)) return false;
    }
    return true;
  }
  PageCanvas& canvas_;
  std::vector<Box> inked_;
};

// A tenth's tick: longer at every half inch, longest at every inch.
double tickLength(int tenths) {
  return tenths % 10 == 0 ? 6 : tenths % 5 == 0 ? 4 : 2.5;
}

}  // namespace

void drawRulers(PageCanvas& canvas, const SheetPlan& plan, const CellGrid& grid, const Page& page) {
  Rulers rulers(canvas, inkedLines(grid, page));
  const double top = margin, bottom = margin + band;  // the top ruler's edges
  const double left = margin, right = margin + band;  // the side ruler's edges
  const double half = stroke / 2;

  // Along the top: the inches hang from its top edge, numbered beside their
  // ticks; the columns stand on its bottom edge, each tenth numbered in its cell.
  for (int t = 3; t * tenth <= plan.width - margin; ++t) {
    const double x = t * tenth;
    rulers.fill({x - half, top, x + half, top + tickLength(t)});
    if (t % 10 == 0) rulers.number(t / 10, x + 1, top + 6);
  }
  for (int edge = 0; edge <= gridColumns; ++edge) {
    const double x = grid.cellLeft(edge);
    if (x < margin - half || x > plan.width - margin) continue;
    const double length = edge % 10 == 0 ? 5 : edge % 5 == 0 ? 3.5 : 2;
    rulers.fill({x - half, bottom - length, x + half, bottom});
  }
  for (int column = 10; column <= gridColumns; column += 10) {
    const double cell = grid.cellLeft(column - 1);
    rulers.number(column, cell + (cellWidth - Rulers::width(column)) / 2, bottom - 5.5);
  }

  // Along the left side, below the top ruler: the inches from the sheet's
  // top reach in from its left edge, numbered beside their ticks; the
  // printer's lines reach out from its right edge.
  const double from = bottom + 4;
  for (int t = 1; t * tenth <= plan.height - margin; ++t) {
    const double y = t * tenth;
    if (y < from) continue;
    rulers.fill({left, y - half, left + tickLength(t), y + half});
    if (t % 10 == 0) rulers.number(t / 10, left + 7, y + numberSize / 2 - 0.3);
  }
  for (int line = 0; line <= grid.lines; ++line) {
    const double y = grid.lineTop(line);
    if (y < from || y > plan.height - margin) continue;
    const double length = line % 6 == 0 ? 4 : 2;
    rulers.fill({right - length, y - half, right, y + half});
  }
}

}  // namespace kestrano
