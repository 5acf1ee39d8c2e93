#include "drawing/installed_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>

namespace kestrano {
namespace {

struct ConfigRelease {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using OwnedConfig = std::unique_ptr<FcConfig, ConfigRelease>;

struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using OwnedPattern = std::unique_ptr<FcPattern, PatternRelease>;

const FcChar8* fcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

std::string lookUp(FcConfig* config, const std::string& family) {
  const OwnedPattern pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, fcText(family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const OwnedPattern match(FcFontMatch(config, pattern.get(), &result));
  FcChar8* matched = nullptr;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) == FcResultMatch &&
      FcStrCmpIgnoreCase(matched, fcText(family)) == 0 &&
      FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
    return reinterpret_cast<const char*>(file);
  }
  return {};
}

}  // namespace

// The configuration is the program's own, not fontconfig's default one: it is
// read once, at the first lookup (parsing it costs milliseconds), and released
// with the process's other statics, so that fontconfig holds nothing of ours
// when the process ends (the sanitized builds check for leaks after that).
std::string installedFontFile(const std::string& family) {
  static std::mutex guard;
  static OwnedConfig config;
  static bool loaded = false;
  static std::map<std::string, std::string> found;
  const std::lock_guard lock(guard);
  if (const auto known = found.find(family); known != found.end()) return known->second;
  if (!loaded) {
    config.reset(FcInitLoadConfigAndFonts());
    loaded = true;
  }
  std::string file = config ? lookUp(config.get(), family) : std::string();
  found.emplace(family, file);
  return file;
}

}  // namespace kestrano
