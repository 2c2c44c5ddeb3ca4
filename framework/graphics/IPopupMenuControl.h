#pragma once

#include <vector>

#include "framework/graphics/IControl.h"

class IPopupMenu;

// Draws a popup menu inside the editor and runs it: the pointer highlights items, resting on
// an item with a submenu opens the submenu beside it, a press on an item that can be chosen
// chooses it, a press anywhere else (or Escape) dismisses the menu. While open it takes every
// mouse event of the editor. The graphics object reports the result to the control that
// opened the menu.
class IPopupMenuControl : public IControl
{
public:
  enum EPopupState
  {
    kCollapsed = 0,
    kExpanded = 1
  };

  // bounds: where menus may appear (empty: the whole editor).
  IPopupMenuControl(const IText& text, const IRECT& bounds);

  // Shows the menu next to the anchor rectangle (below it when there is room, else above).
  void Open(IPopupMenu& menu, const IRECT& anchor);
  // Hides the menu without reporting anything.
  void Collapse();
  EPopupState GetState() const { return mState; }
  // The menu shown; null while collapsed.
  IPopupMenu* GetMenu() const { return mPanels.empty() ? nullptr : mPanels.front().menu; }
  // Where an item of a shown menu or submenu lies; empty when that menu is not shown.
  IRECT GetItemRECT(const IPopupMenu& menu, int itemIdx) const;

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { OnMouseDown(x, y, mod); }
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  bool IsHit(float /*x*/, float /*y*/) const override { return mState == kExpanded; }
  void Draw(IGraphics& g) override;

private:
  struct Panel
  {
    IPopupMenu* menu;
    IRECT rect;
    std::vector<IRECT> itemRects; // one per item, in points
    float titleHeight;
    int highlighted;
  };

  Panel LayoutPanel(IPopupMenu& menu, float x, float y) const;
  void PlacePanel(Panel& panel, const IRECT& anchor, bool beside) const;
  void OpenSubmenu(size_t panelIdx, int itemIdx);
  // The panel and item under the point; false when the point lies outside every panel.
  bool Find(float x, float y, size_t& panelIdx, int& itemIdx) const;
  void Finish(IPopupMenu* pChosenIn);
  void UpdateBounds();

  IRECT mLimit;
  EPopupState mState = kCollapsed;
  std::vector<Panel> mPanels;
};
