#include "marks/payment_code_drawing.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/grid_pdf.hpp"
#include "fonts/grid_font.hpp"
#include "paper/payment_code.hpp"
#include "support/fakes.hpp"
#include "support/poppler_tools.hpp"

namespace kestrano {
namespace {

constexpr double letterWidth = 612;
constexpr double letterHeight = 792;
constexpr double dpi = 300;
constexpr double pixelsPerPoint = dpi / 72;

const std::string typicalText = "A-1001|12|$1,234.56|12/15/91|130.25";

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A command's standard output; the exit status goes to `status`.
std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  status = pclose(pipe);
  return out;
}

// Codes the way the coupons will carry them, escapes and long accounts among them.
std::string escapedText() {
  return paymentCodeText({"Jos\x82|7", " 1 ", "   $1.00", "01/01/91", "100%"});
}
std::string longAccountText() {
  return paymentCodeText({"ACCT-2024-000123456789-BRANCH-07", "36", "$12,345.67", "11/30/94",
                          "\23498.76"});  // \234 is 9C
}

struct PlacedCode {
  PaymentCodeKind kind;
  std::string text;
  PointBox box;
};

// Top to bottom on one Letter page; the 36 pt boxes are a coupon's three free lines.
std::vector<PlacedCode> pageOfCodes() {
  return {
      {PaymentCodeKind::code128, typicalText, {18 + 30 * 7.2, 36, 330, 36}},
      {PaymentCodeKind::qr, typicalText, {18 + 70 * 7.2, 96, 36, 36}},
      {PaymentCodeKind::code128,
       paymentCodeText({"A-1001", "1", "$99.99", "01/15/91"}),
       {18, 156, 240, 36}},
      {PaymentCodeKind::code128, escapedText(), {18 + 10 * 7.2, 216, 330, 36}},
      {PaymentCodeKind::qr, escapedText(), {100.5, 276.3, 36, 36}},
      {PaymentCodeKind::qr, longAccountText(), {18, 336, 36, 36}},
      {PaymentCodeKind::code128, longAccountText(), {18, 396, 576, 72}},
      {PaymentCodeKind::qr, longAccountText(), {300, 492, 120, 96}},
  };
}

bool inside(const PointBox& inner, const PointBox& outer) {
  constexpr double slack = 1e-6;
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

// The pixels of a box of a page picture, as a PNG file of their own.
void cropTo(cairo_surface_t* page, const PointBox& box, const std::string& file) {
  const int left = static_cast<int>(std::floor(box.x * pixelsPerPoint));
  const int top = static_cast<int>(std::floor(box.y * pixelsPerPoint));
  const int right = static_cast<int>(std::ceil((box.x + box.width) * pixelsPerPoint));
  const int bottom = static_cast<int>(std::ceil((box.y + box.height) * pixelsPerPoint));
  Surface crop(cairo_image_surface_create(CAIRO_FORMAT_RGB24, right - left, bottom - top));
  Context cr(cairo_create(crop.get()));
  cairo_set_source_surface(cr.get(), page, -left, -top);
  cairo_paint(cr.get());
  ASSERT_EQ(cairo_surface_write_to_png(crop.get(), file.c_str()), CAIRO_STATUS_SUCCESS);
}

TEST(PaymentCodeDrawing, ScansBackFromAPrintedPage) {
  test::TempDir dir;
  const std::string pdf = dir.file("codes.pdf");
  const std::vector<PlacedCode> codes = pageOfCodes();
  {
    Surface surface(cairo_pdf_surface_create(pdf.c_str(), letterWidth, letterHeight));
    Context cr(cairo_create(surface.get()));
    for (const auto& code : codes) {
      const PaymentCodeDrawing drawing = drawPaymentCode(cr.get(), code.kind, code.text, code.box);
      ASSERT_EQ(drawing.status, PaymentCodeStatus::drawn) << code.text;
      EXPECT_TRUE(inside(drawing.extent, code.box)) << code.text;
    }
    cairo_show_page(cr.get());
    ASSERT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
  }

  int status = 0;
  run("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + dir.file("page") + "'", status);
  ASSERT_EQ(status, 0) << "pdftoppm";
  Surface page(cairo_image_surface_create_from_png(dir.file("page.png").c_str()));
  ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(page.get()), 2550);

  // Each box alone, read only as its own symbology: the quiet zones inside the box suffice.
  std::vector<std::string> decoded;
  std::vector<std::string> expected;
  for (size_t i = 0; i < codes.size(); ++i) {
    const std::string crop = dir.file("code" + std::to_string(i) + ".png");
    cropTo(page.get(), codes[i].box, crop);
    const char* only = codes[i].kind == PaymentCodeKind::qr ? "qrcode" : "code128";
    std::string text =
        run(std::string("zbarimg --raw -q -Sdisable -S") + only + ".enable '" + crop + "'", status);
    EXPECT_EQ(status, 0) << "zbarimg on " << codes[i].text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    decoded.push_back(text);
    expected.push_back(codes[i].text);
  }
  EXPECT_EQ(decoded, expected);
}

// Whether every clearly dark pixel of one picture has some ink of the other
// within a pixel; the places where it has none, at most `shown` of them.
std::vector<std::string> inkMissing(const test::Picture& from, const test::Picture& in,
                                    size_t shown = 10) {
  std::vector<std::string> missing;
  const auto grey = [](const test::Picture& p, int x, int y) {
    return p.grey[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
  };
  for (int y = 0; y < from.height; ++y) {
    for (int x = 0; x < from.width; ++x) {
      if (grey(from, x, y) >= 64) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int nx = x + dx, ny = y + dy;
          found = nx >= 0 && ny >= 0 && nx < in.width && ny < in.height && grey(in, nx, ny) < 192;
        }
      }
      if (!found && missing.size() < shown)
        missing.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  }
  return missing;
}

// The direct PDF writer draws codes with operators of its own (the modules
// as an image mask, each glyph of the text a form drawn from a moving pen): its page, drawn by
// poppler, carries the ink of cairo's picture of the same codes, to a pixel at 300 dpi, and no
// other. The page compared is a second document's, which takes its glyph forms from what the first
// made.
TEST(PaymentCodeDrawing, TheDirectPdfDrawsTheCodesAsCairoDoes) {
  const std::vector<PlacedCode> codes = pageOfCodes();
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2550, 3300));
  {
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), pixelsPerPoint, pixelsPerPoint);
    for (const auto& code : codes) drawPaymentCode(cr.get(), code.kind, code.text, code.box);
  }
  cairo_surface_flush(surface.get());
  test::Picture cairoPicture{2550, 3300, {}};
  for (int y = 0; y < 3300; ++y) {
    const auto* row = cairo_image_surface_get_data(surface.get()) +
                      static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
    for (int x = 0; x < 2550; ++x) cairoPicture.grey.push_back(row[4 * x + 1]);  // green
  }

  test::TempDir dir;
  std::string bytes;
  for (int document = 0; document < 2; ++document) {
    bytes.clear();
    GridPdf pdf(
        GridFont::shared(gridFontPath()),
        [&bytes](std::span<const std::uint8_t> b) { bytes.append(b.begin(), b.end()); }, "codes");
    pdf.startSheet(letterWidth, letterHeight);
    for (const auto& code : codes) {
      EXPECT_EQ(drawPaymentCode(pdf, code.kind, code.text, code.box).status,
                PaymentCodeStatus::drawn)
          << code.text;
    }
    pdf.endSheet();
    pdf.finish();
  }
  dir.write("codes.pdf", bytes);
  test::run("pdftoppm -r 300 -gray -singlefile " + test::quoted(dir.file("codes.pdf")) + " " +
            test::quoted(dir.file("page")));
  const test::Picture popplerPicture = test::readPnm(test::readFile(dir.file("page.pgm")));
  ASSERT_EQ(popplerPicture.width, 2550);
  ASSERT_EQ(popplerPicture.height, 3300);

  EXPECT_EQ(inkMissing(cairoPicture, popplerPicture), std::vector<std::string>{});
  EXPECT_EQ(inkMissing(popplerPicture, cairoPicture), std::vector<std::string>{});
}

