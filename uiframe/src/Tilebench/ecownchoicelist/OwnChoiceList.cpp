#include "OwnChoiceList.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "GlobalEnv.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/PassUserMgr.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "MissingPiece.h"
#include "QuoteListSort.h"
#include "SysDPI.h"
#include "mfc/dcwnd.h"
#include "win/codepage.h"

namespace {

constexpr DWORD kFlashTimer = 2;
constexpr double kEps = 1e-5;

// The grid's columns: field id and default width at 100 %.
constexpr struct {
  int field, width;
} kColumns[27] = {{0, 59},  {2, 116}, {1, 136}, {3, 85},  {8, 100}, {16, 78},  {15, 85}, {13, 85}, {60, 70},
                  {18, 88}, {57, 85}, {58, 95}, {59, 110}, {4, 70}, {5, 100}, {6, 100}, {7, 100}, {14, 88},
                  {19, 78}, {20, 78}, {21, 78}, {17, 78}, {22, 78}, {9, 83},  {10, 83}, {11, 68}, {12, 68}};

// The flash slot of a field's change (0: the field does not flash).
int FlashSlot(int field) {
  switch (field) {
    case 3: return 1;
    case 4: return 29;
    case 8: return 30;
    case 9: return 16;
    case 10: return 6;
    case 20: return 2;
    case 21: return 3;
    default: return 0;
  }
}

CString Wide(const std::string& narrow936) { return CString(win::MultiByteToWide(narrow936, 936).c_str()); }

DERURIR::SelfSelectData* Local() {
  DERURIR::OwnChoiceInterface* own = DERURIR::OwnChoiceInterface::GetInstance();
  return own ? own->GetLocal() : nullptr;
}

}  // namespace

ECOwnChoiceList::ECOwnChoiceList() : CMultipleChooseListBase(&m_vecDisplayOrder) {
  for (const auto& c : kColumns) {
    QuoteFieldDef def = GetQuoteFieldDefMap()->GetQuoteFieldDef(c.field);
    def.width = c.width;
    m_vecColumns.push_back(def);
  }
  m_vecRememberedRows.assign(kMaxTabs, 0);
  m_pQuoteCenter = QuoteCenter::GetInstance();
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (dpi && dpi->m_nScalePercent > 100) m_fDpiScale = dpi->m_nScalePercent / 100.0f;
}

ECOwnChoiceList::~ECOwnChoiceList() { ReleaseObject(); }

int ECOwnChoiceList::ReleaseObject() {
  Subscribe(false);
  return CMultipleChooseListBase::ReleaseObject();
}

int ECOwnChoiceList::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CMultipleChooseListBase::InitObject(name, info)) return 0;
  for (UINT m : {5u, 15u, 513u, 514u, 512u, 257u}) RegisterMessage(m);
  // The tab bar, the K-line panel, the multi-chart page and its navigation strip and the tool buttons
  // come with their own subsystems; the tab model below works without them.
  NoteMissingPiece(L"Tilebench",
                   L"watch-list children (tab bar ECOptionButtons, ECKLineTwo, ECMultiStock, ECQuoteNaviMultiSpecies)");
  if (m_pGrid) {
    m_pGrid->DeleteNonFixedRows();
    m_pGrid->SetListMode(1);
    m_pGrid->SetColumnCount(static_cast<int>(m_vecColumns.size()));
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetContainerID(GetID());
    m_pGrid->SetSupportMultipleChoose(true);
    const int percent = static_cast<int>(std::lround(m_fDpiScale * 100));
    for (size_t c = 0; c < m_vecColumns.size(); ++c)
      m_pGrid->SetColumnWidth(static_cast<int>(c), MulDiv(m_vecColumns[c].width, percent, 100), false, m_fSizeFactor);
    m_pGrid->SetRowHeight(0, m_nRowHeight);
    m_pGrid->SetLayer(GetLayer() > 0 ? GetLayer() - 1 : 0);
    m_pGrid->SetFixedColumnCount(3);
    m_pGrid->SetColumnCantMoveCount(3);
  }
  OnSkinColorChanged(GetClientSkinColor());
  ApplyGridColors(GetClientSkinColor());
  RebuildTabs();
  LoadColumnOrder();
  LoadColumnWidths();
  return 1;
}

