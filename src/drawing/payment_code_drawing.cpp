#include "drawing/payment_code_drawing.hpp"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/grid_font.hpp"

namespace kestrano {

namespace {

constexpr double dot = 72.0 / 600.0;  // points
constexpr double fitSlack = 1e-9;     // a box of exactly the minimum size still fits

constexpr double barHeightMin = 18;  // points
constexpr double barHeightMax = 36;

struct Symbology {
  int zintId;
  int quietModules;  // on each side
  int dotsMin;       // a module's dots
  int dotsMax;
};

constexpr Symbology code128{BARCODE_CODE128, 10, 5, 10};
constexpr Symbology qr{BARCODE_QRCODE, 4, 6, 20};

// A dark area of the symbol in modules across; down, in modules for QR and
// as a fraction of the bar height for Code 128.
struct ModuleRect {
  double x, y, width, height;
};

struct EncodedCode {
  int columns = 0;  // modules across, without quiet zones
  int rows = 0;     // modules down (1 for Code 128)
  std::vector<ModuleRect> rects;
};

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

bool printableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 32 && ch <= 126; });
}

std::optional<EncodedCode> encode(const Symbology& symbology, std::string_view text) {
  if (text.empty() || !printableAscii(text)) return std::nullopt;
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) return std::nullopt;
  symbol->symbology = symbology.zintId;
  symbol->input_mode = DATA_MODE;
  symbol->show_hrt = 0;                              // the text is drawn here, in the coupon's font
  symbol->output_options |= BARCODE_NO_QUIET_ZONES;  // the quiet zones are laid out here
  if (symbology.zintId == BARCODE_QRCODE) symbol->option_1 = 2;  // level M
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(text.size())) >= ZINT_ERROR) {
    return std::nullopt;
  }
  if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector ||
      symbol->width <= 0 || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
    return std::nullopt;
  }
  EncodedCode code;
  code.columns = symbol->width;
  code.rows = symbology.zintId == BARCODE_QRCODE ? symbol->rows : 1;
  // zint's vector units are a fixed number per module; its height spans all rows.
  const double unitsAcross = symbol->vector->width / static_cast<float>(code.columns);
  const double unitsDown = symbol->vector->height / static_cast<float>(code.rows);
  for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
    code.rects.push_back(
        {r->x / unitsAcross, r->y / unitsDown, r->width / unitsAcross, r->height / unitsDown});
  }
  return code;
}

// The Code 128 text's font at the style's size, measured without hinting so
// that its sizes are the same on every surface.
class TextFont {
 public:
  explicit TextFont(const PaymentCodeStyle& style) : size_(style.textSize) {
    face_ = cairo_font_face_reference(style.textFace ? style.textFace
                                                     : GridFont::shared(gridFontPath()).face());
    options_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, size_, size_);
    cairo_matrix_init_identity(&identity);
    scaled_ = cairo_scaled_font_create(face_, &fontMatrix, &identity, options_);
  }
  ~TextFont() {
    cairo_scaled_font_destroy(scaled_);
    cairo_font_options_destroy(options_);
    cairo_font_face_destroy(face_);
  }
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  bool usable() const { return cairo_scaled_font_status(scaled_) == CAIRO_STATUS_SUCCESS; }

  // The text's line: ascent and descent of the font, and the span across of
  // both its advance and its ink, from the pen position.
  struct Line {
    double ascent = 0;
    double height = 0;
    double left = 0;
    double right = 0;
  };
  Line measure(const std::string& text) const {
    cairo_font_extents_t font;
    cairo_text_extents_t ink;
    cairo_scaled_font_extents(scaled_, &font);
    cairo_scaled_font_text_extents(scaled_, text.c_str(), &ink);
    return {font.ascent, font.ascent + font.descent, std::min(0.0, ink.x_bearing),
            std::max(ink.x_advance, ink.x_bearing + ink.width)};
  }

  // The text's glyphs as shapes at the pen position (x, baseline), the same
  // outlines as the font's: not text, so the page's text stays the printer's
  // paper alone, as a program reading the page back expects.
  void drawShapes(PageCanvas& canvas, const std::string& text, double x, double baseline) const;

 private:
  double size_;
  cairo_font_face_t* face_ = nullptr;
  cairo_font_options_t* options_ = nullptr;
  cairo_scaled_font_t* scaled_ = nullptr;
};