// A code drawn on a white picture at 300 dpi, a margin round its box.
struct Picture {
  static constexpr double margin = 12;  // points
  Surface surface;
  PointBox box;
  PaymentCodeDrawing drawing;

  Picture(PaymentCodeKind kind, const std::string& text, const PointBox& codeBox) : box(codeBox) {
    const int width = static_cast<int>(std::ceil((box.x + box.width + margin) * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil((box.y + box.height + margin) * pixelsPerPoint));
    surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), pixelsPerPoint, pixelsPerPoint);
    drawing = drawPaymentCode(cr.get(), kind, text, box);
    cairo_surface_flush(surface.get());
  }

  int width() const { return cairo_image_surface_get_width(surface.get()); }
  int height() const { return cairo_image_surface_get_height(surface.get()); }
  bool white(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface.get()) +
                      static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
  }

  // The pixels with any ink, as a box in pixels; empty when there are none.
  struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
  };
  Ink ink() const {
    Ink found{width(), height(), -1, -1};
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (white(x, y)) continue;
        found.left = std::min(found.left, x);
        found.right = std::max(found.right, x);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
      }
    }
    return found;
  }
};

// In pixels: the first one that an edge at `points` leaves ink in, and the
// last one before an edge there; cairo's coverage is in 1/256 pixel steps.
constexpr double coverageStep = 1.0 / 256;
int pixelFrom(double points) {
  return static_cast<int>(std::floor(points * pixelsPerPoint + coverageStep));
}
int pixelTo(double points) {
  return static_cast<int>(std::ceil(points * pixelsPerPoint - coverageStep)) - 1;
}

