#include "framework/graphics/IPopupMenuControl.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/TextFit.h"

namespace
{
constexpr float kPadding = 4.f;
constexpr float kSeparatorHeight = 7.f;
constexpr float kArrowRowHeight = 14.f;
// While the pointer rests on an arrow row the menu moves one item every this many ticks of
// the 60 Hz redraw timer (15 items a second).
constexpr int kTicksPerScrollStep = 4;

float ItemHeight(const IText& text) { return std::max(text.mSize * 1.25f, 8.f) + 4.f; }

void ResetChoices(IPopupMenu& menu)
{
  menu.SetChosenItemIdx(-1);
  for (int i = 0; i < menu.NItems(); ++i)
    if (IPopupMenu* sub = menu.GetItem(i)->GetSubmenu()) ResetChoices(*sub);
}

// Items the highlight can rest on: those that can be chosen and those that open a submenu.
bool Navigable(const IPopupMenu::Item& item)
{
  return item.GetEnabled() && !item.GetIsTitle() && !item.GetIsSeparator();
}
} // namespace

IPopupMenuControl::IPopupMenuControl(const IText& text, const IRECT& bounds)
  : IControl(IRECT()), mLimit(bounds)
{
  mText = text;
  mHide = true;
}

IRECT IPopupMenuControl::Limit() const { return mLimit.Empty() && GetUI() ? GetUI()->GetBounds() : mLimit; }

IPopupMenuControl::Panel IPopupMenuControl::LayoutPanel(IPopupMenu& menu) const
{
  Panel panel{&menu, IRECT(), {}, {}, 0.f, -1, false, 0.f, true};
  const IRECT limit = Limit();
  const float itemH = ItemHeight(mText);
  // Room for a check mark on the left and a submenu arrow on the right.
  const float sideRoom = mText.mSize;
  const IGraphics* g = GetUI();
  float width = 0.f;
  auto measure = [&](const char* str) {
    IRECT r;
    return g ? g->MeasureText(mText, str, r) : 0.f;
  };
  if (*menu.GetRootTitle())
  {
    panel.titleHeight = itemH;
    width = std::max(width, measure(menu.GetRootTitle()));
  }
  float height = 2.f * kPadding + panel.titleHeight;
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item* item = menu.GetItem(i);
    height += item->GetIsSeparator() ? kSeparatorHeight : itemH;
    if (!item->GetIsSeparator()) width = std::max(width, measure(item->GetText()));
  }
  const float frame = 2.f * sideRoom + 2.f * kPadding;
  const float w = limit.Empty() ? width + frame : std::min(width + frame, limit.W());
  panel.scrolls = !limit.Empty() && height > limit.H();
  float cursor = kPadding + panel.titleHeight + (panel.scrolls ? kArrowRowHeight : 0.f);
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item* item = menu.GetItem(i);
    const float h = item->GetIsSeparator() ? kSeparatorHeight : itemH;
    panel.itemRects.push_back(IRECT(0.f, cursor, w, cursor + h));
    panel.shown.push_back(g ? ShortenToWidth(*g, mText, item->GetText(), w - frame, ECut::Middle) : item->GetText());
    cursor += h;
  }
  if (panel.scrolls)
  {
    // The view between the arrow rows holds the rows that fit whole from the top: the menu
    // opens with no row cut and no empty part of a row above the lower arrow. Its height
    // stays as the rows scroll, so that the arrow rows stay where the pointer found them.
    const float frame = 2.f * kPadding + panel.titleHeight + 2.f * kArrowRowHeight;
    float rows = 0.f;
    for (const IRECT& r : panel.itemRects)
    {
      if (frame + rows + r.H() > limit.H() + 0.01f) break;
      rows += r.H();
    }
    height = frame + rows;
  }
  panel.rect = IRECT(0.f, 0.f, w, height);
  return panel;
}

