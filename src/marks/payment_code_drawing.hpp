#pragma once

// A coupon's payment code drawn on a page as filled rectangles and glyph
// shapes, so that it stays sharp at any printer resolution.
//
// Sizes follow the printers: a module is a whole number of 1/600 inch dots,
// so every bar comes out the same number of dots wide on 600 and 1200 dpi
// printers. Code 128 modules are 6 to 10 dots (10 to 16.7 mil, 0.25 to 0.42 mm), with 10
// modules of quiet zone on either side, bars 0.25 to 0.5 inch tall and the
// text beneath; QR modules are 6 to 20 dots (0.25 to 0.85 mm), error
// correction level M, with 4 modules of quiet zone all round.

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/page_canvas.hpp"
#include "paper/payment_code.hpp"

namespace kestrano {

// How far a code keeps from the cells around it, in points: at least 1.5 pt
// from any printed character, whose rules reach 0.15 pt past their line.
inline constexpr double paymentCodeClearance = 2;

struct PaymentCodeStyle {
  cairo_font_face_t* textFace = nullptr;  // the Code 128 text; nullptr is the grid's font
  double textSize = 6;                    // points
};

struct PaymentCodeSize {
  double width = 0;
  double height = 0;
};

// The smallest box that holds the code of a text, quiet zones and text
// included; nothing when the symbology cannot carry the text. `none` needs
// no room.
std::optional<PaymentCodeSize> paymentCodeMinimumSize(PaymentCodeKind kind, std::string_view text,
                                                      const PaymentCodeStyle& style = {});

enum class PaymentCodeStatus {
  drawn,
  cannotEncode,  // not printable ASCII, or too long for the symbology
  doesNotFit,    // the box is smaller than the smallest readable code
};

struct PaymentCodeDrawing {
  PaymentCodeStatus status = PaymentCodeStatus::drawn;
  PointBox extent;        // what was drawn, quiet zones and text included
  double moduleSize = 0;  // points
};

// A payment code's symbol, encoded once: measured, then drawn where it fits.
class PaymentCodeSymbol {
 public:
  // Nothing when the symbology cannot carry the text (not printable ASCII,
  // or too long); `none` carries any text and draws nothing.
  static std::optional<PaymentCodeSymbol> encode(PaymentCodeKind kind, std::string_view text,
                                                 const PaymentCodeStyle& style = {});

  // A QR symbol's mask pattern (0 to 7), as its format information says;
  // nothing for another symbology. Every QR symbol of a process has the
  // mask that zint chose for its first.
  std::optional<int> qrMask() const;

  // The smallest box that holds it, quiet zones and text included; nothing
  // when its text's font cannot be used. Without its text, a Code 128's bars
  // alone (a scanner needs no text).
  std::optional<PaymentCodeSize> minimumSize(bool withText = true) const;

  // Draws it in black at the box's top left corner, with the largest module
  // that fits; the code and its quiet zones stay inside the box, a Code 128's
  // text beneath its bars where the box has room for it. Nothing is drawn
  // unless the status is `drawn`.
  PaymentCodeDrawing draw(PageCanvas& canvas, const PointBox& box) const;

  struct TextLine {  // the Code 128 text: from its pen at the left end of its baseline
    double ascent = 0;
    double height = 0;
    double left = 0;  // the span across of both its advance and its ink
    double right = 0;
  };

 private:
  PaymentCodeSymbol() = default;

  PaymentCodeKind kind_ = PaymentCodeKind::none;
  int columns_ = 0;  // modules across, without quiet zones
  int rows_ = 0;     // modules down (1 for Code 128)
  std::vector<ModuleRun> dark_;
  bool textUsable_ = false;
  TextLine line_;
  std::vector<PlacedShape> text_;  // its glyphs, from the pen
  std::string characters_;         // and its characters,
  bool gridText_ = false;          // in the grid's font
  double textSize_ = 0;
};

// The code of a payment code text (printable ASCII) drawn at once: what
// PaymentCodeSymbol does, with `cannotEncode` for a text it cannot carry.
PaymentCodeDrawing drawPaymentCode(PageCanvas& canvas, PaymentCodeKind kind, std::string_view text,
                                   const PointBox& box, const PaymentCodeStyle& style = {});
PaymentCodeDrawing drawPaymentCode(cairo_t* cr, PaymentCodeKind kind, std::string_view text,
                                   const PointBox& box, const PaymentCodeStyle& style = {});

}  // namespace kestrano
