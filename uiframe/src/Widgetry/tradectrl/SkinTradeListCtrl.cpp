// The skinned trade list: row records of cell styles behind a display map, owner-drawn rows with row and
// cell check boxes, header clicks that check all or sort, and the hand cursor over button cells.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "CheckBoxPaint.h"
#include "PaletteImages.h"
#include "SkinTradeListCtrl.h"
#include "gfx/gdi.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

IMPLEMENT_DYNAMIC(CSkinTradeListCtrlEx, CListCtrl)

namespace {

SCbColFlag g_noCellFlag;

POINT PointOf(LPARAM l) { return {static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))}; }

HCURSOR HandCursor() {
  static HCURSOR c = ::LoadCursor(nullptr, IDC_HAND);
  return c;
}
HCURSOR ArrowCursor() {
  static HCURSOR c = ::LoadCursor(nullptr, IDC_ARROW);
  return c;
}

double NumberOf(const std::wstring& s) {
  wchar_t* end = nullptr;
  const double v = std::wcstod(s.c_str(), &end);
  return end == s.c_str() ? 0.0 : v;
}

}  // namespace

CSkinTradeListCtrlEx::CSkinTradeListCtrlEx(TradeListBuild build) : m_build(build), m_header(build) {
  m_hBar.SetList(this);
  m_vBar.SetList(this);
  auto checked = PaletteImages::GetBitmap(L"checkbox_Checked");
  auto unchecked = PaletteImages::GetBitmap(L"checkbox_UnChecked");
  auto partly = PaletteImages::GetBitmap(L"checkbox_Checked3S");
  m_keptBitmaps = {checked, unchecked, partly};
  SetCheckboxBitmap(checked.get(), unchecked.get(), partly.get());
  m_header.SetUseBitmapCheckbox(m_bBitmapCheck);
}

CSkinTradeListCtrlEx::~CSkinTradeListCtrlEx() {
  // the bars point at this list: they go first
  if (m_hBar.m_hWnd) m_hBar.DestroyWindow();
  if (m_vBar.m_hWnd) m_vBar.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

void CSkinTradeListCtrlEx::PreSubclassWindow() {
  ModifyStyle(0, LVS_OWNERDRAWFIXED);
  if (m_bRowCheck) SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES);
  Relayout();
}

void CSkinTradeListCtrlEx::Init() {
  CWnd* parent = GetParent();
  if (!parent) return;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
  if (!m_hBar.m_hWnd) m_hBar.Create(nullptr, style, {0, 0, 0, 0}, parent, 0xFFFF);
  if (!m_vBar.m_hWnd) m_vBar.Create(nullptr, style, {0, 0, 0, 0}, parent, 0xFFFF);
  PositionScrollBars(FALSE, FALSE);
}

void CSkinTradeListCtrlEx::PositionScrollBars(BOOL showHorizontal, BOOL showVertical) {
  CWnd* parent = GetParent();
  if (!parent || !m_hBar.m_hWnd || !m_vBar.m_hWnd) return;
  RECT rc;
  GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (showHorizontal) {
    m_hBar.MoveWindow(rc.left, rc.bottom, w, m_nBarThickness);
    m_hBar.UpdateThumbPosition();
  } else {
    m_hBar.MoveWindow(0, 0, 0, 0);
  }
  if (showVertical) {
    m_vBar.MoveWindow(rc.right, rc.top, m_nBarThickness, h + (showHorizontal ? m_nBarThickness : 0));
    m_vBar.UpdateThumbPosition();
  } else {
    m_vBar.MoveWindow(0, 0, 0, 0);
  }
}

int CSkinTradeListCtrlEx::InsertColumnEx(int col, const std::wstring& heading, int format, int width, int,
                                         SORT_TYPE sortType) {
  m_sortTypes.push_back(sortType);
  return InsertColumn(col, heading, format, width);
}

