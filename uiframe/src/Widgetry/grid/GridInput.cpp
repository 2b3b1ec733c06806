// The grid's mouse handling: selection, hover, hit areas, resizing, column and row dragging.
#include <algorithm>

#include "GlobalEnv.h"
#include "GridCtrl.h"
#include "PopUpWnd.h"
#include "SysDPI.h"
#include "ui/cursor.h"
#include "win/input.h"

namespace {

constexpr int kEdge = 5;          // resize edge width
constexpr int kMinColWidth = 20;  // a column resize never leaves less
constexpr int kDragThreshold = 4;

bool KeyHeld(int vk) { return ::GetKeyState(vk) < 0; }

void UseCursor(LPCWSTR id) { ::SetCursor(::LoadCursor(nullptr, id)); }

double HotSpotFactor() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (!dpi) return 1.0;
  double f = dpi->GetScalePercent() / 100.0;
  if (dpi->m_nScalePercent > 100) f /= 2;
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Selection, focus and hover

void CTGridCtrl::SelectRows(CTCellID cell, int bRedraw, int, int bRedrawOld) {
  const int row = cell.row;
  if ((row < m_nFixedRows && m_nFixedRows == 1) || (row == 0 && m_nFixedRows > 1) ||
      (row == 0 && m_nMouseMode != 2 && m_nMouseMode != 3) || !IsValid(cell) || row == m_nSelectedRow)
    return;
  const int old = m_nSelectedRow;
  m_nSelectedRow = row;
  bool redrawOld = bRedrawOld != 0;
  if (m_nFocusLineType == 1) {
    if (row < m_nFixedRows) return;
    if (old < m_nFixedRows) redrawOld = false;
  }
  if (!bRedraw || m_bSuppressSelRedraw) return;
  if (redrawOld && old >= 0) RedrawRow(old);
  RedrawRow(row);
}

void CTGridCtrl::OnSelecting(const CTCellID& cell, int bRedraw, int bRedrawOld) {
  if (m_nMouseMode == 3) SelectRows(cell, bRedraw, 1, bRedrawOld);
}

void CTGridCtrl::SelectRowsOnFocus(int row, int, int bRedraw) {
  if (row >= m_nRows) row = m_nFixedRows;
  m_idFocus = {row, std::max(m_idFocus.col, 0)};
  SelectRows(m_idFocus, bRedraw, 1, 1);
  m_nSelectedRow = row;
}

CTCellID CTGridCtrl::SetFocusCell(int row, int col) {
  const CTCellID previous = m_idFocus;
  if (previous != CTCellID(row, col)) {
    if (col != -1 && col < m_nFixedCols) col = m_nFixedCols;
    m_idFocus = {row, col};
  }
  return previous;
}

void CTGridCtrl::HoverRows(CTCellID cell, BOOL bRedraw) {
  if (!IsActive()) return;
  const int row = cell.row == 0 ? -1 : cell.row;
  if (row == m_nHoverRow) return;
  const int old = m_nHoverRow;
  m_nHoverRow = row;
  if (IsRowDragging()) {
    InvalidateAll();
  } else if (bRedraw) {
    if (old >= 0 && old < m_nRows) RedrawRow(old);
    if (row >= 0 && row < m_nRows) RedrawRow(row);
  }
}

CPoint CTGridCtrl::GetCurrentMousePos() {
  if (!GetHost()) return CPoint(-1, -1);
  const POINT p = GetMousePoint();
  return CPoint(p.x, p.y);
}

// ---------------------------------------------------------------------------------------------------
// Hit areas

BOOL CTGridCtrl::MouseOverColumnResizeArea(CPoint& pt) {
  if (pt.y >= GetFixedRowHeight()) return FALSE;
  const CTCellID id = GetCellFromPt(pt, TRUE);
  if (!IsValid(id)) return FALSE;
  if (m_bCombineMode ? CheckCellIsFix(id.row, id.col) : id.row != 0) return FALSE;
  RECT rc;
  if (!GetCellRect(id, &rc)) return FALSE;
  return (id.col > 0 && pt.x < rc.left + kEdge) || pt.x > rc.right - kEdge;
}

BOOL CTGridCtrl::MouseOverRowResizeArea(CPoint& pt) {
  if (pt.x >= GetFixedColumnWidth()) return FALSE;
  const CTCellID id = GetCellFromPt(pt, TRUE);
  RECT rc;
  if (!IsValid(id) || !GetCellRect(id, &rc)) return FALSE;
  return (id.row > 0 && pt.y < rc.top + kEdge) || pt.y > rc.bottom - kEdge;
}

BOOL CTGridCtrl::MouseOverListTitleArea(CPoint& pt) {
  return m_bHeaderSort && pt.y < GetFixedRowHeight() && IsValid(GetCellFromPt(pt, TRUE));
}

int CTGridCtrl::CheckPtOverTip(CPoint pt) {
  const CTCellID id = GetCellFromPt(pt, TRUE);
  RECT rc;
  if (CTGridCellBase* cell = GetCell(id.row, id.col); cell && GetCellRect(id, &rc))
    cell->OnMouseOver(pt, CRect(rc), id.row, id.col);
  return 1;
}

// Over an image that shows the hand cursor: the first image of a cell that draws it at the left or
// the right edge (image 2 of a left group keeps the arrow).
bool CTGridCtrl::PointOnHandImage(const CTCellID& id, const CPoint& pt) {
  CTGridCellBase* cell = GetCell(id.row, id.col);
  RECT rc;
  if (!cell || cell->GetSpeState() == -1 || !GetCellRect(id, &rc)) return false;
  const int s = cell->GetSpeState();
  Gdiplus::Image* first = cell->GetImage();
  if (!first) return false;
  const double factor = HotSpotFactor();
  const int iw = static_cast<int>(first->GetWidth() * factor);
  if ((s & (SPE_IMAGE_RIGHT | SPE_IMAGE_RIGHT_BUTTON)) && cell->GetImageHaveMouseStatus()) {
    const int right = rc.right - cell->GetAxisYRightWidth();
    return CRect(std::max<int>(right - iw, rc.left), rc.top, right, rc.bottom + 1).PtInRect(pt);
  }
  if ((s & SPE_IMAGES_LEFT) && cell->GetImageHaveMouseStatus()) {
    const int left = rc.left + cell->GetAxisYLeftWidth();
    return CRect(left, rc.top, std::min<int>(left + iw, rc.right), rc.bottom + 1).PtInRect(pt);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Mouse

int CTGridCtrl::OnLButtonDown(POINT point) {
  CPoint pt(point);
  HideTextAllTip();
  if (!IsCursorInActiveArea(pt)) return 1;
  if (OnSpecialButton(pt)) {
    SetSpecialState(m_nSpecialState | 0x10);
    return 1;
  }
  m_ptPress = pt;
  CTCellID hit = GetCellFromPt(pt, TRUE);
  const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
  if (m_bSupportMulti) {
    if (!IsValid(hit)) {
      SendMessageToParent(0, 0, GRID_NM_MULTI_OUTSIDE);
      return SkipMsg();
    }
    if (CTGridCellBase* cell = GetCell(hit.row, hit.col); cell && cell->GetSpeState() != -1 &&
                                                          (cell->GetSpeState() & (SPE_SPRITE_IMAGE1 | SPE_SPRITE_IMAGE2))) {
      Gdiplus::Image* image = (cell->GetSpeState() & SPE_SPRITE_IMAGE1) ? cell->GetImage() : cell->GetImage2();
      RECT rc;
      if (image && GetCellRect(hit, &rc)) {
        const int w = static_cast<int>(image->GetWidth() / 4 * HotSpotFactor());
        const int left = rc.left + ((rc.right - rc.left) - w) / 2;
        if (pt.x >= left && pt.x < left + w && pt.y >= rc.top && pt.y <= rc.bottom) {
          InvalidateCellRect(hit);
          SendMessageToParent(hit.row, hit.col, GRID_NM_CHECK_IMAGE);
          return SkipMsg();
        }
      }
    }
    if (shift) {
      SendMessageToParent(hit.row, hit.col, ctrl ? 1148 : 1147);
      return SkipMsg();
    }
    if (ctrl) {
      SendMessageToParent(hit.row, hit.col, 1146);
      return SkipMsg();
    }
  }
  m_idPressed = hit;
  if (!IsValid(hit) || hit.row > m_rangeNonFixed.GetMaxRow()) return 1;
  m_nMouseMode = 0;
  m_nSortColInOrder = -1;
  m_bLButtonDown = true;
  if (IsRowInGroupInfo(hit.row)) return 1;
  m_idFocus = hit;
  CTGridCellBase* cell = GetCell(hit.row, hit.col);
  if (!cell) return 1;
  if (m_bRowDragEnable) {
    SetCapture();
    m_nDragSourceRow = hit.row;
  }
  RECT rcCell;
  GetCellRect(hit, &rcCell);
  const CRect C(rcCell);
  const int s = cell->GetSpeState() == -1 ? 0 : cell->GetSpeState();
  const double factor = HotSpotFactor();
  Gdiplus::Image* first = cell->GetImage();
  const int iw = first ? static_cast<int>(first->GetWidth() * factor) : 0;
  const int ih = first ? static_cast<int>(first->GetHeight() * factor) : 0;
  auto pressedImage = [&] {
    InvalidateCellRect(m_idPressed);
    SendMessageToParent(m_idPressed.row, m_idPressed.col, GRID_NM_CELL_IMAGE);
  };
  if (s & SPE_CELLBMP) {
    if (CRect(C.right - 20, C.top, C.right - 4, C.bottom).PtInRect(pt)) {
      m_bLButtonDown = false;
      m_nMouseMode = m_bListMode ? 3 : 4;
      OnSelecting(m_idPressed, 1, 1);
      SendMessageToParent(m_idPressed.row, m_idPressed.col, GRID_NM_CELL_IMAGE);
      return 1;
    }
  } else if ((s & SPE_IMAGE_AFTER_TEXT) && first) {
    int tw = 0;
    if (CDC* dc = GetDC()) {
      CFont* old = cell->GetFontN() ? dc->SelectObject(cell->GetFontN()) : nullptr;
      const CString text = cell->GetText();
      tw = dc->GetTextExtent(text, text.GetLength()).cx;
      if (old) dc->SelectObject(old);
      ReleaseDC();
    }
    const int left = C.left + cell->GetAxisYLeftWidth() + tw + 4;
    CRect area(left, C.top, std::min<int>(left + iw, C.right), C.bottom);
    area.InflateRect(2, 2);
    if (area.PtInRect(pt)) {
      m_nMouseMode = 11;
      OnSelecting(m_idPressed, 1, 1);
      pressedImage();
      return 1;
    }
  } else if ((s & SPE_IMAGES_LEFT) && first) {
    const int top = C.top - 2 + std::max(0, (C.Height() + 4 - ih) / 2);
    const int left = C.left + cell->GetAxisYLeftWidth();
    if (CRect(left, top, left + iw, top + ih).PtInRect(pt)) {
      m_nDragSourceRow = 0;
      m_bLButtonDown = false;
      OnSelecting(m_idPressed, 1, 1);
      pressedImage();
      return 1;
    }
  } else if ((s & SPE_IMAGE_RIGHT) && first) {
    const int left = std::max<int>(C.left, C.right - iw - cell->GetAxisYRightWidth());
    if (CRect(left, C.top, C.right, C.bottom + 1).PtInRect(pt)) {
      m_nDragSourceRow = 0;
      OnSelecting(m_idPressed, 1, 1);
      pressedImage();
      return 1;
    }
  } else if ((s & SPE_IMAGE_RIGHT_BUTTON) && first) {
    const int left = std::max<int>(C.left, C.right - iw - cell->GetAxisYRightWidth());
    const int top = C.top + std::max(0, (C.Height() - ih) / 2);
    if (CRect(left, top, C.right, top + ih).PtInRect(pt)) {
      m_nDragSourceRow = 0;
      m_bLButtonDown = false;
      pressedImage();
      ReleaseCapture();
      return 1;
    }
  }
  if ((s & SPE_CUSTOMDRAW) && cell->GetGridElement()) cell->GetGridElement()->OnLButtonDown(hit.row, C, pt);
  if (IsCellSelected(hit.row, hit.col) && ctrl) {
    if (m_bListMode) SelectRows(hit, 1, 0, 1);
    SendMessageToParent(hit.row, hit.col, GRID_NM_CLICK);
    if (hit.row < m_nFixedRows && hit.col >= 1) m_nDragSourceCol = hit.col;
    return 1;
  }
  if (m_bCanMoveCol && hit.row <= m_nFixedRows) SetCapture();
  if (m_nMouseMode == 0) {
    if (m_bColResize && MouseOverColumnResizeArea(pt)) {
      m_nMouseMode = 8;
    } else if (m_bRowResize && MouseOverRowResizeArea(pt)) {
      m_nMouseMode = 6;
    } else if (MouseOverListTitleArea(pt)) {
      m_nMouseMode = 11;
      SetHeaderPushedCol(hit.row, hit.col);
      SetCapture();
      SkipMsg();
    }
  }
  if (m_nMouseMode == 8) {
    SetCapture();
    m_nMouseMode = 9;
    int col = hit.col;
    POINT origin;
    const int last = m_nCols - 1;
    const int lastWidth = GetColumnWidth(last);
    if (GetCellOrigin(hit.row, col, &origin)) {
      if (col > 0 && GetColumnWidth(col - 1) == 0 && pt.x < origin.x + kEdge) col = std::max(0, col - 2);
      RECT vis;
      GetVisibleNonFixedCellRange(&vis);
      if (lastWidth < kEdge && std::abs(pt.x - vis.right) < kEdge) col = last;
      if (GetCellOrigin(hit.row, col, &origin) && pt.x < origin.x + kEdge && (col != last || lastWidth >= kEdge))
        col = std::max(0, col - 1);
    }
    if (!GetCellOrigin(hit.row, col, &origin)) return 1;
    m_nResizeCol = col;
  } else if (m_nMouseMode == 6) {
    SetCapture();
    m_nMouseMode = 7;
    int row = hit.row;
    RECT vis;
    GetVisibleNonFixedCellRange(&vis);
    const int lastRow = m_nRows - 1;
    if (GetRowHeight(lastRow) < kEdge && std::abs(pt.y - vis.bottom) < kEdge) row = lastRow;
    POINT origin;
    if (GetCellOrigin(row, hit.col, &origin) && pt.y < origin.y + kEdge && row > 0 &&
        (row != lastRow || GetRowHeight(lastRow) >= kEdge))
      --row;
    m_nResizeRow = row;
    InvertTrackBand(pt.y);
  } else {
    if (hit.row < m_nFixedRows) {
      m_nMouseMode = m_bListMode ? 3 : 4;
      OnSelecting(hit, 1, 1);
    } else if (hit.col < m_nFixedCols) {
      OnFixedColumnClick(hit);
    } else {
      m_nMouseMode = m_bListMode ? 3 : 4;
      int redrawOld = 1;
      if (m_bCtrlMode) redrawOld = shift ? 0 : !ctrl;
      OnSelecting(hit, 1, redrawOld);
    }
    SendMessageToParent(hit.row, hit.col, GRID_NM_CLICK);
    m_ptLastMouse = pt;
    if (hit.row < m_nFixedRows && hit.col >= m_nColCantMove) m_nDragSourceCol = hit.col;
  }
  return SkipMsg();
}

void CTGridCtrl::InvertTrackBand(int y) {
  CDC* dc = GetDC();
  if (!dc) return;
  RECT rc;
  GetDrawRect(&rc);
  rc.top = y, rc.bottom = y + 2;
  dc->InvertRect(&rc);
  ReleaseDC();
}

int CTGridCtrl::OnLButtonUp(POINT point) {
  CPoint pt(point);
  if (m_nPushedHeaderCol != -1) SetHeaderPushedCol(0, -1);
  SkipMsg();
  if (OnSpecialButton(pt) && (m_nSpecialState & 0x10)) {
    SetSpecialState(m_nSpecialState & ~0x10);
    SendMessageToParent(0, 0, GRID_NM_SPECIAL_BUTTON);
    return 1;
  }
  SetSpecialState(m_nSpecialState & ~0x10);
  if (m_nMouseMode != 11 && !(m_nSpecialState & 0x01)) UseCursor(IDC_ARROW);
  if (m_bRowDragEnable && m_nDragSourceRow > 0) {
    if (IsCursorInActiveArea(pt)) {
      int drop = GetCellFromPt(pt, TRUE).row;
      if (drop == -1 || drop == 0) drop = 1;
      else if (drop == -2) drop = GetRowCount() - 1;
      m_nDropTargetRow = drop;
      if (drop > 0 && drop != m_nDragSourceRow && m_dwOwnerID)
        SendMessageW(m_dwOwnerID, GRID_MSG_ROW_DRAGGED, m_nDragSourceRow, drop);
    }
    m_nDragSourceRow = m_nDropTargetRow = 0;
  }
  m_bLButtonDown = false;
  ReleaseCapture();
  CTGridCellBase* cell = GetCell(m_idPressed.row, m_idPressed.col);
  if (cell) {
    if (m_nMouseMode == 9) {
      POINT origin;
      if (pt != m_ptPress && !(pt.x == 0 && pt.y == 0) && GetCellOrigin(m_idPressed.row, m_nResizeCol, &origin)) {
        const int width = std::max<int>({static_cast<int>(pt.x - origin.x), m_bColHide ? 0 : 1, kMinColWidth});
        SetColumnWidth(m_nResizeCol, width, true, 1.0f);
        ResetScrollBars(0, 1);
        InvalidateAll();
      }
      CalcVisibleRange();
      SendMessageToParent(0, 0, GRID_NM_COLUMN_RESIZED);
    } else if (m_nMouseMode == 7) {
      InvertTrackBand(m_ptLastMouse.y);
      POINT origin;
      if (pt != m_ptPress && !(pt.x == 0 && pt.y == 0) && GetCellOrigin(m_nResizeRow, m_idPressed.col, &origin)) {
        SetRowHeight(m_nResizeRow, std::max<int>(pt.y - origin.y, m_bRowHide ? 0 : 1), true);
        ResetScrollBars(0, 1);
        InvalidateAll();
      }
    } else {
      RECT rc;
      GetCellRect(m_idPressed, &rc);
      const CRect C(rc);
      const int s = cell->GetSpeState() == -1 ? 0 : cell->GetSpeState();
      Gdiplus::Image* first = cell->GetImage();
      if ((s & (SPE_IMAGE_RIGHT | SPE_IMAGE_RIGHT_BUTTON)) && first && cell->GetImageHaveMouseStatus()) {
        const double factor = HotSpotFactor();
        const int iw = static_cast<int>(first->GetWidth() * factor), ih = static_cast<int>(first->GetHeight() * factor);
        const int left = std::max<int>(C.left, C.right - iw - cell->GetAxisYRightWidth());
        const int top = C.top + std::max(0, (C.Height() - ih) / 2);
        if (CRect(left, top, C.right, top + ih).PtInRect(pt)) {
          InvalidateCellRect(m_idPressed);
          m_nDragSourceCol = -1;
          return 1;
        }
      } else if ((s & SPE_SPRITE_WITH_TEXT) && first && CRect(C.left, C.top, C.right + 1, C.bottom + 1).PtInRect(pt)) {
        m_nDragSourceRow = 0;
        m_bLButtonDown = false;
        OnSelecting(m_idPressed, 1, 1);
        InvalidateCellRect(m_idPressed);
        SendMessageToParent(m_idPressed.row, m_idPressed.col, GRID_NM_SPRITE_CLICK);
        m_nDragSourceCol = -1;
        return 1;
      }
      if (CTGridCellBase* focus = GetCell(m_idFocus.row, m_idFocus.col))
        focus->OnClick(GetPointClicked(m_idFocus.row, m_idFocus.col, pt));
      CTCellID under = GetCellFromPt(pt, TRUE);
      if (IsValid(under) && under.row < m_nFixedRows) {
        if (!m_bCombineMode) {
          if (under.col != m_nDragSourceCol || under.row == 0) OnFixedRowClick(under);
        } else if (under.row >= m_nCombineRows && !CheckCellIsFix(under.row, under.col)) {
          OnFixedRowClick(under);
        }
      }
    }
  }
  m_nMouseMode = MouseOverListTitleArea(pt) ? 11 : 0;
  if (m_bColDragging) {
    m_bColDragging = false;
    HideDragMarker();
    RECT vis;
    const CCellRange range = GetVisibleNonFixedCellRange(&vis);
    const int drop = m_ptLastMouse.x < vis.right ? GetCellFromPt(pt, TRUE).col : range.GetMaxCol();
    if (drop != -1 && drop != m_nDragSourceCol) SwapHeaderVColumn(m_nDragSourceCol, drop - 1);
    InvalidateAll();
  }
  m_nDragSourceCol = -1;
  return 1;
}

int CTGridCtrl::OnMouseMove(int x, int y, DWORD flags) {
  const CPoint pt(x, y);
  SetSpecialState(OnSpecialButton(pt) ? (m_nSpecialState | 0x01) : (m_nSpecialState & ~0x01));
  const CRect area = UsableRect(false, false);
  const CTCellID hit = GetCellFromPt(pt, TRUE);
  SetHeaderHotCol(hit.row, hit.col);
  if (!area.PtInRect(pt)) {
    UseCursor(IDC_ARROW);
    HideTextAllTip();
    return 1;
  }
  if (m_nDragSourceRow > 0) {
    if (m_bRowDragAllow) {
      UseCursor(IDC_HAND);
    } else {
      m_nDragSourceRow = 0;
      if (m_dwOwnerID) SendMessageW(m_dwOwnerID, GRID_MSG_ROW_DRAG_REFUSED, 0, 0);
    }
  }
  SkipMsg();
  HoverRows(hit, TRUE);
  RedrawCell(m_ptLastMouse, pt);
  if (CTGridCellBase* cell = GetCell(hit.row, hit.col);
      cell && cell->GetSpeState() != -1 && (cell->GetSpeState() & SPE_CUSTOMDRAW) && cell->GetGridElement()) {
    RECT rc;
    if (GetCellRect(hit, &rc)) cell->GetGridElement()->OnMouseMove(hit.row, CRect(rc), pt);
  }
  ShowTextAllTip(hit, pt);
  CPoint probe = pt;
  if (!(m_bLButtonDown && m_nMouseMode != 0)) {
    if (m_bColResize && MouseOverColumnResizeArea(probe)) m_nMouseMode = 8;
    else if (m_bRowResize && MouseOverRowResizeArea(probe)) m_nMouseMode = 6;
    else if (MouseOverListTitleArea(probe) || PointOnHandImage(hit, pt)) m_nMouseMode = 11;
    else m_nMouseMode = 0;
    if (m_nMouseMode == 0) CheckPtOverTip(pt);
  }
  if (IsValid(m_idPressed)) {
    if (m_bColDragging) {
      if (!(flags & MK_LBUTTON)) {
        HideDragMarker();
        m_bColDragging = false;
        return 1;
      }
      m_ptLastMouse = pt;
      MoveDragMarker(pt);
      return 1;
    }
    if (m_bLButtonDown && m_nMouseMode == 7) {
      InvertTrackBand(m_ptLastMouse.y);
      InvertTrackBand(pt.y);
    } else if (m_bLButtonDown && m_nMouseMode == 9) {
      POINT origin;
      if (GetCellOrigin(m_idPressed.row, m_nResizeCol, &origin)) {
        SetColumnWidth(m_nResizeCol, std::max<int>({static_cast<int>(pt.x - origin.x), m_bColHide ? 0 : 1, kMinColWidth}),
                       true, 1.0f);
        InvalidateAll();
      }
      CalcVisibleRange();
    } else if (m_bLButtonDown && !m_bCombineMode && m_idPressed.row == 0 && m_idPressed.row < m_nFixedRows &&
               m_idPressed.col >= m_nColCantMove && m_bCanMoveCol && m_nDragSourceCol >= 0 && m_nMouseMode != 8 &&
               m_nMouseMode != 9 && !m_bColDragging &&
               std::abs(pt.x - m_ptPress.x) + std::abs(pt.y - m_ptPress.y) > kDragThreshold) {
      m_bColDragging = true;
      InvalidateAll();
    }
  }
  m_ptLastMouse = pt;
  return 1;
}

// The insert marker of a column drag: a 2-pixel bar over the visible rows at the drop edge.
void CTGridCtrl::MoveDragMarker(const CPoint& pt) {
  RECT vis;
  const CCellRange range = GetVisibleNonFixedCellRange(&vis);
  const int src = m_nDragSourceCol;
  int x = -1;
  RECT rc;
  if (pt.x >= vis.right) {
    x = vis.right - 2;
  } else {
    const CTCellID over = GetCellFromPt(pt, TRUE);
    if (over.col >= 0 && over.col < src && GetCellRect(0, std::max(over.col, m_nColCantMove), &rc)) x = rc.left;
    else if (over.col > src && GetCellRect(0, over.col, &rc)) x = rc.right - 2;
  }
  if (x < 0 || x >= vis.right || range.GetMinCol() < 0 || !m_pPopUpWnd) {
    HideDragMarker();
    return;
  }
  POINT origin = GetPosition();
  if (HWND host = GetVMWindow()) ::ClientToScreen(host, &origin);
  m_pPopUpWnd->ShowPopUp(origin.x + x, origin.y, GetItemText(m_idPressed.row, m_idPressed.col), 2, vis.bottom);
}

void CTGridCtrl::HideDragMarker() {
  if (m_pPopUpWnd) m_pPopUpWnd->HidePopUp();
}

int CTGridCtrl::OnMouseLeave() {
  SetSpecialState(0);
  m_bLButtonDown = false;
  m_ptLastMouse = {-1, -1};
  HideDragMarker();
  SetHeaderHotCol(-1, -1);
  if (m_nMouseMode == 9) SendMessageToParent(0, 0, GRID_NM_COLUMN_RESIZED);
  m_nMouseMode = 0;
  HideTextAllTip();
  UseCursor(IDC_ARROW);
  HoverRows({-1, -1}, TRUE);
  SendMessageToParent(-1, -1, GRID_NM_MOUSE_LEFT);
  return 1;
}

int CTGridCtrl::OnDBClick(BOOL bLeft, POINT pt) {
  if (bLeft) OnLButtonDblClk(0, CPoint(pt));
  return SkipMsg();
}

BOOL CTGridCtrl::OnLButtonDblClk(UINT, CPoint pt) {
  if (!IsCursorInActiveArea(pt)) return FALSE;
  const CTCellID id = GetCellFromPt(pt, TRUE);
  if (!IsValid(id) || m_idPressed.row > m_rangeNonFixed.GetMaxRow() || m_nMouseMode != 0) return FALSE;
  if (CTGridCellBase* cell = GetCell(id.row, id.col)) cell->OnDblClick(GetPointClicked(id.row, id.col, pt));
  SendMessageToParent(id.row, id.col, GRID_NM_DBLCLICK);
  return TRUE;
}

int CTGridCtrl::OnRButtonDown(POINT point) {
  CPoint pt(point);
  const CTCellID hit = GetCellFromPt(pt, TRUE);
  if (m_bSupportMulti) {
    const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
    if (!IsValid(hit)) {
      SendMessageToParent(0, 0, GRID_NM_MULTI_OUTSIDE);
      return 1;
    }
    if (shift) {
      SendMessageToParent(hit.row, hit.col, ctrl ? 1151 : 1150);
      return SkipMsg();
    }
    if (ctrl) {
      SendMessageToParent(hit.row, hit.col, 1149);
      return SkipMsg();
    }
  }
  m_idFocus = hit;
  if (!IsValid(hit) || !IsCursorInActiveArea(pt)) return 1;
  if (m_nMouseMode == 0 && !m_bShowRMenu) SelectRows(hit, 1, 1, 1);
  return SkipMsg();
}

int CTGridCtrl::OnRButtonUp(POINT point) {
  CPoint pt(point);
  const CTCellID hit = GetCellFromPt(pt, TRUE);
  if (m_bSupportMulti) {
    const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
    if (shift || ctrl) {
      SendMessageToParent(hit.row, hit.col, shift && ctrl ? 1154 : ctrl ? 1152 : 1153);
      return SkipMsg();
    }
  }
  m_idFocus = hit;
  if (!IsValid(hit)) {
    SendMessageToParent(-1, -1, GRID_NM_RCLICK);
  } else if (IsCursorInActiveArea(pt)) {
    if (m_nMouseMode == 0 && !m_bShowRMenu) SelectRows(hit, 0, 1, 1);
    SendMessageToParent(hit.row, hit.col, GRID_NM_RCLICK);
  }
  return SkipMsg();
}

int CTGridCtrl::OnMouseWheel(UINT, int delta, POINT) {
  ScrollSelf(GRID_MSG_VSCROLL, delta <= 0 ? 11 : 12);
  return SkipMsg();
}

int CTGridCtrl::OnSetCursor(WPARAM, LPARAM) {
  if (m_nSpecialState & 0x01) {
    UseCursor(IDC_HAND);
    return SkipMsg();
  }
  switch (m_nMouseMode) {
    case 6: UseCursor(IDC_SIZENS); break;
    case 8: UseCursor(IDC_SIZEWE); break;
    case 11: UseCursor(IDC_HAND); break;
    default: UseCursor(IDC_ARROW); break;
  }
  return SkipMsg();
}
