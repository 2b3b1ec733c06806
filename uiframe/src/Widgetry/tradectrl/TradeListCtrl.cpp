// The plain trade list's colours, header clicks and context menu.
#include <iterator>

#include "SkinTradeListCtrl.h"
#include "mfc/winmenu.h"
#include "ui/cursor.h"
#include "win/message.h"

IMPLEMENT_DYNAMIC(CTradeListCtrl, CSkinTradeListCtrlEx)

namespace {

struct SummaryEntry {
  UINT command;
  const wchar_t* text;
  int checkedFor;  // the summary choice that shows it checked
};

struct SummaryMenu {
  const wchar_t* names[2];
  SummaryEntry entries[2];
};

// Entry 12 is shown checked for choice 1 although it sends lParam 2, as the owners expect.
const SummaryMenu kSummaries[] = {
    {{L"股票当日委托", nullptr}, {{12, L"市场+代码+委托方向", 1}, {0, nullptr, 0}}},
    {{L"股票当日成交", L"信用当日成交"}, {{14, L"委托编号", 1}, {13, L"市场+代码+委托方向", 2}}},
    {{L"股票历史成交", L"股票历史委托"}, {{15, L"市场+代码+委托方向", 1}, {16, L"日期+市场+代码+委托方向", 2}}},
    {{L"股票交割单", nullptr}, {{15, L"市场+代码+交易类别", 1}, {16, L"日期+市场+代码+交易类别", 2}}},
    {{L"股票资金流水", nullptr}, {{15, L"市场+代码+操作", 1}, {16, L"日期+市场+代码+操作", 2}}},
};

}  // namespace

CTradeListCtrl::CTradeListCtrl() {
  SetCellColor(RGB(250, 250, 250));
  SetGridLineColor(RGB(207, 207, 207));
  SetBackGroundColor(RGB(255, 255, 255));
}

BOOL CTradeListCtrl::OnColumnClick(int col) {
  // with sorting off a title click does nothing, not even check-all
  if (!IsSortEnabled()) return TRUE;
  return CSkinTradeListCtrlEx::OnColumnClick(col);
}

HMENU CTradeListCtrl::BuildContextMenu() const {
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenu(menu, MF_STRING, kExport, L"数据导出");
  if (m_strListName.empty()) return menu;
  HMENU summary = ::CreatePopupMenu();
  for (const SummaryMenu& s : kSummaries) {
    if (m_strListName != s.names[0] && !(s.names[1] && m_strListName == s.names[1])) continue;
    for (const SummaryEntry& e : s.entries)
      if (e.text) ::AppendMenu(summary, MF_STRING | (e.checkedFor == m_nSortIndex ? MF_CHECKED : 0), e.command, e.text);
  }
  ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(summary), L"数据汇总");
  return menu;
}

LRESULT CTradeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
      // no skinned bars: the list's own handling only
      return CListCtrl::WindowProc(message, wParam, lParam);
    case WM_RBUTTONDOWN: {
      const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
      LVHITTESTINFO hit;
      hit.pt = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      if (SubItemHitTest(&hit) < 0) return r;
      HMENU menu = BuildContextMenu();
      POINT at{};
      ::GetCursorPos(&at);
      ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
      ::DestroyMenu(menu);
      return r;
    }
    case WM_COMMAND: {
      struct Route {
        UINT command, message;
        LPARAM value;
      };
      static constexpr Route kRoutes[] = {{12, 1613, 2}, {13, 1612, 2}, {14, 1612, 1}, {15, 1611, 1}, {16, 1611, 2}};
      for (const Route& route : kRoutes)
        if (LOWORD(wParam) == route.command) {
          if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessage(parent, route.message, reinterpret_cast<WPARAM>(this), route.value);
          return 0;
        }
      if (LOWORD(wParam) == kExport) return 0;
      break;
    }
    default:
      break;
  }
  return CSkinTradeListCtrlEx::WindowProc(message, wParam, lParam);
}
