#pragma once

// A font file's FreeType face, handed to cairo as a font face that owns it.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace kestrano {

class FreeTypeFace {
 public:
  // Reads the file as a scalable font; throws DrawingError with `unreadable`
  // when FreeType cannot.
  FreeTypeFace(const std::string& path, const std::string& unreadable);
  ~FreeTypeFace();
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  FT_Face face() const { return face_; }
  // A cairo font face that owns the FreeType objects from now on, since cairo
  // may keep it in its caches after we let go of it; throws when cairo refuses.
  cairo_font_face_t* giveToCairo();

 private:
  std::string path_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace kestrano
