// Which kind of page is shown, the default list types and the user's last page per kind.
#include <cwchar>

#include "GlobalContext.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteMarketInfo.h"
#include "Marketcore/StyleManager.h"
#include "Marketcore/TextConv.h"
#include "StyleManagerInternal.h"
#include "win/message.h"

using namespace pagestyle;

namespace pagestyle {

const std::set<std::wstring>& QuoteBriefPages() {
  static const std::set<std::wstring> s{L"行情_简表_K线_盘口", L"行情_简表_K线_无盘口", L"行情_无简表_K线_盘口",
                                        L"行情_无简表_K线_无盘口"};
  return s;
}
const std::set<std::wstring>& OwnBriefPages() {
  static const std::set<std::wstring> s{L"自选_简表_K线_盘口", L"自选_简表_K线_无盘口", L"自选_无简表_K线_盘口",
                                        L"自选_无简表_K线_无盘口"};
  return s;
}
const std::set<std::wstring>& OptionBriefPages() {
  static const std::set<std::wstring> s{L"期权_简表_K线_盘口", L"期权_简表_K线_无盘口", L"期权_无简表_K线_盘口",
                                        L"期权_无简表_K线_无盘口"};
  return s;
}
const std::set<std::wstring>& KLinePages() {
  static const std::set<std::wstring> s = [] {
    std::set<std::wstring> all = QuoteBriefPages();
    all.insert(OwnBriefPages().begin(), OwnBriefPages().end());
    all.insert(OptionBriefPages().begin(), OptionBriefPages().end());
    return all;
  }();
  return s;
}
const std::set<std::wstring>& OwnFullLists() {
  static const std::set<std::wstring> s{L"自选_K线", L"自选_无K线"};
  return s;
}
const std::set<std::wstring>& QuoteFullLists() {
  static const std::set<std::wstring> s{L"行情_列表_全功能", L"行情_列表_无K线"};
  return s;
}

}  // namespace pagestyle

namespace {

using Names = std::set<std::wstring>;

bool NowIn(const Names& names) { return names.count(StyleManager::GetCurrentStyleNodeName()) > 0; }
bool NowIs(const wchar_t* name) { return StyleManager::GetCurrentStyleNodeName() == name; }

const Names& FullLists() {
  static const Names s{L"行情_列表_全功能", L"行情_列表_无K线", L"自选_K线", L"自选_无K线"};
  return s;
}
const Names& WithPankou() {
  static const Names s{L"自选_简表_K线_盘口", L"自选_无简表_K线_盘口", L"行情_简表_K线_盘口",
                       L"行情_无简表_K线_盘口", L"期权_简表_K线_盘口", L"期权_无简表_K线_盘口"};
  return s;
}
const Names& WithoutPankou() {
  static const Names s{L"自选_简表_K线_无盘口", L"自选_无简表_K线_无盘口", L"行情_简表_K线_无盘口",
                       L"行情_无简表_K线_无盘口", L"期权_简表_K线_无盘口", L"期权_无简表_K线_无盘口"};
  return s;
}
const Names& WithoutBrief() {
  static const Names s{L"行情_无简表_K线_盘口", L"行情_无简表_K线_无盘口", L"自选_无简表_K线_盘口",
                       L"自选_无简表_K线_无盘口", L"期权_无简表_K线_盘口", L"期权_无简表_K线_无盘口"};
  return s;
}
const Names& OwnChoicePages() {
  static const Names s = [] {
    Names n = OwnBriefPages();
    n.insert(OwnFullLists().begin(), OwnFullLists().end());
    return n;
  }();
  return s;
}
const Names& QuotePages() {
  static const Names s = [] {
    Names n = QuoteBriefPages();
    n.insert(QuoteFullLists().begin(), QuoteFullLists().end());
    return n;
  }();
  return s;
}

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// Brief forms of a K-line page name: "简表" shown, "无简表" not shown.
std::wstring NoBriefForm(std::wstring name) {
  if (Contains(name, L"无简表")) return name;
  const size_t at = name.find(L"简表");
  if (at != std::wstring::npos) name.replace(at, 2, L"无简表");
  return name;
}
std::wstring BriefForm(std::wstring name) {
  const size_t at = name.find(L"无简表");
  if (at != std::wstring::npos) name.replace(at, 3, L"简表");
  return name;
}

}  // namespace