void IPopupMenuControl::PlacePanel(Panel& panel, const IRECT& anchor, bool beside) const
{
  const IRECT limit = Limit();
  const float w = panel.rect.W();
  const float h = panel.rect.H();
  float x = beside ? anchor.R : anchor.L;
  float y = beside ? anchor.T - kPadding : anchor.B;
  // A submenu goes to whichever side of its menu has room for it.
  if (beside && x + w > limit.R) x = anchor.L - w;
  if (!beside && y + h > limit.B) y = anchor.T - h;
  x = std::max(limit.L, std::min(x, limit.R - w));
  // With room on neither side it covers part of its menu: below or above the row that opened
  // it, where it fits, it leaves that row and the pointer on it clear.
  if (beside && x < anchor.R && x + w > anchor.L)
  {
    if (anchor.B + h <= limit.B)
      y = anchor.B;
    else if (anchor.T - h >= limit.T)
      y = anchor.T - h;
  }
  y = std::max(limit.T, std::min(y, limit.B - h));
  const float dx = x - panel.rect.L;
  const float dy = y - panel.rect.T;
  panel.rect = panel.rect.GetTranslated(dx, dy);
  for (IRECT& r : panel.itemRects) r = r.GetTranslated(dx, dy);
}

float IPopupMenuControl::ViewTop(const Panel& panel)
{
  return panel.rect.T + kPadding + panel.titleHeight + (panel.scrolls ? kArrowRowHeight : 0.f);
}

float IPopupMenuControl::ViewBottom(const Panel& panel)
{
  return panel.rect.B - kPadding - (panel.scrolls ? kArrowRowHeight : 0.f);
}

IRECT IPopupMenuControl::ArrowRect(const Panel& panel, bool down)
{
  if (!panel.scrolls) return IRECT();
  const float top = down ? ViewBottom(panel) : ViewTop(panel) - kArrowRowHeight;
  return IRECT(panel.rect.L, top, panel.rect.R, top + kArrowRowHeight);
}

IRECT IPopupMenuControl::RowRect(const Panel& panel, int itemIdx)
{
  return panel.itemRects[static_cast<size_t>(itemIdx)].GetTranslated(0.f, -panel.scroll);
}

IRECT IPopupMenuControl::VisibleItemRect(const Panel& panel, int itemIdx)
{
  if (itemIdx < 0 || itemIdx >= static_cast<int>(panel.itemRects.size())) return IRECT();
  // A row cut at the view's edge takes the pointer only where it shows.
  const IRECT r = RowRect(panel, itemIdx);
  const float top = std::max(r.T, ViewTop(panel));
  const float bottom = std::min(r.B, ViewBottom(panel));
  return bottom - top > 0.01f ? IRECT(r.L, top, r.R, bottom) : IRECT();
}

float IPopupMenuControl::MaxScroll(const Panel& panel)
{
  if (!panel.scrolls || panel.itemRects.empty()) return 0.f;
  return std::max(0.f, panel.itemRects.back().B - ViewBottom(panel));
}

void IPopupMenuControl::Open(IPopupMenu& menu, const IRECT& anchor)
{
  ResetChoices(menu);
  mPanels.clear();
  mHoverArrow = 0;
  if (GetUI())
  {
    mPointerX = GetUI()->GetMouseX();
    mPointerY = GetUI()->GetMouseY();
  }
  Panel root = LayoutPanel(menu);
  PlacePanel(root, anchor, false);
  mPanels.push_back(std::move(root));
  mState = kExpanded;
  mHide = false;
  UpdateBounds();
}

void IPopupMenuControl::Collapse()
{
  mPanels.clear();
  mHoverArrow = 0;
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
  Panel panel = LayoutPanel(*sub);
  const IRECT itemRect = VisibleItemRect(mPanels[panelIdx], itemIdx);
  PlacePanel(panel, IRECT(mPanels[panelIdx].rect.L, itemRect.T, mPanels[panelIdx].rect.R, itemRect.B), true);
  mPanels.push_back(std::move(panel));
}

