// The trade lists' header: drawn by itself (titles shortened to fit, sort arrow, grid lines), with the
// check-all box of column 0 and boxes on other column titles; it tells its list which box a press hit.
#include <algorithm>

#include "CheckBoxPaint.h"
#include "PaletteImages.h"
#include "SkinTradeListCtrl.h"
#include "gfx/gdi.h"
#include "win/message.h"

IMPLEMENT_DYNAMIC(CTradeHeaderCtrl, CHeaderCtrl)

namespace {

SCbColFlag g_noFlag;  // handed out for a column without box; reset before each use

POINT PointOf(LPARAM l) { return {static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))}; }

}  // namespace

CTradeHeaderCtrl::CTradeHeaderCtrl(TradeListBuild build)
    : m_crBk(build == TradeListBuild::Frame ? RGB(230, 230, 230) : RGB(255, 255, 255)) {
  auto checked = PaletteImages::GetBitmap(L"checkbox_Checked");
  auto unchecked = PaletteImages::GetBitmap(L"checkbox_UnChecked");
  auto partly = PaletteImages::GetBitmap(L"checkbox_Checked3S");
  // the palette keeps its bitmaps for its own life; the header only points at them
  SetCheckboxBitmap(checked.get(), unchecked.get(), partly.get());
}

void CTradeHeaderCtrl::SetSortColumn(int col, BOOL ascending) {
  m_sortStates.clear();
  if (col < 0) return;
  m_sortStates[col] = ascending ? 1 : -1;
  if (m_hWnd && IsWindowVisible()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CTradeHeaderCtrl::GetColumnState(int col) const {
  const auto it = m_sortStates.find(col);
  return it == m_sortStates.end() ? 0 : it->second;
}

void CTradeHeaderCtrl::SetCheckBtnCheck(int state) {
  if (state == m_nCheckAll) return;
  m_nCheckAll = state;
  if (m_hWnd) InvalidateColumn(0);
}

void CTradeHeaderCtrl::SetCheckBtnCheck(int col, int state) {
  for (SCbColFlag& f : m_cbCols)
    if (f.nCol == col) {
      f.nCheck = state;
      InvalidateColumn(col);
      return;
    }
}

void CTradeHeaderCtrl::GetCheckBtnCheck(int col, int& out) const {
  for (const SCbColFlag& f : m_cbCols)
    if (f.nCol == col) out = f.nCheck;
}

SCbColFlag& CTradeHeaderCtrl::GetCheckBoxFlag(int col) {
  for (SCbColFlag& f : m_cbCols)
    if (f.nCol == col) return f;
  g_noFlag = SCbColFlag{};
  return g_noFlag;
}

BOOL CTradeHeaderCtrl::IsContainCheckBox(int col) const {
  return std::any_of(m_cbCols.begin(), m_cbCols.end(), [col](const SCbColFlag& f) { return f.nCol == col; });
}

int CTradeHeaderCtrl::SetCheckboxBitmap(CBitmap* checked, CBitmap* unchecked, CBitmap* partly) {
  if (!checked || !unchecked || !partly) return 0;
  m_pChecked = checked;
  m_pUnchecked = unchecked;
  m_pPartly = partly;
  return 1;
}

void CTradeHeaderCtrl::InvalidateColumn(int col) {
  RECT rc;
  if (m_hWnd && GetItemRect(col, &rc)) InvalidateRect(&rc, FALSE);
}

RECT CTradeHeaderCtrl::ColumnBoxRect(int /*col*/, const RECT& cell, int align) const {
  const int s = m_nCheckSize;
  const int top = cell.top + (cell.bottom - cell.top - s) / 2;
  int left = cell.left + 10;
  if (align == 1) left = cell.left + (cell.right - cell.left - s) / 2;
  else if (align == 2) left = cell.right - 10 - s;
  return {left, top, left + s, top + s};
}

void CTradeHeaderCtrl::Paint(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_crBk);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = m_pFont;
  if (!font) {
    HFONT f = reinterpret_cast<HFONT>(::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    font = CFont::FromHandle(f ? f : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  }
  CFont* oldFont = dc->SelectObject(font);
  dc->SetTextColor(m_crText);
  const int wide = dc->GetTextExtent(L"测a", 2).cx;
  const int dot = dc->GetTextExtent(L".", 1).cx;
  const SIZE arrow = dc->GetTextExtent(L"↓", 1);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, m_crGrid);
  CPen* oldPen = dc->SelectObject(&pen);
  const int count = GetItemCount();
  const int lastDisplayed = m_order.empty() ? -1 : m_order.back();
  for (int col = 0; col < count; ++col) {
    RECT rc;
    if (!GetItemRect(col, &rc)) continue;
    if (col == lastDisplayed || rc.right == client.right) --rc.right;
    dc->MoveTo(rc.left, rc.bottom - 1);
    dc->LineTo(rc.right, rc.bottom - 1);
    dc->LineTo(rc.right, rc.top);
    dc->LineTo(rc.left, rc.top);
    if (col == 0) dc->LineTo(rc.left, rc.bottom - 1);

    RECT title = rc;
    if (col == 0 && m_bHaveCheckBtn) {
      const int top = rc.top + (rc.bottom - rc.top - m_nCheckSize) / 2;
      const RECT box{rc.left + 2, top, rc.left + 2 + m_nCheckSize, top + m_nCheckSize};
      if (m_bBitmapCheck) {
        CBitmap* bmp = m_nCheckAll == 1 ? m_pChecked : m_nCheckAll == 2 ? m_pPartly : m_pUnchecked;
        if (!tradectrl::CopyBitmap(dc, box, bmp)) break;
      } else {
        tradectrl::DrawSystemCheckBox(dc, box, m_nCheckAll);
      }
      title.left += m_nCheckSize + 2;
    } else if (IsContainCheckBox(col)) {
      const SCbColFlag& f = GetCheckBoxFlag(col);
      const RECT box = ColumnBoxRect(col, rc, f.nAlign);
      if (m_bBitmapCheck) {
        if (!tradectrl::CopyBitmap(dc, box, f.nCheck == 1 ? m_pChecked : m_pUnchecked)) break;
      } else {
        tradectrl::DrawSystemCheckBox(dc, box, f.nCheck == 1 ? 1 : 0);
      }
      title.left += m_nCheckSize + 10;
    }

    const std::wstring text = GetItemText(col);
    const int state = GetColumnState(col);
    if (m_bSort && state != 0 && rc.right - rc.left >= arrow.cx) {
      const int titleWidth = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
      int x = (rc.left + rc.right) / 2 + titleWidth / 2;
      if (x + arrow.cx > rc.right) {
        x = rc.right - arrow.cx;
        title.right -= arrow.cx / 2;
      }
      const int y = rc.top + (rc.bottom - rc.top - arrow.cy) / 2;
      RECT arrowRect{x, y, x + arrow.cx, y + arrow.cy};
      const COLORREF old = dc->SetTextColor(RGB(255, 121, 0));
      dc->DrawText(state > 0 ? L"↑" : L"↓", 1, &arrowRect, DT_NOPREFIX | DT_SINGLELINE);
      dc->SetTextColor(old);
    }
    title.left += 2;
    title.right -= 2;
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (title.right - title.left > wide)
      dc->DrawText(text.c_str(), static_cast<int>(text.size()), &title, flags);
    else if (title.right - title.left > dot)
      dc->DrawText(L".", 1, &title, flags);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}

bool CTradeHeaderCtrl::OnPress(POINT pt) {
  const int col = ColumnFromX(pt.x);
  if (col < 0) return false;
  RECT rc;
  GetItemRect(col, &rc);
  const int shrink = (m_nHeight - m_nCheckSize - 4) / 2;
  const bool inY = pt.y >= rc.top + shrink && pt.y < rc.bottom - shrink;
  if (col == 0 && m_bHaveCheckBtn) {
    if (inY && pt.x >= rc.left && pt.x < rc.left + m_nCheckSize + 4) {
      m_nCheckAll = m_nCheckAll == 0 ? 1 : 0;
      InvalidateColumn(0);
      m_bCheckAllHit = TRUE;
    } else {
      m_bCheckAllHit = FALSE;
    }
    m_bColumnBoxHit = FALSE;
    return true;
  }
  bool hit = false;
  if (IsContainCheckBox(col)) {
    SCbColFlag& f = GetCheckBoxFlag(col);
    const RECT box = ColumnBoxRect(col, rc, f.nAlign);
    if (inY && pt.x >= box.left && pt.x < box.right) {
      hit = true;
      if (f.nCheck == 0) {
        f.nCheck = 1;
        // the column boxes exclude one another
        for (SCbColFlag& other : m_cbCols)
          if (other.nCol != col && other.nCheck != 0) {
            other.nCheck = 0;
            InvalidateColumn(other.nCol);
          }
      } else {
        f.nCheck = 0;
      }
      InvalidateColumn(col);
    }
  }
  m_bCheckAllHit = FALSE;
  m_bColumnBoxHit = hit;
  return true;
}

LRESULT CTradeHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      CDC* target = CDC::FromHandle(hdc);
      {
        CMemoryDC buffer(target);
        Paint(&buffer);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // a press beyond the last column is consumed
      if (!OnPress(PointOf(lParam))) return 0;
      break;
    default:
      break;
  }
  return CHeaderCtrl::WindowProc(message, wParam, lParam);
}
