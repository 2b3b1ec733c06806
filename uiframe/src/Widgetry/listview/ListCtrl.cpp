// The report-view list window: rows under the header, vertical scrolling by whole rows, horizontal by
// pixels, single selection moved by clicks and keys, owner-drawn rows through DrawItem.
#include <algorithm>
#include <numeric>

#include "ListViewShell.h"
#include "gfx/gdi.h"
#include "win/input.h"
#include "win/keyboard.h"
#include "win/message.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

POINT PointOf(LPARAM l) { return {static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))}; }

}  // namespace

CListCtrl::~CListCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  CHeaderCtrl* header = HeaderObject();
  if (!header->Create(WS_CHILD | WS_VISIBLE, {0, 0, rect.right - rect.left, header->LayoutHeight()}, this, 0)) {
    DestroyWindow();
    return FALSE;
  }
  // as the class library's creation hook does for a window made by its own object
  PreSubclassWindow();
  Relayout();
  return TRUE;
}

HFONT CListCtrl::Font() const {
  return m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int CListCtrl::InsertColumn(int col, const std::wstring& heading, int format, int width) {
  const int at = HeaderObject()->InsertItem(col, heading, width, format);
  if (at < 0) return -1;
  for (Item& item : m_items)
    if (static_cast<size_t>(at) <= item.texts.size()) item.texts.insert(item.texts.begin() + at, std::wstring());
  if (m_hWnd) Invalidate(FALSE);
  return at;
}

BOOL CListCtrl::GetColumn(int col, int* format, int* width) const {
  const CHeaderCtrl* h = HeaderObject();
  if (col < 0 || col >= h->GetItemCount()) return FALSE;
  if (format) *format = h->GetItemFormat(col);
  if (width) *width = h->GetItemWidth(col);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const { return HeaderObject()->GetItemWidth(col); }

BOOL CListCtrl::SetColumnWidth(int col, int width) {
  CHeaderCtrl* h = HeaderObject();
  if (col < 0 || col >= h->GetItemCount()) return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    if (!m_hWnd) return FALSE;
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, Font());
    int widest = 0;
    auto measure = [&](const std::wstring& t) {
      SIZE sz{0, 0};
      if (!t.empty()) ::GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &sz);
      widest = std::max<int>(widest, sz.cx + 12);
    };
    for (int i = 0; i < GetItemCount(); ++i) measure(GetItemText(i, col));
    if (width == LVSCW_AUTOSIZE_USEHEADER) measure(h->GetItemText(col));
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    width = widest;
  }
  h->SetItemWidth(col, width);
  Relayout();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CListCtrl::SetItemCount(int n) {
  if (!(GetStyle() & LVS_OWNERDATA)) return;
  m_nOwnerCount = std::max(0, n);
  m_nTop = std::min(m_nTop, GetScrollLimitV());
  if (m_hWnd) Invalidate(FALSE);
}

int CListCtrl::InsertItem(int item, const std::wstring& text) {
  if (m_hWnd && (GetStyle() & LVS_OWNERDATA)) return -1;
  item = std::clamp(item, 0, static_cast<int>(m_items.size()));
  Item row;
  row.texts.resize(static_cast<size_t>(std::max(1, HeaderObject()->GetItemCount())));
  row.texts[0] = text;
  m_items.insert(m_items.begin() + item, std::move(row));
  if (m_nFocus >= item) ++m_nFocus;
  if (m_hWnd) Invalidate(FALSE);
  return item;
}

BOOL CListCtrl::SetItemText(int item, int sub, const std::wstring& text) {
  if (item < 0 || item >= static_cast<int>(m_items.size()) || sub < 0) return FALSE;
  auto& texts = m_items[static_cast<size_t>(item)].texts;
  if (static_cast<size_t>(sub) >= texts.size()) {
    if (sub >= HeaderObject()->GetItemCount()) return FALSE;
    texts.resize(static_cast<size_t>(sub) + 1);
  }
  texts[static_cast<size_t>(sub)] = text;
  if (m_hWnd) {
    RECT rc;
    if (GetItemRect(item, &rc)) InvalidateRect(&rc, FALSE);
  }
  return TRUE;
}

