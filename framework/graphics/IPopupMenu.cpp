#include "framework/graphics/IPopupMenu.h"

IPopupMenu::Item::Item(const char* text, int flags) : mText(text ? text : ""), mFlags(flags) {}

IPopupMenu::Item::Item(const char* text, IPopupMenu* pSubmenu)
  : mText(text ? text : ""), mFlags(kNoFlags), mSubmenu(pSubmenu)
{
}

IPopupMenu::IPopupMenu(const char* rootTitle) : mRootTitle(rootTitle ? rootTitle : "") {}

IPopupMenu::Item* IPopupMenu::Insert(std::unique_ptr<Item> item, int index)
{
  Item* raw = item.get();
  if (index < 0 || index >= NItems())
    mItems.push_back(std::move(item));
  else
    mItems.insert(mItems.begin() + index, std::move(item));
  return raw;
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, int index, int itemFlags)
{
  return Insert(std::make_unique<Item>(text, itemFlags), index);
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, IPopupMenu* pSubmenu, int index)
{
  return Insert(std::make_unique<Item>(text, pSubmenu), index);
}

IPopupMenu::Item* IPopupMenu::GetItem(int index) const
{
  if (index < 0 || index >= NItems()) return nullptr;
  return mItems[static_cast<size_t>(index)].get();
}

const char* IPopupMenu::GetItemText(int index) const
{
  const Item* item = GetItem(index);
  return item ? item->GetText() : "";
}

void IPopupMenu::CheckItem(int index, bool checked)
{
  if (Item* item = GetItem(index)) item->SetChecked(checked);
}

void IPopupMenu::Clear()
{
  mItems.clear();
  mRootTitle.clear();
  mChosenItemIdx = -1;
}
