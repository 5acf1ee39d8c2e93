#include "marks/payment_code_drawing.hpp"

#include <zint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fonts/grid_font.hpp"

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

constexpr Symbology code128{BARCODE_CODE128, 10, 6, 10};  // 10 to 16.7 mil
constexpr Symbology qr{BARCODE_QRCODE, 4, 6, 20};

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

bool printableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 32 && ch <= 126; });
}

// The symbol's modules: its size, and its dark modules as runs along each row.
struct Modules {
  int columns = 0;
  int rows = 0;
  std::vector<ModuleRun> dark;
};

bool sameRuns(const std::vector<ModuleRun>& a, const std::vector<ModuleRun>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const ModuleRun& x, const ModuleRun& y) {
        return x.column == y.column && x.row == y.row && x.columns == y.columns && x.rows == y.rows;
      });
}

// Whether the module at (row, column) is dark.
bool darkAt(const std::vector<ModuleRun>& dark, int row, int column) {
  return std::any_of(dark.begin(), dark.end(), [&](const ModuleRun& run) {
    return row >= run.row && row < run.row + run.rows && column >= run.column &&
           column < run.column + run.columns;
  });
}

// The mask pattern a QR symbol was given, read from its format information:
// the first five of its fifteen bits (the level, then the mask, under the
// standard's XOR pattern) lie on row 8 from the left edge, most significant
// first. Nothing unless they say level M, the level the codes are made at.
std::optional<int> qrMaskOf(const std::vector<ModuleRun>& dark) {
  int bits = 0;
  for (int column = 0; column < 5; ++column) bits = bits << 1 | (darkAt(dark, 8, column) ? 1 : 0);
  bits ^= 0x15;  // the top five bits of the format's XOR pattern, 101010000010010
  constexpr int levelM = 0;
  if (bits >> 3 != levelM) return std::nullopt;
  return bits & 7;
}

// The dark modules of a symbol of that size as runs along each row.
template <typename Dark>
std::vector<ModuleRun> darkRuns(int rows, int columns, Dark dark) {
  std::vector<ModuleRun> runs;
  runs.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) / 4);
  for (int row = 0; row < rows; ++row) {
    int first = -1;  // of the run under way
    for (int column = 0; column <= columns; ++column) {
      const bool isDark = column < columns && dark(row, column);
      if (isDark && first < 0) first = column;
      if (!isDark && first >= 0) {
        runs.push_back({first, row, column - first, 1});
        first = -1;
      }
    }
  }
  return runs;
}