// ---- tests ----
bool StyleManager::IsCurrentStyleHomePage() { return NowIs(L"行情_综合屏"); }
bool StyleManager::IsHomeStyle(const std::wstring& name) { return name == L"行情_综合屏"; }
bool StyleManager::IsCurrentStyleDIYPage() { return NowIs(L"DIY_PAGE"); }
bool StyleManager::IsCurrentStyleWebZixun() { return NowIs(L"WEB_NEWS"); }
bool StyleManager::IsCurrentStyleSimTrade() { return NowIs(L"模拟交易_交易_列表"); }
bool StyleManager::IsStyleSimTrade(const std::wstring& name) { return name == L"模拟交易_交易_列表"; }
bool StyleManager::IsCurrentStyleTradeStyle() { return NowIs(L"交易_账户_K线_列表"); }
bool StyleManager::IsStyleFirmTrade(const std::wstring& name) { return name == L"交易_账户_K线_列表"; }
bool StyleManager::IsCurrentStyleOptionsPage() { return NowIs(L"期权_列表_全功能"); }
bool StyleManager::IsCurrentStyleOptionFullList() { return NowIs(L"期权_列表_全功能"); }
bool StyleManager::IsCurrentStyleOwnListStyle() { return NowIn(OwnFullLists()); }
bool StyleManager::IsCurrentStyleOwnFullList() { return NowIn(OwnFullLists()); }
bool StyleManager::IsStyleOwnFullList(const std::wstring& name) { return OwnFullLists().count(name) > 0; }
bool StyleManager::IsCurrentStyleQuoteFullList() { return NowIn(QuoteFullLists()); }
bool StyleManager::IsCurrentStyleQuoteFullList(const std::wstring& name) { return QuoteFullLists().count(name) > 0; }
bool StyleManager::IsStyleWithFullList() const { return NowIn(FullLists()); }
bool StyleManager::IsCurrentStylePankouList() {
  static const Names s{L"期货_行情_简表_全功能", L"期货_行情_简表_无列表"};
  return NowIn(s);
}
bool StyleManager::IsCurrentStyleOwnBriefList() { return NowIn(OwnBriefPages()); }
bool StyleManager::IsStyleOwnBriefList(const std::wstring& name) { return OwnBriefPages().count(name) > 0; }
bool StyleManager::IsCurrentStyleQuoteBriefList() { return NowIn(QuoteBriefPages()); }
bool StyleManager::IsStyleQuoteBriefList(const std::wstring& name) { return QuoteBriefPages().count(name) > 0; }
bool StyleManager::IsCurrentStyleOptionBriefList() { return NowIn(OptionBriefPages()); }
bool StyleManager::IsStyleOptionBriefList(const std::wstring& name) { return OptionBriefPages().count(name) > 0; }
bool StyleManager::IsCurrentStyleOwnChoiceStyle() { return NowIn(OwnChoicePages()); }
bool StyleManager::IsCurrentStyleQuoteStyle() { return NowIn(QuotePages()); }
bool StyleManager::IsFullKLineType(const std::wstring& name) { return WithPankou().count(name) > 0; }
bool StyleManager::IsFullKLineType() { return NowIn(WithPankou()); }
bool StyleManager::IsStyleWithNoPankou() { return NowIn(WithoutPankou()); }
bool StyleManager::IsStyleWithBriefList() const {
  static const Names s{L"行情_简表_K线_盘口", L"自选_简表_K线_盘口", L"期权_简表_K线_盘口"};
  return NowIn(s);
}
bool StyleManager::IsCurrentStyleStockInfoWithNoList() { return NowIn(WithoutBrief()); }
bool StyleManager::IsStyleQuoteOrOwnChoiceBriefWithNoList() const { return NowIn(WithoutBrief()); }
bool StyleManager::IsStyleQuoteWithNoList() const {
  static const Names s{L"行情_无简表_K线_盘口", L"行情_无简表_K线_无盘口"};
  return NowIn(s);
}
bool StyleManager::IsStyleOwnChoiceWithNoList() const {
  static const Names s{L"自选_无简表_K线_盘口", L"自选_无简表_K线_无盘口"};
  return NowIn(s);
}
bool StyleManager::IsStyleOptionWithNoList() const {
  static const Names s{L"期权_无简表_K线_盘口", L"期权_无简表_K线_无盘口"};
  return NowIn(s);
}
bool StyleManager::IsShowRuturnButtonInKLine() const {
  static const Names s = [] {
    Names n = OwnBriefPages();
    n.insert(QuoteBriefPages().begin(), QuoteBriefPages().end());
    return n;
  }();
  return NowIn(s);
}
bool StyleManager::GetIsOwnListStyleInRecentList() const { return NowIn(OwnChoicePages()) && m_bOwnListInRecentList; }

