#pragma once

#include <string>

// Draws every bitmap of BitmapManifest() into a folder as "name.png" and "name@2x.png".
// Creates the folder when missing. Returns false with a message in error when a font cannot
// be read or a file cannot be written.
bool WriteAllBitmaps(const std::string& folder, std::string& error);