std::wstring CListCtrl::GetItemText(int item, int sub) const {
  if (item < 0 || item >= static_cast<int>(m_items.size()) || sub < 0) return {};
  const auto& texts = m_items[static_cast<size_t>(item)].texts;
  return static_cast<size_t>(sub) < texts.size() ? texts[static_cast<size_t>(sub)] : std::wstring();
}

const std::wstring& CListCtrl::TextRef(int item, int sub) const {
  static const std::wstring empty;
  if (item < 0 || item >= static_cast<int>(m_items.size()) || sub < 0) return empty;
  const auto& texts = m_items[static_cast<size_t>(item)].texts;
  return static_cast<size_t>(sub) < texts.size() ? texts[static_cast<size_t>(sub)] : empty;
}

BOOL CListCtrl::SetItemData(int item, LPARAM data) {
  if (item < 0 || item >= static_cast<int>(m_items.size())) return FALSE;
  m_items[static_cast<size_t>(item)].param = data;
  return TRUE;
}

LPARAM CListCtrl::GetItemData(int item) const {
  return item >= 0 && item < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(item)].param : 0;
}

BOOL CListCtrl::GetCheck(int item) const {
  return item >= 0 && item < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(item)].checked;
}

BOOL CListCtrl::SetCheck(int item, BOOL check) {
  if (item < 0 || item >= static_cast<int>(m_items.size())) return FALSE;
  m_items[static_cast<size_t>(item)].checked = check != 0;
  RECT rc;
  if (m_hWnd && GetItemRect(item, &rc)) InvalidateRect(&rc, FALSE);
  return TRUE;
}

BOOL CListCtrl::IsSelected(int item) const {
  return item >= 0 && item < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(item)].selected;
}

BOOL CListCtrl::SetItemSelected(int item, BOOL selected) {
  if (item < 0 || item >= static_cast<int>(m_items.size())) return FALSE;
  m_items[static_cast<size_t>(item)].selected = selected != 0;
  RECT rc;
  if (m_hWnd && GetItemRect(item, &rc)) InvalidateRect(&rc, FALSE);
  return TRUE;
}

int CListCtrl::GetNextSelected(int after) const {
  for (int i = std::max(0, after + 1); i < static_cast<int>(m_items.size()); ++i)
    if (m_items[static_cast<size_t>(i)].selected) return i;
  return -1;
}

BOOL CListCtrl::DeleteAllItems() {
  m_items.clear();
  if (m_nOwnerCount >= 0) m_nOwnerCount = 0;
  m_nTop = 0;
  m_nFocus = -1;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, LPARAM context) {
  if (!compare || (m_hWnd && (GetStyle() & LVS_OWNERDATA))) return FALSE;
  // The rows stay where they are while the comparison runs: it may read them by position.
  std::vector<size_t> order(m_items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return compare(m_items[a].param, m_items[b].param, context) < 0;
  });
  std::vector<Item> sorted;
  sorted.reserve(m_items.size());
  int focus = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (static_cast<int>(order[i]) == m_nFocus) focus = static_cast<int>(i);
    sorted.push_back(std::move(m_items[order[i]]));
  }
  m_items = std::move(sorted);
  m_nFocus = focus;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

RECT CListCtrl::RowsArea() const {
  RECT client{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  client.top = std::min<LONG>(client.bottom, HeaderObject()->LayoutHeight());
  return client;
}

int CListCtrl::GetCountPerPage() const {
  const RECT area = RowsArea();
  return std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, m_nRowHeight));
}

int CListCtrl::GetScrollLimitV() const { return std::max(0, GetItemCount() - GetCountPerPage()); }

int CListCtrl::GetScrollLimitH() const {
  const RECT area = RowsArea();
  return std::max(0, HeaderObject()->TotalWidth() - static_cast<int>(area.right - area.left));
}

