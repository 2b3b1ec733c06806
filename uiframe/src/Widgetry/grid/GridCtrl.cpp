// The grid's model: rows, columns, orders, stored and virtual cells, items and settings.
#include "GridCtrl.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "ElementButton.h"
#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "HScrollbar.h"
#include "Marketcore/ColorConfig.h"
#include "PopUpWnd.h"
#include "SysDPI.h"
#include "TradeTipWnd.h"
#include "VScrollbar.h"
#include "gfx/gdi.h"

CTGridCtrl::Row::~Row() {
  for (CTGridCellBase* c : cells) delete c;
}

CTGridCtrl* CTGridCtrl::m_This = nullptr;
CPopUpWnd* CTGridCtrl::m_pPopUpWnd = nullptr;
int CTGridCtrl::m_nPopUpUsers = 0;

CTGridCtrl::CTGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) : m_pRtcCell(RUNTIME_CLASS(CTGridCell)) {
  SetupDefaultCells();
  m_crGridBk = ::GetSysColor(COLOR_BTNSHADOW);
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  SetBmpArray();
}

CTGridCtrl::~CTGridCtrl() {
  m_bDestroying = true;
  DeleteAllItems();
  // The marker is shared: only the last grid that asked for it takes it down.
  if (m_bPopUpUser && --m_nPopUpUsers == 0 && m_pPopUpWnd) {
    m_pPopUpWnd->DestroyWindow();
    delete m_pPopUpWnd;
    m_pPopUpWnd = nullptr;
  }
  for (auto& b : m_spPrompt) b.Release();
  m_spVScroll.Release();
  m_spHScroll.Release();
}

void CTGridCtrl::SetupDefaultCells() {
  for (CGridDefaultCell* c : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    c->SetGrid(this);
    c->SetTextClr(::GetSysColor(COLOR_WINDOWTEXT));
    c->SetBackClr(0);
  }
}

int CTGridCtrl::Create(const RECT&, CWnd* pParent, UINT, DWORD, int, TScrollBarType type) {
  SetScrollBarType(type, false);
  m_nConfiguredBars = m_nBarFlags;
  m_nBarThickness = 12;
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) {
    if (auto* dpi = dynamic_cast<CSysDPI*>(env->m_pSysDPI.p)) m_nBarThickness = dpi->Scale(12);
  }
  if (!m_bPopUpUser) m_bPopUpUser = true, ++m_nPopUpUsers;
  if (!m_pPopUpWnd) {
    m_pPopUpWnd = new CPopUpWnd;
    m_pPopUpWnd->CreatePopUp(pParent, TRUE);
  }
  return 1;
}

int CTGridCtrl::InitObject(const wchar_t* pName, _CONTAINER_INFO* pInfo) {
  if (!CElementContainer::InitObject(pName, pInfo)) return 0;
  for (UINT m : {5u, 15u, 273u, 522u, 256u, 257u, 513u, 514u, 512u, 20u, 515u, 32u, 517u, 516u, 61025u})
    RegisterMessage(m);
  m_dwOwnerID = GetParentID();
  int ok = 1;
  CreateScrollBars(pName, pInfo, ok);
  if (!ok) return 0;
  if (!m_pTipWnd) {
    m_pTipWnd = CTradeTipWnd::GetInstance();
    if (m_pTipWnd) {
      m_pTipWnd->SetBKColor(L"Frame.Tip.Bk");
      m_pTipWnd->SetBorderColor(L"Frame.Tip.Border");
    }
  }
  if (m_nChoiceStyle > 0) CreatePromptButtons(pName);
  HideTextAllTip();
  return 1;
}

// ---------------------------------------------------------------------------------------------------
// Rows and columns

int CTGridCtrl::GetRowCount() const { return m_nSpecialModel ? std::max(0, m_nRows - 1) : m_nRows; }

void CTGridCtrl::ClearCellState(CTGridCellBase* cell) const {
  if (cell) cell->SetState(0);
}

