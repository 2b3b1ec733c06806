// The quote list's grid notifications: selecting a row announces its contract, Enter or a double click
// opens the contract's page, column moves and resizes are stored once the drag is released.
#include "GlobalEnv.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/StyleManager.h"
#include "MissingPiece.h"
#include "QuoteList.h"
#include "ui/cursor.h"

int ECQuoteList::OnMessage1137(WPARAM, LPARAM ticket, int* handled) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return E_FAIL;
  CComPtr<IUnknown> taken = env->TakeObject(static_cast<int>(ticket));
  auto* package = dynamic_cast<CPackager<tagNM_TGRIDVIEW>*>(taken.p);
  if (!package) return E_FAIL;
  const int result = HandleGridNotify(package->m_data);
  if (handled) *handled = result;
  return result;
}

int ECQuoteList::HandleGridNotify(tagNM_TGRIDVIEW& notify) {
  if (!OnGridNotify(&notify)) return 1;
  const int code = static_cast<int>(notify.hdr.code);
  if (code == 1152 || code == 1153 || code == 1154) {
    NoteMissingPiece(L"Tilebench", L"quote list multi-select menu");
    return 1;
  }
  if ((code == 45 || code == 46) && notify.bKeyCode && m_pGrid && m_pGrid->IsMultipleChoose()) return 1;
  std::vector<MarketCode>& contracts = Contracts();
  if (contracts.empty()) return 0;
  if (code == GRID_NM_SPECIAL_BUTTON) return OpenHiddenRiskRows();
  if (code == GRID_NM_COLUMNS_CHANGED || code == GRID_NM_COLUMN_RESIZED)
    OnColumnLayoutChanged(code == GRID_NM_COLUMNS_CHANGED);
  if (!m_pQuoteCenter) return 0;
  const int r = notify.iRow;
  if (r < 1) {
    // The header row: sorting is the grid's own; the change-percent title links to its help page.
    const int c = notify.iColumn;
    if (r == 0 && code == GRID_NM_CELL_IMAGE && c >= 0 && c < static_cast<int>(m_vecColumns.size()) &&
        m_vecColumns[c].id == 8) {
      RecordClickStatistic(L"hq.list.zhangdie.tip");
      NoteMissingPiece(L"Tilebench", L"information server address (CTradeServerManager) for the help page");
    }
    return 1;
  }
  if (r > static_cast<int>(contracts.size()) || r > static_cast<int>(m_vecRowIndex.size())) return 0;
  const int entry = m_vecRowIndex[r - 1];
  if (entry < 0 || entry >= static_cast<int>(contracts.size()) || !m_pQuoteCenter->GetStock(contracts[entry])) return 0;
  const MarketCode contract = contracts[entry];
  if (code == GRID_NM_CELL_IMAGE && notify.iColumn == 2) {
    RecordClickStatistic(L"hq.list.priceRemindIcon");
    NoteMissingPiece(L"Tilebench", L"price alert dialog");
    return 0;
  }
  m_pQuoteReqInfo->SetSelectedRow(QuoteReqInfo::GetListType(*m_pReqItem), contract);
  m_pQuoteReqInfo->SetLastSelectedMarketCode(contract);
  CString params;
  params.Format(L"<params><code>%s</code><market>%d</market><period>%d</period></params>",
                CString(contract.code.c_str()).GetString(), static_cast<int>(contract.market), 0);
  switch (code) {
    case GRID_NM_FOCUS_ROW:
    case GRID_NM_CLICK: FireElementEvent(L"change_code", params); break;
    case GRID_NM_DBLCLICK: OpenContract(contract, params); break;
    case 13:
      if (notify.bKeyCode == 1) OpenContract(contract, params);
      break;
    case GRID_NM_RCLICK: {
      FireElementEvent(L"change_code", params);
      POINT at{};
      ::GetCursorPos(&at);
      ShowRowMenu(at.x, at.y);
      break;
    }
    default: break;
  }
  return 1;
}

void ECQuoteList::RecordClickStatistic(const wchar_t* key) {
  const auto& record = GetQuoteCenterNeighbours().recordEvent;
  if (!record) {
    NoteMissingPiece(L"Tilebench", L"click statistics (MonitorLog::RecordEventInfo)");
    return;
  }
  record(203, key);
}

void ECQuoteList::OpenContract(const MarketCode&, const CString& params) {
  StyleManager* styles = StyleManager::GetInstance();
  styles->SetBack2MainPage(false);
  styles->SetLastQuoteListCommand(L"");
  // The list's order goes with the page when it is not the plate's default.
  int column = -1;
  bool ascending = false;
  const int sortColumn = m_pGrid ? m_pGrid->GetRelativeSortColumn() : -1;
  const bool gridAscending = m_pGrid && m_pGrid->GetSortAscending() == 1;
  column = GetPlateSortField();
  ascending = IsStockOrExchangeList();
  const ListTypeKey type = QuoteReqInfo::GetListType(*m_pReqItem);
  if ((sortColumn > 0 && sortColumn != column) || gridAscending != ascending)
    m_pQuoteReqInfo->SetSortIndex(m_pQuoteReqInfo->GetHomeDerurirVariety(type), type, m_vecRowIndex);
  else
    m_pQuoteReqInfo->SetSortIndex(L"", ListTypeKey{}, {});
  styles->SetLastQuoteListCommand(L"");
  // The page stays as it is when the contract's page is not there; the log says which page that was.
  if (!styles->SwitchToLastToQuoteBriefListPageStyle(std::wstring(params.GetString()))) {
    std::wstring target = styles->GetLastQuoteListBriefStyleCommand();
    if (target.empty()) target = L"行情.无简表.K线.盘口";
    NoteMissingPiece(L"Tilebench", L"the contract's quote page \"" + target + L"\"");
  }
}