void ECOwnChoiceList::RebuildTabs() {
  DERURIR::SelfSelectData* local = Local();
  PassUserMgr* users = PassUserMgr::GetInstance();
  const bool guest = users && users->IsCurrentGuestUser();
  m_vecTabTitles.clear();
  const int groups = local ? local->GetSelectGroupCount() : 0;
  CString title;
  const std::string& defaultName = DERURIR::DefaultGroupName();
  title.Format(L"%s(%d)", static_cast<const wchar_t*>(Wide(DERURIR::DefaultGroupDisplayName())),
               local && groups > 0 ? local->GetSelectStockCount(local->GetGroupNameByIndex(0), false) : 0);
  m_vecTabTitles.push_back(title);
  title.Format(L"自选期货(%d)", local ? local->GetSelectStockCount(defaultName, true) : 0);
  m_vecTabTitles.push_back(title);
  // The positions come with the trade session; the tab stays without a count until then.
  m_vecTabTitles.push_back(L"我的持仓");
  if (!guest && groups >= 2) {
    for (int g = 1; g < groups && static_cast<int>(m_vecTabTitles.size()) < kMaxTabs - 1; ++g) {
      const std::string groupName = local->GetGroupNameByIndex(g);
      title.Format(L"%s(%d)", static_cast<const wchar_t*>(Wide(groupName)), local->GetSelectStockCount(groupName, false));
      m_vecTabTitles.push_back(title);
    }
  }
  m_vecTabTitles.push_back(L"最近浏览");
  QuoteReqInfo::GetInstance()->SaveOwnNavi(m_tabIndex.GetTab());
  m_tabIndex.SetTabCount(static_cast<int>(m_vecTabTitles.size()));
  CancelMultipleChoose();
}

std::string ECOwnChoiceList::GetCurrentGroupName() const {
  DERURIR::SelfSelectData* local = Local();
  const int group = m_tabIndex.GetGroupIndex();
  return local && group >= 0 ? local->GetGroupNameByIndex(group) : std::string();
}

void ECOwnChoiceList::LoadRows() {
  const size_t previous = m_vecRows.size();
  m_vecRows.clear();
  DERURIR::SelfSelectData* local = Local();
  if (m_tabIndex.IsThirdTab() && m_tabIndex.GetTabCount() >= 4) {
    NoteMissingPiece(L"Tilebench", L"trade positions (DERURIR::DerurirInterface) for the positions tab");
  } else if (m_tabIndex.IsLastTab()) {
    if (DERURIR::OwnChoiceInterface* own = DERURIR::OwnChoiceInterface::GetInstance())
      m_vecRows = own->GetRecentlyView();
  } else if (local && m_tabIndex.GetTab() == 1) {
    local->GetSelectStockList(m_vecRows, DERURIR::DefaultGroupName(), true);
  } else if (local && m_tabIndex.GetGroupIndex() >= 0) {
    local->GetSelectStockList(m_vecRows, GetCurrentGroupName(), false);
  }
  m_vecDisplayOrder.resize(m_vecRows.size());
  for (size_t i = 0; i < m_vecRows.size(); ++i) m_vecDisplayOrder[i] = static_cast<int>(i);
  m_flashCache.Clear();
  if (IsActive()) Subscribe(true);
  if (m_vecRows.empty() || previous == 0) LayoutGrid(false);
  RefreshRowCount();
}

void ECOwnChoiceList::Subscribe(bool on) {
  if (!m_pQuoteCenter) return;
  if (on) {
    m_pQuoteCenter->RequestOwnChoiceQuote(kListKind, m_vecRows, 1);
    m_bSubscribed = true;
  } else if (m_bSubscribed) {
    m_pQuoteCenter->RequestOwnChoiceQuote(kListKind, m_vecRows, 0);
    m_bSubscribed = false;
  }
}

