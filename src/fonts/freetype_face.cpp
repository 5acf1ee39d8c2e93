/*
 * Loads a font file through FreeType and passes ownership of the library and face to cairo. Until
 * giveToCairo() succeeds the destructor releases them; afterwards releaseFace does, when cairo
 * drops its font face.
 */
#include "fonts/freetype_face.hpp"

#include <cairo-ft.h>

#include "fonts/drawing_error.hpp"

namespace kestrano {
namespace {

struct OwnedFace {
  FT_Library library;
  FT_Face face;
};

void releaseFace(void* data) {
  auto* owned = static_cast<OwnedFace*>(data);
  // The face goes first, since FT_Done_FreeType also frees the faces still open in its library.
  FT_Done_Face(owned->face);
  FT_Done_FreeType(owned->library);
  delete owned;
}

// cairo tells user data apart by the key's address, so the key needs no value.
const cairo_user_data_key_t faceKey{};

}  // namespace

FreeTypeFace::FreeTypeFace(const std::string& path, const std::string& unreadable) : path_(path) {
  if (FT_Init_FreeType(&library_) != 0) throw DrawingError("FreeType could not start");
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0 || !FT_IS_SCALABLE(face_)) {
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
    throw DrawingError(unreadable);
  }
}

FreeTypeFace::~FreeTypeFace() {
  if (library_ == nullptr) return;  // given to cairo
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

cairo_font_face_t* FreeTypeFace::giveToCairo() {
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face_, 0);
  auto* owned = new OwnedFace{library_, face_};
  if (cairo_font_face_set_user_data(cairoFace, &faceKey, owned, releaseFace) !=
      CAIRO_STATUS_SUCCESS) {
    // The user data was not attached, so destroying cairo's face does not run releaseFace.
    cairo_font_face_destroy(cairoFace);
    delete owned;  // the face is still this object's to release
    throw DrawingError("cairo could not take the font " + path_);
  }
  library_ = nullptr;
  face_ = nullptr;
  return cairoFace;
}

}  // namespace kestrano