IRECT IPopupMenuControl::GetItemRECT(const IPopupMenu& menu, int itemIdx) const
{
  for (const Panel& p : mPanels)
    if (p.menu == &menu) return VisibleItemRect(p, itemIdx);
  return IRECT();
}

IRECT IPopupMenuControl::GetScrollArrowRECT(const IPopupMenu& menu, bool down) const
{
  for (const Panel& p : mPanels)
    if (p.menu == &menu) return ArrowRect(p, down);
  return IRECT();
}

std::string IPopupMenuControl::GetShownItemText(const IPopupMenu& menu, int itemIdx) const
{
  for (const Panel& p : mPanels)
    if (p.menu == &menu && itemIdx >= 0 && itemIdx < static_cast<int>(p.shown.size()))
      return p.shown[static_cast<size_t>(itemIdx)];
  return std::string();
}

bool IPopupMenuControl::Find(float x, float y, size_t& panelIdx, int& itemIdx) const
{
  // Later panels lie above earlier ones.
  for (size_t p = mPanels.size(); p-- > 0;)
  {
    if (!mPanels[p].rect.Contains(x, y)) continue;
    panelIdx = p;
    itemIdx = -1;
    for (int i = 0; i < static_cast<int>(mPanels[p].itemRects.size()); ++i)
      if (VisibleItemRect(mPanels[p], i).Contains(x, y)) itemIdx = i;
    return true;
  }
  return false;
}

int IPopupMenuControl::ArrowAt(const Panel& panel, float x, float y) const
{
  if (ArrowRect(panel, false).Contains(x, y)) return -1;
  if (ArrowRect(panel, true).Contains(x, y)) return 1;
  return 0;
}

bool IPopupMenuControl::Scroll(size_t panelIdx, int items)
{
  Panel& panel = mPanels[panelIdx];
  const float end = MaxScroll(panel);
  const float origin = panel.itemRects.empty() ? 0.f : panel.itemRects.front().T;
  float to = panel.scroll;
  for (int step = 0; step < std::abs(items); ++step)
  {
    // The view stops with a row at its top, or at the end with the last row whole at its bottom.
    float next = items > 0 ? end : 0.f;
    for (const IRECT& r : panel.itemRects)
    {
      const float stop = std::min(r.T - origin, end);
      if (items > 0 && stop > to + 0.01f)
      {
        next = stop;
        break;
      }
      if (items < 0 && stop < to - 0.01f) next = stop;
    }
    to = next;
  }
  if (std::fabs(to - panel.scroll) < 0.01f) return false;
  panel.scroll = to;
  // A submenu stays beside the item it belongs to; that item moved.
  mPanels.resize(panelIdx + 1);
  UpdateBounds();
  return true;
}

void IPopupMenuControl::ScrollIntoView(size_t panelIdx, int itemIdx)
{
  const Panel& panel = mPanels[panelIdx];
  for (;;)
  {
    const IRECT r = RowRect(panel, itemIdx);
    const int direction = r.T < ViewTop(panel) - 0.01f ? -1 : (r.B > ViewBottom(panel) + 0.01f ? 1 : 0);
    if (direction == 0 || !Scroll(panelIdx, direction)) return;
  }
}

size_t IPopupMenuControl::KeyPanel() const
{
  for (size_t p = mPanels.size(); p-- > 0;)
    if (mPanels[p].highlighted >= 0) return p;
  return 0;
}

void IPopupMenuControl::MoveHighlight(size_t panelIdx, int direction)
{
  Panel& panel = mPanels[panelIdx];
  const int n = panel.menu->NItems();
  int i = panel.highlighted;
  if (i < 0) i = direction > 0 ? -1 : n;
  for (int next = i + direction; next >= 0 && next < n; next += direction)
  {
    if (!Navigable(*panel.menu->GetItem(next))) continue;
    panel.highlighted = next;
    mPanels.resize(panelIdx + 1);
    ScrollIntoView(panelIdx, next);
    UpdateBounds();
    return;
  }
}

