// The quote list's row menu: built for the selected contract, shown by the common pop-up menu of the
// dialog factory, answered by caption. The answer reaches the list only while it lives.
#include <memory>

#include "DuidlgFactory.h"
#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteMarketInfo.h"
#include "Marketcore/TradeLog.h"
#include "MissingPiece.h"
#include "dui/UIWindow.h"
#include "QuoteList.h"

namespace {

constexpr wchar_t kMenuName[] = L"CONTEXT_MENU_QUOTE_LIST";
constexpr wchar_t kPercentCaption[] = L"涨跌幅计算方式,>";

QuoteListMenuItem MenuItem(const wchar_t* caption) {
  QuoteListMenuItem item;
  item.m_strText = caption;
  return item;
}
QuoteListMenuItem MenuSeparator() {
  QuoteListMenuItem item;
  item.m_bSeparator = 1;
  return item;
}

void Missing(const wchar_t* what) { NoteMissingPiece(L"Tilebench", std::wstring(L"[quote list menu]:") + what); }

// The text after "caption," trimmed; empty when the text does not begin with the caption.
CString RestAfter(const CString& text, const wchar_t* caption) {
  const std::wstring all = text.GetString();
  const std::wstring head = std::wstring(caption) + L",";
  if (all.compare(0, head.size(), head) != 0) return CString();
  CString rest(all.substr(head.size()).c_str());
  rest.Trim();
  return rest;
}

bool BeginsWith(const CString& text, const wchar_t* caption) {
  return std::wstring(text.GetString()).rfind(caption, 0) == 0;
}

}  // namespace

bool ECQuoteList::ShowRowMenu(int x, int y) {
  RecordClickStatistic(L"hq.list.menu");
  const MarketCode X = m_pQuoteReqInfo->GetLastSelectedRow(QuoteReqInfo::GetListType(*m_pReqItem));
  std::vector<QuoteListMenuItem> items{MenuItem(L"查看行情,回车")};
  const bool trade = IsTradeVariety(X);
  if (trade) items.push_back(MenuItem(L"交易下单,空格"));
  if (IsSupportPriceAlert(X)) items.push_back(MenuItem(L"价格提醒"));
  if (trade) items.push_back(MenuItem(L"模拟交易"));
  if (IsSupprtReplay(X)) items.push_back(MenuItem(L"超级复盘"));
  if (items.size() > 1) items.push_back(MenuSeparator());
  // The watch-list groups decide between one entry and a group sub-menu; without them the single entry.
  Missing(L"watch-list groups (DERURIR::SelfSelectData)");
  items.push_back(MenuItem(L"加入自选,Insert"));
  const ListTypeKey type = QuoteReqInfo::GetListType(*m_pReqItem);
  if (type.type == 2 || type.type == 3 || type.type == 4) items.push_back(MenuItem(L"查看同品种合约"));
  items.push_back(MenuSeparator());
  items.push_back(MenuItem(L"刷新数据,F11"));
  if (CommonConfigInterface::GetInstance()->IsExportDataOpen()) items.push_back(MenuItem(L"导出列表数据"));

  QuoteListMenuItem percent = MenuItem(kPercentCaption);
  percent.m_nSubMenuWidth = 176;
  int mode = -1;
  if (const auto& f = GetQuoteCenterNeighbours().pricePercentMode) mode = f();
  else Missing(L"price-change base mode (CTradeCoperation::GetPricePercentMode)");
  const int key = GetColumnSetKeyInUse();
  const wchar_t* bases[] = {L"以结算价计算", L"以收盘价计算", L"以开盘价计算"};
  for (int m = 0; m < 3; ++m) {
    QuoteListMenuItem sub = MenuItem(bases[m]);
    if (mode == m) sub.m_strText += L",√";
    if (m == 0 && (key == 5 || key == 6 || key == 8 || key == 9)) sub.m_bEnabled = 0;
    sub.m_strGroup = kPercentCaption;
    percent.m_vecSubItems.push_back(sub);
  }
  percent.m_vecSubItems.push_back(MenuSeparator());
  QuoteListMenuItem note = MenuItem(L"无结算价的品种以收盘价计算");
  note.m_bEnabled = 0;
  note.m_strGroup = kPercentCaption;
  percent.m_vecSubItems.push_back(note);
  items.push_back(percent);
  items.push_back(MenuItem(L"行情设置"));
  items.push_back(MenuItem(L"恢复列表默认设置"));
  items.push_back(MenuSeparator());
  items.push_back(MenuItem(L"多图同列,Ctrl+M"));

  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return false;
  CComPtr<CPackager<tagMenuQuoteListParam>> stored(new CPackager<tagMenuQuoteListParam>);
  tagMenuQuoteListParam& p = stored->m_data;
  p.m_nX = x;
  p.m_nY = y;
  p.m_strContextKey = kMenuName;
  p.m_vecItems = std::move(items);
  // A choice arriving after the list has gone is dropped.
  p.m_fnFirst = [this, alive = std::weak_ptr<int>(m_pMenuAlive)](const CString& text, int) {
    if (!alive.expired()) OnListMenuSelect(text);
  };
  env->AccessContext(kMenuName, kMenuName, __FILE__, __LINE__, stored);
  CTradeLog::GetInstance()->TradeLog(L"[menu]:Quote List");
  auto* factory = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p);
  DuiLib::CWindowWnd* menu = factory ? factory->GetSingleDialog(3, 0) : nullptr;
  if (!menu) {
    Missing(L"pop-up menu window (dialog factory, dialog 3)");
    return false;
  }
  CComPtr<CPackager<tagMenuQuoteListParam>> param(new CPackager<tagMenuQuoteListParam>);
  param->m_data = p;
  menu->SetParam(param);
  return true;
}