// zint's own rows of the modules, a bit a module from the least significant
// bit of each byte up, as zint keeps them since 2.9.
bool encodedDark(const zint_symbol& symbol, int row, int column) {
  return ((symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

// The codes' symbol, for the process: see encodeModules.
std::unique_ptr<zint_symbol, SymbolDeleter>& sharedSymbol() {
  static std::unique_ptr<zint_symbol, SymbolDeleter> symbol;
  return symbol;
}

std::optional<Modules> encodeWith(const Symbology& symbology, std::string_view text,
                                  std::optional<int> qrMask, std::optional<bool> (&rowsAgree)[2]) {
  std::unique_ptr<zint_symbol, SymbolDeleter>& symbol = sharedSymbol();
  if (!symbol) symbol.reset(ZBarcode_Create());
  if (!symbol) return std::nullopt;
  ZBarcode_Clear(symbol.get());
  symbol->symbology = symbology.zintId;
  symbol->input_mode = DATA_MODE;
  symbol->show_hrt = 0;  // the text is drawn here, in the coupon's font
  // The modules as a picture of one pixel each, "1" dark and "0" light: the
  // quiet zones, the sizes and the bar height are laid out here.
  symbol->output_options = BARCODE_NO_QUIET_ZONES | OUT_BUFFER_INTERMEDIATE;
  symbol->scale = 0.5F;  // zint's scale 1 draws a module two pixels wide
  symbol->height = 1;    // Code 128: one row
  const bool isQr = symbology.zintId == BARCODE_QRCODE;
  symbol->option_1 = isQr ? 2 : -1;  // QR: level M
  symbol->option_2 = 0;
  symbol->option_3 = isQr && qrMask ? (*qrMask + 1) << 8 : 0;  // zint takes the mask plus one
  std::optional<bool>& agree = rowsAgree[isQr ? 1 : 0];
  const bool drawPicture = agree != true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(text.size())) >= ZINT_ERROR ||
      (drawPicture && (ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR || !symbol->bitmap))) {
    symbol.reset(ZBarcode_Create());  // clearing keeps only what a whole code wrote
    return std::nullopt;
  }
  Modules modules;
  modules.columns = symbol->width;
  modules.rows = isQr ? symbol->rows : 1;
  if (modules.columns <= 0 || modules.columns > 8 * 144 || modules.rows > 200) return std::nullopt;
  const zint_symbol& encoded = *symbol;
  modules.dark = darkRuns(modules.rows, modules.columns, [&encoded](int row, int column) {
    return encodedDark(encoded, row, column);
  });
  if (drawPicture) {
    if (symbol->bitmap_width != modules.columns || symbol->bitmap_height != modules.rows)
      return std::nullopt;  // not one pixel a module: nothing here can be trusted
    const auto* pixel = reinterpret_cast<const char*>(symbol->bitmap);
    const int columns = modules.columns;
    std::vector<ModuleRun> pictured =
        darkRuns(modules.rows, columns, [pixel, columns](int row, int column) {
          return pixel[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                       static_cast<size_t>(column)] == '1';
        });
    if (!agree) agree = sameRuns(pictured, modules.dark);
    modules.dark = std::move(pictured);
  }
  return modules;
}

std::optional<Modules> encodeModules(const Symbology& symbology, std::string_view text) {
  if (text.empty() || !printableAscii(text)) return std::nullopt;
  // One symbol for the process, cleared for each code: making one costs zint
  // as much as encoding. Every setting is made again, since zint changes some.
  static std::mutex guard;
  // The QR mask zint chooses for a payment code text of the usual shape,
  // kept for every code: zint scores all eight masks of a code to choose,
  // most of a QR code's cost, and the payment code texts are short and of
  // one shape, so that one choice suits them all (any mask is a valid code).
  // It is chosen from one text, not from whichever code comes first, so that
  // a code is drawn the same whatever was drawn before it.
  static std::optional<int> qrMask;
  static bool qrMaskChosen = false;
  // Whether zint's rows of modules are as its picture of them shows, for
  // Code 128 and for QR: seen on the first code of each, after which the
  // picture (a third of a QR code's cost) is no longer drawn.
  static std::optional<bool> rowsAgree[2];
  const std::lock_guard lock(guard);
  if (symbology.zintId == BARCODE_QRCODE && !qrMaskChosen) {
    qrMaskChosen = true;
    if (const auto usual =
            encodeWith(symbology, "A-1001|1|$99.99|01/15/91", std::nullopt, rowsAgree))
      qrMask = qrMaskOf(usual->dark);
  }
  return encodeWith(symbology, text, qrMask, rowsAgree);
}

// The Code 128 text's font at a style's size, measured without hinting so
// that its sizes are the same on every surface; made once for the life of
// the process. Each printable ASCII character's glyph is looked up, measured
// and shaped on its first use: a code's text is then laid out as cairo lays
// it out (one glyph a character, each from the last one's advance), without
// asking cairo again.
class TextFont {
 public:
  // The style's font; the caller holds `guard` while it uses it.
  static TextFont& shared(const PaymentCodeStyle& style) {
    static std::map<std::pair<cairo_font_face_t*, double>, std::unique_ptr<TextFont>> fonts;
    std::unique_ptr<TextFont>& font = fonts[{style.textFace, style.textSize}];
    if (!font) font.reset(new TextFont(style));
    return *font;
  }

  ~TextFont() {
    for (const Character& c : characters_) {
      if (c.shape) cairo_surface_destroy(c.shape->recording);
    }
    cairo_scaled_font_destroy(scaled_);
    cairo_font_options_destroy(options_);
    cairo_font_face_destroy(face_);
  }
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  static inline std::mutex guard;

  // The glyph shapes of a printable ASCII text from a pen at (0, 0), and its
  // line; false when the font cannot be used.
  bool layOut(std::string_view text, std::vector<PlacedShape>& shapes,
              PaymentCodeSymbol::TextLine& line) {
    if (cairo_scaled_font_status(scaled_) != CAIRO_STATUS_SUCCESS) return false;
    shapes.clear();
    double pen = 0;
    double inkLeft = 0, inkRight = 0;  // of the glyphs that have ink
    bool inked = false;
    for (const char ch : text) {
      if (ch < firstCharacter || ch > lastCharacter) return false;
      const Character& c = character(ch);
      if (!c.shape) return false;
      shapes.push_back({c.shape.get(), pen, 0});
      if (c.ink.width > 0 && c.ink.height > 0) {
        const double left = pen + c.ink.x_bearing, right = left + c.ink.width;
        inkLeft = inked ? std::min(inkLeft, left) : left;
        inkRight = inked ? std::max(inkRight, right) : right;
        inked = true;
      }
      pen += c.ink.x_advance;
    }
    line = {extents_.ascent, extents_.ascent + extents_.descent, std::min(0.0, inkLeft),
            std::max(pen, inkRight)};
    return true;
  }

 private:
  static constexpr char firstCharacter = ' ';
  static constexpr char lastCharacter = '~';

  struct Character {
    bool looked = false;
    cairo_text_extents_t ink{};  // of its glyph alone, at the pen
    std::unique_ptr<GlyphShape> shape;
  };

  explicit TextFont(const PaymentCodeStyle& style) {
    face_ = cairo_font_face_reference(style.textFace ? style.textFace
                                                     : GridFont::shared(gridFontPath()).face());
    options_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, style.textSize, style.textSize);
    cairo_matrix_init_identity(&identity);
    scaled_ = cairo_scaled_font_create(face_, &fontMatrix, &identity, options_);
    cairo_scaled_font_extents(scaled_, &extents_);
  }

  // Its glyph, measured and shaped; no shape when cairo has no glyph for it.
  const Character& character(char ch) {
    Character& c = characters_[static_cast<size_t>(ch - firstCharacter)];
    if (c.looked) return c;
    c.looked = true;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled_, 0, 0, &ch, 1, &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      cairo_scaled_font_glyph_extents(scaled_, glyphs, 1, &c.ink);
      c.shape = std::make_unique<GlyphShape>(makeGlyphShape(scaled_, glyphs[0].index));
    }
    cairo_glyph_free(glyphs);
    return c;
  }

  cairo_font_face_t* face_ = nullptr;  // held, so that no other face takes its address
  cairo_font_options_t* options_ = nullptr;
  cairo_scaled_font_t* scaled_ = nullptr;
  cairo_font_extents_t extents_{};
  std::array<Character, lastCharacter - firstCharacter + 1> characters_{};
};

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