// ---- default list types ----
std::wstring StyleManager::GetDefaultOwnListStyleCommand() {
  m_eOwnListStyleType = OwnListStyleType{ReadInt(L"OwnListStyle", 1)};
  return m_eOwnListStyleType != 0 ? L"自选.无K线" : L"自选.K线";
}

std::wstring StyleManager::GetDefaultQuoteListStyleCommand() {
  m_eQuoteListStyleType = QuoteListStyleType{ReadInt(L"QuoteListStyle", 1)};
  return m_eQuoteListStyleType != 0 ? L"行情.列表.无K线" : L"行情.列表.全功能";
}

void StyleManager::SetDefaultOwnListStyleType(bool type) {
  WriteText(L"OwnListStyle", type ? L"1" : L"0");
  m_strDefaultOwnListStyleCommand = GetDefaultOwnListStyleCommand();
}
void StyleManager::SetDefaultQuoteListStyleType(bool type) {
  WriteText(L"QuoteListStyle", type ? L"1" : L"0");
  m_strDefaultQuoteListStyleCommand = GetDefaultQuoteListStyleCommand();
}
void StyleManager::SetDefaultKLineStyleType(bool type) {
  WriteText(L"KLineStyle", type ? L"1" : L"0");
  m_strDefaultKLineStyleCommand = GetDefaultKLineStyleCommand();
}
void StyleManager::SetOwnListStyleType(OwnListStyleType type) {
  m_eOwnListStyleType = type;
  SetDefaultOwnListStyleType(type != 0);
}
void StyleManager::SetQuoteListStyleType(QuoteListStyleType type) {
  m_eQuoteListStyleType = type;
  SetDefaultQuoteListStyleType(type != 0);
}
void StyleManager::SetKLineStyleType(StockKLineStyleType type) {
  m_eKLineStyleType = type;
  SetDefaultKLineStyleType(type != 0);
}

void StyleManager::RecordOwnListStyleType() {
  const std::wstring now = GetCurrentStyleNodeName();
  if (!OwnFullLists().count(now)) return;
  m_eOwnListStyleType = OwnListStyleType{now == L"自选_K线" ? 0 : 1};
  SetDefaultOwnListStyleType(m_eOwnListStyleType != 0);
}

void StyleManager::RecordQuoteListStyleType() {
  if (!IsCurrentStyleQuoteStyle()) return;
  m_eQuoteListStyleType = QuoteListStyleType{GetCurrentStyleNodeName() == L"行情_列表_全功能" ? 0 : 1};
  SetDefaultQuoteListStyleType(m_eQuoteListStyleType != 0);
}

// ---- remembered styles ----
std::wstring StyleManager::GetLastQuoteListStyleCommand() {
  if (m_strLastQuoteList.empty()) m_strLastQuoteList = ReadText(L"LastQuoteListStyle", L"行情.列表.全功能");
  return m_strLastQuoteList;
}

