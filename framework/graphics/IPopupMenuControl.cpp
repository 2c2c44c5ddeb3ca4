#include "framework/graphics/IPopupMenuControl.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenu.h"

namespace
{
constexpr float kPadding = 4.f;
constexpr float kSeparatorHeight = 7.f;

float ItemHeight(const IText& text) { return std::max(text.mSize * 1.25f, 8.f) + 4.f; }

void ResetChoices(IPopupMenu& menu)
{
  menu.SetChosenItemIdx(-1);
  for (int i = 0; i < menu.NItems(); ++i)
    if (IPopupMenu* sub = menu.GetItem(i)->GetSubmenu()) ResetChoices(*sub);
}
} // namespace

IPopupMenuControl::IPopupMenuControl(const IText& text, const IRECT& bounds)
  : IControl(IRECT()), mLimit(bounds)
{
  mText = text;
  mHide = true;
}

IPopupMenuControl::Panel IPopupMenuControl::LayoutPanel(IPopupMenu& menu, float x, float y) const
{
  Panel panel{&menu, IRECT(), {}, 0.f, -1};
  const float itemH = ItemHeight(mText);
  // Room for a check mark on the left and a submenu arrow on the right.
  const float sideRoom = mText.mSize;
  float width = 0.f;
  IGraphics* g = GetUI();
  auto measure = [&](const char* str) {
    IRECT r;
    return g ? g->MeasureText(mText, str, r) : 0.f;
  };
  if (*menu.GetRootTitle())
  {
    panel.titleHeight = itemH;
    width = std::max(width, measure(menu.GetRootTitle()));
  }
  float cursor = y + kPadding + panel.titleHeight;
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item* item = menu.GetItem(i);
    const float h = item->GetIsSeparator() ? kSeparatorHeight : itemH;
    panel.itemRects.push_back(IRECT(x, cursor, x, cursor + h));
    cursor += h;
    if (!item->GetIsSeparator()) width = std::max(width, measure(item->GetText()));
  }
  const float w = width + 2.f * sideRoom + 2.f * kPadding;
  for (IRECT& r : panel.itemRects) r.R = x + w;
  panel.rect = IRECT(x, y, x + w, cursor + kPadding);
  return panel;
}

void IPopupMenuControl::PlacePanel(Panel& panel, const IRECT& anchor, bool beside) const
{
  const IRECT limit = mLimit.Empty() && GetUI() ? GetUI()->GetBounds() : mLimit;
  const float w = panel.rect.W();
  const float h = panel.rect.H();
  float x = beside ? anchor.R : anchor.L;
  float y = beside ? anchor.T - kPadding : anchor.B;
  if (beside && x + w > limit.R) x = anchor.L - w;
  if (!beside && y + h > limit.B) y = anchor.T - h;
  x = std::max(limit.L, std::min(x, limit.R - w));
  y = std::max(limit.T, std::min(y, limit.B - h));
  const float dx = x - panel.rect.L;
  const float dy = y - panel.rect.T;
  panel.rect = panel.rect.GetTranslated(dx, dy);
  for (IRECT& r : panel.itemRects) r = r.GetTranslated(dx, dy);
}

void IPopupMenuControl::Open(IPopupMenu& menu, const IRECT& anchor)
{
  ResetChoices(menu);
  mPanels.clear();
  Panel root = LayoutPanel(menu, 0.f, 0.f);
  PlacePanel(root, anchor, false);
  mPanels.push_back(std::move(root));
  mState = kExpanded;
  mHide = false;
  UpdateBounds();
}

void IPopupMenuControl::Collapse()
{
  mPanels.clear();
  mState = kCollapsed;
  mMouseIsOver = false;
  Hide(true);
  SetDirty(false);
}

void IPopupMenuControl::UpdateBounds()
{
  IRECT all;
  for (const Panel& p : mPanels) all = all.Union(p.rect);
  mRECT = mTargetRECT = all;
  SetDirty(false);
}

void IPopupMenuControl::OpenSubmenu(size_t panelIdx, int itemIdx)
{
  mPanels.resize(panelIdx + 1);
  IPopupMenu* sub = mPanels[panelIdx].menu->GetItem(itemIdx)->GetSubmenu();
  if (!sub) return;
  Panel panel = LayoutPanel(*sub, 0.f, 0.f);
  const IRECT itemRect = mPanels[panelIdx].itemRects[static_cast<size_t>(itemIdx)];
  PlacePanel(panel, IRECT(mPanels[panelIdx].rect.L, itemRect.T, mPanels[panelIdx].rect.R, itemRect.B), true);
  mPanels.push_back(std::move(panel));
}

IRECT IPopupMenuControl::GetItemRECT(const IPopupMenu& menu, int itemIdx) const
{
  for (const Panel& p : mPanels)
    if (p.menu == &menu && itemIdx >= 0 && itemIdx < static_cast<int>(p.itemRects.size()))
      return p.itemRects[static_cast<size_t>(itemIdx)];
  return IRECT();
}