std::optional<Layout> layCode128(int columns, const PaymentCodeSymbol::TextLine& text,
                                 double boxWidth, double boxHeight) {
  const int modules = columns + 2 * code128.quietModules;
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

std::optional<Layout> layQr(int columns, int rows, double boxWidth, double boxHeight) {
  const int modules = std::max(columns, rows) + 2 * qr.quietModules;
  const auto module = moduleFor(qr, modules, std::min(boxWidth, boxHeight));
  if (!module) return std::nullopt;
  Layout layout;
  layout.module = *module;
  layout.width = layout.height = modules * *module;
  return layout;
}

}  // namespace

std::optional<PaymentCodeSymbol> PaymentCodeSymbol::encode(PaymentCodeKind kind,
                                                           std::string_view text,
                                                           const PaymentCodeStyle& style) {
  PaymentCodeSymbol symbol;
  symbol.kind_ = kind;
  if (kind == PaymentCodeKind::none) return symbol;
  auto modules = encodeModules(kind == PaymentCodeKind::qr ? qr : code128, text);
  if (!modules) return std::nullopt;
  symbol.columns_ = modules->columns;
  symbol.rows_ = modules->rows;
  symbol.dark_ = std::move(modules->dark);
  if (kind == PaymentCodeKind::code128) {
    const std::lock_guard lock(TextFont::guard);
    symbol.textUsable_ = TextFont::shared(style).layOut(text, symbol.text_, symbol.line_);
    symbol.characters_ = text;
    symbol.gridText_ = style.textFace == nullptr;
    symbol.textSize_ = style.textSize;
  }
  return symbol;
}

