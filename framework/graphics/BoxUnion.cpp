#include "framework/graphics/BoxUnion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void BoxUnion::Of(const std::vector<IRECT>& areas, std::vector<pixman_box32_t>& boxes)
{
  boxes.clear();
  mSorted.clear();
  for (const IRECT& a : areas)
  {
    const pixman_box32_t b{static_cast<int32_t>(a.L), static_cast<int32_t>(a.T), static_cast<int32_t>(a.R),
                           static_cast<int32_t>(a.B)};
    if (b.x1 < b.x2 && b.y1 < b.y2) mSorted.push_back(b);
  }
  std::sort(mSorted.begin(), mSorted.end(),
            [](const pixman_box32_t& a, const pixman_box32_t& b) { return a.y1 < b.y1; });
  // A sweep down the rows: the areas that cover the band from y, left to right, and where
  // the band ends (the first row where one of them ends or another starts).
  const size_t count = mSorted.size();
  mActive.resize(count);
  pixman_box32_t* active = mActive.data();
  size_t activeCount = 0;
  size_t next = 0;
  size_t bandStart = 0; // the boxes of the band above
  int32_t y = 0;
  while (next < count || activeCount > 0)
  {
    if (activeCount == 0) y = mSorted[next].y1;
    for (; next < count && mSorted[next].y1 <= y; ++next)
    {
      size_t i = activeCount++;
      for (; i > 0 && active[i - 1].x1 > mSorted[next].x1; --i) active[i] = active[i - 1];
      active[i] = mSorted[next];
    }
    size_t kept = 0;
    for (size_t i = 0; i < activeCount; ++i)
      if (active[i].y2 > y) active[kept++] = active[i];
    activeCount = kept;
    if (activeCount == 0) continue;
    int32_t end = next < count ? mSorted[next].y1 : std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < activeCount; ++i) end = std::min(end, active[i].y2);
    // The band's spans, those that overlap or touch made one.
    const size_t bandBegin = boxes.size();
    for (size_t i = 0; i < activeCount; ++i)
    {
      const pixman_box32_t& a = active[i];
      if (boxes.size() > bandBegin && a.x1 <= boxes.back().x2)
        boxes.back().x2 = std::max(boxes.back().x2, a.x2);
      else
        boxes.push_back({a.x1, y, a.x2, end});
    }
    // The band continues the one above it when it starts where that one ends with the same
    // spans.
    const size_t spans = boxes.size() - bandBegin;
    bool same = bandBegin - bandStart == spans && spans > 0 && boxes[bandStart].y2 == y;
    for (size_t i = 0; same && i < spans; ++i)
    {
      const pixman_box32_t& a = boxes[bandStart + i];
      const pixman_box32_t& b = boxes[bandBegin + i];
      same = a.x1 == b.x1 && a.x2 == b.x2;
    }
    if (same)
    {
      boxes.resize(bandBegin);
      for (size_t i = bandStart; i < bandBegin; ++i) boxes[i].y2 = end;
    }
    else
    {
      bandStart = bandBegin;
    }
    y = end;
  }
}