int CTGridCtrl::SetRowCount(int n) {
  if (n < 0) return 0;
  m_idPressed = {-1, -1};
  m_nFixedRows = std::min(m_nFixedRows, n);
  if (m_idFocus.row >= n) ResetFocus();
  const int first = m_nSpecialModel ? std::max(0, m_nRows - 1) : m_nRows;
  int result = 1;
  try {
    if (!m_bVirtualMode && n < m_nRows) {
      for (int r = n; r < m_nRows && r < static_cast<int>(m_rows.size()); ++r) {
        if (!m_rows[r]) continue;
        for (CTGridCellBase* c : m_rows[r]->cells) ClearCellState(c);
      }
    }
    m_arRowHeights.resize(n);
    if (m_bVirtualMode) {
      m_nRows = n;
      for (int r = first; r < n; ++r) m_arRowHeights[r] = m_cellDefault.GetHeight();
      m_arRowOrder.resize(n);
      std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0);
    } else {
      m_rows.resize(n);
      for (int r = first; r < n; ++r) {
        m_arRowHeights[r] = m_cellDefault.GetHeight();
        m_rows[r] = std::make_unique<Row>();
        m_rows[r]->cells.assign(m_nCols, nullptr);
        for (int c = 0; c < m_nCols; ++c) m_rows[r]->cells[c] = CreateCell(r, c);
      }
      m_nRows = n;
    }
  } catch (const std::bad_alloc&) {
    result = 0;
  }
  DropHeights();
  SetModified(TRUE, -1, -1);
  m_bShowRMenu = false;
  return result;
}

int CTGridCtrl::SetColumnCount(int n) {
  if (n < 0) return 0;
  m_nFixedCols = std::min(m_nFixedCols, n);
  if (m_idFocus.col >= n) ResetFocus();
  int result = 1;
  const int old = m_nCols;
  try {
    if (!m_bVirtualMode && n < old) {
      for (auto& row : m_rows) {
        if (!row) continue;
        for (int c = n; c < static_cast<int>(row->cells.size()); ++c) {
          delete row->cells[c];
          row->cells[c] = nullptr;
        }
      }
    }
    m_arColWidths.resize(n);
    if (!m_bVirtualMode)
      for (auto& row : m_rows)
        if (row) row->cells.resize(n, nullptr);
    for (int c = old; c < n; ++c) {
      m_arColWidths[c] = m_cellFixedColDef.GetWidth();
      if (!m_bVirtualMode) {
        for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
          if (m_rows[r]) m_rows[r]->cells[c] = CreateCell(r, c);
      }
    }
  } catch (const std::bad_alloc&) {
    result = 0;
  }
  m_nCols = static_cast<int>(m_arColWidths.size());
  m_arColOrder.resize(m_nCols);
  std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
  DropWidths();
  SetModified(TRUE, -1, -1);
  return result;
}

int CTGridCtrl::SetFixedRowCount(int n) {
  if (n == m_nFixedRows) return 1;
  if (n < 0) return 0;
  ResetFocus();
  if (n > GetRowCount() && !SetRowCount(n)) return 0;
  if (!m_bVirtualMode) {
    for (int r = std::min(n, m_nFixedRows); r < std::max(n, m_nFixedRows) && r < m_nRows; ++r) {
      for (int c = 0; c < m_nCols; ++c) {
        CTGridCellBase* cell = m_rows[r]->cells[c];
        if (!cell) continue;
        if (n > m_nFixedRows) {
          cell->SetState(cell->GetState() | TGVIS_FIXED | TGVIS_FIXEDROW);
          cell->SetBackClr(kGridClrUnset), cell->SetTextClr(kGridClrUnset);
        } else if (c < m_nFixedCols) {
          cell->SetState(cell->GetState() & ~TGVIS_FIXEDROW);
        } else {
          cell->SetState(cell->GetState() & ~(TGVIS_FIXED | TGVIS_FIXEDROW));
          cell->SetBackClr(kGridClrUnset), cell->SetTextClr(kGridClrUnset);
        }
      }
    }
  }
  m_nFixedRows = n;
  return 1;
}

