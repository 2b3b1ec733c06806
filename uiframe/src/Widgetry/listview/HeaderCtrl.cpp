// The header window: columns in display order, resizing at a divider, dragging a title to a new place,
// clicks and divider double clicks reported to the parent (the list) as WM_NOTIFY.
#include <algorithm>

#include "ListViewShell.h"
#include "gfx/gdi.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {

constexpr int kDividerSlack = 3;
constexpr int kDragStart = 5;

POINT PointOf(LPARAM l) { return {static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))}; }

}  // namespace

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), nullptr, style | WS_CHILD, rect, parent, id);
}

int CHeaderCtrl::InsertItem(int col, const std::wstring& text, int width, int format) {
  if (col < 0) return -1;
  col = std::min(col, GetItemCount());
  m_cols.insert(m_cols.begin() + col, Column{text, std::max(0, width), format});
  for (int& o : m_order)
    if (o >= col) ++o;
  m_order.insert(m_order.begin() + std::min<size_t>(static_cast<size_t>(col), m_order.size()), col);
  if (m_hWnd) Invalidate(FALSE);
  return col;
}

BOOL CHeaderCtrl::DeleteItem(int col) {
  if (col < 0 || col >= GetItemCount()) return FALSE;
  m_cols.erase(m_cols.begin() + col);
  m_order.erase(std::find(m_order.begin(), m_order.end(), col));
  for (int& o : m_order)
    if (o > col) --o;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

std::wstring CHeaderCtrl::GetItemText(int col) const {
  return col >= 0 && col < GetItemCount() ? m_cols[static_cast<size_t>(col)].text : std::wstring();
}
int CHeaderCtrl::GetItemWidth(int col) const {
  return col >= 0 && col < GetItemCount() ? m_cols[static_cast<size_t>(col)].width : 0;
}
int CHeaderCtrl::GetItemFormat(int col) const {
  return col >= 0 && col < GetItemCount() ? m_cols[static_cast<size_t>(col)].format : 0;
}

BOOL CHeaderCtrl::SetItemWidth(int col, int width) {
  if (col < 0 || col >= GetItemCount()) return FALSE;
  m_cols[static_cast<size_t>(col)].width = std::max(0, width);
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CHeaderCtrl::SetOrderArray(const std::vector<int>& order) {
  if (order.size() != m_cols.size()) return FALSE;
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i] != static_cast<int>(i)) return FALSE;
  m_order = order;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CHeaderCtrl::GetItemRect(int col, RECT* rc) const {
  if (col < 0 || col >= GetItemCount() || !rc) return FALSE;
  RECT client{0, 0, 0, LayoutHeight()};
  if (m_hWnd) GetClientRect(&client);
  int x = -m_nOffset;
  for (int c : m_order) {
    const int w = m_cols[static_cast<size_t>(c)].width;
    if (c == col) {
      *rc = {x, client.top, x + w, client.bottom};
      return TRUE;
    }
    x += w;
  }
  return FALSE;
}

int CHeaderCtrl::TotalWidth() const {
  int w = 0;
  for (const Column& c : m_cols) w += c.width;
  return w;
}

int CHeaderCtrl::ColumnFromX(int x) const {
  int right = -m_nOffset;
  for (int c : m_order) {
    right += m_cols[static_cast<size_t>(c)].width;
    if (x < right) return c;
  }
  return -1;
}

int CHeaderCtrl::DividerAt(int x) const {
  int right = -m_nOffset;
  int found = -1;
  for (int c : m_order) {
    right += m_cols[static_cast<size_t>(c)].width;
    // the last divider within reach wins, so a zero-width column can be pulled open again
    if (std::abs(x - right) <= kDividerSlack) found = c;
  }
  return found;
}

void CHeaderCtrl::SetScrollOffset(int x) {
  if (x == m_nOffset) return;
  m_nOffset = x;
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CHeaderCtrl::Notify(UINT code, int col) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return 0;
  NMHEADERW nm{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code}, col, 0};
  return ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CHeaderCtrl::PaintDefault(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(240, 240, 240));
  dc->SetBkMode(TRANSPARENT);
  CFont* old = nullptr;
  if (HFONT f = reinterpret_cast<HFONT>(::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0)))
    old = dc->SelectObject(CFont::FromHandle(f));
  for (int c = 0; c < GetItemCount(); ++c) {
    RECT rc;
    GetItemRect(c, &rc);
    RECT text{rc.left + 4, rc.top, rc.right - 4, rc.bottom};
    const std::wstring& t = m_cols[static_cast<size_t>(c)].text;
    dc->DrawText(t.c_str(), static_cast<int>(t.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    dc->FillSolidRect(rc.right - 1, rc.top, 1, rc.bottom - rc.top, RGB(200, 200, 200));
  }
  if (old) dc->SelectObject(old);
}

LRESULT CHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      PaintDefault(CDC::FromHandle(hdc));
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      const POINT pt = PointOf(lParam);
      const int divider = DividerAt(pt.x);
      if (divider >= 0) {
        m_track = Track::Resize;
        m_nTrackCol = divider;
        m_nTrackStart = pt.x;
        m_nTrackWidth = GetItemWidth(divider);
      } else {
        m_nTrackCol = ColumnFromX(pt.x);
        if (m_nTrackCol < 0) return 0;
        m_track = Track::Press;
        m_nTrackStart = pt.x;
      }
      ::SetCapture(m_hWnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT pt = PointOf(lParam);
      if (m_track == Track::Resize) {
        SetItemWidth(m_nTrackCol, m_nTrackWidth + pt.x - m_nTrackStart);
        Notify(HDN_TRACK, m_nTrackCol);
      } else if (m_track == Track::Press && std::abs(pt.x - m_nTrackStart) >= kDragStart) {
        m_track = Track::Drag;
      }
      if (m_track == Track::None)
        ::SetCursor(::LoadCursor(nullptr, DividerAt(pt.x) >= 0 ? IDC_SIZEWE : IDC_ARROW));
      return 0;
    }
    case WM_LBUTTONUP: {
      const POINT pt = PointOf(lParam);
      const Track track = m_track;
      const int col = m_nTrackCol;
      m_track = Track::None;
      m_nTrackCol = -1;
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      if (track == Track::Resize) {
        Notify(HDN_ENDTRACK, col);
      } else if (track == Track::Drag) {
        // the dragged column takes the display place of the column under the release point
        const int target = ColumnFromX(pt.x);
        auto from = std::find(m_order.begin(), m_order.end(), col);
        const int to = target < 0 ? static_cast<int>(m_order.size()) - 1
                                  : static_cast<int>(std::find(m_order.begin(), m_order.end(), target) - m_order.begin());
        if (from != m_order.end() && to != from - m_order.begin()) {
          m_order.erase(from);
          m_order.insert(m_order.begin() + to, col);
          Invalidate(FALSE);
          Notify(HDN_ENDDRAG, col);
        }
      } else if (track == Track::Press) {
        Notify(HDN_ITEMCLICK, col);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const int divider = DividerAt(PointOf(lParam).x);
      if (divider >= 0) Notify(HDN_DIVIDERDBLCLICK, divider);
      else return WindowProc(WM_LBUTTONDOWN, wParam, lParam);
      return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != m_hWnd) m_track = Track::None;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