TEST(PaymentCodeDrawing, KeepsTheQuietZonesAndEverythingInsideItsBox) {
  const PlacedCode cases[] = {
      {PaymentCodeKind::code128, typicalText, {20.3, 15.7, 330, 36}},
      {PaymentCodeKind::code128, escapedText(), {13.1, 12.9, 340, 40}},
      {PaymentCodeKind::code128, longAccountText(), {12, 12, 700, 90}},  // the largest module
      {PaymentCodeKind::qr, typicalText, {12.6, 13.4, 36, 36}},
      {PaymentCodeKind::qr, longAccountText(), {15.25, 12.5, 30.1, 44}},
      {PaymentCodeKind::qr, typicalText, {12, 12, 200, 150}},  // the largest module
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Picture picture(c.kind, c.text, c.box);
    ASSERT_EQ(picture.drawing.status, PaymentCodeStatus::drawn);
    const PointBox& extent = picture.drawing.extent;
    EXPECT_TRUE(inside(extent, c.box));
    EXPECT_DOUBLE_EQ(extent.x, c.box.x);
    EXPECT_DOUBLE_EQ(extent.y, c.box.y);

    const auto ink = picture.ink();
    ASSERT_FALSE(ink.empty());
    // Nothing at all outside the drawn extent (so none outside the box) ...
    EXPECT_GE(ink.left, pixelFrom(extent.x));
    EXPECT_GE(ink.top, pixelFrom(extent.y));
    EXPECT_LE(ink.right, pixelTo(extent.x + extent.width));
    EXPECT_LE(ink.bottom, pixelTo(extent.y + extent.height));
    // ... and the symbol starts and ends right at its quiet zones.
    const double module = picture.drawing.moduleSize;
    const double quiet = (c.kind == PaymentCodeKind::qr ? 4 : 10) * module;
    EXPECT_EQ(ink.left, pixelFrom(extent.x + quiet));
    EXPECT_EQ(ink.right, pixelTo(extent.x + extent.width - quiet));
    if (c.kind == PaymentCodeKind::qr) {
      EXPECT_NEAR(extent.width, extent.height, 1e-9);
      EXPECT_EQ(ink.top, pixelFrom(extent.y + quiet));
      EXPECT_EQ(ink.bottom, pixelTo(extent.y + extent.height - quiet));
    } else {
      EXPECT_EQ(ink.top, pixelFrom(extent.y));                       // the bars
      EXPECT_GT(ink.bottom, pixelTo(extent.y + extent.height - 4));  // the text's letters
    }
    // Modules of whole 1/600 inch dots, no smaller than scanners read.
    const double dots = module * 600 / 72;
    EXPECT_NEAR(dots, std::round(dots), 1e-9);
    EXPECT_GE(module, c.kind == PaymentCodeKind::qr ? 0.72 - 1e-9 : 0.54);
  }
}

