// The two skinned bars beside a skinned trade list: flat track, triangle arrows, a thumb sized by the
// list's scroll range; arrows repeat while held, the track pages, the thumb drags.
#include <algorithm>

#include "SkinTradeListCtrl.h"
#include "gfx/gdi.h"
#include "win/message.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kFirstDelayTimer = 2;

POINT PointOf(LPARAM l) { return {static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))}; }

void Triangle(CDC* dc, POINT a, POINT b, POINT c, COLORREF color) {
  CBrush brush;
  brush.CreateSolidBrush(color);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, color);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  const POINT points[3] = {a, b, c};
  dc->Polygon(points, 3);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

}  // namespace

bool CSkinScrollbarBase::HorizontalShown() const {
  if (!m_pList || !m_pList->HorizontalBar().m_hWnd) return false;
  RECT rc;
  m_pList->HorizontalBar().GetWindowRect(&rc);
  return rc.right > rc.left && rc.bottom > rc.top;
}

int CSkinScrollbarBase::Track() const {
  RECT client;
  GetClientRect(&client);
  const int arrow = m_pList->m_nArrowLength;
  int track = (m_bVertical ? client.bottom : client.right) - 2 * arrow;
  if (m_bVertical && HorizontalShown()) track -= m_pList->m_nBarThickness;
  return std::max(0, track);
}

void CSkinScrollbarBase::UpdateThumbPosition() {
  if (!m_pList || !m_hWnd) return;
  const int track = Track();
  const int limit = m_bVertical ? m_pList->GetScrollLimitV() : m_pList->GetScrollLimitH();
  const int pos = m_bVertical ? m_pList->GetScrollPosV() : m_pList->GetScrollPosH();
  if (limit > 0) {
    double length;
    if (m_bVertical) {
      const double n = m_pList->GetItemCount();
      length = track * std::min<double>(n, m_pList->GetCountPerPage()) / n;
    } else {
      RECT client;
      GetClientRect(&client);
      const double w = client.right;
      length = w * track / (w + limit);
    }
    m_nThumbLen = static_cast<int>(length);
    m_nThumbPos = static_cast<int>((track - length) * pos / limit);
    // at the end the thumb touches the second arrow whatever the rounding left
    if (pos >= limit) m_nThumbLen = track - m_nThumbPos;
  } else {
    m_nThumbPos = 0;
    m_nThumbLen = track;
  }
  Invalidate(FALSE);
}

void CSkinScrollbarBase::Draw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pList->m_crBarBk);
  const int arrow = m_pList->m_nArrowLength;
  const COLORREF color = m_pList->m_crBarArrow;
  if (!m_bVertical) {
    const int mid = client.top + (client.bottom - client.top) / 2;
    const RECT l{client.left, client.top, client.left + arrow, client.bottom};
    Triangle(dc, {l.left + 2, mid}, {l.right - 2, l.top + 2}, {l.right - 2, l.bottom - 2}, color);
    const RECT r{client.right - arrow, client.top, client.right, client.bottom};
    Triangle(dc, {r.right - 2, mid}, {r.left + 2, r.top + 2}, {r.left + 2, r.bottom - 2}, color);
  } else {
    const int centre = client.left + (client.right - client.left) / 2;
    const RECT u{client.left, client.top, client.right, client.top + arrow};
    Triangle(dc, {centre, u.top + 2}, {u.right - 2, u.bottom - 2}, {u.left + 2, u.bottom - 2}, color);
    const int bottom = client.bottom - (HorizontalShown() ? m_pList->m_nBarThickness : 0);
    const RECT d{client.left, bottom - arrow, client.right, bottom};
    Triangle(dc, {centre, d.bottom - 2}, {d.left + 2, d.top + 2}, {d.right - 2, d.top + 2}, color);
  }
  const int limit = m_bVertical ? m_pList->GetScrollLimitV() : m_pList->GetScrollLimitH();
  if (limit == 0) return;
  const int thickness = m_bVertical ? client.right : client.bottom;
  const int across = thickness > m_pList->m_nThumbThickness ? m_pList->m_nThumbThickness : thickness;
  const int offset = (thickness - across) / 2;
  const int start = arrow + m_nThumbPos;
  const RECT thumb = m_bVertical ? RECT{offset, start, offset + across, start + m_nThumbLen}
                                 : RECT{start, offset, start + m_nThumbLen, offset + across};
  dc->FillSolidRect(&thumb, color);
}