bool IPopupMenuControl::PointerMovesTo(float x, float y)
{
  if (x == mPointerX && y == mPointerY) return false;
  mPointerX = x;
  mPointerY = y;
  for (Panel& p : mPanels) p.unmoved = false;
  return true;
}

void IPopupMenuControl::OnMouseDown(float x, float y, const IMouseMod& /*mod*/)
{
  // A press somewhere else than the pointer was last seen shows that it moved there.
  PointerMovesTo(x, y);
  size_t p = 0;
  int i = -1;
  if (!Find(x, y, p, i))
  {
    Finish(nullptr);
    return;
  }
  if (const int arrow = ArrowAt(mPanels[p], x, y))
  {
    Scroll(p, arrow);
    return;
  }
  // The item came under the resting pointer with its panel: nobody pointed at it.
  if (i < 0 || mPanels[p].unmoved) return;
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
  // Only a move points at something: a repeated report of the same place (as after a
  // release) leaves the highlight and the submenus as they are.
  if (!PointerMovesTo(x, y)) return;
  size_t p = 0;
  int i = -1;
  if (!Find(x, y, p, i))
  {
    mHoverArrow = 0;
    return;
  }
  const int arrow = ArrowAt(mPanels[p], x, y);
  if (arrow != 0 && (arrow != mHoverArrow || p != mHoverPanel))
  {
    // Arriving on an arrow row moves at once; resting there moves on with the timer.
    mHoverPanel = p;
    mHoverArrow = arrow;
    mHoverTicks = 0;
    Scroll(p, arrow);
    SetDirty(false);
  }
  mHoverArrow = arrow;
  if (arrow != 0 || mPanels[p].highlighted == i) return;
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
  mHoverArrow = 0;
  SetDirty(false);
}

void IPopupMenuControl::OnTimerTick()
{
  if (mState != kExpanded || mHoverArrow == 0 || mHoverPanel >= mPanels.size()) return;
  if (++mHoverTicks < kTicksPerScrollStep) return;
  mHoverTicks = 0;
  Scroll(mHoverPanel, mHoverArrow);
}

void IPopupMenuControl::OnMouseWheel(float x, float y, const IMouseMod& /*mod*/, float delta)
{
  size_t p = 0;
  int i = -1;
  if (!Find(x, y, p, i) || delta == 0.f) return;
  // Wheel up shows the items above.
  const int notches = std::max(1, static_cast<int>(std::lround(std::fabs(delta))));
  Scroll(p, delta > 0.f ? -notches : notches);
}

