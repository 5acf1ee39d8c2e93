#include "options/printer_destination.hpp"

#include <cctype>

namespace kestrano {
namespace {

// "word:" at the start of a text that names no folder before its colon, as a
// scheme does; a path such as ./a:b or /dev/x:y has a slash first.
std::optional<std::string_view> schemeOf(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (const char ch : text.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
      return std::nullopt;
  }
  return text.substr(0, colon);
}

}  // namespace

std::optional<PrinterDestination> parsePrinterDestination(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text == "cups") return PrinterDestination{DestinationKind::cups, ""};
  const auto scheme = schemeOf(text);
  if (!scheme) return PrinterDestination{DestinationKind::path, std::string(text)};
  const std::string rest(text.substr(scheme->size() + 1));
  if (rest.empty()) return std::nullopt;
  if (*scheme == "pdf") return PrinterDestination{DestinationKind::pdf, rest};
  if (*scheme == "cups") return PrinterDestination{DestinationKind::cups, rest};
  if (*scheme == "cups-raw") return PrinterDestination{DestinationKind::cupsRaw, rest};
  return std::nullopt;
}

}  // namespace kestrano
