#pragma once

// The programs' version, defined once by the build (CMake's project version).
#ifndef KESTRANO_VERSION
#error "the build defines KESTRANO_VERSION"
#endif

namespace kestrano {

inline constexpr const char* versionText = KESTRANO_VERSION;

}  // namespace kestrano
