#include "tools/bitmaps/GeneratorFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>

namespace
{
// One FreeType library for the process: cairo may keep faces in its caches after they are
// released here, and each face needs the library it came from.
FT_Library Library()
{
  static FT_Library library = nullptr;
  if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* LoadFace(const std::string& file)
{
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.c_str(), 0, &face) != 0) return nullptr;
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    return nullptr;
  }
  return cairoFace;
}
} // namespace

GeneratorFonts::GeneratorFonts(const std::string& regularFile, const std::string& boldFile)
  : mRegular(LoadFace(regularFile)), mBold(LoadFace(boldFile))
{
}

GeneratorFonts::~GeneratorFonts()
{
  if (mRegular) cairo_font_face_destroy(mRegular);
  if (mBold) cairo_font_face_destroy(mBold);
}
