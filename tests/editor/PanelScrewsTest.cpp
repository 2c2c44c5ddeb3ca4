// The screws of the theme panels show whole: none lies under a control of the editor, in any
// theme, with the screws where the bitmap generator draws them and the controls where the
// editor places them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BundleEditor.h"
#include "tools/bitmaps/PanelPainters.h"

namespace
{
// How far the point lies from the rectangle; 0 inside it.
double Distance(const IRECT& r, double x, double y)
{
  const double dx = std::max({r.L - x, 0.0, x - r.R});
  const double dy = std::max({r.T - y, 0.0, y - r.B});
  return std::hypot(dx, dy);
}
} // namespace

TEST(PanelScrews, EveryScrewOfEveryThemeLiesWholeOutsideEveryControl)
{
  BundleEditor e(0, kLayoutDual, 1.0);
  for (int theme = 0; theme < 5; ++theme)
  {
    e.SetParam(kTheme, theme);
    for (int frameSlot : {kSlotFrameA, kSlotFrameB})
    {
      const IRECT frame = e.g->GetControl(e.plug->mThemeControlIdx[theme].controlIdx[frameSlot])->GetRECT();
      for (const dial::Point& screw : kFrameScrews)
      {
        const double x = frame.L + screw.x;
        const double y = frame.T + screw.y;
        for (int i = 0; i < e.g->NControls(); ++i)
        {
          const IControl& control = *e.g->GetControl(i);
          const IRECT& r = control.GetRECT();
          // The meter's own pictures (faces, frames, needles) lie under the whole panel.
          const bool coversMeter = r.L <= frame.L && r.T <= frame.T && r.R >= frame.R && r.B >= frame.B;
          if (control.IsHidden() || coversMeter) continue;
          EXPECT_GE(Distance(r, x, y), kScrewReach)
            << "theme " << theme << ": the screw at (" << x << ", " << y << ") lies under control " << i << " (" << r.L
            << ", " << r.T << ", " << r.R << ", " << r.B << ")";
        }
      }
    }
  }
}