int CTGridCtrl::SetFixedColumnCount(int n) {
  if (n == m_nFixedCols) return 1;
  if (n < 0) return 0;
  ResetFocus();
  if (n > m_nCols && !SetColumnCount(n)) return 0;
  if (!m_bVirtualMode) {
    for (int r = 0; r < m_nRows; ++r) {
      for (int c = std::min(n, m_nFixedCols); c < std::max(n, m_nFixedCols) && c < m_nCols; ++c) {
        CTGridCellBase* cell = m_rows[r]->cells[c];
        if (!cell) continue;
        if (n > m_nFixedCols) {
          cell->SetState(cell->GetState() | TGVIS_FIXED | TGVIS_FIXEDCOL);
          cell->SetBackClr(kGridClrUnset), cell->SetTextClr(kGridClrUnset);
        } else if (r < m_nFixedRows) {
          cell->SetState(cell->GetState() & ~TGVIS_FIXEDCOL);
        } else {
          cell->SetState(cell->GetState() & ~(TGVIS_FIXED | TGVIS_FIXEDCOL));
          cell->SetBackClr(kGridClrUnset), cell->SetTextClr(kGridClrUnset);
        }
      }
    }
  }
  m_nFixedCols = n;
  DropWidths();
  return 1;
}

int CTGridCtrl::InsertRow(const wchar_t* text, int pos) {
  if (pos >= 0 && (pos < m_nFixedRows || pos > GetRowCount() - 1)) return -1;
  ResetFocus();
  if (m_nCols == 0) SetColumnCount(1);
  try {
    if (pos < 0) {
      pos = m_nRows;
      m_arRowHeights.push_back(0);
      if (m_bVirtualMode) m_arRowOrder.push_back(pos);
      else m_rows.push_back(std::make_unique<Row>());
    } else {
      m_arRowHeights.insert(m_arRowHeights.begin() + pos, 0u);
      if (!m_bVirtualMode) m_rows.insert(m_rows.begin() + pos, std::make_unique<Row>());
    }
    ++m_nRows;
    if (!m_bVirtualMode) {
      m_rows[pos]->cells.assign(m_nCols, nullptr);
      for (int c = 0; c < m_nCols; ++c) m_rows[pos]->cells[c] = CreateCell(pos, c);
      if (CTGridCellBase* cell = m_rows[pos]->cells.empty() ? nullptr : m_rows[pos]->cells[0]) {
        cell->SetText(text);
        SetModified(TRUE, pos, 0);
      }
    } else if (pos != m_nRows - 1) {
      ResetVirtualOrder();
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  int height = m_cellFixedRowDef.GetHeight();
  if (text && *text) {
    CTGridCellBase* cell = GetCell(pos, 0);
    height = cell ? cell->GetTextExtent(text, nullptr).cy : 0;
  }
  m_arRowHeights[pos] = static_cast<UINT>(std::max(0, height));
  DropHeights();
  ResetScrollBars(0, 1);
  SetModified(TRUE, -1, -1);
  return pos;
}

int CTGridCtrl::InsertColumn(const wchar_t* text, int width, UINT format, int pos) {
  if (pos >= 0 && (pos < m_nFixedCols || pos > m_nCols)) return -1;
  if (pos < 0) pos = m_nCols;
  if (m_nRows == 0) SetRowCount(1);
  const int logical = m_nCols;
  try {
    m_arColWidths.push_back(0);
    if (!m_bVirtualMode)
      for (int r = 0; r < m_nRows; ++r) m_rows[r]->cells.push_back(CreateCell(r, pos));
    ++m_nCols;
    m_arColOrder.insert(m_arColOrder.begin() + pos, logical);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  DropWidths();
  CalcVisibleRange();
  if (!m_bVirtualMode) {
    if (CTGridCellBase* cell = GetCell(0, pos)) {
      cell->SetText(text);
      SetModified(TRUE, 0, pos);
    }
    for (int r = 0; r < m_nRows; ++r)
      if (CTGridCellBase* cell = GetCell(r, pos)) cell->SetFormat(format);
  }
  SetColumnWidth(pos, width);
  if (m_idFocus.col > pos) ++m_idFocus.col;
  m_idFocus.row = m_nSelectedRow;
  ResetScrollBars(0, 1);
  if (m_nSortColumn >= pos) ++m_nSortColumn;
  SendMessageToParent(0, 0, GRID_NM_COLUMNS_CHANGED);
  return pos;
}

int CTGridCtrl::ChangeColumn(const wchar_t* text, int width, UINT format, int pos) {
  if (pos < m_nFixedCols || pos >= m_nCols) return -1;
  ResetFocus();
  const int former = m_arColOrder[pos];
  const int logical = m_nCols;
  try {
    m_arColWidths.push_back(0);
    if (!m_bVirtualMode)
      for (int r = 0; r < m_nRows; ++r) m_rows[r]->cells.push_back(CreateCell(r, pos));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  m_arColOrder[pos] = logical;
  // Drop the former column: its cells and width; later logical columns move down by one.
  if (!m_bVirtualMode)
    for (int r = 0; r < m_nRows; ++r) {
      delete m_rows[r]->cells[former];
      m_rows[r]->cells.erase(m_rows[r]->cells.begin() + former);
    }
  m_arColWidths.erase(m_arColWidths.begin() + former);
  for (int& v : m_arColOrder)
    if (v > former) --v;
  DropWidths();
  if (!m_bVirtualMode) {
    if (CTGridCellBase* cell = GetCell(0, pos)) cell->SetText(text);
    for (int r = 0; r < m_nRows; ++r)
      if (CTGridCellBase* cell = GetCell(r, pos)) cell->SetFormat(format);
  }
  SetColumnWidth(pos, width);
  ResetScrollBars(0, 1);
  SendMessageToParent(0, 0, GRID_NM_COLUMNS_CHANGED);
  if (pos == m_nSortColumn) SortItems(pfnCellTextCompare, pos, m_bAscending, 0, m_nFixedRows, -1);
  return pos;
}

int CTGridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= GetRowCount()) return 0;
  ResetFocus();
  if (m_bVirtualMode) {
    AddSubVirtualRow(row, -1);
  } else {
    for (CTGridCellBase* c : m_rows[row]->cells) ClearCellState(c);
    m_rows.erase(m_rows.begin() + row);
  }
  m_arRowHeights.erase(m_arRowHeights.begin() + row);
  --m_nRows;
  if (m_nFixedRows > row) --m_nFixedRows;
  if (m_nSelectedRow >= m_nRows) m_nSelectedRow = -1;
  DropHeights();
  ResetScrollBars(0, 1);
  SetModified(TRUE, -1, -1);
  return 1;
}

int CTGridCtrl::DeleteColumn(int col, bool) {
  if (col < 0 || col >= m_nCols) return 0;
  ResetFocus();
  const int c = m_arColOrder[col];
  if (!m_bVirtualMode)
    for (auto& row : m_rows) {
      delete row->cells[c];
      row->cells.erase(row->cells.begin() + c);
    }
  m_arColWidths.erase(m_arColWidths.begin() + c);
  --m_nCols;
  if (m_nFixedCols > col) --m_nFixedCols;
  m_arColOrder.erase(m_arColOrder.begin() + col);
  for (int& v : m_arColOrder)
    if (v > c) --v;
  if (m_nSortColumn == col) m_nSortColumn = -1;
  else if (m_nSortColumn > col) --m_nSortColumn;
  DropWidths();
  m_idFocus = {m_nSelectedRow, m_nFixedCols};
  ResetScrollBars(0, 1);
  SendMessageToParent(0, 0, GRID_NM_COLUMNS_CHANGED);
  return 1;
}

int CTGridCtrl::DeleteNonFixedRows() {
  ResetFocus();
  const int last = m_nSpecialModel ? m_nRows - 1 : m_nRows;
  if (!m_bVirtualMode) {
    for (int i = last - 1; i >= m_nFixedRows; --i) DeleteRow(i);
  } else if (last != m_nFixedRows) {
    SetRowCount(m_nFixedRows);
    m_arRowOrder.resize(m_nFixedRows);
    m_arRowHeights.resize(m_nFixedRows);
    ResetFocus();
    ResetScrollBars(0, 1);
    SetModified(TRUE, -1, -1);
  }
  return 1;
}

int CTGridCtrl::DeleteAllItems() {
  ResetFocus();
  m_arColWidths.clear();
  m_arRowHeights.clear();
  if (m_bVirtualMode) m_arRowOrder.clear();
  for (auto& row : m_rows)
    if (row)
      for (CTGridCellBase* c : row->cells) ClearCellState(c);
  m_rows.clear();
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  m_nSelectedRow = m_nHoverRow = -1;
  DropHeights(), DropWidths();
  return 1;
}

int CTGridCtrl::SetRowHeight(int row, int height, bool bReset) {
  if (row < 0 || row >= m_nRows || height < 0) return 0;
  m_arRowHeights[row] = static_cast<UINT>(height);
  DropHeights();
  if (bReset) ResetScrollBars(0, 1);
  return 1;
}

int CTGridCtrl::GetRowHeight(int row) const {
  return row < 0 || row >= m_nRows ? -1 : static_cast<int>(m_arRowHeights[row]);
}

int CTGridCtrl::SetColumnWidth(int col, int width, bool bReset, float factor) {
  if (col < 0 || col >= m_nCols || width < 0) return 0;
  m_arColWidths[m_arColOrder[col]] = static_cast<UINT>(static_cast<int>(static_cast<float>(width) * factor));
  DropWidths();
  if (bReset) ResetScrollBars(0, 1);
  return 1;
}

int CTGridCtrl::GetColumnWidth(int col) const { return col < 0 || col >= m_nCols ? -1 : ColWidthAt(col); }

int CTGridCtrl::ColWidthAt(int displayCol) const { return static_cast<int>(m_arColWidths[m_arColOrder[displayCol]]); }

int CTGridCtrl::GetFixedRowHeight() const { return static_cast<int>(RowSpan(0, m_nFixedRows)); }
int CTGridCtrl::GetFixedColumnWidth() const { return static_cast<int>(ColSpan(0, m_nFixedCols)); }

void CTGridCtrl::BackToDefaultColumns(bool) {
  std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
  DropWidths();
}

void CTGridCtrl::BackToDefaultRows(bool) { std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0); }

namespace {
bool IsPermutation(const std::vector<int>& order, size_t n) {
  if (order.size() != n) return false;
  std::vector<char> seen(n, 0);
  for (int v : order) {
    if (v < 0 || static_cast<size_t>(v) >= n || seen[v]) return false;
    seen[v] = 1;
  }
  return true;
}
}  // namespace

void CTGridCtrl::SetColOrder(std::vector<int>& order) {
  if (!IsPermutation(order, m_arColOrder.size())) return;
  m_arColOrder = order;
  DropWidths();
}

int CTGridCtrl::GetColOrder(int pos) const {
  return pos >= 0 && pos < static_cast<int>(m_arColOrder.size()) ? m_arColOrder[pos] : -1;
}

void CTGridCtrl::SetRowOrder(std::vector<int>& order) {
  if (!IsPermutation(order, m_arRowOrder.size())) return;
  m_arRowOrder = order;
}

int CTGridCtrl::GetRowOrder(int pos) const {
  return pos >= 0 && pos < static_cast<int>(m_arRowOrder.size()) ? m_arRowOrder[pos] : -1;
}

void CTGridCtrl::SwapHeaderVColumn(int from, int to) {
  int target = to + 1;
  const int n = static_cast<int>(m_arColOrder.size());
  if (from < 0 || target < 0 || from >= n || target >= n) return;
  // Neither the fixed columns nor the columns that may not move are ever displaced.
  if (from < std::max(m_nFixedCols, m_nColCantMove)) return;
  target = std::max({target, m_nColCantMove, m_nFixedCols});
  if (target == from || target >= n) return;
  const int moved = m_arColOrder[from];
  m_arColOrder.erase(m_arColOrder.begin() + from);
  m_arColOrder.insert(m_arColOrder.begin() + target, moved);
  // The arrow stays over the column the rows are sorted by: the columns between the two places shift by one.
  if (m_nSortColumn == from) m_nSortColumn = target;
  else if (from < m_nSortColumn && m_nSortColumn <= target) --m_nSortColumn;
  else if (target <= m_nSortColumn && m_nSortColumn < from) ++m_nSortColumn;
  DropWidths();
  SendMessageToParent(0, 0, GRID_NM_COLUMNS_CHANGED);
}

void CTGridCtrl::ResetVirtualOrder() {
  m_arRowOrder.resize(m_nRows);
  std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0);
}