int CSkinTradeListCtrlEx::InsertItem(int, const std::wstring& text) {
  if (GetStyle() & LVS_OWNERDATA) return -1;
  // rows are always appended
  const int item = GetItemCount();
  if (CListCtrl::InsertItem(item, text) < 0) return -1;
  m_rows.emplace_back(static_cast<size_t>(m_header.GetItemCount()));
  m_displayMap.push_back(item);
  m_cbFlags[item] = m_cbTemplate;
  SetItemData(item, item);
  return item;
}

int CSkinTradeListCtrlEx::SetItemTextEx(int row, int col, const std::wstring& text,
                                        const TRADE_LIST_ITEM_DATA_EX* data) {
  SetItemText(row, col, text);
  if (row < 0 || row >= GetItemCount() || col < 0 || col >= m_header.GetItemCount()) return 0;
  TRADE_LIST_ITEM_DATA_EX* cell = GetItemDataEx(row, col);
  if (!cell) return 0;
  if (data) *cell = *data;
  return 1;
}

TRADE_LIST_ITEM_DATA_EX* CSkinTradeListCtrlEx::GetItemDataEx(int row, int col) {
  if (row < 0 || row >= static_cast<int>(m_displayMap.size()) || col < 0) return nullptr;
  const int record = m_displayMap[static_cast<size_t>(row)];
  if (record < 0 || record >= static_cast<int>(m_rows.size())) return nullptr;
  auto& cells = m_rows[static_cast<size_t>(record)];
  return static_cast<size_t>(col) < cells.size() ? &cells[static_cast<size_t>(col)] : nullptr;
}

BOOL CSkinTradeListCtrlEx::DeleteAllItems() {
  m_rows.clear();
  m_displayMap.clear();
  m_nLastClickRow = -1;
  m_header.SetCheckBtnCheck(0);
  return CListCtrl::DeleteAllItems();
}

void CSkinTradeListCtrlEx::InitBaseData(int count) {
  for (int i = 0; i < count; ++i) {
    m_displayMap.push_back(static_cast<int>(m_rows.size()));
    m_rows.emplace_back(static_cast<size_t>(m_header.GetItemCount()));
  }
}

int CSkinTradeListCtrlEx::GetSelectRow() const {
  const int shown = GetNextSelected(-1);
  return GetTrueShowRow(shown);
}

int CSkinTradeListCtrlEx::GetTrueShowRow(int displayRow) const {
  if (displayRow < 0 || displayRow >= static_cast<int>(m_displayMap.size())) return -1;
  return m_displayMap[static_cast<size_t>(displayRow)];
}

void CSkinTradeListCtrlEx::SetBeHaveCheckBox(BOOL on) {
  m_bRowCheck = on;
  m_header.SetHaveCheckBtn(on);
  if (m_hWnd)
    SetExtendedStyle(on ? (GetExtendedStyle() | LVS_EX_CHECKBOXES) : (GetExtendedStyle() & ~DWORD{LVS_EX_CHECKBOXES}));
}

void CSkinTradeListCtrlEx::SetItemCheck(int row) {
  if (row < 0 || row >= GetItemCount()) return;
  SetCheck(row, !GetCheck(row));
  AdjustHeadCtrlCheckState();
}

void CSkinTradeListCtrlEx::SetAllCheck(BOOL check) {
  if (!m_bRowCheck) return;
  for (int i = 0; i < GetItemCount(); ++i) SetCheck(i, check);
  if (m_header.GetHaveCheckBtn()) m_header.SetCheckBtnCheck(check == 1 ? 1 : 0);
}

SCbColFlag& CSkinTradeListCtrlEx::GetCheckBoxFlag(int rowPosition, int col) {
  const auto it = m_cbFlags.find(rowPosition);
  if (it != m_cbFlags.end())
    for (SCbColFlag& f : it->second)
      if (f.nCol == col) return f;
  g_noCellFlag = SCbColFlag{};
  return g_noCellFlag;
}

BOOL CSkinTradeListCtrlEx::IsContainCheckBox(int col) const {
  return std::any_of(m_cbTemplate.begin(), m_cbTemplate.end(), [col](const SCbColFlag& f) { return f.nCol == col; });
}

