#pragma once

// The --scan-line option: a scan line's template read from its text.

#include <optional>
#include <string>
#include <string_view>

#include "pages/scan_line.hpp"

namespace kestrano {

// A template read from its text, or why it is refused.
struct TemplateReading {
  std::optional<ScanLineTemplate> scanLine;
  std::string refusal;
};
TemplateReading readScanLineTemplate(std::string_view text);

}  // namespace kestrano
