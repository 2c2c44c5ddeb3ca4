#include "framework/graphics/DirtyAreas.h"

#include <algorithm>

namespace
{
// One pass: each area joins the first kept one it fits with; true when any joined.
bool FoldOnce(std::vector<IRECT>& areas, std::vector<IRECT>& kept, float slack)
{
  kept.clear();
  bool joined = false;
  for (const IRECT& a : areas)
  {
    auto fits = [&](const IRECT& k) { return k.Union(a).Area() <= k.Area() + a.Area() + slack; };
    auto it = std::find_if(kept.begin(), kept.end(), fits);
    if (it == kept.end())
    {
      kept.push_back(a);
      continue;
    }
    *it = it->Union(a);
    joined = true;
  }
  areas.swap(kept);
  return joined;
}
} // namespace

void MergeDirtyAreas(std::vector<IRECT>& areas, std::vector<IRECT>& scratch, size_t maxCount)
{
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const IRECT& a) { return a.Area() <= 0.f; }), areas.end());
  maxCount = std::max<size_t>(maxCount, 1);
  float slack = 0.f;
  for (;;)
  {
    JoinDirtyAreas(areas, scratch, slack);
    if (areas.size() <= maxCount) return;
    // The least that lets two 32 x 32 pixel areas far apart become one.
    slack = slack == 0.f ? 2048.f : 2.f * slack;
  }
}

void JoinDirtyAreas(std::vector<IRECT>& areas, std::vector<IRECT>& scratch, float slack)
{
  while (FoldOnce(areas, scratch, slack)) {}
}
