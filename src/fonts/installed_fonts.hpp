#pragma once

// Fonts found where the system keeps them, as fontconfig knows them.

#include <string>

namespace kestrano {

// The file of the family's upright face of regular weight (or the nearest
// weight the family has), or an empty string when no face of that family is
// installed: fontconfig would offer some other family instead, and a page laid
// out by one font's metrics cannot take another's.
std::string installedFontFile(const std::string& family);

}  // namespace kestrano
