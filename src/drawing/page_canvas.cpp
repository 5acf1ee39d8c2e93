#include "drawing/page_canvas.hpp"

#include <charconv>
#include <cmath>

namespace kestrano {
namespace {

// A point of an outline to a hundredth of a point (a 1/7200 inch, far finer
// than any printer's dot), y turned to run up as the PDF's does.
void appendPoint(std::string& out, double x, double y) {
  char text[64];
  for (const double v : {x, -y}) {
    const double rounded = std::round(v * 100) / 100;
    const auto [end, fault] = std::to_chars(text, text + sizeof text, rounded == 0 ? 0 : rounded,
                                            std::chars_format::fixed);
    out.append(text, end);
    out += ' ';
  }
}

std::string outlinePdf(cairo_scaled_font_t* font, unsigned long glyph) {
  cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
  cairo_t* cr = cairo_create(scratch);
  cairo_set_scaled_font(cr, font);
  const cairo_glyph_t at{glyph, 0, 0};
  cairo_glyph_path(cr, &at, 1);
  cairo_path_t* path = cairo_copy_path(cr);
  std::string outline;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO:
        appendPoint(outline, d[1].point.x, d[1].point.y);
        outline += "m\n";
        break;
      case CAIRO_PATH_LINE_TO:
        appendPoint(outline, d[1].point.x, d[1].point.y);
        outline += "l\n";
        break;
      case CAIRO_PATH_CURVE_TO:
        for (int k = 1; k <= 3; ++k) appendPoint(outline, d[k].point.x, d[k].point.y);
        outline += "c\n";
        break;
      case CAIRO_PATH_CLOSE_PATH: outline += "h\n"; break;
    }
  }
  cairo_path_destroy(path);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  outline += outline.empty() ? "\n" : "f\n";  // a blank glyph has nothing to fill
  return outline;
}

// The glyph's outline in black on a surface of its own, its origin at the pen.
cairo_surface_t* recordedShape(cairo_scaled_font_t* font, unsigned long glyph) {
  cairo_glyph_t at{glyph, 0, 0};
  cairo_text_extents_t ink;
  cairo_scaled_font_glyph_extents(font, &at, 1, &ink);
  const cairo_rectangle_t extents{std::floor(ink.x_bearing) - 1, std::floor(ink.y_bearing) - 1,
                                  std::ceil(ink.width) + 2, std::ceil(ink.height) + 2};
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* cr = cairo_create(surface);
  cairo_set_scaled_font(cr, font);
  cairo_glyph_path(cr, &at, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  return surface;
}

}  // namespace

void CairoCanvas::fillModules(const ModuleGrid& grid, std::span<const ModuleRun> runs) {
  cairo_new_path(cr_);
  for (const ModuleRun& r : runs) {
    cairo_rectangle(cr_, grid.left + r.column * grid.moduleWidth,
                    grid.top + r.row * grid.moduleHeight, r.columns * grid.moduleWidth,
                    r.rows * grid.moduleHeight);
  }
  cairo_fill(cr_);
}

void CairoCanvas::fillShapes(std::span<const PlacedShape> shapes) {
  // The shapes are the source only here: what is filled after them is black again.
  cairo_save(cr_);
  for (const PlacedShape& placed : shapes) {
    cairo_set_source_surface(cr_, placed.shape->recording, placed.x, placed.y);
    cairo_paint(cr_);
  }
  cairo_restore(cr_);
}

GlyphShape makeGlyphShape(cairo_scaled_font_t* font, unsigned long glyph) {
  cairo_matrix_t matrix;
  cairo_scaled_font_get_font_matrix(font, &matrix);
  return {outlinePdf(font, glyph), recordedShape(font, glyph), matrix.yy};
}

}  // namespace kestrano
