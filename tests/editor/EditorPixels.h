#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Quarvel2.h"

// Reading the editor's device pixels: which changed, the box they take, where a picture was
// taken (theme, layout, scale).

inline const char* const kThemeNames[kNumThemes] = {"White", "Classic", "Black", "Retro", "Deluxe"};
inline constexpr int kScales[] = {1, 2};
inline constexpr int kLayouts[] = {kLayoutSingle, kLayoutDual};

// A device pixel counts as changed when a channel moved by more than this.
inline constexpr int kChangeThreshold = 24;

inline bool Changed(uint32_t a, uint32_t b)
{
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > kChangeThreshold)
      return true;
  return false;
}

struct PixelBox
{
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
  int count = 0;
  void Add(int x, int y)
  {
    l = std::min(l, x);
    t = std::min(t, y);
    r = std::max(r, x + 1);
    b = std::max(b, y + 1);
    ++count;
  }
  bool Empty() const { return count == 0; }
};

inline std::string Describe(const PixelBox& p)
{
  return "[" + std::to_string(p.l) + "," + std::to_string(p.t) + " .. " + std::to_string(p.r) + "," +
         std::to_string(p.b) + "] " + std::to_string(p.count) + " px";
}

// A rectangle in points, as "(L, T, R, B)".
inline std::string Describe(const IRECT& r)
{
  return "(" + std::to_string(r.L) + ", " + std::to_string(r.T) + ", " + std::to_string(r.R) + ", " +
         std::to_string(r.B) + ")";
}

// The device-pixel rectangle of a rectangle in points.
inline PixelBox DevicePixels(const IRECT& r, float scale)
{
  PixelBox p;
  p.l = static_cast<int>(r.L * scale);
  p.t = static_cast<int>(r.T * scale);
  p.r = static_cast<int>(r.R * scale);
  p.b = static_cast<int>(r.B * scale);
  return p;
}

inline std::string Where(int theme, int layout, int scale)
{
  return std::string(kThemeNames[theme]) + (layout == kLayoutDual ? " dual" : " single") + " x" + std::to_string(scale);
}
