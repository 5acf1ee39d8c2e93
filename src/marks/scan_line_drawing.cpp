/*
 * Finds, measures and draws the OCR-A font of a coupon's scan line. The constructor does the
 * FreeType and cairo work up front: it works out the size from the advance of the digit 0, looks
 * up the glyph numbers and makes a shape for each listed character the font has. Drawing then
 * places those shapes one cell apart and adds the same text unseen, changing nothing in the font,
 * so one shared instance can serve the whole process.
 */
#include "marks/scan_line_drawing.hpp"

#include <string_view>
#include <vector>

#include "fonts/drawing_error.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/installed_fonts.hpp"
#include "pages/sheet_layout.hpp"

namespace kestrano {
namespace {

// What a scan line holds: digits, the blank and - . / + < >.
constexpr std::string_view lineCharacters = "0123456789-./+<>";

}  // namespace

ScanLineFont::ScanLineFont() : path_(installedFontFile("OCRA")) {
  if (path_.empty())
    throw DrawingError("the scan line's font, OCR-A (fonts-ocr-a), is not installed");
  FreeTypeFace ft(path_, "cannot read the scan line's font " + path_);
  FT_Face face = ft.face();
  // The size that gives a digit's advance 7.2 pt: 10 characters to the inch.
  const FT_UInt zero = FT_Get_Char_Index(face, '0');
  if (zero == 0 || FT_Load_Glyph(face, zero, FT_LOAD_NO_SCALE) != 0) {
    throw DrawingError("the scan line's font " + path_ + " has no digits");
  }
  const double advance = static_cast<double>(face->glyph->metrics.horiAdvance);
  // Advance and em are both in the font's own units. An advance of 600 in an em of 1000 would give
  // 7.2 * 1000 / 600 = 12 pt.
  const double size = cellWidth * face->units_per_EM / advance;
  // The tallest ink of the characters a line holds.
  for (const char ch : lineCharacters) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    // A listed character the font lacks is passed over here, while a missing 0 has already thrown.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
    const double top =
        static_cast<double>(face->glyph->metrics.horiBearingY) * size / face->units_per_EM;
    inkHeight_ = std::max(inkHeight_, top);
  }
  for (unsigned c = 32; c < 128; ++c) glyphs_[c] = FT_Get_Char_Index(face, c);
  face_ = ft.giveToCairo();

  cairo_matrix_t matrix, identity;
  cairo_matrix_init_scale(&matrix, size, size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting would fit outlines and advances to the pixel grid and so upset the size worked out
  // above.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  scaled_ = cairo_scaled_font_create(face_, &matrix, &identity, options);
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(scaled_) != CAIRO_STATUS_SUCCESS)
    throw DrawingError("the scan line's font " + path_ + " cannot be used");
  for (const char ch : lineCharacters) {
    const auto at = static_cast<unsigned char>(ch);
    if (glyphs_[at] != 0) shapes_[at] = makeGlyphShape(scaled_, glyphs_[at]);
  }
}

const ScanLineFont& ScanLineFont::shared() {
  // If the constructor throws, the static stays unmade and the next call tries again.
  static const ScanLineFont font;
  return font;
}

ScanLineFont::~ScanLineFont() {
  for (GlyphShape& shape : shapes_) {
    if (shape.recording != nullptr) cairo_surface_destroy(shape.recording);
  }
  cairo_scaled_font_destroy(scaled_);
  cairo_font_face_destroy(face_);
}

void ScanLineFont::draw(PageCanvas& canvas, double left, double baseline,
                        std::string_view line) const {
  std::vector<PlacedShape> placed;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto ch = static_cast<unsigned char>(line[i]);
    // The range test comes first because shapes_ has 128 slots. A skipped character still takes up
    // its cell, since the place comes from i.
    if (ch >= 128 || shapes_[ch].recording == nullptr) continue;
    placed.push_back({&shapes_[ch], left + static_cast<double>(i) * cellWidth, baseline});
  }
  canvas.fillShapes(placed);
  canvas.hiddenText(line, left, baseline);
}

}  // namespace kestrano
