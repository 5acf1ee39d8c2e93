#include "fonts/installed_fonts.hpp"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <string>

namespace kestrano {
namespace {

// The family and style FreeType reads from a font file.
struct FaceName {
  std::string family;
  std::string style;
  bool boldOrItalic = false;
};

FaceName faceNameOf(const std::string& file) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FaceName name;
  if (FT_Init_FreeType(&library) != 0) return name;
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
    name.family = face->family_name != nullptr ? face->family_name : "";
    name.style = face->style_name != nullptr ? face->style_name : "";
    name.boldOrItalic = (face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC)) != 0;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return name;
}

TEST(InstalledFonts, AFamilyGivesTheFileOfItsRegularUprightFace) {
  struct Case {
    const char* asked;
    const char* family;  // as the file names itself
  };
  // DejaVu Sans is asked for beside DejaVu Sans Mono: a family whose name
  // begins another's gets its own file, and the other family's faces (bold,
  // oblique) are never chosen.
  for (const Case& c :
       {Case{"DejaVu Sans Mono", "DejaVu Sans Mono"}, Case{"dejavu sans mono", "DejaVu Sans Mono"},
        Case{"DejaVu Sans", "DejaVu Sans"}, Case{"OCRA", "OCRA"}}) {
    SCOPED_TRACE(c.asked);
    const std::string file = installedFontFile(c.asked);
    ASSERT_FALSE(file.empty());
    const FaceName name = faceNameOf(file);
    EXPECT_EQ(name.family, c.family) << file;
    EXPECT_FALSE(name.boldOrItalic) << file << ": " << name.style;
  }
}

TEST(InstalledFonts, AFamilyThatIsNotInstalledGivesNoFileNotAnother) {
  EXPECT_EQ(installedFontFile("Kestrano No Such Family"), "");
  EXPECT_EQ(installedFontFile(""), "");
  // Asked again, from what was found the first time: still none.
  EXPECT_EQ(installedFontFile("Kestrano No Such Family"), "");
}

}  // namespace
}  // namespace kestrano
