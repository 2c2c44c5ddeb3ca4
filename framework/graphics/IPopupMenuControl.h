#pragma once

#include <string>
#include <vector>

#include "framework/graphics/IControl.h"

class IPopupMenu;

// Draws a popup menu inside the editor and runs it: the pointer highlights items, resting on
// an item with a submenu opens the submenu beside it, a press on an item that can be chosen
// chooses it, a press anywhere else (or Escape) dismisses the menu. While open it takes every
// mouse event of the editor. The graphics object reports the result to the control that
// opened the menu.
//
// Every item stays reachable: a menu is never wider than the editor (longer texts are
// shortened in the middle with "…"), and one taller than the editor shows arrow rows at its top and bottom
// that scroll it while the pointer rests on them or at each press; the wheel scrolls it too.
// A panel keeps its place while it scrolls, so the arrow rows stay under a pointer that
// presses them again and again; the rows move between them, cut at the view's edges.
// A panel that opens under a resting pointer (a submenu with room on neither side) offers
// nothing to a press until the pointer moves: the user never pointed at what lies there.
// Up and Down move the highlight (scrolling it into view), Return or Right opens the
// highlighted submenu or chooses the highlighted item, Left and Escape close the last submenu,
// Escape on the menu itself dismisses it.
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
  // The part in view of an item of a shown menu or submenu (a row cut at the view's edge
  // shows in part); empty when that menu is not shown or the item is scrolled out of view.
  IRECT GetItemRECT(const IPopupMenu& menu, int itemIdx) const;
  // The arrow row at the top (down false) or bottom of a shown menu; empty when the menu fits
  // the editor and needs none.
  IRECT GetScrollArrowRECT(const IPopupMenu& menu, bool down) const;
  // The text drawn for an item of a shown menu (shortened when the item is too wide).
  std::string GetShownItemText(const IPopupMenu& menu, int itemIdx) const;
  // One tick of the redraw timer: an arrow row under the pointer scrolls on.
  void OnTimerTick();

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { OnMouseDown(x, y, mod); }
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  bool IsHit(float /*x*/, float /*y*/) const override { return mState == kExpanded; }
  void Draw(IGraphics& g) override;

private:
  struct Panel
  {
    IPopupMenu* menu;
    IRECT rect;                     // fixed while the panel is shown
    std::vector<IRECT> itemRects;   // one per item, in points, as placed with nothing scrolled
    std::vector<std::string> shown; // each item's text as drawn
    float titleHeight;
    int highlighted;
    bool scrolls; // taller than the editor: shows the arrow rows
    float scroll; // how far the rows have moved up, in points
    bool unmoved; // the pointer has not moved since the panel opened
  };

  IRECT Limit() const;
  Panel LayoutPanel(IPopupMenu& menu) const;
  void PlacePanel(Panel& panel, const IRECT& anchor, bool beside) const;
  void OpenSubmenu(size_t panelIdx, int itemIdx);
  // The panel and item under the point; false when the point lies outside every panel.
  bool Find(float x, float y, size_t& panelIdx, int& itemIdx) const;
  // -1 on the top arrow row of the panel, 1 on the bottom one, 0 elsewhere.
  int ArrowAt(const Panel& panel, float x, float y) const;
  static float ViewTop(const Panel& panel);
  static float ViewBottom(const Panel& panel);
  static IRECT ArrowRect(const Panel& panel, bool down);
  // Where the item's row lies as scrolled, whole, though part of it may be out of view.
  static IRECT RowRect(const Panel& panel, int itemIdx);
  // The part of the item's row in view; empty when none is.
  static IRECT VisibleItemRect(const Panel& panel, int itemIdx);
  // The scroll that shows the last row whole at the bottom of the view.
  static float MaxScroll(const Panel& panel);
  // Moves the view by whole items, the last step only as far as the last row; submenus
  // opened from the panel close. False when the view was already at that end.
  bool Scroll(size_t panelIdx, int items);
  void ScrollIntoView(size_t panelIdx, int itemIdx);
  // The deepest panel with a highlighted item; the keys act there.
  size_t KeyPanel() const;
  void MoveHighlight(size_t panelIdx, int direction);
  void Finish(IPopupMenu* pChosenIn);
  void UpdateBounds();
  // Notes where the pointer is; true when it moved there from elsewhere.
  bool PointerMovesTo(float x, float y);

  IRECT mLimit;
  EPopupState mState = kCollapsed;
  std::vector<Panel> mPanels;
  // The arrow row the pointer rests on: its panel and direction (0: none).
  size_t mHoverPanel = 0;
  int mHoverArrow = 0;
  int mHoverTicks = 0;
  // Where the pointer was last seen.
  float mPointerX = 0.f;
  float mPointerY = 0.f;
};