void CSkinTradeListCtrlEx::SetOtherColumnCbCheck(int col, int check) {
  for (auto& [position, flags] : m_cbFlags) {
    for (SCbColFlag& f : flags) {
      if (f.nCol == col) f.nCheck = check;
      else if (check == 1) f.nCheck = 0;  // the check-box columns exclude one another in a row
    }
    RECT rc;
    if (m_hWnd && GetItemRect(position, &rc)) InvalidateRect(&rc, FALSE);
  }
}

void CSkinTradeListCtrlEx::AdjustHeadCtrlCheckState() {
  if (!m_header.GetHaveCheckBtn() || GetItemCount() == 0) return;
  int checked = 0;
  for (int i = 0; i < GetItemCount(); ++i) checked += GetCheck(i) ? 1 : 0;
  m_header.SetCheckBtnCheck(checked == 0 ? 0 : checked == GetItemCount() ? 1 : 2);
}

void CSkinTradeListCtrlEx::AdjustHeadCtrlCheckState(int col) {
  if (!m_header.IsContainCheckBox(col) || GetItemCount() == 0) return;
  int checked = 0;
  for (int i = 0; i < GetItemCount(); ++i) checked += GetCheckBoxFlag(i, col).nCheck == 1 ? 1 : 0;
  m_header.SetCheckBtnCheck(col, checked == 0 ? 0 : checked == GetItemCount() ? 1 : 2);
}

void CSkinTradeListCtrlEx::UpdateHeaderCheckboxStatus() {
  for (const SCbColFlag& f : m_cbTemplate) AdjustHeadCtrlCheckState(f.nCol);
}

int CSkinTradeListCtrlEx::SetCheckboxBitmap(CBitmap* checked, CBitmap* unchecked, CBitmap* partly) {
  if (!checked || !unchecked || !partly) return 0;
  m_pChecked = checked;
  m_pUnchecked = unchecked;
  m_pPartly = partly;
  return m_header.SetCheckboxBitmap(checked, unchecked, partly);
}

void CSkinTradeListCtrlEx::SetSortColumn(int col, BOOL ascending) {
  m_nSortCol = col;
  m_bAscending = ascending;
  m_header.SetSortColumn(col, ascending);
}

int CSkinTradeListCtrlEx::SortList(BOOL ascending) {
  if (!m_bSort) return 1;
  m_bAscending = ascending;
  Sort(m_nSortCol, ascending);
  return 1;
}

void CSkinTradeListCtrlEx::Sort(int column, int ascending) {
  SetSortColumn(column, ascending);
  if (GetStyle() & LVS_OWNERDATA) return;
  SortItems(&CSkinTradeListCtrlEx::CompareProc, reinterpret_cast<LPARAM>(this));
  // each row's parameter still names its display position before the sort
  std::vector<int> map(m_displayMap.size());
  for (int i = 0; i < GetItemCount() && i < static_cast<int>(map.size()); ++i) {
    const int old = static_cast<int>(GetItemData(i));
    map[static_cast<size_t>(i)] = old >= 0 && old < static_cast<int>(m_displayMap.size())
                                      ? m_displayMap[static_cast<size_t>(old)]
                                      : m_displayMap[static_cast<size_t>(i)];
  }
  m_displayMap = std::move(map);
  for (int i = 0; i < GetItemCount(); ++i) SetItemData(i, i);
}

int CSkinTradeListCtrlEx::CompareProc(LPARAM item1, LPARAM item2, LPARAM list) {
  auto* self = reinterpret_cast<CSkinTradeListCtrlEx*>(list);
  if (!self || self->m_nSortCol < 0) return 0;
  const int r = self->OnCompareItems(item1, item2, self->m_nSortCol);
  return self->m_bAscending ? r : -r;
}