BOOL CListCtrl::GetItemRect(int item, RECT* rc) const {
  if (item < 0 || item >= GetItemCount() || !rc) return FALSE;
  const RECT area = RowsArea();
  const int top = area.top + (item - m_nTop) * m_nRowHeight;
  *rc = {-m_nScrollX, top, -m_nScrollX + HeaderObject()->TotalWidth(), top + m_nRowHeight};
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int item, int sub, RECT* rc) const {
  RECT row, col;
  if (!GetItemRect(item, &row) || !HeaderObject()->GetItemRect(sub, &col)) return FALSE;
  *rc = {col.left, row.top, col.right, row.bottom};
  return TRUE;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  if (!info) return -1;
  info->iItem = info->iSubItem = -1;
  info->flags = LVHT_NOWHERE;
  const RECT area = RowsArea();
  if (info->pt.y < area.top || info->pt.y >= area.bottom || info->pt.x < area.left || info->pt.x >= area.right)
    return -1;
  const int row = m_nTop + (info->pt.y - area.top) / std::max(1, m_nRowHeight);
  const int col = HeaderObject()->ColumnFromX(info->pt.x);
  if (row >= GetItemCount() || col < 0) return -1;
  info->iItem = row;
  info->iSubItem = col;
  info->flags = LVHT_ONITEM;
  return row;
}

BOOL CListCtrl::EnsureVisible(int item) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  const int per = GetCountPerPage();
  int top = m_nTop;
  if (item < top) top = item;
  else if (item >= top + per) top = item - per + 1;
  top = std::clamp(top, 0, GetScrollLimitV());
  if (top != m_nTop) {
    m_nTop = top;
    if (m_hWnd) Invalidate(FALSE);
  }
  return TRUE;
}

BOOL CListCtrl::Scroll(SIZE size) {
  const int rows = size.cy / std::max(1, m_nRowHeight);
  const int top = std::clamp(m_nTop + rows, 0, GetScrollLimitV());
  const int x = std::clamp(m_nScrollX + static_cast<int>(size.cx), 0, GetScrollLimitH());
  if (top == m_nTop && x == m_nScrollX) return TRUE;
  m_nTop = top;
  m_nScrollX = x;
  HeaderObject()->SetScrollOffset(x);
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CListCtrl::ScrollV(int code, int pos) {
  const int per = GetCountPerPage();
  int top = m_nTop;
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= per; break;
    case SB_PAGEDOWN: top += per; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = pos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = GetItemCount(); break;
    default: return;
  }
  Scroll({0, (std::clamp(top, 0, GetScrollLimitV()) - m_nTop) * m_nRowHeight});
}

void CListCtrl::ScrollH(int code, int pos) {
  const RECT area = RowsArea();
  const int page = std::max<int>(1, area.right - area.left);
  int x = m_nScrollX;
  switch (code) {
    case SB_LINELEFT: x -= 16; break;
    case SB_LINERIGHT: x += 16; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: x = pos; break;
    default: return;
  }
  Scroll({std::clamp(x, 0, GetScrollLimitH()) - m_nScrollX, 0});
}

void CListCtrl::Relayout() {
  MEASUREITEMSTRUCT mis{ODT_LISTVIEW, static_cast<UINT>(m_hWnd ? GetDlgCtrlID() : 0), 0, 0,
                        static_cast<UINT>(m_nRowHeight), 0};
  MeasureItem(&mis);
  m_nRowHeight = std::max<int>(1, static_cast<int>(mis.itemHeight));
  CHeaderCtrl* header = HeaderObject();
  if (m_hWnd && header->m_hWnd) {
    RECT client;
    GetClientRect(&client);
    header->MoveWindow(0, 0, client.right, header->LayoutHeight(), FALSE);
  }
  m_nTop = std::clamp(m_nTop, 0, GetScrollLimitV());
  m_nScrollX = std::clamp(m_nScrollX, 0, GetScrollLimitH());
  header->SetScrollOffset(m_nScrollX);
}

