// The page switches of the quote navigation table: an instrument's K-line page by instrument, by list
// request and with the list of its variety. Each records the list state, changes page through the
// page-style manager with an XML parameter text and announces the plate to the frame.
#include <cwctype>

#include "FrameInterfaces.h"
#include "GlobalContext.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteMarketInfo.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/StyleManager.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "pagestyle/StyleManagerInternal.h"
#include "win/codepage.h"
#include "win/message.h"

namespace {

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"QuoteMarketInfo", what); }

std::wstring Wide(const std::string& code) { return win::MultiByteToWide(code, 936); }
std::wstring RecordCode(const StockInfo& s) { return Wide(std::string(s.code, strnlen(s.code, sizeof s.code))); }

// Texts go into the page's XML parameters escaped, so a code or an origin text can never add elements.
std::wstring KLineParams(const std::wstring& code, int market, const std::wstring& name, int period,
                         const std::wstring& activeBy) {
  return L"<params><code>" + XmlEscape(code) + L"</code><market>" + std::to_wstring(market) +
         L"</market><navi2FutureMarket>1</navi2FutureMarket><name>" + XmlEscape(name) + L"</name><period>" +
         std::to_wstring(period) + L"</period><activeby>" + XmlEscape(activeBy) + L"</activeby></params>";
}

std::wstring NaviCommand(int type, int market, const std::wstring& name) {
  return L"<params><type>" + std::to_wstring(type) + L"</type><market>" + std::to_wstring(market) + L"</market><name>" +
         XmlEscape(name) + L"</name></params>";
}

std::wstring WithPlate(const std::wstring& params, int plate) {
  return StyleManager::AddStyleParam(params, L"nav", std::to_wstring(plate));
}

std::wstring PlateText(const SubMenuNavigation& e) { return e.mainTypeName + L"," + e.name; }

QuoteListReqItem RequestOf(const SubMenuNavigation& e) {
  QuoteListReqItem item;
  item.reqType = static_cast<QuoteListReqType>(e.reqType);
  item.market = static_cast<uint8_t>(e.reqType == 0 ? e.reqValue : 0);
  item.plate = e.reqType == 0 ? 0 : e.reqValue;
  return item;
}

void SetCurrentRequest(const SubMenuNavigation& e) {
  const QuoteListReqItem item = RequestOf(e);
  QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(item.reqType, item.market, item.plate);
}

void SetBackTargets(bool all) {
  StyleManager* sm = StyleManager::GetInstance();
  sm->SetBack2MainPage(StyleManager::IsCurrentStyleHomePage());
  if (!all) return;
  sm->SetBack2SimTradePage(StyleManager::IsCurrentStyleSimTrade());
  sm->SetBack2FirmTradePage(StyleManager::IsCurrentStyleTradeStyle());
}

// Selected row (and, when asked, the last selected code) and sort column of the current list.
void SetListState(const MarketCode& code, bool lastSelected) {
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  const ListTypeKey key = QuoteReqInfo::GetListType(q->GetCurrentReqQuoteListInfo());
  q->SetSelectedRow(key, code);
  if (lastSelected) q->SetLastSelectedMarketCode(code);
  q->ClearListSortCol(key);
}

void SetMultiChartPlate(int plate) {
  const auto& f = GetQuoteNavigationNeighbours().setMultiChartPlate;
  if (f) f(plate);
  else NoteMissing("current plate of the multi-chart page (EMultiStockDataMgr::SetCurrentPlate)");
}

IElementEventProcessor* EventProcessor() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? dynamic_cast<IElementEventProcessor*>(env->m_pEventProcessor.p) : nullptr;
}

void AnnouncePlate(int plate) {
  CComPtr<IUnknown> holder;
  const MainFrameInfo* frame = pagestyle::MainFrame(holder);
  if (!frame) return;
  const auto& broadcast = GetStyleManagerNeighbours().sendBroadcastCommand;
  if (broadcast) broadcast(28u, plate);
  else NoteMissing("broadcasts (CTradeCoperation::SendBroadcaseCommand)");
  SendMessage(pagestyle::CaptionBar(*frame), 1292, 0, plate);
  SendMessage(pagestyle::LeftToolBar(*frame), 1293, 0, plate);
}

