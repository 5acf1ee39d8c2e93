#pragma once

// Where print jobs go, as named on the command line or in KESTRANO_PRINTER.

#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

enum class DestinationKind {
  path,     // the raw bytes into a file, a device or a FIFO
  pdf,      // each job a new PDF file in a folder
  cups,     // each job drawn as PDF and submitted to a CUPS queue
  cupsRaw,  // each job's raw bytes submitted to a CUPS queue
};

struct PrinterDestination {
  DestinationKind kind = DestinationKind::path;
  std::string target = "LPT1";  // the path, the folder, or the queue (empty: the default queue)

  bool drawsPages() const { return kind == DestinationKind::pdf || kind == DestinationKind::cups; }
};

// The forms of one destination, for the usage text and the refusal of an unknown one.
inline constexpr const char* destinationForms =
    "a path (LPT1, /dev/usb/lp0, a FIFO), pdf:DIR, cups, cups:QUEUE or cups-raw:QUEUE";

// A destination's text read; nothing for a text of no known form.
std::optional<PrinterDestination> parsePrinterDestination(std::string_view text);

}  // namespace kestrano