void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(m_nRowHeight); }

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&dis->rcItem, selected ? RGB(0, 120, 215) : m_crListBk);
  dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  for (int c = 0; c < HeaderObject()->GetItemCount(); ++c) {
    RECT rc;
    if (!GetSubItemRect(static_cast<int>(dis->itemID), c, &rc)) continue;
    rc.left += 4;
    rc.right -= 4;
    const std::wstring t = GetItemText(static_cast<int>(dis->itemID), c);
    dc->DrawText(t.c_str(), static_cast<int>(t.size()), &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
}

void CListCtrl::PaintRows(CDC* dc) {
  const RECT area = RowsArea();
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&area);
  dc->SetBkMode(TRANSPARENT);
  CFont* old = dc->SelectObject(CFont::FromHandle(Font()));
  const int last = std::min(GetItemCount(), m_nTop + GetCountPerPage() + 1);
  for (int i = m_nTop; i < last; ++i) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsSelected(i) ? ODS_SELECTED : 0;
    if (i == m_nFocus && ::GetFocus() == m_hWnd) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc->GetSafeHdc();
    GetItemRect(i, &dis.rcItem);
    dis.itemData = static_cast<ULONG_PTR>(GetItemData(i));
    DrawItem(&dis);
  }
  dc->SelectObject(old);
  dc->RestoreDC(saved);
}

LRESULT CListCtrl::NotifyParent(UINT code, int item, int sub) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return 0;
  NMLISTVIEW nm{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code}, item, sub, 0, 0};
  return ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CListCtrl::SelectOnly(int item) {
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
    if (m_items[static_cast<size_t>(i)].selected && i != item) SetItemSelected(i, FALSE);
  if (item >= 0 && !IsSelected(item)) {
    SetItemSelected(item, TRUE);
    NotifyParent(LVN_ITEMCHANGED, item, 0);
  }
  if (item >= 0) m_nFocus = item;
}

void CListCtrl::OnKey(UINT vk) {
  const int count = GetItemCount();
  if (count == 0) return;
  int target = m_nFocus;
  switch (vk) {
    case VK_UP: target = target < 0 ? 0 : target - 1; break;
    case VK_DOWN: target = target + 1; break;
    case VK_PRIOR: target = target - GetCountPerPage(); break;
    case VK_NEXT: target = target < 0 ? GetCountPerPage() - 1 : target + GetCountPerPage(); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_LEFT: ScrollH(SB_LINELEFT); return;
    case VK_RIGHT: ScrollH(SB_LINERIGHT); return;
    default: return;
  }
  target = std::clamp(target, 0, count - 1);
  SelectOnly(target);
  EnsureVisible(target);
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      if (wParam) {
        PaintRows(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      CDC* dc = CDC::FromHandle(hdc);
      const RECT area = RowsArea();
      dc->FillSolidRect(&area, m_crListBk);
      PaintRows(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      CWnd::WindowProc(message, wParam, lParam);
      Relayout();
      return 0;
    case WM_SETFONT:
      m_hFont = reinterpret_cast<HFONT>(wParam);
      if (lParam) Invalidate(FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_hFont);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ::SetFocus(m_hWnd);
      LVHITTESTINFO hit;
      hit.pt = PointOf(lParam);
      if (SubItemHitTest(&hit) >= 0) SelectOnly(hit.iItem);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      LVHITTESTINFO hit;
      hit.pt = PointOf(lParam);
      if (SubItemHitTest(&hit) >= 0) SelectOnly(hit.iItem);
      return 0;
    }
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<int16_t>(HIWORD(wParam));
      const int lines = -delta / 120 * 3;
      if (lines) Scroll({0, lines * m_nRowHeight});
      return 0;
    }
    case WM_VSCROLL:
      ScrollV(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
      return 0;
    case WM_HSCROLL:
      ScrollH(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
      return 0;
    case WM_NOTIFY: {
      const auto* nm = reinterpret_cast<const NMHEADERW*>(lParam);
      if (!nm || nm->hdr.hwndFrom != HeaderObject()->m_hWnd) break;
      switch (nm->hdr.code) {
        case HDN_ITEMCLICK:
          if (!OnColumnClick(nm->iItem)) NotifyParent(LVN_COLUMNCLICK, -1, nm->iItem);
          return 0;
        case HDN_DIVIDERDBLCLICK:
          if (!OnDividerDblClick(nm->iItem)) SetColumnWidth(nm->iItem, LVSCW_AUTOSIZE_USEHEADER);
          return 0;
        case HDN_TRACK:
        case HDN_ENDTRACK:
        case HDN_ENDDRAG:
          Relayout();
          Invalidate(FALSE);
          return 0;
        default:
          return 0;
      }
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