std::wstring StyleManager::GetLastToOwnListPageCommand() {
  if (m_strLastOwnListPage.empty()) m_strLastOwnListPage = ReadText(L"LastOwnListStyle", L"自选.无K线");
  if (!OwnFullLists().count(Replace(m_strLastOwnListPage, L'.', L'_'))) m_strLastOwnListPage = L"自选.无K线";
  return m_strLastOwnListPage;
}

std::wstring StyleManager::GetLastOwnBriefListCommand() {
  constexpr wchar_t kDefault[] = L"自选.无简表.K线.盘口";
  m_strLastOwnBriefList = ReadText(L"LastOwnBriefListStyle", kDefault);
  if (Contains(m_strLastOwnBriefList, L"期货") || !IsStyleOwnBriefList(Replace(m_strLastOwnBriefList, L'.', L'_')))
    m_strLastOwnBriefList = kDefault;
  return m_strLastOwnBriefList;
}

std::wstring StyleManager::GetLastQuoteListBriefStyleCommand() {
  constexpr wchar_t kDefault[] = L"行情.无简表.K线.盘口";
  if (m_strLastQuoteBriefList.empty()) {
    m_strLastQuoteBriefList = ReadText(L"LastQuoteBriefListStyle", kDefault);
    if (Contains(m_strLastQuoteBriefList, L"期货")) m_strLastQuoteBriefList = kDefault;
  }
  if (!IsStyleQuoteBriefList(Replace(m_strLastQuoteBriefList, L'.', L'_'))) m_strLastQuoteBriefList = kDefault;
  return m_strLastQuoteBriefList;
}

std::wstring StyleManager::GetLastOptionBriefListStyleCommand() {
  constexpr wchar_t kDefault[] = L"期权.无简表.K线.盘口";
  if (m_strLastOptionBriefList.empty())
    m_strLastOptionBriefList = ReadText(L"LastOptionBriefListStyle", kDefault);
  if (!IsStyleOptionBriefList(Replace(m_strLastOptionBriefList, L'.', L'_'))) m_strLastOptionBriefList = kDefault;
  return m_strLastOptionBriefList;
}

namespace {
// An empty name means the page now shown, in command form.
std::wstring NameOrNow(const std::wstring& name) {
  return name.empty() ? Replace(StyleManager::GetCurrentStyleNodeName(), L'_', L'.') : name;
}
}  // namespace

void StyleManager::SetLastQuoteListCommand(const std::wstring& name) {
  m_strLastQuoteList = NameOrNow(name);
  WriteText(L"LastQuoteListStyle", m_strLastQuoteList);
}
void StyleManager::SetLastToOwnListPageCommand(const std::wstring& name) {
  m_strLastOwnListPage = NameOrNow(name);
  WriteText(L"LastOwnListStyle", m_strLastOwnListPage);
}
void StyleManager::SetLastToOwnBriefListPageCommand(const std::wstring& name) {
  m_strLastOwnBriefList = NameOrNow(name);
  WriteText(L"LastOwnBriefListStyle", m_strLastOwnBriefList);
}
void StyleManager::SetLastQuoteBriefListCommand(const std::wstring& name) {
  std::wstring value = NameOrNow(name);
  if (name.empty() && m_bShowCodeHideBriefList) {
    // Keep the brief form the user had while the brief list is hidden for this code.
    if (Contains(m_strLastQuoteBriefList, L"无简表"))
      value = NoBriefForm(value);
    else if (Contains(m_strLastQuoteBriefList, L"简表"))
      value = BriefForm(value);
  }
  m_strLastQuoteBriefList = value;
  WriteText(L"LastQuoteBriefListStyle", value);
}
void StyleManager::SetLastOptionBriefListCommand(const std::wstring& name) {
  m_strLastOptionBriefList = NameOrNow(name);
  WriteText(L"LastOptionBriefListStyle", m_strLastOptionBriefList);
}
void StyleManager::SetLastToStockKLinePageCommand(const std::wstring& name) {
  m_strLastToStockKLinePage = name.empty() ? GetCurrentStyleNodeName() : name;
}