void CSkinScrollbarBase::LineScroll(bool towardsEnd) {
  m_pList->SendMessage(m_bVertical ? WM_VSCROLL : WM_HSCROLL, towardsEnd ? SB_LINEDOWN : SB_LINEUP, 0);
  UpdateThumbPosition();
}

void CSkinScrollbarBase::PageScroll(bool towardsEnd) {
  if (!m_pList) return;
  m_pList->SendMessage(m_bVertical ? WM_VSCROLL : WM_HSCROLL, towardsEnd ? SB_PAGEDOWN : SB_PAGEUP, 0);
  UpdateThumbPosition();
}

LRESULT CSkinScrollbarBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_pList) return CStatic::WindowProc(message, wParam, lParam);
  const int arrow = m_pList->m_nArrowLength;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      {
        CMemoryDC buffer(CDC::FromHandle(hdc));
        Draw(&buffer);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      ::SetCapture(m_hWnd);
      m_bCaptured = true;
      const int at = Along(PointOf(lParam));
      const int end = arrow + Track();
      if (at < arrow) m_bFirstArrow = true;
      else if (at >= end && at < end + arrow) m_bSecondArrow = true;
      else if (at >= arrow + m_nThumbPos && at < arrow + m_nThumbPos + m_nThumbLen) {
        m_bDragging = true;
        m_nDragOffset = at - arrow - m_nThumbPos;
      }
      if (m_bFirstArrow || m_bSecondArrow) SetTimer(kFirstDelayTimer, 250);
      break;
    }
    case WM_TIMER:
      if (wParam == kFirstDelayTimer) {
        KillTimer(kFirstDelayTimer);
        SetTimer(kRepeatTimer, 50);
      } else if (wParam == kRepeatTimer && (m_bFirstArrow || m_bSecondArrow)) {
        LineScroll(m_bSecondArrow);
      }
      break;
    case WM_LBUTTONUP:
      if (m_bCaptured) {
        // releasing the capture clears the marks (WM_CAPTURECHANGED): read them first
        const bool first = m_bFirstArrow, second = m_bSecondArrow, dragging = m_bDragging;
        m_bCaptured = false;
        ::ReleaseCapture();
        UpdateThumbPosition();
        KillTimer(kRepeatTimer);
        KillTimer(kFirstDelayTimer);
        if (first || second) LineScroll(second);
        else if (!dragging) PageScroll(Along(PointOf(lParam)) - arrow > m_nThumbPos);
        m_bFirstArrow = m_bSecondArrow = m_bDragging = false;
      }
      break;
    case WM_MOUSEMOVE:
      if (m_bDragging) {
        RECT client;
        GetClientRect(&client);
        int free = (m_bVertical ? client.bottom : client.right) - 2 * arrow - m_nThumbLen;
        if (m_bVertical && HorizontalShown()) free -= m_pList->m_nBarThickness;
        free = std::max(0, free);
        const int thumb = std::clamp(Along(PointOf(lParam)) - (m_nDragOffset + arrow), 0, free);
        const int limit = m_bVertical ? m_pList->GetScrollLimitV() : m_pList->GetScrollLimitH();
        const int current = m_bVertical ? m_pList->GetScrollPosV() : m_pList->GetScrollPosH();
        const int pos = thumb == 0 ? 0 : thumb >= free ? limit : thumb * limit / std::max(1, free);
        if (m_bVertical) m_pList->Scroll({0, (pos - current) * m_pList->GetRowHeight()});
        else m_pList->Scroll({pos - current, 0});
        m_pList->UpdateWindow();
        UpdateThumbPosition();
        m_nThumbPos = thumb;
      }
      break;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
        m_bCaptured = m_bFirstArrow = m_bSecondArrow = m_bDragging = false;
        KillTimer(kRepeatTimer);
        KillTimer(kFirstDelayTimer);
      }
      break;
    default:
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
