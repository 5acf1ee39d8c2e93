/*
 * Turns the text of printing options and environment variables into one PrintSettings, and words
 * each refusal or remark as a ready sentence. Command-line values go in first and raise the Given
 * flags; the environment reader looks at those flags, so it has to run second. The checks and
 * notices that depend on the destination belong after both, when it is final. An empty result
 * means there is nothing to report.
 */
#include "options/print_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrano {

// The extern declaration in the header included above gives this constant external linkage;
// without it a const at namespace scope would stay private to this file.
const char* const printOptionsHelp =
    "  --printer DEST        where print jobs go: a path (LPT1, /dev/usb/lp0, a FIFO),\n"
    "                        pdf:DIR, cups, cups:QUEUE or cups-raw:QUEUE\n"
    "                        (default: $KESTRANO_PRINTER, else LPT1 in this folder)\n"
    "  --forms three|single  forms on PDF pages: three to a sheet, or one a page\n"
    "  --media letter|a4     the sheet of PDF pages\n"
    "  --payment-code code128|qr|none\n"
    "                        a payment code on each coupon of PDF pages\n"
    "                        (default: $KESTRANO_PAYMENT_CODE, else none)\n"
    "  --scan-line TEMPLATE  an OCR-A scan line for a lockbox on each coupon of PDF\n"
    "                        pages, such as 'a12 n3 d m9 c' (see the manual page;\n"
    "                        default: $KESTRANO_SCAN_LINE, else none)\n"
    "  --offset RIGHT,DOWN   moves everything drawn on PDF and CUPS pages, in inches\n"
    "                        from -0.5 to 0.5 each (such as 0.05,-0.1), to line it up\n"
    "                        with a pre-printed form\n"
    "  --cover               a cover page before each booklet's coupons on PDF and\n"
    "                        CUPS pages: the letterhead, the customer and the\n"
    "                        payment schedule, on a full Letter or A4 sheet\n";

// Keep this list in step with the branches of takePrintOption: a name listed here without a branch
// there would have its value dropped without a word, since that function returns nothing for a
// name it does not know.
bool isPrintOption(std::string_view name) {
  return name == "--printer" || name == "--forms" || name == "--media" ||
         name == "--payment-code" || name == "--scan-line" || name == "--offset";
}

bool isPrintFlag(std::string_view name) {
  return name == "--cover";
}

// An unknown name leaves the settings as they are, so a new flag has to be added both here and in
// isPrintFlag.
void takePrintFlag(std::string_view name, PrintSettings& settings) {
  if (name == "--cover") settings.cover = true;
}

namespace {

// A number written as digits and at most one decimal point, read whatever
// the locale's decimal point.
std::optional<double> decimalOf(std::string_view text) {
  // Without a point, find gives npos, so substr takes the whole text as `whole` and `fraction`
  // stays empty. For "2.5" the parts are "2" and "5".
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // One empty part is allowed, so ".5" and "5." pass while "." and the empty text do not. The
  // digit test comes before from_chars because that also reads a minus sign, exponents, "inf" and
  // "nan". A second point lands in `fraction` and fails there.
  if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction))
    return std::nullopt;
  double value = 0;
  // from_chars ignores the locale, unlike strtod, which could stop at the point where a comma is
  // the decimal mark.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ptr !=
      text.data() + text.size())
    return std::nullopt;
  return value;
}

// Inches written as an optional sign and a decimal number.
std::optional<double> inchesOf(std::string_view text) {
  // The sign is noted and cut off first, because decimalOf refuses signs. A single sign is
  // removed, so "--1" still fails, as does a lone "-".
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const auto inches = decimalOf(text);
  if (!inches) return std::nullopt;
  return negative ? -*inches : *inches;
}

}  // namespace

