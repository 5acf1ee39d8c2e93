#pragma once

// The printing options both programs take: the destination, the sheets that
// drawn pages go on, and the payment code. From the command line, then the
// environment for what the command line left out.

#include <optional>
#include <string>
#include <string_view>

#include "options/payment_code_option.hpp"
#include "options/printer_destination.hpp"
#include "options/scan_line_option.hpp"
#include "pages/sheet_layout.hpp"

namespace kestrano {

struct PrintSettings {
  PrinterDestination destination;
  SheetChoice sheets;
  PaymentCodeKind code = PaymentCodeKind::none;
  bool destinationGiven = false;
  bool codeGiven = false;
  std::optional<ScanLineTemplate> scanLine;  // none: no scan line
  bool scanLineGiven = false;
  // How long a CUPS scheduler may keep silent (KESTRANO_CUPS_TIMEOUT); none: the default.
  std::optional<double> cupsAnswerSeconds;
  bool offsetGiven = false;  // --offset (its value in sheets.offset)
  bool cover = false;        // a cover page with the payment schedule before each booklet
  // kestrano-print --merge NAME: every job into one document, NAME.pdf of the pdf: folder.
  std::string joinedFile;
};

// The usage lines of the printing options.
extern const char* const printOptionsHelp;

// Whether `name` (such as "--printer") is a printing option; each takes a value.
bool isPrintOption(std::string_view name);
// Whether `name` is a printing option that takes no value (--cover), and takes it.
bool isPrintFlag(std::string_view name);
void takePrintFlag(std::string_view name, PrintSettings& settings);

// The offset of --offset RIGHT,DOWN: inches right and down, each from -0.5 to
// 0.5, written as digits with at most one decimal point and a sign ("0.05,-0.1"),
// in points; nothing for any other text.
std::optional<SheetOffset> parseSheetOffset(std::string_view text);

// The refusal of options that only drawn pages carry (--offset, --cover)
// when the destination gets the printer's raw bytes, or nothing. Asked once
// the destination is known, the environment's included.
std::optional<std::string> checkDrawnOnlyOptions(const PrintSettings& settings);

// Takes one printing option's value; the reason when the value is refused.
std::optional<std::string> takePrintOption(std::string_view name, std::string_view value,
                                           PrintSettings& settings);

// The refusal of sheet options that would do nothing together (A4 for forms
// that each get a page of the form's own size), or nothing.
std::optional<std::string> checkSheetOptions(const PrintSettings& settings);

// KESTRANO_PRINTER, KESTRANO_PAYMENT_CODE and KESTRANO_SCAN_LINE for what the options left out,
// and KESTRANO_CUPS_TIMEOUT; `variable` gives an environment variable's value or nothing.
std::optional<std::string> takeEnvironment(
    PrintSettings& settings, std::optional<std::string> (*variable)(const char* name));

// A number of seconds greater than 0 written as digits with at most one
// decimal point ("30", "2.5", ".5"), or nothing for any other text.
std::optional<double> parseSeconds(std::string_view text);

// The line that says a payment code cannot be drawn on this destination, or nothing.
std::optional<std::string> paymentCodeNotice(const PrintSettings& settings);

// The line that says a scan line cannot be drawn on this destination, or nothing.
std::optional<std::string> scanLineNotice(const PrintSettings& settings);

// What those two lines say, for a screen's bottom row (79 columns at most), or nothing.
std::optional<std::string> rawDestinationScreenNotice(const PrintSettings& settings);

}  // namespace kestrano