int CSkinTradeListCtrlEx::OnCompareItems(LPARAM item1, LPARAM item2, int column) {
  std::wstring a = GetItemText(static_cast<int>(item1), column);
  std::wstring b = GetItemText(static_cast<int>(item2), column);
  if (m_bComboSort && column == m_nDateCol) {
    a += GetItemText(static_cast<int>(item1), m_nTimeCol);
    b += GetItemText(static_cast<int>(item2), m_nTimeCol);
  }
  const SORT_TYPE kind =
      column >= 0 && column < static_cast<int>(m_sortTypes.size()) ? m_sortTypes[static_cast<size_t>(column)]
                                                                   : SORT_TYPE_TEXT;
  if (kind == SORT_TYPE_TEXT) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (kind == SORT_TYPE_NUMBER) {
    const double d = NumberOf(a) - NumberOf(b);
    return std::fabs(d) < 0.001 ? 0 : d < 0 ? -1 : 1;
  }
  return 0;
}

void CSkinTradeListCtrlEx::SetItemHeight(int h) {
  m_nItemHeight = h;
  if (m_hWnd) {
    Relayout();
    Invalidate(FALSE);
  }
}

void CSkinTradeListCtrlEx::SetListFont(CFont*) {
  // the font the window has now (the last WM_SETFONT) becomes the drawing font of list and header
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  m_pDrawFont = f ? CFont::FromHandle(f) : nullptr;
  m_header.SetListFont(m_pDrawFont);
}

int CSkinTradeListCtrlEx::JudgeColIsBtnCol(int displayRow, int col) {
  if (std::find(m_btnCols.begin(), m_btnCols.end(), static_cast<unsigned>(col)) == m_btnCols.end()) return 0;
  const TRADE_LIST_ITEM_DATA_EX* cell = GetItemDataEx(displayRow, col);
  return cell && cell->bButton ? 1 : 0;
}

void CSkinTradeListCtrlEx::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(m_nItemHeight); }

bool CSkinTradeListCtrlEx::DrawBox(CDC* dc, const RECT& box, bool checked) {
  if (m_bBitmapCheck) return tradectrl::CopyBitmap(dc, box, checked ? m_pChecked : m_pUnchecked);
  tradectrl::DrawSystemCheckBox(dc, box, checked ? 1 : 0);
  return true;
}

