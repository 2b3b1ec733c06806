// Win32 menu handles: creation, entries, states, destruction.
#include <mutex>
#include <unordered_map>

#include "menudata.h"

namespace pf::mfc {
namespace {

struct Menu {
  bool popup = true;
  std::vector<MenuEntry> entries;
};

struct MenuTable {
  std::mutex m;
  std::unordered_map<HMENU, Menu> byHandle;
  uintptr_t next = 0x00400010u;
};

MenuTable& Table() {
  static MenuTable* t = new MenuTable;
  return *t;
}

HMENU NewMenuLocked(MenuTable& t, bool popup) {
  HMENU h;
  do {
    t.next += 0x10;  // never 0, never a window handle value pattern in use elsewhere
    if (t.next >= 0x0FFFFFF0u) t.next = 0x00400010u;
    h = reinterpret_cast<HMENU>(t.next);
  } while (t.byHandle.count(h));
  t.byHandle[h].popup = popup;
  return h;
}

Menu* FindLocked(MenuTable& t, HMENU h) {
  auto it = t.byHandle.find(h);
  if (it == t.byHandle.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return &it->second;
}

// The menu and index of an entry: by position, or by command id searched
// through the submenus depth first.
bool LocateLocked(MenuTable& t, HMENU h, UINT position, UINT flags, Menu** menu, size_t* index) {
  Menu* m = FindLocked(t, h);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (position >= m->entries.size()) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return false;
    }
    *menu = m;
    *index = position;
    return true;
  }
  for (size_t i = 0; i < m->entries.size(); ++i) {
    const MenuEntry& e = m->entries[i];
    if (!(e.flags & MF_POPUP) && e.id == position) {
      *menu = m;
      *index = i;
      return true;
    }
    if ((e.flags & MF_POPUP) && LocateLocked(t, e.sub, position, flags, menu, index)) return true;
  }
  SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return false;
}

void DestroyLocked(MenuTable& t, HMENU h) {
  auto it = t.byHandle.find(h);
  if (it == t.byHandle.end()) return;
  std::vector<HMENU> subs;
  for (const MenuEntry& e : it->second.entries)
    if (e.flags & MF_POPUP) subs.push_back(e.sub);
  t.byHandle.erase(it);
  for (HMENU s : subs) DestroyLocked(t, s);
}

// f(menu, index, table) on the located entry, under the lock; `fail` when there is none.
template <typename R, typename F>
R WithEntry(HMENU h, UINT position, UINT flags, R fail, F f) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = nullptr;
  size_t index = 0;
  if (!LocateLocked(t, h, position, flags, &m, &index)) return fail;
  return f(*m, index, t);
}

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT | MF_MENUBREAK | MF_MENUBARBREAK;

bool MakeEntryLocked(MenuTable& t, UINT flags, UINT_PTR newItem, LPCWSTR item, MenuEntry* out) {
  MenuEntry e;
  e.flags = flags & ~(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    e.sub = reinterpret_cast<HMENU>(newItem);
    if (!FindLocked(t, e.sub)) return false;
  } else if (!(flags & MF_SEPARATOR)) {
    e.id = static_cast<UINT>(newItem);
  }
  if (flags & MF_OWNERDRAW) e.data = reinterpret_cast<ULONG_PTR>(item);
  else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && item) e.text = item;
  *out = std::move(e);
  return true;
}

}  // namespace

std::vector<MenuEntry> MenuEntries(HMENU hMenu) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.byHandle.find(hMenu);
  return it == t.byHandle.end() ? std::vector<MenuEntry>{} : it->second.entries;
}

void SetMenuEntryFlags(HMENU hMenu, int index, UINT set, UINT clear) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.byHandle.find(hMenu);
  if (it == t.byHandle.end() || index < 0 || static_cast<size_t>(index) >= it->second.entries.size()) return;
  UINT& f = it->second.entries[static_cast<size_t>(index)].flags;
  f = (f & ~clear) | set;
}

}  // namespace pf::mfc

using namespace pf::mfc;

HMENU CreatePopupMenu() {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  return NewMenuLocked(t, true);
}

HMENU CreateMenu() {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  return NewMenuLocked(t, false);
}

BOOL DestroyMenu(HMENU hMenu) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  if (!FindLocked(t, hMenu)) return FALSE;
  DestroyLocked(t, hMenu);
  return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  return t.byHandle.count(hMenu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU hMenu, UINT flags, UINT_PTR newItem, LPCWSTR item) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = FindLocked(t, hMenu);
  MenuEntry e;
  if (!m || !MakeEntryLocked(t, flags, newItem, item, &e)) return FALSE;
  m->entries.push_back(std::move(e));
  return TRUE;
}

