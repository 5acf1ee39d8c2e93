#include "drawing/page_canvas.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace kestrano {
namespace {

// A glyph is known by its face, its size and its index; the faces are held
// for the life of the process, so that no other face takes their address.
class GlyphCache {
 public:
  using Key = std::tuple<cairo_font_face_t*, double, unsigned long>;

  static GlyphCache& shared() {
    static GlyphCache cache;
    return cache;
  }

  Key keyOf(cairo_scaled_font_t* font, unsigned long glyph) {
    cairo_font_face_t* face = cairo_scaled_font_get_font_face(font);
    if (faces_.insert(face).second) cairo_font_face_reference(face);
    cairo_matrix_t matrix;
    cairo_scaled_font_get_font_matrix(font, &matrix);
    return {face, matrix.yy, glyph};
  }

  std::mutex guard;
  std::map<Key, cairo_surface_t*> shapes;
  std::map<Key, std::string> outlines;

 private:
  GlyphCache() = default;
  ~GlyphCache() {
    for (auto& [key, surface] : shapes) cairo_surface_destroy(surface);
    for (cairo_font_face_t* face : faces_) cairo_font_face_destroy(face);
  }
  std::set<cairo_font_face_t*> faces_;
};

// The glyph's outline in black on a surface of its own, its origin at the pen.
cairo_surface_t* recordedShape(cairo_scaled_font_t* font, unsigned long glyph) {
  GlyphCache& cache = GlyphCache::shared();
  const std::lock_guard lock(cache.guard);
  cairo_surface_t*& surface = cache.shapes[cache.keyOf(font, glyph)];
  if (surface == nullptr) {
    cairo_glyph_t at{glyph, 0, 0};
    cairo_text_extents_t ink;
    cairo_scaled_font_glyph_extents(font, &at, 1, &ink);
    const cairo_rectangle_t extents{std::floor(ink.x_bearing) - 1, std::floor(ink.y_bearing) - 1,
                                    std::ceil(ink.width) + 2, std::ceil(ink.height) + 2};
    surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(surface);
    cairo_set_scaled_font(cr, font);
    cairo_glyph_path(cr, &at, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  return surface;
}

void appendPoint(std::string& out, double x, double y) {
  char text[64];
  for (const double v : {x, -y}) {  // the PDF's y runs up
    const auto [end, fault] =
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
    out.append(text, end);
    out += ' ';
  }
}

}  // namespace

void CairoCanvas::fillRectangles(std::span<const PointBox> boxes) {
  cairo_new_path(cr_);
  for (const PointBox& b : boxes) cairo_rectangle(cr_, b.x, b.y, b.width, b.height);
  cairo_fill(cr_);
}

void CairoCanvas::fillGlyphs(cairo_scaled_font_t* font, std::span<const cairo_glyph_t> glyphs) {
  // The shapes are the source only here: what is filled after them is black again.
  cairo_save(cr_);
  for (const cairo_glyph_t& g : glyphs) {
    cairo_set_source_surface(cr_, recordedShape(font, g.index), g.x, g.y);
    cairo_paint(cr_);
  }
  cairo_restore(cr_);
}

const std::string& glyphOutlinePdf(cairo_scaled_font_t* font, unsigned long glyph) {
  GlyphCache& cache = GlyphCache::shared();
  const std::lock_guard lock(cache.guard);
  std::string& outline = cache.outlines[cache.keyOf(font, glyph)];
  if (!outline.empty()) return outline;
  cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
  cairo_t* cr = cairo_create(scratch);
  cairo_set_scaled_font(cr, font);
  const cairo_glyph_t at{glyph, 0, 0};
  cairo_glyph_path(cr, &at, 1);
  cairo_path_t* path = cairo_copy_path(cr);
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

}  // namespace kestrano
