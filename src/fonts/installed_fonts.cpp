#include "fonts/installed_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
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

// fontconfig's own font folders and caches, as its default configuration
// names them, without the rules that configuration also reads (how families
// stand in for each other, how they render): a family asked for by its name
// needs none of them, and reading them all costs some 10 ms, more than a
// small job takes to draw.
constexpr const char* standardFolders = R"(<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>)";

OwnedConfig standardConfig() {
  OwnedConfig config(FcConfigCreate());
  if (!config ||
      !FcConfigParseAndLoadFromMemory(config.get(),
                                      reinterpret_cast<const FcChar8*>(standardFolders), FcFalse) ||
      !FcConfigBuildFonts(config.get())) {
    return nullptr;
  }
  return config;
}

// The environment names a configuration of the user's own.
bool configurationChosen() {
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// The configurations a family is looked for in, each read once, at its first
// lookup: the standard folders, then (for a family not there) the system's
// whole configuration; only the latter when the environment chooses one.
class Configurations {
 public:
  std::string find(const std::string& family) {
    if (!configurationChosen()) {
      if (!standardRead_) {
        standard_ = standardConfig();
        standardRead_ = true;
      }
      if (standard_) {
        if (std::string file = lookUp(standard_.get(), family); !file.empty()) return file;
      }
    }
    if (!wholeRead_) {
      whole_.reset(FcInitLoadConfigAndFonts());
      wholeRead_ = true;
    }
    return whole_ ? lookUp(whole_.get(), family) : std::string();
  }

 private:
  OwnedConfig standard_;
  OwnedConfig whole_;
  bool standardRead_ = false;
  bool wholeRead_ = false;
};

}  // namespace

// The configurations are the program's own, not fontconfig's default one,
// and are released with the process's other statics, so that fontconfig
// holds nothing of ours when the process ends (the sanitized builds check
// for leaks after that).
std::string installedFontFile(const std::string& family) {
  static std::mutex guard;
  static Configurations configurations;
  static std::map<std::string, std::string> found;
  const std::lock_guard lock(guard);
  if (const auto known = found.find(family); known != found.end()) return known->second;
  std::string file = configurations.find(family);
  found.emplace(family, file);
  return file;
}

}  // namespace kestrano