void CSkinTradeListCtrlEx::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const int row = static_cast<int>(dis->itemID);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  CFont* font = m_pDrawFont;
  if (!font) {
    HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    font = CFont::FromHandle(f ? f : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  }
  // the underlined twin is made once per drawing font, not per row
  if (m_underlineOf != font->GetSafeHandle()) {
    LOGFONTW lf{};
    font->GetLogFont(&lf);
    lf.lfUnderline = 1;
    m_underline.DeleteObject();
    m_underline.CreateFontIndirect(&lf);
    m_underlineOf = font->GetSafeHandle();
  }
  CFont& underline = m_underline;
  CFont* oldFont = dc->SelectObject(font);
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(&dis->rcItem, selected ? m_crHighlightBk : m_crCell);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, m_crGrid);
  CPen* oldPen = dc->SelectObject(&pen);
  const bool checkStyle = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
  const std::vector<int>& order = m_header.Order();
  int x = dis->rcItem.left;
  for (size_t shown = 0; shown < order.size(); ++shown) {
    const int c = order[shown];
    RECT cell{x, dis->rcItem.top, x + m_header.GetItemWidth(c), dis->rcItem.bottom};
    x = cell.right;
    if (shown + 1 == order.size()) --cell.right;
    dc->MoveTo(cell.left, cell.bottom - 1);
    dc->LineTo(cell.right, cell.bottom - 1);
    dc->LineTo(cell.right, cell.top - 1);
    if (shown == 0) {
      dc->MoveTo(cell.left, cell.top - 1);
      dc->LineTo(cell.left, cell.bottom - 1);
    }
    RECT text = cell;
    const int boxTop = cell.top + (cell.bottom - cell.top - m_nCheckSize) / 2;
    if (c == 0 && m_bRowCheck && checkStyle) {
      const RECT box{cell.left + 2, boxTop, cell.left + 2 + m_nCheckSize, boxTop + m_nCheckSize};
      if (!DrawBox(dc, box, GetCheck(row) != 0)) break;
      text.left += m_nCheckSize + 2;
    } else if (checkStyle && IsContainCheckBox(c)) {
      const SCbColFlag& f = GetCheckBoxFlag(row, c);
      if (f.nCol >= 0) {
        int left = cell.left + 2;
        if (f.nAlign == 1) left = cell.left + (cell.right - cell.left - m_nCheckSize) / 2;
        else if (f.nAlign == 2) left = cell.right - 2 - m_nCheckSize;
        const RECT box{left, boxTop, left + m_nCheckSize, boxTop + m_nCheckSize};
        if (!DrawBox(dc, box, f.nCheck == 1)) break;
        text.left += m_nCheckSize + 2;
      }
    }
    const TRADE_LIST_ITEM_DATA_EX* style = GetItemDataEx(row, c);
    if (style && style->pBitmap && style->pBitmap->GetSafeHandle()) {
      BITMAP bm{};
      style->pBitmap->GetBitmap(&bm);
      const int x = bm.bmWidth < cell.right - cell.left ? cell.left + (cell.right - cell.left - bm.bmWidth) / 2
                                                         : cell.left + 1;
      CDC mem;
      mem.CreateCompatibleDC(dc);
      CBitmap* old = mem.SelectObject(style->pBitmap);
      dc->TransparentBlt(x, cell.top, bm.bmWidth, bm.bmHeight, &mem, 0, 0, bm.bmWidth, bm.bmHeight,
                         RGB(244, 244, 244));
      mem.SelectObject(old);
      continue;
    }
    COLORREF color = m_crText;
    if (selected) color = m_crHighlightText;
    else if (style && style->clrText != kTradeCellNoColor) color = style->clrText;
    if (!selected && style && style->clrBk != kTradeCellNoColor) {
      const RECT fill{cell.left + 1, cell.top, cell.right, cell.bottom - 1};
      dc->FillSolidRect(&fill, style->clrBk);
    }
    dc->SetTextColor(color);
    dc->SelectObject(style && style->bUnderline ? &underline : font);
    text.left += 5;
    text.right -= 3;
    UINT flags = DT_SINGLELINE | DT_VCENTER;
    const int fmt = m_header.GetItemFormat(c) & 3;
    if (fmt == 2) flags |= DT_CENTER;
    else if (fmt == 1) flags |= DT_RIGHT;
    const std::wstring& t = TextRef(row, c);
    dc->DrawText(t.c_str(), static_cast<int>(std::min<size_t>(t.size(), 511)), &text, flags);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}

RECT CSkinTradeListCtrlEx::BoxHitRect(const RECT& cell, int align) const {
  const int shrink = (m_nItemHeight - m_nCheckSize - 4) / 2;
  RECT r{cell.left, cell.top + shrink, cell.left + m_nCheckSize + 4, cell.bottom - shrink};
  if (align == 1) {
    r.left = cell.left + (cell.right - cell.left - m_nCheckSize) / 2;
    r.right = r.left + m_nCheckSize;
  } else if (align == 2) {
    r.left = cell.right - m_nCheckSize - 4;
    r.right = cell.right;
  }
  return r;
}

bool CSkinTradeListCtrlEx::OnPress(POINT pt) {
  LVHITTESTINFO hit;
  hit.pt = pt;
  if (SubItemHitTest(&hit) < 0) return true;
  m_nLastClickRow = hit.iItem;
  RECT cell;
  GetSubItemRect(hit.iItem, hit.iSubItem, &cell);
  auto inside = [&](const RECT& r) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; };
  if (m_bRowCheck && hit.iSubItem == 0) {
    if (inside(BoxHitRect(cell, 0))) {
      SetCheck(hit.iItem, !GetCheck(hit.iItem));
      AdjustHeadCtrlCheckState();
      return false;  // the selection stays where it was
    }
  } else if (IsContainCheckBox(hit.iSubItem)) {
    SCbColFlag& f = GetCheckBoxFlag(hit.iItem, hit.iSubItem);
    if (f.nCol >= 0 && inside(BoxHitRect(cell, f.nAlign))) {
      f.nCheck = f.nCheck == 1 ? 0 : 1;
      InvalidateRect(&cell, FALSE);
    }
  }
  return true;
}

