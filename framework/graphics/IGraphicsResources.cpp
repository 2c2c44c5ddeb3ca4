// Bitmaps and fonts of IGraphics, read from the bundle's resource folder.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>

#include <algorithm>

#include "framework/graphics/BitmapFile.h"
#include "framework/graphics/DrawingContext.h"
#include "framework/graphics/IGraphics.h"

namespace
{
// The 2x variant of "name.png" is "name@2x.png".
std::string ScaledFileName(const std::string& name, int scale)
{
  if (scale <= 1) return name;
  const size_t dot = std::min(name.find_last_of('.'), name.size());
  std::string scaled(name, 0, dot);
  scaled.append("@").append(std::to_string(scale)).append("x").append(name, dot, std::string::npos);
  return scaled;
}

// One FreeType library for the process: cairo may keep font faces alive in its caches after
// a graphics object is gone, and each face needs the library it came from.
FT_Library FreeTypeLibrary()
{
  static FT_Library library = nullptr;
  if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
} // namespace

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal, int targetScale)
{
  const int scale = targetScale > 0 ? targetScale : (GetTotalScale() > 1.f ? 2 : 1);
  return LoadBitmapAtScale(name ? name : "", nStates, framesAreHorizontal, scale);
}

IBitmap IGraphics::LoadBitmapAtScale(const std::string& name, int nStates, bool framesAreHorizontal, int scale)
{
  // Only the header is read here: the pixels are decoded when the bitmap is first drawn.
  auto open = [&](int s) -> std::shared_ptr<BitmapFile> {
    const std::string key = name + "@" + std::to_string(s);
    const auto it = mCtx->bitmaps.find(key);
    if (it != mCtx->bitmaps.end()) return it->second;
    std::shared_ptr<BitmapFile> file = BitmapFile::Open(mResourcePath + "/" + ScaledFileName(name, s), s);
    mCtx->bitmaps[key] = file;
    return file;
  };
  // The preferred variant first, the other one when it is missing.
  const int preferred = scale >= 2 ? 2 : 1;
  std::shared_ptr<BitmapFile> file = open(preferred);
  if (!file) file = open(preferred == 2 ? 1 : 2);
  return IBitmap(std::move(file), name, nStates, framesAreHorizontal);
}

IBitmap IGraphics::GetScaledBitmap(const IBitmap& src)
{
  return LoadBitmap(src.GetResourceName().c_str(), src.N(), src.GetFramesAreHorizontal(), 0);
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (!fontID || !fileName) return false;
  FT_Library library = FreeTypeLibrary();
  if (!library) return false;
  const std::string path = mResourcePath + "/" + fileName;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return false;
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) !=
      CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    return false;
  }
  auto& slot = mCtx->fonts[fontID];
  if (slot) cairo_font_face_destroy(slot);
  slot = cairoFace;
  return true;
}
