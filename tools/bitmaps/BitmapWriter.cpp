/*
 * Renders each manifest entry with cairo and saves it as a PNG at 1x and 2x. WriteAllBitmaps
 * creates the folder and loads the two fonts once. It then walks BitmapManifest, calling
 * WriteBitmap for scale 1 and then scale 2. The first failure stops the run, with its message left
 * in error.
 */
#include "tools/bitmaps/BitmapWriter.h"

#include <cairo.h>

#include <filesystem>
#include <system_error>

#include "tools/bitmaps/BitmapManifest.h"
#include "tools/bitmaps/GeneratorFonts.h"
#include "tools/bitmaps/PaintJob.h"
#include "tools/bitmaps/ThemePalette.h"

namespace
{
std::string ScaledName(const std::string& name, int scale)
{
  if (scale == 1) return name;
  const size_t dot = name.rfind('.');
  return name.substr(0, dot) + "@" + std::to_string(scale) + "x" + name.substr(dot);
}

bool WriteBitmap(const BitmapEntry& e, int scale, const GeneratorFonts& fonts, const std::filesystem::path& file,
                 std::string& error)
{
  cairo_surface_t* surface =
    cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.Width() * scale, e.Height() * scale);
  cairo_t* cr = cairo_create(surface);
  for (int f = 0; f < e.frames; ++f)
  {
    // save/restore around each frame keeps one frame's scale, offset and clip from piling onto the
    // next.
    cairo_save(cr);
    // Scaling first puts the translation and clip in points: frame 2 of a 20-point-tall stack
    // starts at pixel row 80 at 2x.
    cairo_scale(cr, scale, scale);
    if (e.framesSideBySide)
      cairo_translate(cr, f * e.frameWidth, 0);
    else
      cairo_translate(cr, 0, f * e.frameHeight);
    cairo_rectangle(cr, 0, 0, e.frameWidth, e.frameHeight);
    cairo_clip(cr);
    e.painter({cr, Theme(e.theme), fonts, f, e.frames, static_cast<double>(e.frameWidth),
               static_cast<double>(e.frameHeight)});
    cairo_restore(cr);
  }
  // Cairo's error state sticks to the context, so it is read before the context is destroyed. The
  // PNG is written only when drawing succeeded.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
  {
    error = file.string() + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}
} // namespace

bool WriteAllBitmaps(const std::string& folder, std::string& error)
{
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec)
  {
    error = folder + ": " + ec.message();
    return false;
  }
  // Both font paths come from build macros; the one font object is shared by every painter.
  const GeneratorFonts fonts(QV_BITMAPGEN_FONT_REGULAR, QV_BITMAPGEN_FONT_BOLD);
  if (!fonts.Loaded())
  {
    error = std::string("cannot read the fonts ") + QV_BITMAPGEN_FONT_REGULAR + " and " + QV_BITMAPGEN_FONT_BOLD;
    return false;
  }
  for (const BitmapEntry& e : BitmapManifest())
    for (int scale : {1, 2})
      if (!WriteBitmap(e, scale, fonts, std::filesystem::path(folder) / ScaledName(e.name, scale), error))
        return false;
  return true;
}
