#include "fonts/grid_font.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "fonts/drawing_error.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/installed_fonts.hpp"
#include "pages/sheet_layout.hpp"
#include "rules/cp437.hpp"

namespace kestrano {
namespace {

// The grid's font unless another is asked for, and the package that installs it.
constexpr const char* gridFamily = "DejaVu Sans Mono";
constexpr const char* gridFamilyPackage = "fonts-dejavu-core";

// How far a stretched glyph reaches past its line, shared above and below.
// Without it a seam pixel shows at some resolutions.
constexpr double boxOverlap = 0.3;

// The vertical extent of the full block, in font units: the box glyphs are
// drawn to fit the line with it. A font without one falls back on its ascent.
void blockExtent(FT_Face face, double& bottom, double& top) {
  const FT_UInt block = FT_Get_Char_Index(face, 0x2588);
  if (block != 0 && FT_Load_Glyph(face, block, FT_LOAD_NO_SCALE) == 0) {
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    top = static_cast<double>(m.horiBearingY);
    bottom = top - static_cast<double>(m.height);
  } else {
    top = face->ascender;
    bottom = face->descender;
  }
}

}  // namespace

std::string gridFontPath(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const char* fromEnvironment = std::getenv("KESTRANO_FONT");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  std::string installed = installedFontFile(gridFamily);
  if (installed.empty()) {
    throw DrawingError(std::string("the font ") + gridFamily + " (" + gridFamilyPackage +
                       ") is not installed (KESTRANO_FONT names another)");
  }
  return installed;
}

GridFont::GridFont(const std::string& path) : path_(path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw DrawingError("the font " + path + " is not there (KESTRANO_FONT names another)");
  }
  FreeTypeFace ft(path, "the font " + path + " is not a scalable font FreeType can read");
  FT_Face face = ft.face();

  // The size at which one advance is exactly a cell; a monospaced font's
  // digits have the common advance.
  const FT_UInt zero = FT_Get_Char_Index(face, '0');
  double advance = face->max_advance_width;
  if (zero != 0 && FT_Load_Glyph(face, zero, FT_LOAD_NO_SCALE) == 0) {
    advance = static_cast<double>(face->glyph->advance.x);
  }
  const double size = cellWidth * face->units_per_EM / advance;
  const double pointsPerUnit = size / face->units_per_EM;

  double bottom = 0, top = 0;
  blockExtent(face, bottom, top);
  const double stretch = (lineHeight + boxOverlap) / ((top - bottom) * pointsPerUnit);
  cairo_matrix_init_scale(&textMatrix_, size, size);
  cairo_matrix_init_scale(&boxMatrix_, size, size * stretch);
  // The text sits where the font places it against its own block, the block
  // centred on the line.
  textBaseline_ = lineHeight / 2 + (top + bottom) / 2 * pointsPerUnit;
  boxBaseline_ = -boxOverlap / 2 + top * pointsPerUnit * stretch;

  const double perMille = 1000.0 / face->units_per_EM;
  const char* name = FT_Get_Postscript_Name(face);
  facts_.postScriptName = name != nullptr ? name : "GridFont";
  facts_.bbox[0] = static_cast<double>(face->bbox.xMin) * perMille;
  facts_.bbox[1] = static_cast<double>(face->bbox.yMin) * perMille;
  facts_.bbox[2] = static_cast<double>(face->bbox.xMax) * perMille;
  facts_.bbox[3] = static_cast<double>(face->bbox.yMax) * perMille;
  // Whole units toward zero, as cairo gives them: a reader sizes each word's
  // box by them, and the pages read back the same whichever of the two drew them.
  facts_.ascent = std::trunc(face->ascender * perMille);
  facts_.descent = std::trunc(face->descender * perMille);
  facts_.capHeight = facts_.bbox[3];
  facts_.advance = advance * perMille;

  for (int byte = 0; byte < 256; ++byte) {
    const char32_t c = cp437Glyph(static_cast<std::uint8_t>(byte));
    Glyph& g = glyphs_[static_cast<size_t>(byte)];
    g.blank = c == U' ';
    g.stretched = c >= 0x2500 && c <= 0x259F;
    g.index = FT_Get_Char_Index(face, c);
    // How far down the line its ink reaches, for what must keep clear of it.
    if (!g.blank && g.index != 0 &&
        FT_Load_Glyph(face, static_cast<FT_UInt>(g.index), FT_LOAD_NO_SCALE) == 0) {
      const double scale = pointsPerUnit * (g.stretched ? stretch : 1);
      const double baseline = g.stretched ? boxBaseline_ : textBaseline_;
      const auto& metrics = face->glyph->metrics;
      inkTop_[static_cast<size_t>(byte)] =
          static_cast<float>(baseline - static_cast<double>(metrics.horiBearingY) * scale);
      inkBottom_[static_cast<size_t>(byte)] = static_cast<float>(
          baseline - static_cast<double>(metrics.horiBearingY - metrics.height) * scale);
    }
  }

  face_ = ft.giveToCairo();
}

const GridFont& GridFont::shared(const std::string& path) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<GridFont>> loaded;
  const std::lock_guard lock(guard);
  std::unique_ptr<GridFont>& font = loaded[path];
  if (!font) font = std::make_unique<GridFont>(path);
  return *font;
}

GridFont::~GridFont() {
  cairo_font_face_destroy(face_);
}

}  // namespace kestrano
