// The quote list's named commands that move the selection, follow the page style and switch the
// multi-chart display, the variety bar's pick (control message 78) and the variety orders they start.
// The navigation bars, the multi-chart view and the quick-trade window come with their own subsystems;
// where a step needs one of them it is left out and logged once.
#include <cmath>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/StyleManager.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "MissingPiece.h"
#include "QuoteList.h"
#include "XmlPath.h"
#include "win/input.h"
#include "win/clock.h"
#include "win/profile.h"

namespace {

CString ParamAt(const _ELEMENT_EVENT_INFO& event, const wchar_t* path) {
  CMarkup doc;
  doc.SetDoc(event.m_strParam);
  return GetXmlTextByPath(doc, path);
}

constexpr wchar_t kFullFunctionStyle[] = L"行情_列表_全功能";

}  // namespace

int ECQuoteList::OnNextCode(_ELEMENT_EVENT_INFO& event) {
  m_dwNextCodeTick = GetTickCount();
  const UINT key = event.m_strParam == L"1" ? VK_UP : VK_DOWN;
  if (m_pGrid) {
    m_pGrid->ExcKetDown(key);
    m_pGrid->ExcKeyUp(key);
  }
  return 1;
}

int ECQuoteList::OnChangeNavigate(_ELEMENT_EVENT_INFO&) {
  NoteMissingPiece(L"Tilebench", L"second navigation bar (ECQuoteNaviMainSecond)");
  return 1;
}

int ECQuoteList::OnMultiSpeciesSwitch(_ELEMENT_EVENT_INFO& event) {
  NoteMissingPiece(L"Tilebench", L"multi-chart view (ECMultiStock, EMultiStockDataMgr)");
  if (event.m_strParam == L"2") return 1;
  // Without the multi-chart view the list is shown: the last selected row of the plate is selected again.
  const ListTypeKey type = QuoteReqInfo::GetListType(*m_pReqItem);
  const MarketCode last = m_pQuoteReqInfo->GetLastSelectedRow(type);
  m_pQuoteReqInfo->SetLastSelectedMarketCode(last);
  if (!last.code.empty()) m_pQuoteReqInfo->SetSelectedRow(type, last);
  return 1;
}

int ECQuoteList::OnSetParamCommand(_ELEMENT_EVENT_INFO& event) {
  const int percent = static_cast<int>(std::lround(m_fDisplayScale * 100));
  m_nChartPanelWidth = static_cast<int>(
      GetPrivateProfileIntW(L"QuoteList", L"KLineWidth", MulDiv(480, percent, 100), GetLayoutFile().c_str()));
  NoteMissingPiece(L"Tilebench", L"multi-chart bar and second navigation bar (SetParam)");
  StyleManager* styles = StyleManager::GetInstance();
  if (StyleManager::IsCurrentStyleQuoteFullList()) styles->RecordQuoteListStyleType();
  styles->SetBack2MainPage(false);
  m_bFullFunctionStyle = StyleManager::GetCurrentStyle() == kFullFunctionStyle;
  styles->SetOwnListStyleType(static_cast<OwnListStyleType>(m_bFullFunctionStyle ? 0 : 1));
  OnQuoteListData(1, 1);
  SetFocus();
  if (m_pGrid) m_pGrid->SetFocus();
  InvalidContainerRect(0, nullptr);
  NoteMissingPiece(L"Tilebench", L"quick-trade window (QuickTradeDlgManager::ShowQuickTradeByLastStatus)");
  const CString nav = ParamAt(event, L"params/nav");
  if (!nav.IsEmpty()) {
    if (event.m_strSourceStyle == event.m_strTargetStyle) {
      OnChangeNavigate(event);
    } else if (event.m_strSourceStyle != kFullFunctionStyle && event.m_strSourceStyle != L"行情_列表_无K线") {
      CancelMultipleChoose();
      OnChangeNavigate(event);
    }
  }
  return 1;
}