void ECOwnChoiceList::RefreshRowCount() {
  if (!m_pGrid) return;
  const bool group = m_tabIndex.IsGroupTab();
  // Group tabs end with the grid's "add" row.
  m_pGrid->SetSpecialBtnModel(group ? SPECIAL_IMAGE_BUTTON : SPECIAL_NONE);
  const int rows = static_cast<int>(m_vecRows.size()) + 1 + (group ? 1 : 0);
  if (m_pGrid->GetRowCountTotals() != rows) m_pGrid->SetRowCount(rows);
  ResortKeepingSelection();
  for (int r = 0; r < rows; ++r) m_pGrid->SetRowHeight(r, m_nRowHeight);
  // The margin column is hidden on the positions tab; its width comes back elsewhere.
  const int margin = m_pGrid->GetColumnWidth(kMarginColumn);
  if (m_tabIndex.IsThirdTab()) {
    if (margin > 0) m_nSpecialColumnWidth = margin;
    m_pGrid->SetColumnWidth(kMarginColumn, 0);
  } else if (margin == 0) {
    m_pGrid->SetColumnWidth(kMarginColumn, m_nSpecialColumnWidth);
  }
  m_pGrid->ResetScrollBars(0, 1);
  m_pGrid->CalcVisibleRange();
  m_pGrid->InvalidContainerRect(0, nullptr);
}

void ECOwnChoiceList::SelectTab(int index) {
  if (index < 0 || index >= m_tabIndex.GetTabCount()) return;
  if (m_tabIndex.GetTab() >= 0 && m_tabIndex.GetTab() < kMaxTabs) m_vecRememberedRows[m_tabIndex.GetTab()] = m_nSelectedRow;
  m_tabIndex.SetTab(index);
  CancelMultipleChoose();
  m_nSelectedRow = m_vecRememberedRows[index];
  LoadColumnOrder();
  LoadColumnWidths();
  LoadRows();
  QuoteReqInfo::GetInstance()->SaveOwnNavi(index);
  if (m_pGrid && m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_vecRows.size())) {
    const auto at = std::find(m_vecDisplayOrder.begin(), m_vecDisplayOrder.end(), m_nSelectedRow);
    if (at != m_vecDisplayOrder.end()) {
      const int row = static_cast<int>(at - m_vecDisplayOrder.begin()) + 1;
      m_pGrid->ScrollToline(row);
      m_pGrid->SelectRowsOnFocus(row, 0, 0);
    }
  }
}

int ECOwnChoiceList::OnShow(BOOL show) {
  if (!show) {
    Subscribe(false);
    return 1;
  }
  const int stored = QuoteReqInfo::GetInstance()->GetOwnNavi();
  RebuildTabs();
  m_tabIndex.SetTab(std::clamp(stored, 0, std::max(0, m_tabIndex.GetTabCount() - 1)));
  CancelMultipleChoose();
  LoadRows();
  Subscribe(true);
  const int found = FindSelectedCodeRow();
  if (found >= 0) {
    m_vecRememberedRows[m_tabIndex.GetTab()] = found;
    m_nSelectedRow = found;
    RefreshRowCount();
  }
  return 1;
}

int ECOwnChoiceList::OnSize(UINT, int, int) {
  LayoutGrid(false);
  return 1;
}

int ECOwnChoiceList::Scaled(int length) const { return static_cast<int>(std::lround(length * m_fDpiScale)); }

void ECOwnChoiceList::LayoutGrid(bool resetRows) {
  if (!m_pGrid) return;
  RECT draw{};
  GetDrawRect(&draw);
  const int width = draw.right - draw.left, height = draw.bottom - draw.top;
  // The tab bar's strip stays above the grid even before the tab bar exists.
  const int top = Scaled(24) + 1;
  m_rcHistoryPlaceholder = CRect();
  CRect grid(draw.left, draw.top + top, draw.left + std::max(0, width - 1), draw.top + std::max(top, height));
  if (m_tabIndex.IsLastTab() && m_vecRows.empty()) {
    const int available = height - Scaled(26);
    if (available >= 140) {
      const int x = draw.left + (width - Scaled(58)) / 2, y = draw.top + Scaled(26) + (available - 140) / 2;
      m_rcHistoryPlaceholder = CRect(x, y, x + Scaled(58), y + Scaled(63));
    }
    grid.bottom = grid.top;
  }
  m_pGrid->MoveContainer(&grid);
  m_pGrid->ResetScrollBars(0, 1);
  m_pGrid->CalcVisibleRange();
  InvalidContainerRect(0, nullptr);
  if (resetRows) RefreshRowCount();
}