bool IPopupMenuControl::Find(float x, float y, size_t& panelIdx, int& itemIdx) const
{
  // Later panels lie above earlier ones.
  for (size_t p = mPanels.size(); p-- > 0;)
  {
    if (!mPanels[p].rect.Contains(x, y)) continue;
    panelIdx = p;
    itemIdx = -1;
    for (size_t i = 0; i < mPanels[p].itemRects.size(); ++i)
      if (mPanels[p].itemRects[i].Contains(x, y)) itemIdx = static_cast<int>(i);
    return true;
  }
  return false;
}

void IPopupMenuControl::OnMouseDown(float x, float y, const IMouseMod& /*mod*/)
{
  size_t p = 0;
  int i = -1;
  if (!Find(x, y, p, i))
  {
    Finish(nullptr);
    return;
  }
  if (i < 0) return;
  IPopupMenu* menu = mPanels[p].menu;
  const IPopupMenu::Item* item = menu->GetItem(i);
  if (item->GetSubmenu())
  {
    mPanels[p].highlighted = i;
    OpenSubmenu(p, i);
    UpdateBounds();
    return;
  }
  if (!item->GetIsChoosable()) return;
  menu->SetChosenItemIdx(i);
  Finish(menu);
}

void IPopupMenuControl::OnMouseOver(float x, float y, const IMouseMod& /*mod*/)
{
  size_t p = 0;
  int i = -1;
  if (!Find(x, y, p, i)) return;
  if (mPanels[p].highlighted == i) return;
  mPanels[p].highlighted = i;
  // Moving within a panel closes the submenus opened from it, and opens the one under the pointer.
  if (mPanels.size() > p + 1) mPanels.resize(p + 1);
  if (i >= 0 && mPanels[p].menu->GetItem(i)->GetSubmenu() && mPanels[p].menu->GetItem(i)->GetEnabled())
    OpenSubmenu(p, i);
  UpdateBounds();
}

void IPopupMenuControl::OnMouseOut()
{
  for (Panel& p : mPanels) p.highlighted = -1;
  SetDirty(false);
}

bool IPopupMenuControl::OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& key)
{
  if (mState != kExpanded) return false;
  if (key.VK == kVK_ESCAPE) Finish(nullptr);
  return true;
}

void IPopupMenuControl::Finish(IPopupMenu* pChosenIn)
{
  Collapse();
  if (GetUI()) GetUI()->OnPopupMenuFinished(pChosenIn);
}

void IPopupMenuControl::Draw(IGraphics& g)
{
  const IColor background = mText.mTextEntryBGColor;
  const IColor highlight(255, 190, 210, 240);
  const IColor muted(255, 128, 128, 128);
  IText itemText = mText;
  itemText.mAlign = EAlign::Near;
  itemText.mVAlign = EVAlign::Middle;
  const float sideRoom = mText.mSize;
  for (const Panel& panel : mPanels)
  {
    g.FillRect(IColor(60, 0, 0, 0), panel.rect.GetTranslated(2.f, 2.f));
    g.FillRect(background, panel.rect);
    g.DrawRect(muted, panel.rect);
    if (panel.titleHeight > 0.f)
    {
      IText title = itemText;
      title.mFGColor = muted;
      const IRECT r(panel.rect.L + kPadding + sideRoom, panel.rect.T + kPadding, panel.rect.R - kPadding,
                    panel.rect.T + kPadding + panel.titleHeight);
      g.DrawText(title, panel.menu->GetRootTitle(), r);
    }
    for (int i = 0; i < panel.menu->NItems(); ++i)
    {
      const IPopupMenu::Item* item = panel.menu->GetItem(i);
      const IRECT r = panel.itemRects[static_cast<size_t>(i)];
      if (item->GetIsSeparator())
      {
        g.DrawLine(muted, r.L + kPadding, r.MH(), r.R - kPadding, r.MH());
        continue;
      }
      const bool active = item->GetEnabled() && !item->GetIsTitle();
      if (i == panel.highlighted && active) g.FillRect(highlight, r);
      IText style = itemText;
      if (!active) style.mFGColor = muted;
      g.DrawText(style, item->GetText(), IRECT(r.L + kPadding + sideRoom, r.T, r.R - sideRoom, r.B));
      if (item->GetChecked())
      {
        const float c = 0.25f * sideRoom;
        const float cx = r.L + kPadding + 0.5f * sideRoom;
        g.DrawLine(style.mFGColor, cx - c, r.MH(), cx - 0.2f * c, r.MH() + c, nullptr, 2.f);
        g.DrawLine(style.mFGColor, cx - 0.2f * c, r.MH() + c, cx + c, r.MH() - c, nullptr, 2.f);
      }
      if (item->GetSubmenu())
      {
        const float a = 0.2f * sideRoom;
        const float ax = r.R - kPadding - 0.5f * sideRoom;
        g.FillTriangle(style.mFGColor, ax - a, r.MH() - a, ax + a, r.MH(), ax - a, r.MH() + a);
      }
    }
  }
}