int ECQuoteList::OnStyleBackCommand(_ELEMENT_EVENT_INFO& event) {
  CancelMultipleChoose();
  const CString navi = ParamAt(event, L"params/roll_naviCommand");
  if (!navi.IsEmpty()) m_pQuoteReqInfo->SaveNaviCommand(navi.GetString());
  NoteMissingPiece(L"Tilebench", L"second navigation bar (ECQuoteNaviMainSecond)");
  return 1;
}

int ECQuoteList::OnStyleLeaveCommand(_ELEMENT_EVENT_INFO&) {
  // Coming back to the page restores the navigation command that was active.
  StyleManager::GetInstance()->AddCurStyleParam(L"roll_naviCommand", m_pQuoteReqInfo->GetNaviCommand());
  NoteMissingPiece(L"Tilebench", L"second navigation bar (ECQuoteNaviMainSecond)");
  return 1;
}

int ECQuoteList::OnControlMessage(DWORD sender, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 78) return CMultipleChooseListBase::OnControlMessage(sender, message, wParam, lParam);
  if (!lParam) return 0;
  // Only the list's own variety bar sends the pick; the list has none until the navigation bars exist.
  NoteMissingPiece(L"Tilebench", L"variety bar (ECQuoteNaviVariety)");
  return 1;
}

void ECQuoteList::OnVarietyPicked() {
  CancelMultipleChoose();
  SyncHomeVariety();
  if (QuoteVariety::IsOptionVarietyMarket(m_pReqItem->market)) ApplyOptionVarietySort(true);
  else ApplyVarietySort(true);
}

void ECQuoteList::SyncHomeVariety() {
  m_pQuoteReqInfo->SetHomeDerurirVariety(QuoteReqInfo::GetListType(*m_pReqItem),
                                         QuoteVariety::GetInstance().GetCurrentMsgName().GetString());
}

void ECQuoteList::ApplyVarietySort(bool scroll) {
  const std::wstring key = GetHomeVarietyKey();
  int column = -1;
  bool ascending = false;
  GetSortState(&column, &ascending);
  if (IsMainContractPlateKey(key)) ApplySort(column, ascending);
  else ApplySortByName(*m_pReqItem, key, column, ascending);
  if (scroll && m_pGrid) {
    m_pGrid->ScrollToline(1);
    m_pGrid->SelectRowsOnFocus(1, 0, 0);
    m_pGrid->ExcUserNotifyMsg();
  }
}

void ECQuoteList::ApplyOptionVarietySort(bool scroll) {
  int column = -1;
  bool ascending = false;
  GetSortState(&column, &ascending);
  ApplySortByVarietyId(*m_pReqItem, GetHomeVarietyKey(), column, ascending);
  if (scroll && m_pGrid) {
    m_pGrid->ScrollToline(1);
    m_pGrid->SelectRowsOnFocus(1, 0, 0);
    m_pGrid->ExcUserNotifyMsg();
  }
}

int ECQuoteList::OpenHiddenRiskRows() {
  StyleManager* styles = StyleManager::GetInstance();
  styles->ShowCodeHideBriefList(true, false);
  ApplyVarietySort(false);
  std::vector<MarketCode>& contracts = Contracts();
  if (contracts.empty()) return 1;
  MarketCode first = contracts.front();
  if (!m_vecRowIndex.empty() && m_vecRowIndex.front() >= 0 &&
      m_vecRowIndex.front() < static_cast<int>(contracts.size()) && m_pQuoteCenter->GetStock(contracts[m_vecRowIndex.front()]))
    first = contracts[m_vecRowIndex.front()];
  styles->SetLastQuoteListCommand(L"");
  CString params;
  params.Format(L"<params><code>%s</code><market>%d</market><period>%d</period></params>",
                CString(first.code.c_str()).GetString(), static_cast<int>(first.market), 0);
  styles->SwitchToLastToQuoteBriefListPageStyle(std::wstring(params.GetString()));
  FireElementEvent(L"change_code", params);
  return 1;
}