BOOL CSkinTradeListCtrlEx::OnColumnClick(int col) {
  if (m_bRowCheck && col == 0 && m_header.IsCheckBtnBeHited()) {
    SetAllCheck(m_header.GetCheckBtnCheck() == 1);
    return TRUE;
  }
  if ((!m_bRowCheck || col != 0) && IsContainCheckBox(col) && m_header.IsOtherColumnCbHited()) {
    int state = 0;
    m_header.GetCheckBtnCheck(col, state);
    SetOtherColumnCbCheck(col, state);
    return TRUE;
  }
  if (m_bSort) Sort(col, m_header.GetColumnState(col) < 0);
  return TRUE;
}

BOOL CSkinTradeListCtrlEx::OnDividerDblClick(int col) {
  SetRedraw(FALSE);
  RECT rc;
  GetWindowRect(&rc);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
  // a narrow window keeps the last column from stretching to the window's edge while measuring
  MoveWindow(rc.left, rc.top, 10, rc.bottom - rc.top, FALSE);
  SetColumnWidth(col, LVSCW_AUTOSIZE);
  const int content = GetColumnWidth(col);
  SetColumnWidth(col, LVSCW_AUTOSIZE_USEHEADER);
  const int title = GetColumnWidth(col);
  SetColumnWidth(col, std::max(content, title));
  MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
  SetRedraw(TRUE);
  Invalidate(FALSE);
  return TRUE;
}

LRESULT CSkinTradeListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      if (wParam) break;
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      CDC* target = CDC::FromHandle(hdc);
      RECT client;
      GetClientRect(&client);
      {
        CMemoryDC buffer(target, &client);
        RECT header{0, 0, client.right, m_header.LayoutHeight()};
        buffer.ExcludeClipRect(header.left, header.top, header.right, header.bottom);
        buffer.FillSolidRect(&client, m_crBack);
        CListCtrl::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!OnPress(PointOf(lParam))) return 0;
      break;
    case WM_MOUSEMOVE:
      if (!m_btnCols.empty()) {
        if (!m_bTracking) {
          TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
          m_bTracking = ::TrackMouseEvent(&tme) != 0;
        }
        LVHITTESTINFO hit;
        hit.pt = PointOf(lParam);
        SubItemHitTest(&hit);
        m_nHoverRow = hit.iItem;
        m_nHoverCol = hit.iSubItem;
      }
      break;
    case WM_MOUSELEAVE:
      m_bTracking = false;
      m_nHoverRow = m_nHoverCol = -1;
      break;
    case WM_SETCURSOR:
      if (m_btnCols.empty()) break;
      ::SetCursor(m_nHoverRow >= 0 && JudgeColIsBtnCol(m_nHoverRow, m_nHoverCol) ? HandCursor() : ArrowCursor());
      return TRUE;
    case WM_MOUSEWHEEL: {
      // a page through the skinned bar, then the list's own line scroll
      if (m_vBar.m_hWnd) {
        if (static_cast<int16_t>(HIWORD(wParam)) > 0) m_vBar.ScrollPageUp();
        else m_vBar.ScrollPageDown();
      }
      const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
      if (m_vBar.m_hWnd) m_vBar.UpdateThumbPosition();
      return r;
    }
    case WM_KEYDOWN: {
      const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
      if (m_vBar.m_hWnd) m_vBar.UpdateThumbPosition();
      if (m_hBar.m_hWnd) m_hBar.UpdateThumbPosition();
      return r;
    }
    default:
      break;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}
