// CMenu and the owner-draw dispatch of CWnd (WM_DRAWITEM, WM_MEASUREITEM).
#include "mfc/menu.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "threadstate.h"

namespace {

struct MenuMap {
  std::shared_mutex m;
  std::unordered_map<HMENU, CMenu*> byHandle;
};

MenuMap& Map() {
  static MenuMap* map = new MenuMap;
  return *map;
}

struct TempMenus {
  std::unordered_map<HMENU, CMenu*> byHandle;
  ~TempMenus() { Clear(); }
  void Clear() {
    auto all = std::move(byHandle);
    byHandle.clear();
    for (auto& [h, m] : all) {
      m->m_hMenu = nullptr;  // a temporary object never destroys the menu
      delete m;
    }
  }
};

TempMenus& Temps() {
  thread_local TempMenus temps;
  return temps;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
  if (m_hMenu && FromHandlePermanent(m_hMenu) == this) DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  if (!hMenu) return nullptr;
  MenuMap& map = Map();
  std::shared_lock lock(map.m);
  auto it = map.byHandle.find(hMenu);
  return it == map.byHandle.end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  if (CMenu* m = FromHandlePermanent(hMenu)) return m;
  auto& temps = Temps().byHandle;
  auto it = temps.find(hMenu);
  if (it != temps.end()) return it->second;
  auto* temp = new CMenu;
  temp->m_hMenu = hMenu;
  temps.emplace(hMenu, temp);
  return temp;
}

void CMenu::DeleteTempMap() { Temps().Clear(); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu || !::IsMenu(hMenu)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuMap& map = Map();
  std::unique_lock lock(map.m);
  if (!map.byHandle.emplace(hMenu, this).second) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    MenuMap& map = Map();
    std::unique_lock lock(map.m);
    auto it = map.byHandle.find(h);
    if (it != map.byHandle.end() && it->second == this) map.byHandle.erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  const int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (n <= 0) {
    rString.Empty();
    return 0;
  }
  std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
  const int got = ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
  rString = CString(buf.c_str(), got);
  return got;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  auto& ts = pf::mfc::State();
  const HWND savedWnd = ts.hTrackingWindow;
  const HMENU savedMenu = ts.hTrackingMenu;
  ts.hTrackingWindow = CWnd::SafeHwnd(pWnd);
  ts.hTrackingMenu = m_hMenu;
  const BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, CWnd::SafeHwnd(pWnd), lpRect);
  ts.hTrackingWindow = savedWnd;
  ts.hTrackingMenu = savedMenu;
  return result;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

namespace {

// The menu (this one or a submenu, depth first) that holds the entry: an id
// equal to a submenu's handle or to a plain entry's command id at some
// position, or to the searched menu's own handle.
CMenu* FindPopupMenuFromID(CMenu* pMenu, UINT nID) {
  if (reinterpret_cast<UINT_PTR>(pMenu->m_hMenu) == nID) return CMenu::FromHandlePermanent(pMenu->m_hMenu);
  const int n = ::GetMenuItemCount(pMenu->m_hMenu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = ::GetSubMenu(pMenu->m_hMenu, i)) {
      if (reinterpret_cast<UINT_PTR>(sub) == nID) return CMenu::FromHandlePermanent(pMenu->m_hMenu);
      if (CMenu* found = FindPopupMenuFromID(CMenu::FromHandle(sub), nID)) return found;
    } else if (::GetMenuItemID(pMenu->m_hMenu, i) == nID) {
      return CMenu::FromHandlePermanent(pMenu->m_hMenu);
    }
  }
  return nullptr;
}

}  // namespace

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct->CtlType == ODT_MENU) {
    auto& ts = pf::mfc::State();
    if (ts.hTrackingWindow == m_hWnd && ts.hTrackingMenu) {  // no menu bars here: only tracked popups
      if (CMenu* pMenu = FindPopupMenuFromID(CMenu::FromHandle(ts.hTrackingMenu), lpMeasureItemStruct->itemID)) {
        pMenu->MeasureItem(lpMeasureItemStruct);
        return;
      }
    }
  } else if (HWND child = ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID))) {
    if (ReflectLastMsg(child)) return;
  }
  Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct->CtlType == ODT_MENU) {
    if (CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
      pMenu->DrawItem(lpDrawItemStruct);
      return;
    }
  } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
    return;
  }
  Default();
}
