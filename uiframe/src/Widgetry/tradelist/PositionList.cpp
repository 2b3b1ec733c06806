#include "DPositionList.h"

#include <algorithm>

#include "MissingPiece.h"
#include "SkinServices.h"
#include "Marketcore/SkinDrawing.h"
#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"
#include "ui/cursor.h"

using namespace DuiLib;

namespace {
constexpr wchar_t kLogger[] = L"Widgetry";
}  // namespace

// ---- DHeaderHoverList --------------------------------------------------------------------------------

DHeaderHoverList::DHeaderHoverList(int rows, int cols, int fixedRows, int fixedCols)
    : DGridCtrl(rows, cols, fixedRows, fixedCols) {}

DHeaderHoverList::~DHeaderHoverList() = default;

void DHeaderHoverList::AddTipText(const CString& text, bool link) { m_tips.emplace_back(link, text); }

void DHeaderHoverList::HoverRows(DCellID cell, int flags, POINT point) {
  if (cell.row == 0) {
    DTGridCellBase* header = GetCell(0, cell.col);
    RECT rc{};
    if (header && (header->GetState() & GVIS_HOVERTEXT) && header->GetTipIconWidth() > 0 &&
        GetCellRect(0, cell.col, &rc)) {
      const int w = header->GetTipIconWidth();
      const RECT icon{rc.right - w - 6, rc.top, rc.right - 6, rc.top + 24};
      if (point.x >= icon.left && point.x < icon.right && point.y >= icon.top && point.y < icon.bottom) {
        const CRect moved(icon.left + m_rcItem.left, icon.top + m_rcItem.top, icon.right + m_rcItem.left,
                          icon.bottom + m_rcItem.top);
        ShowToolTip(CPoint(moved.left, moved.bottom), moved);
        DGridCtrl::HoverRows(DCellID(-1, cell.col), flags, point);
        return;
      }
    }
    HideToolTip();
    DGridCtrl::HoverRows(DCellID(-1, cell.col), flags, point);
    return;
  }
  HideToolTip();
  DGridCtrl::HoverRows(cell, flags, point);
}

void DHeaderHoverList::ShowToolTip(CPoint, CRect) {
  // The shared click-through tip window is another library's; without it there is no tip.
  NoteMissingPiece(kLogger, L"DClickTipWnd (header hover tip window)");
}

void DHeaderHoverList::HideToolTip() {}

void DHeaderHoverList::OnToolTipClick() {
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_GRIDITEMTOOLTPCLICK, 0, 0, false);
}

// ---- DPositionList -----------------------------------------------------------------------------------

DPositionList::DPositionList(int rows, int cols, int fixedRows, int fixedCols)
    : DGridCtrl(rows, cols, fixedRows, fixedCols) {}

DPositionList::~DPositionList() = default;

DCellID DPositionList::GetCellFromPt(POINT point, BOOL allowFixed) {
  DCellID cell = DGridCtrl::GetCellFromPt(point, allowFixed);
  if (cell.col >= GetColumnCount() - 1) cell.col = -1;
  return cell;
}

void DPositionList::DrawVerticalLine(CDC* dc, int col, POINT from, POINT to) {
  if (!dc || col == GetColumnCount() - 1) return;
  DGridCtrl::DrawVerticalLine(dc, col, from, to);
}

// From the top-left non-fixed cell, rows and columns are summed until the
// client rectangle is reached; the title-drag range never takes the last column.
DCellRange DPositionList::NonFixedRange(RECT* rect, bool titleDrag) {
  const RECT client = GetClientRect();
  const DCellID tl = GetTopleftNonFixedCell();
  const int rows = GetRowCount(), cols = GetColumnCount();
  int bottom = GetFixedRowHeight();
  int lastRow = tl.row;
  for (int r = tl.row; r >= 0 && r < rows; ++r) {
    lastRow = r;
    bottom += GetRowHeight(r);
    if (bottom >= client.bottom) {
      bottom = client.bottom;
      break;
    }
  }
  int right = GetFixedColumnWidth();
  int lastCol = tl.col;
  const int colLimit = titleDrag ? cols - 1 : cols;
  for (int c = tl.col; c >= 0 && c < colLimit; ++c) {
    lastCol = c;
    right += GetColumnWidth(c);
    if (right >= client.right) {
      right = client.right;
      break;
    }
  }
  lastRow = std::min(lastRow, rows - 1);
  lastCol = std::min(lastCol, titleDrag ? cols - 2 : cols - 1);
  if (rect) *rect = RECT{0, 0, right, bottom};
  return DCellRange(tl.row, tl.col, lastRow, lastCol);
}

