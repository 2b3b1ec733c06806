// The menu table behind HMENU: entries, submenus, flags. One lock guards it;
// callers get copies, so the lock is never held while a window proc runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mfc/winmenu.h"

namespace pf::mfc {

struct MenuEntry {
  UINT flags = 0;         // MF_* state and kind bits
  UINT id = 0;            // command id; 0 for separators
  HMENU sub = nullptr;    // MF_POPUP entries
  std::wstring text;      // string entries
  ULONG_PTR data = 0;     // MF_OWNERDRAW entries: the item data
};

// A copy of a menu's entries; empty for an unknown handle.
std::vector<MenuEntry> MenuEntries(HMENU hMenu);
// Changes the state bits of the entry at `index` (e.g. MF_HILITE).
void SetMenuEntryFlags(HMENU hMenu, int index, UINT set, UINT clear);

}  // namespace pf::mfc

#ifndef ERROR_INVALID_MENU_HANDLE
#define ERROR_INVALID_MENU_HANDLE 1401L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif
#ifndef ERROR_POPUP_ALREADY_ACTIVE
#define ERROR_POPUP_ALREADY_ACTIVE 1446L
#endif