// Splits at the first comma; a second one stays in the `down` part and is refused as a non-digit.
// The limits are tested in inches, both ends included, before the change to points at 72 to the
// inch: "0.05,-0.1" becomes 3.6 right and -7.2 down.
std::optional<SheetOffset> parseSheetOffset(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto right = inchesOf(text.substr(0, comma));
  const auto down = inchesOf(text.substr(comma + 1));
  if (!right || !down || std::fabs(*right) > 0.5 || std::fabs(*down) > 0.5) return std::nullopt;
  return SheetOffset{*right * 72, *down * 72};
}

std::optional<std::string> checkDrawnOnlyOptions(const PrintSettings& settings) {
  if (settings.destination.drawsPages()) return std::nullopt;
  // With both options given, the offset is the one named, and the verb at the end of the sentence
  // follows the same choice. The test uses offsetGiven rather than the value, so "--offset 0,0" is
  // refused for raw bytes too.
  const char* option = settings.offsetGiven ? "--offset" : settings.cover ? "--cover" : nullptr;
  if (option == nullptr) return std::nullopt;
  return std::string(option) + " goes with drawn pages (pdf:DIR or cups[:QUEUE]); " +
         settings.destination.target + " gets the printer's raw bytes, which it cannot " +
         (settings.offsetGiven ? "move" : "carry");
}

// Each branch reads the value completely before it stores anything, so a refused value leaves the
// settings unchanged. A repeated option overwrites the earlier value.
std::optional<std::string> takePrintOption(std::string_view name, std::string_view value,
                                           PrintSettings& settings) {
  if (name == "--printer") {
    const auto destination = parsePrinterDestination(value);
    if (!destination) {
      return "unknown printer '" + std::string(value) + "': use " + destinationForms;
    }
    settings.destination = *destination;
    // Tells takeEnvironment to leave KESTRANO_PRINTER unread. The flag is needed because the
    // destination has a default, so its value alone cannot show whether it was asked for.
    settings.destinationGiven = true;
  } else if (name == "--forms") {
    if (value == "three")
      settings.sheets.forms = FormsPerSheet::three;
    else if (value == "single")
      settings.sheets.forms = FormsPerSheet::single;
    else
      return "--forms takes three or single, not '" + std::string(value) + "'";
  } else if (name == "--media") {
    if (value == "letter")
      settings.sheets.media = Media::letter;
    else if (value == "a4")
      settings.sheets.media = Media::a4;
    else
      return "--media takes letter or a4, not '" + std::string(value) + "'";
  } else if (name == "--payment-code") {
    const auto kind = parsePaymentCodeKind(value);
    if (!kind) return "--payment-code takes code128, qr or none, not '" + std::string(value) + "'";
    settings.code = *kind;
    // Set for "none" as well, so that "--payment-code none" switches off a code that
    // KESTRANO_PAYMENT_CODE would otherwise turn on.
    settings.codeGiven = true;
  } else if (name == "--scan-line") {
    TemplateReading reading = readScanLineTemplate(value);
    if (!reading.scanLine) return "--scan-line '" + std::string(value) + "': " + reading.refusal;
    settings.scanLine = std::move(reading.scanLine);
    settings.scanLineGiven = true;
  } else if (name == "--offset") {
    const auto offset = parseSheetOffset(value);
    if (!offset) {
      return "--offset takes RIGHT,DOWN in inches, each from -0.5 to 0.5 (such as 0.05,-0.1), "
             "not '" +
             std::string(value) + "'";
    }
    settings.sheets.offset = *offset;
    settings.offsetGiven = true;
  }
  return std::nullopt;
}

// Looks at the combination rather than at either option while it is read, so the two may come in
// either order. It has to be called once both have been taken.
std::optional<std::string> checkSheetOptions(const PrintSettings& settings) {
  if (settings.sheets.forms == FormsPerSheet::single && settings.sheets.media == Media::a4) {
    return "--media a4 does nothing with --forms single, which puts each form on a page of "
           "the form's own size: leave out one of them";
  }
  return std::nullopt;
}