void CTGridCtrl::AddSubVirtualRow(int row, int delta) {
  if (!m_bVirtualMode) return;
  for (int& v : m_arRowOrder)
    if (v > row) v += delta;
  if (delta <= 0) {
    if (row >= 0 && row < static_cast<int>(m_arRowOrder.size())) m_arRowOrder.erase(m_arRowOrder.begin() + row);
  } else if (row >= 0 && row <= static_cast<int>(m_arRowOrder.size())) {
    m_arRowOrder.insert(m_arRowOrder.begin() + row, row);
  }
}

// ---------------------------------------------------------------------------------------------------
// Virtual mode and settings

void CTGridCtrl::SetVirtualMode(BOOL b) {
  DeleteAllItems();
  m_bVirtualMode = b;
  if (b) ResetVirtualOrder();
}

void CTGridCtrl::SetListMode(int b) {
  ResetFocus();
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = -1;
  m_bListMode = b != 0;
}

void CTGridCtrl::SetTextColor(COLORREF c) { m_cellDefault.SetTextClr(c); }
COLORREF CTGridCtrl::GetTextColor() const { return m_cellDefault.GetTextClr(); }
void CTGridCtrl::SetTextBkColor(COLORREF c) { m_cellDefault.SetBackClr(c); }
COLORREF CTGridCtrl::GetTextBkColor() const { return m_cellDefault.GetBackClr(); }
void CTGridCtrl::SetFixedTextColor(COLORREF c) {
  m_cellFixedRowDef.SetTextClr(c), m_cellFixedColDef.SetTextClr(c), m_cellFixedRowColDef.SetTextClr(c);
}
COLORREF CTGridCtrl::GetFixedTextColor() const { return m_cellFixedRowDef.GetTextClr(); }
void CTGridCtrl::SetFixedBkColor(COLORREF c) {
  m_cellFixedRowDef.SetBackClr(c), m_cellFixedColDef.SetBackClr(c), m_cellFixedRowColDef.SetBackClr(c);
}
COLORREF CTGridCtrl::GetFixedBkColor() const { return m_cellFixedRowDef.GetBackClr(); }