const StockInfo* RecordOf(const MarketCode& code) {
  if (code.code.empty()) return nullptr;
  return QuoteCenter::GetInstance()->GetStock(code);
}

}  // namespace

void QuoteMarketInfo::JumpToRecentList(const MarketCode& code, const std::wstring& activeBy) {
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  q->SetOwnSelectedMarketCode(code);
  // The recently viewed list is the last watch-list tab.
  const auto& tabs = GetQuoteNavigationNeighbours().choiceTabCount;
  if (tabs) q->SaveOwnNaviAndUpdateCfg(tabs() - 1);
  else NoteMissing("watch-list tabs (DERURIR::OwnChoiceInterface::GetChoiceTabCount)");
  SetMultiChartPlate(-1);
  if (!EventProcessor()) return;
  StyleManager* sm = StyleManager::GetInstance();
  sm->InvokeToStyle(sm->GetLastOwnBriefListCommand(), KLineParams(Wide(code.code), code.market, L"", 0, activeBy),
                    false, false);
  AnnouncePlate(1);
}

bool QuoteMarketInfo::OpenOptionPage(const MarketCode& code, const std::wstring& activeBy) {
  COptionDataFuture::GetInstance()->SetOptionShowType(kOptionShowBoth);
  SetBackTargets(true);
  QuoteReqInfo::GetInstance()->SetOptionSelectedMarketCode(code);
  const std::wstring params = L"<params><code>" + XmlEscape(Wide(code.code)) + L"</code><market>" +
                              std::to_wstring(code.market) + L"</market><activeby>" +
                              XmlEscape(activeBy.empty() ? L"smartInput" : activeBy) + L"</activeby></params>";
  StyleManager* sm = StyleManager::GetInstance();
  const std::wstring command = sm->GetLastOptionBriefListStyleCommand();
  if (!EventProcessor()) return false;
  sm->InvokeToStyle(command, WithPlate(params, 4), false, false);
  AnnouncePlate(6);
  return true;
}

bool QuoteMarketInfo::SwitchStyle2KLineByMarketCode(const MarketCode& requested, bool fromList, int period,
                                                    const std::wstring& activeBy) {
  MarketCode code = requested;
  if (code.market == 140) {
    // Option codes of this market are kept without dashes and in lower case (m2109-C-3000 -> m2109c3000).
    std::wstring w = Wide(code.code), kept;
    for (wchar_t c : w)
      if (c != L'-') kept += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    code.code = win::WideToMultiByte(kept, 936);
  }
  if (DERURIR::IsCodeJump2RecentList(code)) {
    JumpToRecentList(code, activeBy);
    return true;
  }
  if (IsDerurirOptionMarket(code.market) || code.market == 10 || code.market == 12) return OpenOptionPage(code, activeBy);
  StyleManager* sm = StyleManager::GetInstance();
  sm->ShowCodeHideBriefList(false, false);
  const StockInfo* record = RecordOf(code);
  if (!record) return false;
  const auto& recent = GetQuoteNavigationNeighbours().addRecentlyView;
  if (recent) recent(code);
  else NoteMissing("recently viewed list (DERURIR::OwnChoiceInterface::AddRecentlyView)");
  SetBackTargets(true);
  SubMenuNavigation entry;
  const bool found = GetSubMenuInfoByMarketCode(code, entry) || GetSubMenuInfoByPlateAndMarket(code.market, entry);
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  const int plate = GetMarket2BankuaiID(record->market, record->kind);
  const std::wstring navi = NaviCommand(0, record->market, entry.name);
  if (fromList) {
    SetCurrentRequest(entry);
    SetListState(code, true);
    SetMultiChartPlate(NaviMainTypeOfCaption(entry.mainTypeName));
    if (!EventProcessor()) return false;
    const std::wstring params = KLineParams(RecordCode(*record), record->market, entry.name, -1, activeBy);
    sm->InvokeToStyle(sm->GetLastQuoteListBriefStyleCommand(), WithPlate(params, plate), false, false);
    SwitchMarketPlateCallback(PlateText(entry), false);
    q->SaveNaviCommand(navi);
    q->SetLastSelectedMarketCode(code);
    AnnouncePlate(plate);
    return true;
  }
  if (!found) {
    JumpToRecentList(code, activeBy);
    return true;
  }
  q->SetLastSelectedMarketCode(code);
  if (!EventProcessor()) return false;
  const std::wstring params = KLineParams(RecordCode(*record), record->market, entry.name, period, activeBy);
  const QuoteListReqItem item = RequestOf(entry);
  sm->SetQuoteListReqItem(item.reqType, item.market, item.plate);
  sm->InvokeToStyle(sm->GetLastQuoteListBriefStyleCommand(), WithPlate(params, plate), false, true);
  SetListState(code, true);
  SetMultiChartPlate(NaviMainTypeOfCaption(entry.mainTypeName));
  q->SaveNaviCommand(navi);
  SwitchMarketPlateCallback(PlateText(entry), false);
  AnnouncePlate(plate);
  return true;
}