void TextFont::drawShapes(PageCanvas& canvas, const std::string& text, double x,
                          double baseline) const {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(scaled_, x, baseline, text.data(),
                                       static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                       nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  canvas.fillGlyphs(scaled_, std::span(glyphs, static_cast<size_t>(count)));
  cairo_glyph_free(glyphs);
}

// Where each part goes, in points from the box's top left corner.
struct Layout {
  double module = 0;
  double codeLeft = 0;   // the quiet zone's left edge
  double barHeight = 0;  // Code 128; for QR the symbol with its quiet zone is square
  double textPen = 0;    // Code 128: the pen's position across and the baseline
  double textBaseline = 0;
  double width = 0;  // the whole extent
  double height = 0;
};

// The largest module of whole dots, within the symbology's limits, that puts
// `modules` across `room`; nothing when even the smallest one does not fit.
std::optional<double> moduleFor(const Symbology& symbology, int modules, double room) {
  const int dots =
      std::min(symbology.dotsMax, static_cast<int>(std::floor(room / (modules * dot) + fitSlack)));
  if (dots < symbology.dotsMin) return std::nullopt;
  return dots * dot;
}

std::optional<Layout> layCode128(const EncodedCode& code, const TextFont::Line& text,
                                 double boxWidth, double boxHeight) {
  const int modules = code.columns + 2 * code128.quietModules;
  const auto module = moduleFor(code128, modules, boxWidth);
  if (!module) return std::nullopt;
  const double codeWidth = modules * *module;
  const double textWidth = text.right - text.left;
  Layout layout;
  layout.module = *module;
  layout.width = std::max(codeWidth, textWidth);
  if (layout.width > boxWidth + fitSlack) return std::nullopt;
  layout.barHeight = std::min(barHeightMax, boxHeight - text.height);
  if (layout.barHeight < barHeightMin - fitSlack) return std::nullopt;
  layout.height = layout.barHeight + text.height;
  layout.codeLeft = (layout.width - codeWidth) / 2;
  layout.textPen = (layout.width - textWidth) / 2 - text.left;
  layout.textBaseline = layout.barHeight + text.ascent;
  return layout;
}

std::optional<Layout> layQr(const EncodedCode& code, double boxWidth, double boxHeight) {
  const int modules = std::max(code.columns, code.rows) + 2 * qr.quietModules;
  const auto module = moduleFor(qr, modules, std::min(boxWidth, boxHeight));
  if (!module) return std::nullopt;
  Layout layout;
  layout.module = *module;
  layout.width = layout.height = modules * *module;
  return layout;
}

void fillBars(PageCanvas& canvas, const EncodedCode& code, double left, double top, double module,
              double moduleHeight) {
  std::vector<PointBox> bars;
  bars.reserve(code.rects.size());
  for (const ModuleRect& r : code.rects) {
    bars.push_back(
        {left + r.x * module, top + r.y * moduleHeight, r.width * module, r.height * moduleHeight});
  }
  canvas.fillRectangles(bars);
}

}  // namespace

std::optional<PaymentCodeSize> paymentCodeMinimumSize(PaymentCodeKind kind, std::string_view text,
                                                      const PaymentCodeStyle& style) {
  if (kind == PaymentCodeKind::none) return PaymentCodeSize{};
  if (kind == PaymentCodeKind::qr) {
    const auto code = encode(qr, text);
    if (!code) return std::nullopt;
    const double side =
        (std::max(code->columns, code->rows) + 2 * qr.quietModules) * qr.dotsMin * dot;
    return PaymentCodeSize{side, side};
  }
  const auto code = encode(code128, text);
  const TextFont font(style);
  if (!code || !font.usable()) return std::nullopt;
  const TextFont::Line line = font.measure(std::string(text));
  const double codeWidth = (code->columns + 2 * code128.quietModules) * code128.dotsMin * dot;
  return PaymentCodeSize{std::max(codeWidth, line.right - line.left), barHeightMin + line.height};
}

PaymentCodeDrawing drawPaymentCode(cairo_t* cr, PaymentCodeKind kind, std::string_view text,
                                   const PointBox& box, const PaymentCodeStyle& style) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  CairoCanvas canvas(cr);
  const PaymentCodeDrawing drawing = drawPaymentCode(canvas, kind, text, box, style);
  cairo_restore(cr);
  return drawing;
}

PaymentCodeDrawing drawPaymentCode(PageCanvas& canvas, PaymentCodeKind kind, std::string_view text,
                                   const PointBox& box, const PaymentCodeStyle& style) {
  PaymentCodeDrawing drawing;
  drawing.extent = {box.x, box.y, 0, 0};
  if (kind == PaymentCodeKind::none) return drawing;

  const Symbology& symbology = kind == PaymentCodeKind::qr ? qr : code128;
  const auto code = encode(symbology, text);
  if (!code) {
    drawing.status = PaymentCodeStatus::cannotEncode;
    return drawing;
  }
  const std::string shown(text);
  std::optional<TextFont> font;
  std::optional<Layout> layout;
  if (kind == PaymentCodeKind::qr) {
    layout = layQr(*code, box.width, box.height);
  } else if (font.emplace(style); font->usable()) {
    layout = layCode128(*code, font->measure(shown), box.width, box.height);
  }
  if (!layout) {
    drawing.status = PaymentCodeStatus::doesNotFit;
    return drawing;
  }

  const double quiet = symbology.quietModules * layout->module;
  if (kind == PaymentCodeKind::qr) {
    fillBars(canvas, *code, box.x + quiet, box.y + quiet, layout->module, layout->module);
  } else {
    fillBars(canvas, *code, box.x + layout->codeLeft + quiet, box.y, layout->module,
             layout->barHeight);
    font->drawShapes(canvas, shown, box.x + layout->textPen, box.y + layout->textBaseline);
  }

  drawing.extent = {box.x, box.y, layout->width, layout->height};
  drawing.moduleSize = layout->module;
  return drawing;
}

}  // namespace kestrano