bool IPopupMenuControl::OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& key)
{
  if (mState != kExpanded) return false;
  const size_t p = KeyPanel();
  const int i = mPanels[p].highlighted;
  switch (key.VK)
  {
    case kVK_DOWN: MoveHighlight(p, 1); break;
    case kVK_UP: MoveHighlight(p, -1); break;
    case kVK_RETURN:
    case kVK_RIGHT:
    {
      if (i < 0) break;
      IPopupMenu* menu = mPanels[p].menu;
      const IPopupMenu::Item* item = menu->GetItem(i);
      if (item->GetSubmenu() && item->GetEnabled())
      {
        OpenSubmenu(p, i);
        MoveHighlight(p + 1, 1);
        UpdateBounds();
      }
      else if (key.VK == kVK_RETURN && item->GetIsChoosable())
      {
        menu->SetChosenItemIdx(i);
        Finish(menu);
      }
      break;
    }
    case kVK_LEFT:
    case kVK_ESCAPE:
      if (mPanels.size() > 1)
      {
        mPanels.pop_back();
        UpdateBounds();
      }
      else if (key.VK == kVK_ESCAPE)
      {
        Finish(nullptr);
      }
      break;
    default: break;
  }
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
  for (size_t p = 0; p < mPanels.size(); ++p)
  {
    const Panel& panel = mPanels[p];
    g.FillRect(IColor(60, 0, 0, 0), panel.rect.GetTranslated(2.f, 2.f));
    g.FillRect(background, panel.rect);
    for (int i = 0; i < panel.menu->NItems(); ++i)
    {
      const IPopupMenu::Item* item = panel.menu->GetItem(i);
      const IRECT r = VisibleItemRect(panel, i);
      if (r.Empty()) continue;
      // A row cut at the view's edge is drawn whole; the title and arrow rows, drawn over it
      // below, hide what lies outside the view.
      const IRECT row = RowRect(panel, i);
      if (item->GetIsSeparator())
      {
        if (row.MH() >= r.T && row.MH() < r.B) g.DrawLine(muted, r.L + kPadding, row.MH(), r.R - kPadding, row.MH());
        continue;
      }
      const bool active = item->GetEnabled() && !item->GetIsTitle();
      if (i == panel.highlighted && active) g.FillRect(highlight, r);
      IText style = itemText;
      if (!active) style.mFGColor = muted;
      const char* text = panel.shown[static_cast<size_t>(i)].c_str();
      const IRECT textRect(row.L + kPadding + sideRoom, row.T, row.R - sideRoom, row.B);
      // Text that would reach out of the panel belongs to a row that barely shows; the rows
      // over it could not hide it. Only a row cut at the view's edge can come that near.
      bool insidePanel = true;
      if (r.T > row.T || r.B < row.B)
      {
        IRECT textBox = textRect;
        g.MeasureText(style, text, textBox);
        insidePanel = textBox.T >= panel.rect.T && textBox.B <= panel.rect.B;
      }
      if (insidePanel) g.DrawText(style, text, textRect);
      if (row.MH() < r.T || row.MH() >= r.B) continue;
      if (item->GetChecked())
      {
        const float c = 0.25f * sideRoom;
        const float cx = r.L + kPadding + 0.5f * sideRoom;
        g.DrawLine(style.mFGColor, cx - c, row.MH(), cx - 0.2f * c, row.MH() + c, nullptr, 2.f);
        g.DrawLine(style.mFGColor, cx - 0.2f * c, row.MH() + c, cx + c, row.MH() - c, nullptr, 2.f);
      }
      if (item->GetSubmenu())
      {
        const float a = 0.2f * sideRoom;
        const float ax = r.R - kPadding - 0.5f * sideRoom;
        g.FillTriangle(style.mFGColor, ax - a, row.MH() - a, ax + a, row.MH(), ax - a, row.MH() + a);
      }
    }
    if (panel.scrolls)
    {
      g.FillRect(background, IRECT(panel.rect.L, panel.rect.T, panel.rect.R, ViewTop(panel)));
      g.FillRect(background, IRECT(panel.rect.L, ViewBottom(panel), panel.rect.R, panel.rect.B));
    }
    if (panel.titleHeight > 0.f)
    {
      IText title = itemText;
      title.mFGColor = muted;
      const IRECT r(panel.rect.L + kPadding + sideRoom, panel.rect.T + kPadding, panel.rect.R - kPadding,
                    panel.rect.T + kPadding + panel.titleHeight);
      g.DrawText(title, ShortenToWidth(g, title, panel.menu->GetRootTitle(), r.W(), ECut::Middle).c_str(), r);
    }
    for (const bool down : {false, true})
    {
      const IRECT r = ArrowRect(panel, down);
      if (r.Empty()) continue;
      const bool more = down ? panel.scroll < MaxScroll(panel) - 0.01f : panel.scroll > 0.01f;
      if (more && mHoverArrow == (down ? 1 : -1) && mHoverPanel == p) g.FillRect(highlight, r);
      const float a = 0.25f * kArrowRowHeight;
      const float dir = down ? 1.f : -1.f;
      g.FillTriangle(more ? mText.mFGColor : muted, r.MW() - 1.6f * a, r.MH() - dir * 0.6f * a, r.MW() + 1.6f * a,
                     r.MH() - dir * 0.6f * a, r.MW(), r.MH() + dir * 0.6f * a);
    }
    g.DrawRect(muted, panel.rect);
  }
}
