#include "ToolWindowTable.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "mfc/winthread.h"
#include "mfc/wnd.h"

namespace {

constexpr ToolWindowRow kRows[] = {
    {1, L"CCaptionBarWnd", false, L"Caption", 3000},
    {3, L"CBottomBarWnd", false, L"Bottom", 3002},
    {4, L"CNaviBarWnd", false, L"Navigate", 2999},
    {5, L"CNaviToolBarWndTop", false, L"ToolBar", 3012},
    {6, L"CNaviToolBarWndLeft", false, L"ToolBar", 3013},
    {7, L"CTradeOrderToolBar", false, L"TradeToolBar", 3014},
    {11, L"CCaptionBarWndCtp", false, L"CaptionCtp", 3000},
    {12, L"CCaptionBarWndCtp", true, L"CaptionCtp", 3000},
};

std::map<std::wstring, ToolWindowMaker>& Makers() {
  static std::map<std::wstring, ToolWindowMaker> makers;
  return makers;
}

void NoteMissingClass(const wchar_t* className) { NoteMissingPiece(L"Barsmith", std::wstring(L"tool window class ") + className); }

}  // namespace

const ToolWindowRow* FindToolWindowRow(UINT type) {
  const auto* row = std::find_if(std::begin(kRows), std::end(kRows), [&](const ToolWindowRow& r) { return r.type == type; });
  return row == std::end(kRows) ? nullptr : row;
}

bool RegisterToolWindowClass(const wchar_t* className, ToolWindowMaker maker) {
  if (!className || !maker) return false;
  return Makers().emplace(className, maker).second;
}

void UnregisterToolWindowClass(const wchar_t* className) {
  if (className) Makers().erase(className);
}

CWnd* CreateToolWindow(UINT type) {
  const ToolWindowRow* row = FindToolWindowRow(type);
  if (!row) return nullptr;
  const auto maker = Makers().find(row->className);
  if (maker == Makers().end()) {
    NoteMissingClass(row->className);
    return nullptr;
  }
  CWnd* window = maker->second(row->flag);
  if (!window) return nullptr;
  CWinThread* thread = AfxGetThread();
  CWnd* parent = thread ? thread->m_pMainWnd : nullptr;
  // The object is kept whether or not its window was made; the owner sizes it later.
  window->Create(nullptr, row->windowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, row->controlId, nullptr);
  return window;
}
