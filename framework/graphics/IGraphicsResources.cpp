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

// A face's FreeType library is its own and goes with it (FT_Done_FreeType frees the face too).
// cairo's process-wide font cache frees a face on whatever thread lets its last scaled font
// go, maybe another part of the host process drawing text, while editors open faces on the
// host's main thread; FreeType lets threads share a library only with a lock around every
// face opened and freed. With nothing shared nothing needs the lock, and no library outlives
// its faces. A library costs 3 KB and 15 to 60 us, less than the face it holds.
const cairo_user_data_key_t kLibraryKey{};

void DoneLibrary(void* library)
{
  FT_Done_FreeType(static_cast<FT_Library>(library));
}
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
  const std::string path = mResourcePath + "/" + fileName;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
  {
    FT_Done_FreeType(library);
    return false;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(cairoFace, &kLibraryKey, library, DoneLibrary) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(cairoFace);
    FT_Done_FreeType(library);
    return false;
  }
  auto& slot = mCtx->fonts[fontID];
  if (slot) cairo_font_face_destroy(slot);
  slot = cairoFace;
  return true;
}
