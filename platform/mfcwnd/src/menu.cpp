// CMenu and the owner-draw dispatch of CWnd (WM_DRAWITEM, WM_MEASUREITEM).
#include "mfc/menu.h"

#include <string>

#include "handlemaps.h"
#include "threadstate.h"

namespace {

pf::mfc::PermanentMap<HMENU, CMenu>& MenuMap() {
  static auto* map = new pf::mfc::PermanentMap<HMENU, CMenu>;
  return *map;
}

auto& TempMenus() {
  thread_local pf::mfc::TempMap<HMENU, CMenu, &CMenu::m_hMenu> temps;
  return temps;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
  if (m_hMenu && FromHandlePermanent(m_hMenu) == this) DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) { return hMenu ? MenuMap().Find(hMenu) : nullptr; }

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  if (CMenu* m = MenuMap().Find(hMenu)) return m;
  return TempMenus().Get(hMenu);
}

void CMenu::DeleteTempMap() { TempMenus().Clear(); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu || !::IsMenu(hMenu)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MenuMap().Add(hMenu, this)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) MenuMap().Remove(h, this);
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