std::optional<int> PaymentCodeSymbol::qrMask() const {
  if (kind_ != PaymentCodeKind::qr) return std::nullopt;
  return qrMaskOf(dark_);
}

std::optional<PaymentCodeSize> PaymentCodeSymbol::minimumSize(bool withText) const {
  if (kind_ == PaymentCodeKind::none) return PaymentCodeSize{};
  if (kind_ == PaymentCodeKind::qr) {
    const double side = (std::max(columns_, rows_) + 2 * qr.quietModules) * qr.dotsMin * dot;
    return PaymentCodeSize{side, side};
  }
  const double codeWidth = (columns_ + 2 * code128.quietModules) * code128.dotsMin * dot;
  if (!withText) return PaymentCodeSize{codeWidth, barHeightMin};
  if (!textUsable_) return std::nullopt;
  return PaymentCodeSize{std::max(codeWidth, line_.right - line_.left),
                         barHeightMin + line_.height};
}

PaymentCodeDrawing PaymentCodeSymbol::draw(PageCanvas& canvas, const PointBox& box) const {
  PaymentCodeDrawing drawing;
  drawing.extent = {box.x, box.y, 0, 0};
  if (kind_ == PaymentCodeKind::none) return drawing;

  std::optional<Layout> layout;
  bool withText = false;
  if (kind_ == PaymentCodeKind::qr) {
    layout = layQr(columns_, rows_, box.width, box.height);
  } else {
    // The text beneath the bars where the box has room for it.
    if (textUsable_) layout = layCode128(columns_, line_, box.width, box.height);
    withText = layout.has_value();
    if (!layout) layout = layCode128(columns_, TextLine{}, box.width, box.height);
  }
  if (!layout) {
    drawing.status = PaymentCodeStatus::doesNotFit;
    return drawing;
  }

  if (kind_ == PaymentCodeKind::qr) {
    const double quiet = qr.quietModules * layout->module;
    canvas.fillModules({box.x + quiet, box.y + quiet, layout->module, layout->module}, dark_);
  } else {
    const double quiet = code128.quietModules * layout->module;
    canvas.fillModules({box.x + layout->codeLeft + quiet, box.y, layout->module, layout->barHeight},
                       dark_);
    const double textX = box.x + layout->textPen, textBaseline = box.y + layout->textBaseline;
    if (withText && !(gridText_ && canvas.seenText(characters_, textX, textBaseline, textSize_))) {
      std::vector<PlacedShape> placed = text_;
      for (PlacedShape& glyph : placed) {
        glyph.x += textX;
        glyph.y += textBaseline;
      }
      canvas.fillShapes(placed);
    }
  }

  drawing.extent = {box.x, box.y, layout->width, layout->height};
  drawing.moduleSize = layout->module;
  return drawing;
}

std::optional<PaymentCodeSize> paymentCodeMinimumSize(PaymentCodeKind kind, std::string_view text,
                                                      const PaymentCodeStyle& style) {
  const auto symbol = PaymentCodeSymbol::encode(kind, text, style);
  if (!symbol) return std::nullopt;
  return symbol->minimumSize();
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
  const auto symbol = PaymentCodeSymbol::encode(kind, text, style);
  if (!symbol) return {PaymentCodeStatus::cannotEncode, {box.x, box.y, 0, 0}, 0};
  return symbol->draw(canvas, box);
}

}  // namespace kestrano
