#pragma once

#include <cairo.h>

#include <string>

// The two faces the pictures are lettered with, read from font files rather than through the
// system's font configuration so that the pictures do not depend on which fonts are installed.
// Owns its cairo font faces; the FreeType faces are released with them.
class GeneratorFonts
{
public:
  GeneratorFonts(const std::string& regularFile, const std::string& boldFile);
  ~GeneratorFonts();
  GeneratorFonts(const GeneratorFonts&) = delete;
  GeneratorFonts& operator=(const GeneratorFonts&) = delete;

  bool Loaded() const { return mRegular && mBold; }
  cairo_font_face_t* Regular() const { return mRegular; }
  cairo_font_face_t* Bold() const { return mBold; }

private:
  cairo_font_face_t* mRegular = nullptr;
  cairo_font_face_t* mBold = nullptr;
};
