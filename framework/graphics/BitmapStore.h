#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class APIBitmap;

// The decoded bitmap files of every editor in the process, by file and scale: an editor that
// draws a bitmap another editor holds shares its pixels, and what was worked out from them,
// instead of decoding the file again. A bitmap leaves the store, its memory freed, when its
// last holder lets it go. Locked, so safe from any thread, though editors use it only on the
// host's main thread (PlugView.h).
namespace BitmapStore
{
// The pixels of the PNG file at path, scale pixels a point: those some holder keeps, else
// decoded now; null when the file cannot be decoded.
std::shared_ptr<const APIBitmap> Get(const std::string& path, int scale);
// Files decoded since the process started; a file freed and decoded again counts again.
uint64_t Decodes();
// The paths of the files held now.
std::vector<std::string> Held();
} // namespace BitmapStore