bool StyleManager::SwitchAndNotify(const std::wstring& target, const std::wstring& param) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return false;
  const int switched = InvokeToStyle(target, param, false, false);
  PostMessage(env->m_hMainFrameWnd, WM_SWITCH_PAGE_STYLE, 0, 0);
  // False when no page of that name took the switch: the caller says what is missing.
  return switched != 0;
}

bool StyleManager::SwitchToLastToQuoteListPageStyle() {
  std::wstring target = GetLastQuoteListStyleCommand();
  return SwitchAndNotify(target.empty() ? L"行情.列表.全功能" : target, L"");
}
bool StyleManager::SwitchToLastToOwnListPageStyle() {
  std::wstring target = GetDefaultOwnListStyleCommand();
  return SwitchAndNotify(target.empty() ? L"自选.无K线" : target, L"");
}
bool StyleManager::SwitchToLastToOptionListPageStyle() { return SwitchAndNotify(L"期权.列表.全功能", L""); }
bool StyleManager::SwitchToLastToOwnBriefListPageStyle(const std::wstring& param) {
  std::wstring target = GetLastOwnBriefListCommand();
  return SwitchAndNotify(target.empty() ? L"自选.无简表.K线.盘口" : target, AddStyleParam(param, L"nav", L"1"));
}
bool StyleManager::SwitchToLastToOptionBriefListPageStyle(const std::wstring& param) {
  std::wstring target = GetLastOptionBriefListStyleCommand();
  return SwitchAndNotify(target.empty() ? L"期权.无简表.K线.盘口" : target, AddStyleParam(param, L"nav", L"3"));
}

bool StyleManager::SwitchToLastToQuoteBriefListPageStyle(std::wstring param) {
  std::wstring target = GetLastQuoteListBriefStyleCommand();
  if (target.empty()) target = L"行情.无简表.K线.盘口";
  if (m_bShowCodeHideBriefList) target = BriefForm(target);
  const std::wstring code = GetParamPath(param, L"params/code");
  const std::wstring market = GetParamPath(param, L"params/market");
  if (!code.empty() && !market.empty()) {
    const MarketCode key(static_cast<uint16_t>(std::wcstol(market.c_str(), nullptr, 10)), WStringToGbk(code));
    if (const StockInfo* s = QuoteCenter::GetInstance()->GetStock(key)) {
      const int plate = QuoteMarketInfo::GetMarket2BankuaiID(s->market, s->kind);
      param = AddStyleParam(param, L"nav", std::to_wstring(plate));
    }
  }
  return SwitchAndNotify(Replace(target, L'.', L'_'), param);
}

bool StyleManager::SwitchToLastToStockKLinePageCommand() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return false;
  SwitchToStyle(m_strLastToStockKLinePage.empty() ? L"行情_列表_全功能" : m_strLastToStockKLinePage, 1);
  PostMessage(env->m_hMainFrameWnd, WM_SWITCH_PAGE_STYLE, 0, 0);
  return true;
}

void StyleManager::ChangeBriefStyle2RelateToSame() {
  const std::wstring now = Replace(GetCurrentStyleNodeName(), L'_', L'.');
  for (const auto& row : m_briefRelations) {
    if (now == row[0]) {
      SetLastQuoteBriefListCommand(row[1]);
      SetLastOptionBriefListCommand(row[2]);
    } else if (now == row[1]) {
      SetLastToOwnBriefListPageCommand(row[0]);
      SetLastOptionBriefListCommand(row[2]);
    } else if (now == row[2]) {
      SetLastToOwnBriefListPageCommand(row[0]);
      SetLastQuoteBriefListCommand(row[1]);
    } else {
      continue;
    }
    return;
  }
}

bool StyleManager::SwitchToPageBeforeDetailsMode() {
  const int kind = m_eStockInfoPageTypeBeforeDetails;
  if (kind == 3 || kind == 4 || kind == 5) return false;
  return PostEvent(L"changeStockPage", L"0", L"StockInfo") != 0;
}