DCellRange DPositionList::GetVisibleNonFixedCellRange(RECT* rect, BOOL) { return NonFixedRange(rect, false); }
DCellRange DPositionList::GetTitleDragFixedCellRange(RECT* rect, BOOL) { return NonFixedRange(rect, true); }

void DPositionList::OnDrawExtern(CDC* dc) {
  if (!dc || !m_pManager || GetColumnCount() < 1) return;
  const bool blue = GetName().CompareNoCase(L"SimPositionListCtrl") == 0;
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  if (!palette) {
    NoteMissingPiece(kLogger, L"the skin palette (position list settings picture)");
    return;
  }
  const bool dpi = m_pManager->IsUseDPIScale();
  Gdiplus::Image* image =
      SkinDrawing::GetPngGdiPlus(*palette, blue ? L"OwnChoice.Setting.Blue" : L"OwnChoice.Setting", dpi);
  if (!image) return;
  const int s = m_pManager->ScaleValue(16);
  const int c = dpi ? 32 : 16;
  const int cellX = (m_nSettingState & kPressed) ? 2 * c : (m_nSettingState & kHover) ? c : 0;
  RECT r{};
  if (!GetCellRect(0, GetColumnCount() - 1, &r)) return;
  const int left = r.left + m_pManager->ScaleValue(26);
  const int top = r.top + std::max(0, int(r.bottom - r.top - s) / 2);
  m_rcSetting = RECT{left - m_pManager->ScaleValue(4), r.top, left + s + m_pManager->ScaleValue(4), r.bottom};
  Gdiplus::Graphics g(dc->GetSafeHdc());
  g.DrawImage(image, Gdiplus::Rect(m_rcItem.left + left, m_rcItem.top + top, s, s), cellX, 0, c, c,
              Gdiplus::UnitPixel);
}

bool DPositionList::InSetting(POINT point) const {
  return point.x >= m_rcSetting.left && point.x < m_rcSetting.right && point.y >= m_rcSetting.top &&
         point.y < m_rcSetting.bottom;
}

void DPositionList::SetState(int state) {
  if (state == m_nSettingState) return;
  m_nSettingState = state;
  Invalidate();
}

BOOL DPositionList::OnMouseMove(UINT flags, POINT point) {
  if (InSetting(point)) {
    SetState(m_nSettingState | kHover);
    if (m_pManager) m_pManager->ShowToolTip(this, L"列表设置");
    DGridCtrl::OnMouseLeave();
  } else {
    SetState(m_nSettingState & ~kHover);
    if (m_pManager) m_pManager->HideToolTip();
    DGridCtrl::OnMouseMove(flags, point);
  }
  return TRUE;
}

BOOL DPositionList::OnLButtonDown(UINT flags, POINT point) {
  DGridCtrl::OnLButtonDown(flags, point);
  if (InSetting(point)) {
    SetState(m_nSettingState | kPressed);
    if (m_pManager) m_pManager->HideToolTip();
  }
  return TRUE;
}

BOOL DPositionList::OnLButtonUp(UINT flags, POINT point) {
  DGridCtrl::OnLButtonUp(flags, point);
  const bool pressed = (m_nSettingState & kPressed) != 0;
  if (pressed && InSetting(point)) SendMessageToParent(0, GetColumnCount() - 1, kSettingCode);
  SetState(m_nSettingState & ~kPressed);
  return TRUE;
}

BOOL DPositionList::OnMouseLeave() {
  SetState(m_nSettingState & ~kHover);
  if (m_pManager) m_pManager->HideToolTip();
  DGridCtrl::OnMouseLeave();
  return TRUE;
}

BOOL DPositionList::OnSetCursor(POINT point) {
  if (m_nSettingState & (kHover | kPressed)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return DGridCtrl::OnSetCursor(point);
}