// Stops at the first refusal, with the variables read before it already stored. The Given flags
// stay false here: they record the command line alone.
std::optional<std::string> takeEnvironment(
    PrintSettings& settings, std::optional<std::string> (*variable)(const char* name)) {
  if (!settings.destinationGiven) {
    // A variable set to an empty text counts as not set, here and for the other variables below,
    // so it keeps the default instead of being refused.
    if (const auto value = variable("KESTRANO_PRINTER"); value && !value->empty()) {
      const auto destination = parsePrinterDestination(*value);
      if (!destination)
        return "unknown printer '" + *value + "' in KESTRANO_PRINTER: use " + destinationForms;
      settings.destination = *destination;
    }
  }
  if (!settings.codeGiven) {
    if (const auto value = variable("KESTRANO_PAYMENT_CODE"); value && !value->empty()) {
      const auto kind = parsePaymentCodeKind(*value);
      if (!kind) return "KESTRANO_PAYMENT_CODE takes code128, qr or none, not '" + *value + "'";
      settings.code = *kind;
    }
  }
  if (!settings.scanLineGiven) {
    if (const auto value = variable("KESTRANO_SCAN_LINE"); value && !value->empty()) {
      TemplateReading reading = readScanLineTemplate(*value);
      if (!reading.scanLine) return "KESTRANO_SCAN_LINE '" + *value + "': " + reading.refusal;
      settings.scanLine = std::move(reading.scanLine);
    }
  }
  // A mistyped time-out is told, not replaced by the default: the run would
  // otherwise wait for a time nobody asked for.
  if (const auto value = variable("KESTRANO_CUPS_TIMEOUT"); value && !value->empty()) {
    // No Given flag guards this one, because takePrintOption has no option for the time-out. A
    // refused text leaves the field empty, which otherwise stands for the default, so the caller
    // must heed the returned reason.
    settings.cupsAnswerSeconds = parseSeconds(*value);
    if (!settings.cupsAnswerSeconds) {
      return "KESTRANO_CUPS_TIMEOUT takes a number of seconds greater than 0 (such as 30 or "
             "2.5), not '" +
             *value + "'";
    }
  }
  return std::nullopt;
}

// Zero is refused as well as text that is not a number: "0" and "0.0" give nothing, ".5" gives
// half a second.
std::optional<double> parseSeconds(std::string_view text) {
  const auto seconds = decimalOf(text);
  if (!seconds || !(*seconds > 0) || !std::isfinite(*seconds)) return std::nullopt;
  return seconds;
}

// Unlike checkDrawnOnlyOptions this is a remark, not a refusal: the raw bytes can still be printed
// without the code.
std::optional<std::string> paymentCodeNotice(const PrintSettings& settings) {
  if (settings.code == PaymentCodeKind::none || settings.destination.drawsPages())
    return std::nullopt;
  return "the payment code is drawn only on PDF pages (pdf: or cups:); " +
         settings.destination.target + " gets the printer's raw bytes without it";
}

std::optional<std::string> scanLineNotice(const PrintSettings& settings) {
  if (!settings.scanLine || settings.destination.drawsPages()) return std::nullopt;
  return "raw bytes cannot carry the scan line, which is drawn only on PDF pages (pdf: or "
         "cups:); " +
         settings.destination.target + " gets the printer's raw bytes without it";
}

// Asks the two notices whether they apply, so the conditions live in one place, but uses fixed
// texts of its own: the notices include the destination's target, whose length has no limit and
// could overflow a screen row.
std::optional<std::string> rawDestinationScreenNotice(const PrintSettings& settings) {
  const bool code = paymentCodeNotice(settings).has_value();
  const bool scanLine = scanLineNotice(settings).has_value();
  if (code && scanLine)
    return "The payment code and scan line are drawn only on pdf: and cups: pages.";
  if (scanLine) return "The scan line is drawn only on pdf: and cups: pages, not in raw bytes.";
  if (code) return "The payment code is drawn only on pdf: and cups: pages, not in raw bytes.";
  return std::nullopt;
}

}  // namespace kestrano
