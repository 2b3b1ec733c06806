// What the page-style manager's sources share: the fixed name sets, the main-frame record and the calls
// of neighbours that may be missing. UI thread.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "GlobalContext.h"
#include "Marketcore/MarketRules.h"

namespace pagestyle {

// Node names ("_" form) of the page groups; each set is built once and lives for the process.
const std::set<std::wstring>& KLinePages();       // the twelve K-line pages
const std::set<std::wstring>& QuoteBriefPages();  // the four quote K-line pages
const std::set<std::wstring>& OwnBriefPages();    // the four watch-list K-line pages
const std::set<std::wstring>& OptionBriefPages(); // the four option K-line pages
const std::set<std::wstring>& OwnFullLists();     // "自选_K线", "自选_无K线"
const std::set<std::wstring>& QuoteFullLists();   // "行情_列表_全功能", "行情_列表_无K线"

std::wstring Replace(std::wstring text, wchar_t from, wchar_t to);

// The main-frame record, null when the context is missing or of another type; `holder` keeps it alive.
MainFrameInfo* MainFrame(CComPtr<IUnknown>& holder);
// Its left tool bar (message 1293) and caption bar (message 1292).
inline HWND LeftToolBar(const MainFrameInfo& f) { return f.m_hWorkspace; }
inline HWND CaptionBar(const MainFrameInfo& f) { return f.m_hView; }

template <class R, class F, class... A>
R CallNeighbour(const F& f, const char* what, R fallback, A&&... args) {
  if (!f) {
    NoteMissingNeighbourOnce(L"StyleManager", what);
    return fallback;
  }
  return f(std::forward<A>(args)...);
}
template <class F, class... A>
void CallNeighbourVoid(const F& f, const char* what, A&&... args) {
  if (!f) {
    NoteMissingNeighbourOnce(L"StyleManager", what);
    return;
  }
  f(std::forward<A>(args)...);
}

}  // namespace pagestyle