int ECOwnChoiceList::OnPaint(CPaintDC* dc) {
  if (!dc) return 1;
  using namespace GlobalConfig;
  RECT draw{};
  GetDrawRect(&draw);
  dc->FillSolidRect(&draw, g_ClrFrameBk);
  const int line = draw.top + Scaled(24);
  dc->FillSolidRect(draw.left, line, draw.right - draw.left, 1, g_ClrFrameLine);
  if (!m_rcHistoryPlaceholder.IsRectEmpty()) {
    // The empty-history picture comes with the skin images; without it the text is left out as well.
    NoteMissingPiece(L"Tilebench", L"watch-list placeholder images (g_pImgNothingBk, g_pImageTradeEmpty)");
  }
  return 1;
}

StockInfo* ECOwnChoiceList::StockOf(int entry) const {
  if (!m_pQuoteCenter || entry < 0 || entry >= static_cast<int>(m_vecRows.size())) return nullptr;
  return m_pQuoteCenter->GetStock(m_vecRows[entry]);
}

MarketCode ECOwnChoiceList::GetRowCode(int displayRow) const {
  if (m_vecDisplayOrder.size() != m_vecRows.size() || displayRow < 0 ||
      displayRow >= static_cast<int>(m_vecDisplayOrder.size()))
    return MarketCode(0, "");
  const int entry = m_vecDisplayOrder[displayRow];
  if (entry < 0 || entry >= static_cast<int>(m_vecRows.size())) return MarketCode(0, "");
  return m_vecRows[entry];
}

int ECOwnChoiceList::FindSelectedCodeRow() const {
  const MarketCode& wanted = QuoteReqInfo::GetInstance()->GetOwnSelectedMarketCode();
  if (wanted.code.empty()) return -1;
  for (int entry : m_vecDisplayOrder)
    if (entry >= 0 && entry < static_cast<int>(m_vecRows.size()) && m_vecRows[entry] == wanted) return entry;
  return -1;
}

CString ECOwnChoiceList::CellText(int row, int column) {
  if (column < 0 || column >= static_cast<int>(m_vecColumns.size())) return {};
  if (row < 0 || row >= static_cast<int>(m_vecDisplayOrder.size())) return {};
  const int field = m_vecColumns[column].id;
  if (field == 0) {
    CString n;
    n.Format(L"%d", row + 1);
    return n;
  }
  StockInfo* s = StockOf(m_vecDisplayOrder[row]);
  return s ? GetQuoteFieldDefMap()->FormatQuoteFieldValue(s, field) : CString();
}

int ECOwnChoiceList::GetCellInfo(tagTGV_DISPINFO* cell) {
  using namespace GlobalConfig;
  _GV_ITEM& item = cell->item;
  if (item.col < 0 || item.col >= static_cast<int>(m_vecColumns.size())) return 0;
  const QuoteFieldDef& def = m_vecColumns[item.col];
  item.nFormat |= def.alignment == 2 ? 0x2 : def.alignment == 1 ? 0x1 : 0x0;
  if (item.row == 0) {
    item.strText.Empty();
    for (const char16_t* t = def.title; *t; ++t) item.strText += static_cast<wchar_t>(*t);
    // A sorted list offers its own order back in the row-number header.
    if (item.col == 0 && m_nSortColumn > 0) item.strText = L"恢复>";
    item.crFgClr = g_ClrGridHeaderTextNormal;
    item.crBkClr = g_ClrGridHeaderBkNormal;
    item.pFont = m_pHeaderFont;
    return 1;
  }
  const int r = item.row - 1;
  if (r >= static_cast<int>(m_vecDisplayOrder.size())) return 0;
  const int entry = m_vecDisplayOrder[r];
  StockInfo* s = StockOf(entry);
  if (!s) return 0;
  if (IsChecked(entry)) item.nState |= 0x400;
  const bool selected = (item.nState & TGVIS_SELECTED) != 0;
  item.strText = CellText(r, item.col);
  SetCellFontByField(cell, static_cast<unsigned>(def.id));
  const StockSnapshot* q = s->snapshot.get();
  const double base = q ? (q->preSettlement > kEps ? q->preSettlement : q->preClose) : 0;
  const double change = FlashSlot(def.id) ? m_flashCache.GetChange(*s, FlashSlot(def.id), static_cast<size_t>(entry)) : 0;
  auto priceColour = [&](double price) {
    return (!q || std::fabs(price) < kEps || base < kEps) ? GetQuoteTextColor(change, 0, selected)
                                                          : GetQuoteTextColor(change, price - base, selected);
  };
  item.crFgClr = selected ? g_ClrGridItemTextPress : g_ClrGridItemTextNormal;
  switch (def.id) {
    case 3: case 4: case 8: item.crFgClr = GetQuoteTextColor(change, q ? q->change : 0, selected); break;
    case 9: if (q) item.crFgClr = priceColour(q->bidPrice[0]); break;
    case 10: if (q) item.crFgClr = priceColour(q->askPrice[0]); break;
    case 19: if (q) item.crFgClr = priceColour(q->open); break;
    case 20: if (q) item.crFgClr = priceColour(q->high); break;
    case 21: if (q) item.crFgClr = priceColour(q->low); break;
    case 16: item.crFgClr = GetQuoteTextColor(0, q ? q->openInterestChange : 0, selected); break;
    default: break;
  }
  return 1;
}