bool ECQuoteList::ViewSelectedQuote() {
  const MarketCode X = m_pQuoteReqInfo->GetLastSelectedMarketCode();
  if (!m_pQuoteCenter->GetStock(X)) return false;
  Missing(L"quick-trade code update (TradeCom::UpdateQuickTradeCode)");
  CString params;
  params.Format(L"<params><code>%s</code><market>%d</market><period>%d</period></params>",
                CString(X.code.c_str()).GetString(), static_cast<int>(X.market), 0);
  OpenContract(X, params);
  FireElementEvent(L"change_code", params);
  return true;
}

void ECQuoteList::OnListMenuSelect(const CString& text) {
  if (text == L"刷新数据,F11") {
    OnBroadcastCommand(51, 0);
    return;
  }
  const MarketCode X = m_pQuoteReqInfo->GetLastSelectedMarketCode();
  if (text == L"查看行情,回车") {
    RecordClickStatistic(L"hq.list.menu.viewKLine");
    ViewSelectedQuote();
  } else if (text == L"交易下单,空格") {
    RecordClickStatistic(L"hq.list.menu.quicktrade");
    if (IsFutureVariety(X.market)) Missing(L"quick trade (QuickTradeDlgManager::ShowQuickTradeDlg)");
  } else if (text == L"模拟交易") {
    RecordClickStatistic(L"hq.list.menu.simTrade");
    if (IsFutureVariety(X.market) && !X.code.empty()) Missing(L"simulated trading (TradeCom::Switch2SimTradeWithCode)");
  } else if (text == L"超级复盘") {
    Missing(L"replay (business function \"Market.Replay.Dialog\")");
  } else if (text == L"加入自选,Insert") {
    RecordClickStatistic(L"hq.list.menu.addChoice");
    Missing(L"watch list (DERURIR::SelfSelectData::AddStock_PC)");
  } else if (text == L"查看同品种合约") {
    RecordClickStatistic(L"hq.list.menu.tongpinzhong");
    QuoteMarketInfo::GetInstance().SwitchStyle2SameVarietyByMarketCode(
        m_pQuoteReqInfo->GetLastSelectedRow(QuoteReqInfo::GetListType(*m_pReqItem)));
  } else if (text == L"多图同列,Ctrl+M") {
    RecordClickStatistic(L"hq.list.menu.duogutonglie");
    FireElementEvent(L"multi_species", L"2");
  } else if (text == L"导出列表数据") {
    RecordClickStatistic(L"list.menu.exportData");
    ExportListData();
  } else if (text == L"行情设置") {
    RecordClickStatistic(L"hq.list.menu.qhSetting");
    Missing(L"second navigation bar (settings centre)");
  } else if (text == L"恢复列表默认设置") {
    RecordClickStatistic(L"hq.list.menu.restoreList");
    ResetColumns();
  } else if (BeginsWith(text, kPercentCaption)) {
    const CString rest = RestAfter(text, kPercentCaption);
    const wchar_t* keys[] = {L"hq.list.menu.settlePriceCal", L"hq.list.menu.closePriceCal",
                             L"hq.list.menu.openPriceCal"};
    const wchar_t* bases[] = {L"以结算价计算", L"以收盘价计算", L"以开盘价计算"};
    for (int m = 0; m < 3; ++m)
      if (BeginsWith(rest, bases[m])) {
        RecordClickStatistic(keys[m]);
        Missing(L"price-change base store (CTradeCoperation::SavePricePercentMode)");
      }
  } else if (text == L"价格提醒") {
    RecordClickStatistic(L"hq.list.menu.priceRemind");
    if (IsSupportPriceAlert(X)) Missing(L"price alert dialog");
  } else {
    RecordClickStatistic(L"hq.list.menu.Add2OwnChoiceGroup");
    Missing(L"watch list (DERURIR::SelfSelectData::AddStock_PC)");
  }
}