void CTGridCtrl::SetDefCellWidth(int w) {
  for (CGridDefaultCell* c : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    c->SetWidth(w);
}
int CTGridCtrl::GetDefCellWidth() const { return m_cellDefault.GetWidth(); }
void CTGridCtrl::SetDefCellHeight(int h) {
  for (CGridDefaultCell* c : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    c->SetHeight(h);
}
int CTGridCtrl::GetDefCellHeight() const { return m_cellDefault.GetHeight(); }
void CTGridCtrl::SetDefCellMargin(int m) {
  for (CGridDefaultCell* c : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    c->SetMargin(CRect(m, m, m, m));
}
int CTGridCtrl::GetDefCellMargin() const { return m_cellDefault.GetMargin().left; }

void CTGridCtrl::SetBmpArray() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* factory = env ? dynamic_cast<IBitmapFactory*>(env->m_pBitmapFactory.p) : nullptr;
  if (!factory) return;
  const int skin = ColorConfig::GetInstance()->GetClientSkinColor();
  const wchar_t* folder = skin == CLIENT_SKIN_COLOR_WHITE   ? L"Solodeal/GridCtrl/white"
                          : skin == CLIENT_SKIN_COLOR_BLACK ? L"Solodeal/GridCtrl/black"
                                                            : L"Solodeal/GridCtrl/gray";
  const wchar_t* names[] = {L"Checkbox_Uncheck.bmp", L"Checkbox_Checked.bmp", L"Checkbox_Nocheck.bmp",
                            L"Checkbox_CheckSome.bmp"};
  for (int i = 0; i < 4; ++i) m_pCheckBmp[i] = factory->GetDirBitmap(folder, names[i]);
}

// ---------------------------------------------------------------------------------------------------
// Header combine and group captions

void CTGridCtrl::SetHideList(std::vector<THeadHideInfo>& list, int nRows) {
  m_arHideList = list;
  m_nCombineRows = nRows;
  m_bCombineMode = true;
}

void CTGridCtrl::SetFixedCellCombine(int row, int col, int rowSpan, int colSpan, const wchar_t* text,
                                     const wchar_t* text2) {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return;
  rowSpan = std::abs(rowSpan), colSpan = std::abs(colSpan);
  const int farRow = row + rowSpan, farCol = col + colSpan;
  if (farRow >= m_nRows || farCol >= m_nCols) return;
  if (farRow >= m_nFixedRows && farCol >= m_nFixedCols) return;
  for (int r = row; r <= farRow; ++r) {
    for (int c = col; c <= farCol; ++c) {
      const size_t index = static_cast<size_t>(r) * m_nCols + c;
      if (index >= m_arHideList.size()) continue;
      THeadHideInfo& rec = m_arHideList[index];
      rec.nRowSpan = rowSpan, rec.nColSpan = colSpan, rec.bCombine = 1, rec.nOriginRow = row, rec.nOriginCol = col;
      wcsncpy(rec.szText, text ? text : L"", 19);
      rec.szText[19] = 0;
      wcsncpy(rec.szText2, text2 ? text2 : L"", 19);
      rec.szText2[19] = 0;
    }
  }
}

bool CTGridCtrl::CheckCellIsFix(int row, int col) const {
  const size_t index = static_cast<size_t>(row) * m_nCols + col;
  if (row < 0 || col < 0 || index >= m_arHideList.size()) return false;
  return m_arHideList[index].bCombine && m_arHideList[index].nColSpan != 0;
}

bool CTGridCtrl::CheckCellIsUpDownCombine(int row, int col) const {
  const size_t index = static_cast<size_t>(row) * m_nCols + col;
  if (row < 0 || col < 0 || index >= m_arHideList.size()) return false;
  const THeadHideInfo& r = m_arHideList[index];
  return r.bCombine && r.nColSpan == 0 && r.nRowSpan != 0;
}

void CTGridCtrl::SetGroupInfo(std::map<int, CString>& captions) {
  m_mapGroups = captions;
  m_bGroupMode = true;
}

BOOL CTGridCtrl::IsRowInGroupInfo(int row) const {
  return m_bGroupMode && m_mapGroups.count(row - m_nFixedRows) != 0;
}