bool ECOwnChoiceList::SortByColumn(int column, bool ascending) {
  m_nSortColumn = column;
  m_bSortAscending = ascending;
  ResortKeepingSelection();
  if (m_pGrid) m_pGrid->InvalidContainerRect(0, nullptr);
  return true;
}

void ECOwnChoiceList::ResortKeepingSelection() {
  m_vecDisplayOrder.resize(m_vecRows.size());
  for (size_t i = 0; i < m_vecRows.size(); ++i) m_vecDisplayOrder[i] = static_cast<int>(i);
  // Column 0 (the row number) or none: the source order.
  if (m_nSortColumn > 0 && m_nSortColumn < static_cast<int>(m_vecColumns.size())) {
    const QuoteFieldDef& def = m_vecColumns[m_nSortColumn];
    const int kind = def.kind;
    SortRowsByKey(m_vecDisplayOrder, kind, m_bSortAscending, [&](int entry) {
      StockInfo* s = StockOf(entry);
      return MakeQuoteSortKey(s ? GetQuoteFieldDefMap()->FormatQuoteFieldValue(s, def.id) : CString(), kind);
    });
  }
  // The grid selects grid rows: the selected contract keeps its grid row in step with the new order.
  if (m_pGrid && m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_vecRows.size())) {
    const auto at = std::find(m_vecDisplayOrder.begin(), m_vecDisplayOrder.end(), m_nSelectedRow);
    if (at != m_vecDisplayOrder.end()) m_pGrid->SelectRowsOnFocus(static_cast<int>(at - m_vecDisplayOrder.begin()) + 1, 0, 0);
  }
  SyncCheckedRows();
}

void ECOwnChoiceList::OnQuotePush() {
  if (!IsActive()) return;
  for (size_t i = 0; i < m_vecRows.size(); ++i)
    if (StockInfo* s = StockOf(static_cast<int>(i))) m_flashCache.Update(*s, i);
  m_flashCache.MarkRefilled();
  if (m_nSortColumn > 0) ResortKeepingSelection();
  if (m_pGrid) m_pGrid->InvalidContainerRect(0, nullptr);
  StartTimer(kFlashTimer, m_flashCache.GetFlashRemainingMs() + 1);
}

int ECOwnChoiceList::OnTimer(DWORD id) {
  if (id != kFlashTimer) return CMultipleChooseListBase::OnTimer(id);
  StopTimer(kFlashTimer);
  if (m_pGrid) m_pGrid->InvalidContainerRect(0, nullptr);
  return 1;
}

int ECOwnChoiceList::OnBroadcastCommand(UINT command, LPARAM parameter) {
  switch (command) {
    case 33: OnQuotePush(); return 1;
    case 37:
    case 51:
      if (IsActive()) {
        RebuildTabs();
        LoadRows();
      }
      break;
    case 64:
      if (IsActive() && m_tabIndex.IsLastTab()) LoadRows();
      break;
    default: break;
  }
  return CMultipleChooseListBase::OnBroadcastCommand(command, parameter);
}

