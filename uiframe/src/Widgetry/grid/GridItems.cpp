// The grid's cells and items: stored and virtual cells, the item record, per-cell setters and getters.
#include <algorithm>

#include "GridCtrl.h"

// ---------------------------------------------------------------------------------------------------
// Cells and items

CTGridCellBase* CTGridCtrl::GetCell(int row, int col) {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  if (!m_bVirtualMode) {
    if (row >= static_cast<int>(m_rows.size()) || !m_rows[row]) return nullptr;
    const int logical = m_arColOrder[col];
    return logical < static_cast<int>(m_rows[row]->cells.size()) ? m_rows[row]->cells[logical] : nullptr;
  }
  _GV_ITEM& item = m_dispInfo.item;
  item.row = row, item.col = col, item.mask = 0xFFFFFFFF, item.nFormat = 0;
  item.crBkClr = m_crGridBk, item.crFgClr = kGridClrUnset, item.crBorderClr = kGridClrUnset;
  item.rcMargin = {}, item.strText.Empty();
  item.nSpeState = 0, item.pFont = nullptr;
  item.nImageMouseStatus[0] = item.nImageMouseStatus[1] = item.nImageMouseStatus[2] = 0;
  item.strImageTip[1].Empty();
  std::fill(std::begin(item.pImages), std::end(item.pImages), nullptr);
  item.nGapImage = 5, item.pBitmap = nullptr;
  UINT state = 0;
  if (IsCellHeadSelected(row, col)) state |= TGVIS_HEADSELECTED;
  if (IsCellSelected(row, col)) state |= TGVIS_SELECTED;
  if (IsCellHover(row, col)) state |= TGVIS_HOVER;
  if (row < m_nFixedRows) state |= TGVIS_FIXED | TGVIS_FIXEDROW;
  if (col < m_nFixedCols) state |= TGVIS_FIXED | TGVIS_FIXEDCOL;
  if (m_idFocus.row == row && m_idFocus.col == col) state |= TGVIS_FOCUSED;
  item.nState = state;
  if (!m_bDestroying) {
    item.row = row < static_cast<int>(m_arRowOrder.size()) ? m_arRowOrder[row] : row;
    item.col = m_arColOrder[col];
    if (m_pfnCallback) m_pfnCallback(&m_dispInfo, m_lParam);
    item.row = row, item.col = col;
  }
  CTGridCell& cell = m_virtualCell;
  cell.SetFormat(item.nFormat);
  cell.SetBackClr(item.crBkClr);
  cell.SetTextClr(item.crFgClr);
  cell.SetBorderClr(item.crBorderClr);
  cell.SetImageHaveMouseStatus(item.nImageMouseStatus[0]);
  cell.SetImageHaveMouseStatus2(item.nImageMouseStatus[1]);
  cell.SetImageHaveMouseStatus3(item.nImageMouseStatus[2]);
  cell.SetImage(item.pImages[0]), cell.SetImageHover(item.pImages[1]), cell.SetImageSelected(item.pImages[2]);
  cell.SetImage2(item.pImages[3]), cell.SetImageHover2(item.pImages[4]), cell.SetImageSelected2(item.pImages[5]);
  cell.SetImage3(item.pImages[6]), cell.SetImageHover3(item.pImages[7]), cell.SetImageSelected3(item.pImages[8]);
  cell.SetState(item.nState);
  if (!item.strImageTip[1].IsEmpty()) cell.SetImageToolTip2(item.strImageTip[1]);
  cell.SetToolTip(item.strTip);
  cell.SetGapImage(item.nGapImage);
  cell.SetFontN(item.pFont);
  cell.SetBitmap((item.nState & TGVIS_SELECTED) ? item.pSelBitmap : item.pBitmap);
  cell.SetMargin(CRect(item.rcMargin));
  cell.SetText(item.strText);
  cell.SetSpeIndex(item.nSpeIndex);
  cell.SetSpeState(item.nSpeState);
  cell.SetGapLeft(item.nGapLeft);
  cell.SetGapRight(item.nGapRight);
  cell.SetGridElement(item.pGridElement);
  cell.SetGrid(this);
  return &cell;
}