bool QuoteMarketInfo::SwitchStyle2KLineByReqInfo(const QuoteListReqItem& request, const MarketCode& code,
                                                 const std::wstring& activeBy) {
  SetBackTargets(false);
  const StockInfo* record = RecordOf(code);
  SubMenuNavigation entry;
  if (!record || !GetSubMenuInfoByReqInfo(request, entry)) return false;
  SetCurrentRequest(entry);
  SetListState(code, false);
  SetMultiChartPlate(NaviMainTypeOfCaption(entry.mainTypeName));
  if (!EventProcessor()) return false;
  StyleManager* sm = StyleManager::GetInstance();
  std::wstring command = sm->GetLastQuoteListBriefStyleCommand();
  if (sm->IsShowCodeHideBriefList()) {
    const size_t at = command.find(L"无简表");
    if (at != std::wstring::npos) command.replace(at, 3, L"简表");
  }
  const int plate = GetMarket2BankuaiID(record->market, record->kind);
  const std::wstring params = KLineParams(RecordCode(*record), record->market, entry.name, 0, activeBy);
  sm->InvokeToStyle(command, WithPlate(params, plate), false, false);
  SwitchMarketPlateCallback(PlateText(entry), false);
  QuoteReqInfo::GetInstance()->SaveNaviCommand(NaviCommand(entry.reqType, entry.reqValue, entry.name));
  AnnouncePlate(plate);
  return true;
}

bool QuoteMarketInfo::SwitchStyle2SameVarietyByMarketCode(const MarketCode& code) {
  SetBackTargets(false);
  const StockInfo* record = RecordOf(code);
  SubMenuNavigation entry;
  if (!record || !GetSubMenuInfoByMarket(code, entry)) return false;
  SetCurrentRequest(entry);
  SetListState(code, false);
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  const CString variety = QuoteVariety::GetInstance().GetQuoteVarietyKey(record->market, record->kind);
  q->SetHomeDerurirVariety(q->CurrentListKey(), std::wstring(variety.GetString()));
  SetMultiChartPlate(NaviMainTypeOfCaption(entry.mainTypeName));
  SwitchMarketPlateCallback(PlateText(entry), false);
  IElementEventProcessor* processor = EventProcessor();
  if (!processor) return false;
  // The current page stays; it takes the instrument and the variety's list.
  const std::wstring params = KLineParams(RecordCode(*record), record->market, entry.name, 0, L"");
  const std::wstring command = StyleManager::GetInstance()->GetCurrentQuoteStyleCommand();
  processor->EventProcessor(L"", command.c_str(), params.c_str(), L"COMMAND", nullptr);
  AnnouncePlate(GetMarket2BankuaiID(record->market, record->kind));
  return true;
}
