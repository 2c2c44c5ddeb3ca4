#include "framework/graphics/DirtyAreas.h"

#include <algorithm>

namespace
{
bool Fits(const IRECT& kept, const IRECT& a, float slack)
{
  // Apart (not even touching), two rectangles' common box holds both and the gap between
  // them: more than the two together. Most pairs of a frame are apart, and this answers
  // them without the areas.
  if (slack == 0.f && (a.L > kept.R || kept.L > a.R || a.T > kept.B || kept.T > a.B)) return false;
  return kept.Union(a).Area() <= kept.Area() + a.Area() + slack;
}

// One pass: each area joins the latest kept one it fits with; true when any joined. The kept
// areas are the first ones of the vector itself. Areas come in drawing order (a needle's
// strips tip to hub, then the next control's), so the latest kept one is the likeliest fit
// and most areas find it at the first try.
bool FoldOnce(std::vector<IRECT>& areas, float slack)
{
  size_t kept = 0;
  bool joined = false;
  for (size_t i = 0; i < areas.size(); ++i)
  {
    const IRECT a = areas[i];
    size_t k = kept;
    while (k > 0 && !Fits(areas[k - 1], a, slack)) --k;
    if (k == 0)
    {
      areas[kept++] = a;
      continue;
    }
    areas[k - 1] = areas[k - 1].Union(a);
    joined = true;
  }
  areas.resize(kept);
  return joined;
}
} // namespace

void MergeDirtyAreas(std::vector<IRECT>& areas, size_t maxCount)
{
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const IRECT& a) { return a.Area() <= 0.f; }), areas.end());
  maxCount = std::max<size_t>(maxCount, 1);
  float slack = 0.f;
  for (;;)
  {
    JoinDirtyAreas(areas, slack);
    if (areas.size() <= maxCount) return;
    // The least that lets two 32 x 32 pixel areas far apart become one.
    slack = slack == 0.f ? 2048.f : 2.f * slack;
  }
}

void JoinDirtyAreas(std::vector<IRECT>& areas, float slack)
{
  while (FoldOnce(areas, slack)) {}
}

void JoinNeighbourAreas(std::vector<IRECT>& areas, float slack)
{
  size_t kept = 0;
  for (const IRECT& a : areas)
  {
    if (a.Area() <= 0.f) continue;
    if (kept > 0 && Fits(areas[kept - 1], a, slack))
      areas[kept - 1] = areas[kept - 1].Union(a);
    else
      areas[kept++] = a;
  }
  areas.resize(kept);
}