int CTGridCtrl::SetCell(int row, int logicalCol, CTGridCellBase* cell) {
  if (m_bVirtualMode || row < 0 || row >= m_nRows || logicalCol < 0 || logicalCol >= m_nCols) return 0;
  if (row >= static_cast<int>(m_rows.size()) || !m_rows[row]) return 0;
  CTGridCellBase*& slot = m_rows[row]->cells[logicalCol];
  // The grid owns its cells: the one replaced would otherwise be lost.
  if (slot != cell) delete slot;
  slot = cell;
  return 1;
}

CTGridCellBase* CTGridCtrl::CreateCell(int row, int col) {
  if (!m_pRtcCell || !m_pRtcCell->IsDerivedFrom(RUNTIME_CLASS(CTGridCellBase))) return nullptr;
  CObject* made = m_pRtcCell->CreateObject();
  auto* cell = dynamic_cast<CTGridCellBase*>(made);
  if (!cell) {
    delete made;
    return nullptr;
  }
  cell->SetGrid(this);
  DWORD state = cell->GetState();
  if (col < m_nFixedCols) state |= TGVIS_FIXED | TGVIS_FIXEDCOL;
  if (row < m_nFixedRows) state |= TGVIS_FIXED | TGVIS_FIXEDROW;
  cell->SetState(state);
  if (CTGridCellBase* def = GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols)) cell->SetFormat(def->GetFormat());
  return cell;
}

void CTGridCtrl::DestroyCell(int row, int col) {
  if (m_bVirtualMode || !IsValid(row, col)) return;
  CTGridCellBase*& slot = m_rows[row]->cells[m_arColOrder[col]];
  if (slot) slot->SetState(0);
  delete slot;
  slot = nullptr;
}

CTGridCellBase* CTGridCtrl::GetDefaultCell(bool bFixedRow, bool bFixedCol) const {
  const CGridDefaultCell* c = bFixedRow ? (bFixedCol ? &m_cellFixedRowColDef : &m_cellFixedRowDef)
                                        : (bFixedCol ? &m_cellFixedColDef : &m_cellDefault);
  return const_cast<CGridDefaultCell*>(c);
}

int CTGridCtrl::GetItem(_GV_ITEM* item) {
  if (!item) return 0;
  CTGridCellBase* cell = GetCell(item->row, item->col);
  if (!cell) return 0;
  if (item->mask & GVIF_TEXT) item->strText = cell->GetText();
  if (item->mask & GVIF_STATE) item->nState = cell->GetState();
  if (item->mask & GVIF_FORMAT) item->nFormat = cell->GetFormat();
  if (item->mask & GVIF_BKCLR) item->crBkClr = cell->GetBackClr();
  if (item->mask & GVIF_FGCLR) item->crFgClr = cell->GetTextClr();
  if (item->mask & GVIF_MARGIN) item->rcMargin = cell->GetMargin();
  item->nSpeState = cell->GetSpeState();
  item->nSpeIndex = cell->GetSpeIndex();
  item->pFont = cell->GetFontN();
  return 1;
}

int CTGridCtrl::SetItem(const _GV_ITEM* item) {
  if (!item || m_bVirtualMode) return 0;
  CTGridCellBase* cell = GetCell(item->row, item->col);
  if (!cell) return 0;
  SetModified(TRUE, item->row, item->col);
  if (item->mask & GVIF_TEXT) cell->SetText(item->strText);
  if (item->mask & GVIF_STATE) SetItemState(item->row, item->col, item->nState);
  if (item->mask & GVIF_FORMAT) cell->SetFormat(item->nFormat);
  if (item->mask & GVIF_BKCLR) cell->SetBackClr(item->crBkClr);
  if (item->mask & GVIF_FGCLR) cell->SetTextClr(item->crFgClr);
  if (item->mask & GVIF_MARGIN) cell->SetMargin(CRect(item->rcMargin));
  cell->SetSpeState(item->nSpeState);
  cell->SetSpeIndex(item->nSpeIndex);
  cell->SetFontN(item->pFont);
  return 1;
}

