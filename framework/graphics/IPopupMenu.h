#pragma once

#include <memory>
#include <string>
#include <vector>

// A menu shown by the editor's in-editor popup-menu control: a list of items, each with a
// text and flags, and optionally a submenu owned by the item. After a choice the menu in
// which the item was chosen knows the chosen item's index.
class IPopupMenu
{
public:
  class Item
  {
  public:
    enum Flags
    {
      kNoFlags = 0,
      kDisabled = 1 << 0, // shown greyed, cannot be chosen
      kTitle = 1 << 1,    // shown as a heading, cannot be chosen
      kChecked = 1 << 2,  // shown with a check mark
      kSeparator = 1 << 3 // a dividing line; its text is ignored
    };

    Item(const char* text, int flags = kNoFlags);
    // The item owns the submenu and destroys it with itself.
    Item(const char* text, IPopupMenu* pSubmenu);

    const char* GetText() const { return mText.c_str(); }
    int GetFlags() const { return mFlags; }
    bool GetEnabled() const { return !(mFlags & kDisabled); }
    bool GetChecked() const { return (mFlags & kChecked) != 0; }
    bool GetIsTitle() const { return (mFlags & kTitle) != 0; }
    bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
    // An item that can be chosen: not a separator, title or disabled item, no submenu.
    bool GetIsChoosable() const { return GetEnabled() && !GetIsTitle() && !GetIsSeparator() && !mSubmenu; }
    IPopupMenu* GetSubmenu() const { return mSubmenu.get(); }
    void SetChecked(bool checked) { mFlags = checked ? (mFlags | kChecked) : (mFlags & ~kChecked); }

  private:
    std::string mText;
    int mFlags;
    std::unique_ptr<IPopupMenu> mSubmenu;
  };

  explicit IPopupMenu(const char* rootTitle = "");
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  // index -1 appends; otherwise the item is inserted at that position.
  Item* AddItem(const char* text, int index = -1, int itemFlags = Item::kNoFlags);
  Item* AddItem(const char* text, IPopupMenu* pSubmenu, int index = -1);
  Item* AddSeparator(int index = -1) { return AddItem("", index, Item::kSeparator); }

  int NItems() const { return static_cast<int>(mItems.size()); }
  Item* GetItem(int index) const;
  const char* GetItemText(int index) const;
  void CheckItem(int index, bool checked);

  // The heading shown above the items (empty: none).
  const char* GetRootTitle() const { return mRootTitle.c_str(); }
  void SetRootTitle(const char* title) { mRootTitle = title ? title : ""; }

  // Index of the item chosen in this menu; -1 before a choice.
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  Item* GetChosenItem() const { return GetItem(mChosenItemIdx); }

  // Deletes every item with its submenu and forgets the choice and the title.
  void Clear();

private:
  Item* Insert(std::unique_ptr<Item> item, int index);

  std::string mRootTitle;
  std::vector<std::unique_ptr<Item>> mItems;
  int mChosenItemIdx = -1;
};