BOOL InsertMenu(HMENU hMenu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR item) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  MenuEntry e;
  if (!FindLocked(t, hMenu) || !MakeEntryLocked(t, flags, newItem, item, &e)) return FALSE;
  Menu* m = nullptr;
  size_t index = 0;
  if (!LocateLocked(t, hMenu, position, flags, &m, &index)) {
    if (!(flags & MF_BYPOSITION)) return FALSE;
    m = FindLocked(t, hMenu);  // a position past the end appends, as on the original platform
    index = m->entries.size();
  }
  m->entries.insert(m->entries.begin() + static_cast<std::ptrdiff_t>(index), std::move(e));
  return TRUE;
}

BOOL ModifyMenu(HMENU hMenu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR item) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = nullptr;
  size_t index = 0;
  MenuEntry e;
  if (!LocateLocked(t, hMenu, position, flags, &m, &index) || !MakeEntryLocked(t, flags, newItem, item, &e))
    return FALSE;
  const MenuEntry old = m->entries[index];
  m->entries[index] = std::move(e);
  if ((old.flags & MF_POPUP) && old.sub != m->entries[index].sub) DestroyLocked(t, old.sub);
  return TRUE;
}

namespace {
BOOL Remove(HMENU hMenu, UINT position, UINT flags, bool destroySub) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = nullptr;
  size_t index = 0;
  if (!LocateLocked(t, hMenu, position, flags, &m, &index)) return FALSE;
  const MenuEntry old = m->entries[index];
  m->entries.erase(m->entries.begin() + static_cast<std::ptrdiff_t>(index));
  if (destroySub && (old.flags & MF_POPUP)) DestroyLocked(t, old.sub);
  return TRUE;
}
}  // namespace

BOOL RemoveMenu(HMENU hMenu, UINT position, UINT flags) { return Remove(hMenu, position, flags, false); }
BOOL DeleteMenu(HMENU hMenu, UINT position, UINT flags) { return Remove(hMenu, position, flags, true); }

int GetMenuItemCount(HMENU hMenu) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = FindLocked(t, hMenu);
  return m ? static_cast<int>(m->entries.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int pos) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = FindLocked(t, hMenu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->entries.size()) return static_cast<UINT>(-1);
  const MenuEntry& e = m->entries[static_cast<size_t>(pos)];
  return (e.flags & MF_POPUP) ? static_cast<UINT>(-1) : e.id;
}

HMENU GetSubMenu(HMENU hMenu, int pos) {
  MenuTable& t = Table();
  std::lock_guard lock(t.m);
  Menu* m = FindLocked(t, hMenu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->entries.size()) return nullptr;
  const MenuEntry& e = m->entries[static_cast<size_t>(pos)];
  return (e.flags & MF_POPUP) ? e.sub : nullptr;
}

UINT GetMenuState(HMENU hMenu, UINT id, UINT flags) {
  return WithEntry(hMenu, id, flags, static_cast<UINT>(-1), [](Menu& m, size_t index, MenuTable& t) {
    const MenuEntry& e = m.entries[index];
    UINT state = e.flags & (kStateBits | MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_POPUP);
    if (e.flags & MF_POPUP) {
      auto sub = t.byHandle.find(e.sub);
      const UINT count = sub == t.byHandle.end() ? 0 : static_cast<UINT>(sub->second.entries.size());
      state = (count << 8) | (state & 0xFF);
    }
    return state;
  });
}

int GetMenuString(HMENU hMenu, UINT id, LPWSTR buffer, int maxCount, UINT flags) {
  return WithEntry(hMenu, id, flags, 0, [&](Menu& m, size_t index, MenuTable&) {
    const std::wstring& text = m.entries[index].text;
    if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
    const size_t n = std::min(text.size(), static_cast<size_t>(maxCount - 1));
    text.copy(buffer, n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
  });
}

DWORD CheckMenuItem(HMENU hMenu, UINT id, UINT check) {
  return WithEntry(hMenu, id, check, static_cast<DWORD>(-1), [&](Menu& m, size_t index, MenuTable&) {
    UINT& f = m.entries[index].flags;
    const DWORD old = f & MF_CHECKED;
    f = (f & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
  });
}

BOOL EnableMenuItem(HMENU hMenu, UINT id, UINT enable) {
  return WithEntry(hMenu, id, enable, BOOL{-1}, [&](Menu& m, size_t index, MenuTable&) {
    UINT& f = m.entries[index].flags;
    const auto old = static_cast<BOOL>(f & (MF_GRAYED | MF_DISABLED));
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
  });
}