CString CTGridCtrl::GetItemText(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetText() : CString();
}

int CTGridCtrl::SetItemText(int row, int col, const wchar_t* text) {
  CTGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return 0;
  cell->SetText(text);
  SetModified(TRUE, row, col);
  return 1;
}

int CTGridCtrl::SetItemBkColour(int row, int col, COLORREF c) {
  CTGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return 0;
  cell->SetBackClr(c);
  return 1;
}

int CTGridCtrl::SetItemFgColour(int row, int col, COLORREF c) {
  CTGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return 0;
  cell->SetTextClr(c);
  return 1;
}

int CTGridCtrl::SetItemFormat(int row, int col, UINT f) {
  CTGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return 0;
  cell->SetFormat(f);
  return 1;
}

int CTGridCtrl::SetItemState(int row, int col, UINT s) {
  CTGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return 0;
  cell->SetState(s);
  return 1;
}

COLORREF CTGridCtrl::GetItemBkColour(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetBackClr() : 0;
}
COLORREF CTGridCtrl::GetItemFgColor(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextClr() : 0;
}
UINT CTGridCtrl::GetItemFormat(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetFormat() : 0;
}
UINT CTGridCtrl::GetItemState(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetState() : 0;
}

// The grid keeps no per-cell data or image index; saying so beats a success that stored nothing.
int CTGridCtrl::SetItemData(int, int, LPARAM) { return 0; }
int CTGridCtrl::SetItemImage(int, int, int) { return 0; }

void CTGridCtrl::SetModified(BOOL b, int row, int col) {
  if (row < 0 || col < 0) {
    m_bModified = b;
  } else {
    CTGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
    if (cell) cell->SetState(b ? (cell->GetState() | TGVIS_MODIFIED) : (cell->GetState() & ~TGVIS_MODIFIED));
    if (b) m_bModified = TRUE;
  }
  if (!b && !m_bModified && !m_bVirtualMode) {
    for (int r = 0; r < GetRowCount(); ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (CTGridCellBase* cell = GetCell(r, c)) cell->SetState(cell->GetState() & ~TGVIS_MODIFIED);
  }
}

BOOL CTGridCtrl::GetModified(int row, int col) {
  if (row < 0 || col < 0) return m_bModified;
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? (cell->GetState() & TGVIS_MODIFIED) != 0 : FALSE;
}

CSize CTGridCtrl::GetTextExtent(int row, int col, const wchar_t* text) {
  CTGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextExtent(text, nullptr) : CSize(0, 0);
}

CSize CTGridCtrl::GetCellTextExtent(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  if (!cell) return CSize(0, 0);
  const CString text = cell->GetText();
  return cell->GetTextExtent(text, nullptr);
}

BOOL CTGridCtrl::IsValid(const CCellRange& r) const {
  return r.GetMinRow() >= 0 && r.GetMinCol() >= 0 && r.GetMaxRow() >= 0 && r.GetMaxCol() >= 0 &&
         r.GetMaxRow() < m_nRows && r.GetMaxCol() < m_nCols && r.GetMinRow() <= r.GetMaxRow() &&
         r.GetMinCol() <= r.GetMaxCol();
}

BOOL CTGridCtrl::IsCellSelected(int row, int col) const {
  return row != 0 ? row == m_nSelectedRow : col == m_nPushedHeaderCol;
}

BOOL CTGridCtrl::IsCellHover(int row, int col) const {
  return row != 0 ? row == m_nHoverRow : (m_nPushedHeaderCol < 0 && col == m_nHotHeaderCol);
}