// The QR code's format information, read back from its picture, says error
// correction level M: the 15 bits beside the top left finder (row 8 and
// column 8), unmasked, are a valid BCH codeword whose two top bits are 00.
TEST(PaymentCodeDrawing, TheQrCodeCorrectsErrorsAtLevelM) {
  for (const std::string& text : {typicalText, longAccountText(), std::string("1")}) {
    SCOPED_TRACE(text);
    const Picture picture(PaymentCodeKind::qr, text, {12, 12, 72, 72});
    ASSERT_EQ(picture.drawing.status, PaymentCodeStatus::drawn);
    const double module = picture.drawing.moduleSize;
    const double origin = 12 + 4 * module;  // past the quiet zone
    const auto dark = [&](int column, int row) {
      return !picture.white(static_cast<int>((origin + (column + 0.5) * module) * pixelsPerPoint),
                            static_cast<int>((origin + (row + 0.5) * module) * pixelsPerPoint));
    };
    // Most significant bit first, the timing pattern's module passed over.
    const std::pair<int, int> places[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8},
                                          {5, 8}, {7, 8}, {8, 8}, {8, 7}, {8, 5},
                                          {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
    unsigned bits = 0;
    for (const auto& [column, row] : places) bits = (bits << 1) | (dark(column, row) ? 1u : 0u);
    const unsigned format = bits ^ 0x5412u;
    const unsigned data = format >> 10;
    unsigned check = data << 10;  // the remainder by the generator 10100110111
    for (int bit = 14; bit >= 10; --bit) {
      if (check & (1u << bit)) check ^= 0x537u << (bit - 10);
    }
    EXPECT_EQ(format & 0x3FFu, check) << "not format information: " << bits;
    EXPECT_EQ(data >> 3, 0u) << "level bits " << (data >> 3) << " (L 1, M 0, Q 3, H 2)";
  }
}

TEST(PaymentCodeDrawing, TheMinimumSizeFitsAndAnythingSmallerIsRefused) {
  const std::pair<PaymentCodeKind, std::string> cases[] = {
      {PaymentCodeKind::code128, typicalText},   {PaymentCodeKind::qr, typicalText},
      {PaymentCodeKind::code128, escapedText()}, {PaymentCodeKind::qr, longAccountText()},
      {PaymentCodeKind::code128, "1"},           {PaymentCodeKind::qr, "1"},
  };
  for (const auto& [kind, text] : cases) {
    SCOPED_TRACE(text);
    const auto size = paymentCodeMinimumSize(kind, text);
    ASSERT_TRUE(size);
    const PointBox exact{12, 12, size->width, size->height};
    const Picture fits(kind, text, exact);
    EXPECT_EQ(fits.drawing.status, PaymentCodeStatus::drawn);
    EXPECT_NEAR(fits.drawing.extent.width, size->width, 1e-9);
    EXPECT_NEAR(fits.drawing.extent.height, size->height, 1e-9);
    // A Code 128 too low for its text has its bars alone, down to their own minimum.
    const auto bars = paymentCodeMinimumSize(kind, text);
    const PaymentCodeSize least = kind == PaymentCodeKind::code128
                                      ? *PaymentCodeSymbol::encode(kind, text)->minimumSize(false)
                                      : *bars;
    if (kind == PaymentCodeKind::code128) {
      const Picture low(kind, text, {12, 12, size->width, size->height - 0.1});
      EXPECT_EQ(low.drawing.status, PaymentCodeStatus::drawn);
      EXPECT_LE(low.drawing.extent.height, size->height - 0.1 + 1e-9);
    }
    for (const PointBox& smaller : {PointBox{12, 12, least.width - 0.1, size->height},
                                    PointBox{12, 12, size->width, least.height - 0.1}}) {
      const Picture refused(kind, text, smaller);
      EXPECT_EQ(refused.drawing.status, PaymentCodeStatus::doesNotFit);
      EXPECT_TRUE(refused.ink().empty());
    }
  }
}

struct RefusalCase {
  PaymentCodeKind kind;
  std::string text;
  PointBox box;
  PaymentCodeStatus status;
};

TEST(PaymentCodeDrawing, RefusesWhatCannotBeReadOrCarried) {
  const std::string tooLong(400, '7');
  const auto tooSmall = PaymentCodeStatus::doesNotFit;
  const auto cannot = PaymentCodeStatus::cannotEncode;
  const RefusalCase cases[] = {
      // Three coupon lines of 30 columns are too narrow for the usual text.
      {PaymentCodeKind::code128, typicalText, {12, 12, 216, 36}, tooSmall},
      {PaymentCodeKind::code128, typicalText, {12, 12, 400, 17}, tooSmall},  // bars under 0.25 in
      {PaymentCodeKind::qr, typicalText, {12, 12, 36, 26}, tooSmall},
      {PaymentCodeKind::qr, longAccountText(), {12, 12, 20, 36}, tooSmall},
      {PaymentCodeKind::code128, tooLong, {12, 12, 5000, 72}, cannot},
      {PaymentCodeKind::code128, "Jos\x82", {12, 12, 330, 36}, cannot},  // an unescaped byte
      {PaymentCodeKind::qr, "A\n1", {12, 12, 72, 72}, cannot},
      {PaymentCodeKind::qr, "", {12, 12, 72, 72}, cannot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const Picture picture(c.kind, c.text, c.box);
    EXPECT_EQ(picture.drawing.status, c.status);
    EXPECT_TRUE(picture.ink().empty());
  }
  EXPECT_FALSE(paymentCodeMinimumSize(PaymentCodeKind::code128, tooLong));
  EXPECT_FALSE(paymentCodeMinimumSize(PaymentCodeKind::qr, "A\n1"));

  // The codes after the refusals are whole: nothing of a refused one is left in them.
  test::TempDir dir;
  for (const auto& [kind, symbology] :
       {std::pair{PaymentCodeKind::qr, "qrcode"}, std::pair{PaymentCodeKind::code128, "code128"}}) {
    EXPECT_EQ(paymentCodeMinimumSize(kind, std::string(8000, '7')),
              std::nullopt);  // zint refuses it
    const Picture picture(kind, typicalText, {12, 12, 340, 72});
    ASSERT_EQ(picture.drawing.status, PaymentCodeStatus::drawn);
    const std::string png = dir.file(std::string(symbology) + ".png");
    ASSERT_EQ(cairo_surface_write_to_png(picture.surface.get(), png.c_str()), CAIRO_STATUS_SUCCESS);
    int status = 0;
    EXPECT_EQ(
        run("zbarimg --raw -q -Sdisable -S" + std::string(symbology) + ".enable '" + png + "'",
            status),
        typicalText + "\n");
  }
}

// zint's choice of a QR mask, among all eight, is made for the first code and
// kept: every later code, of any size, has that mask, stays at level M (as
// its format information says) and reads back whole.
TEST(PaymentCodeDrawing, QrCodesKeepOneMaskAtLevelMAndReadBack) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 10; ++i) {
    texts.push_back(paymentCodeText({"ACCT-" + std::to_string(1000 + 37 * i), std::to_string(i),
                                     "$" + std::to_string(50 + 13 * i) + ".25",
                                     (i < 10 ? "0" : "") + std::to_string(i) + "/15/91"}));
  }
  texts.push_back(escapedText());
  texts.push_back(longAccountText());
  std::optional<int> first;
  test::TempDir dir;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto symbol = PaymentCodeSymbol::encode(PaymentCodeKind::qr, text);
    ASSERT_TRUE(symbol);
    const std::optional<int> mask = symbol->qrMask();
    ASSERT_TRUE(mask) << "the format information does not say level M";
    if (!first) first = mask;
    EXPECT_EQ(mask, first);

    const Picture picture(PaymentCodeKind::qr, text, {12, 12, 96, 96});
    ASSERT_EQ(picture.drawing.status, PaymentCodeStatus::drawn);
    const std::string png = dir.file("qr.png");
    ASSERT_EQ(cairo_surface_write_to_png(picture.surface.get(), png.c_str()), CAIRO_STATUS_SUCCESS);
    int status = 0;
    EXPECT_EQ(run("zbarimg --raw -q -Sdisable -Sqrcode.enable '" + png + "'", status), text + "\n");
  }
  EXPECT_EQ(PaymentCodeSymbol::encode(PaymentCodeKind::code128, typicalText)->qrMask(),
            std::nullopt);
}

TEST(PaymentCodeDrawing, NoneDrawsNothingAndNeedsNoRoom) {
  const Picture picture(PaymentCodeKind::none, typicalText, {12, 12, 288, 36});
  EXPECT_EQ(picture.drawing.status, PaymentCodeStatus::drawn);
  EXPECT_EQ(picture.drawing.extent.width, 0);
  EXPECT_TRUE(picture.ink().empty());
  const auto size = paymentCodeMinimumSize(PaymentCodeKind::none, typicalText);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 0);
  EXPECT_EQ(size->height, 0);
}

}  // namespace
}  // namespace kestrano