int ECOwnChoiceList::OnMenuCommand(DWORD command) {
  const bool hasSelected = m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_vecRows.size());
  DERURIR::SelfSelectData* local = Local();
  const std::string group = GetCurrentGroupName();
  switch (command) {
    case 202:
    case 206: {
      // Both ask first; without the message box nothing is deleted.
      auto& box = GetWatchListHooks().dlgMessageBox;
      if (!box) {
        NoteMissingPiece(L"Tilebench", L"skinned message box (DlgMessageBox) for the watch-list confirmations");
        return 1;
      }
      if (box(GetVMWindow(), command == 202 ? L"确认删除自选？" : L"确认清空浏览记录？", L"提示") != 1) return 1;
      if (command == 206) {
        if (DERURIR::OwnChoiceInterface* own = DERURIR::OwnChoiceInterface::GetInstance()) own->ClearRecentlyView();
        NoteMissingPiece(L"Tilebench", L"usage statistics (MonitorLog::RecordEventInfo)");
        return 1;
      }
      if (!hasSelected || !local) return 1;
      local->DelStock_PC(group, m_vecRows[m_nSelectedRow]);
      // The K-line panel would follow the next row; it comes with the chart elements.
      return 1;
    }
    case 203:
      if (hasSelected && local && !group.empty()) local->TopStock_PC(group, m_vecRows[m_nSelectedRow]);
      return 1;
    case 207:
      if (hasSelected && local && !group.empty()) local->UnTopStock_PC(group, m_vecRows[m_nSelectedRow]);
      return 1;
    case 204:
      if (!hasSelected || !IsFutureVariety(m_vecRows[m_nSelectedRow].market)) return 0;
      NoteMissingPiece(L"Tilebench", L"quick-trade panel (TradeCom::UpdateQuickTradeCode)");
      return 1;
    default: return CMultipleChooseListBase::OnMenuCommand(command);
  }
}

int ECOwnChoiceList::OnMessage1137(WPARAM, LPARAM ticket, int* handled) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return E_FAIL;
  CComPtr<IUnknown> taken = env->TakeObject(static_cast<int>(ticket));
  auto* package = dynamic_cast<CPackager<tagNM_TGRIDVIEW>*>(taken.p);
  if (!package) return E_FAIL;
  tagNM_TGRIDVIEW& notify = package->m_data;
  if (handled) *handled = 1;
  if (!OnGridNotify(&notify)) return 1;
  const UINT code = notify.hdr.code;
  if (code == GRID_NM_COLUMNS_CHANGED || code == GRID_NM_COLUMN_RESIZED) {
    OnColumnsChanged(code == GRID_NM_COLUMNS_CHANGED);
    return 1;
  }
  const int row = notify.iRow - 1;
  if (row >= 0 && row < static_cast<int>(m_vecDisplayOrder.size())) {
    m_nSelectedRow = m_vecDisplayOrder[row];
    if (m_tabIndex.GetTab() >= 0 && m_tabIndex.GetTab() < kMaxTabs) m_vecRememberedRows[m_tabIndex.GetTab()] = m_nSelectedRow;
    QuoteReqInfo::GetInstance()->SetOwnSelectedMarketCode(m_vecRows[m_nSelectedRow]);
  }
  return 1;
}

std::vector<std::wstring> ECOwnChoiceList::BuildBatchOperations() const {
  std::vector<std::wstring> ops;
  DERURIR::SelfSelectData* local = Local();
  if (m_tabIndex.IsGroupTab()) {
    if (local && local->GetSelectGroupCount() > 1) {
      ops.push_back(L"复制自选至,>");
      ops.push_back(L"移动自选至,>");
    }
    bool anyFutures = false, anyUnpinned = false;
    for (int id : GetCheckedIds()) {
      if (id < 0 || id >= static_cast<int>(m_vecRows.size())) continue;
      anyFutures = anyFutures || IsFutureVariety(m_vecRows[id].market) || m_vecRows[id].market == 159;
      anyUnpinned = anyUnpinned || !(local && local->IsInTopList(m_vecRows[id]));
    }
    if (anyFutures) ops.push_back(L"替换合约,>");
    ops.push_back(L"删除自选");
    if (m_tabIndex.IsLeadingTab()) ops.push_back(anyUnpinned ? L"置顶" : L"取消置顶");
    ops.push_back(L"多图同列");
  } else if (m_tabIndex.IsLastTab()) {
    PassUserMgr* users = PassUserMgr::GetInstance();
    ops.push_back(users && users->IsCurrentGuestUser() ? L"加入自选" : L"加入自选分组,>");
    ops.push_back(L"删除浏览记录");
    ops.push_back(L"多图同列");
  } else {
    ops.push_back(L"多图同列");
  }
  return ops;
}

CUnknown* CreateOwnChoiceListElement() { return new ECOwnChoiceList; }
