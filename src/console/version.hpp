#pragma once

namespace kestrano {

// The version both programs report.
inline constexpr const char* versionText = "1.1";

}  // namespace kestrano
