// The skinned vertical scroll bar window: zones, auto-repeat, thumb dragging and drawing.
#include "ScrollbarWnd.h"

#include <algorithm>

#include "GlobalEnv.h"
#include "LightCanvas.h"
#include "Palette.h"
#include "PaletteBitmaps.h"
#include "win/input.h"
#include "mfc/dcwnd.h"
#include "win/timer.h"

namespace {

constexpr UINT_PTR kDelayTimer = 5;
constexpr UINT kDelay = 250;
constexpr UINT kRepeat = 50;

struct SkinKeys {
  const wchar_t* down;
  const wchar_t* up;
  const wchar_t* span;
  const wchar_t* thumb1;
  const wchar_t* thumb2;
};

constexpr SkinKeys kSkins[] = {
    {L"scroll_bar.DownArrow_window_big", L"scroll_bar.UpArrow_window_big", L"scroll_bar.VSPAN_window_big",
     L"scroll_bar.VThumb1_window_big", L"scroll_bar.VThumb2_window_big"},
    {L"scroll_bar.DownArrowTip", L"scroll_bar.UpArrowTip", L"scroll_bar.VSPANTip", L"scroll_bar.VThumbTip1",
     L"scroll_bar.VThumbTip2"},
    {L"scroll_bar.DownArrow_3", L"scroll_bar.UpArrow_3", L"scroll_bar.VSPAN_3", L"scroll_bar.VThumbTip1",
     L"scroll_bar.VThumbTip2"},
};

// The last pointer point any bar saw; shared like the skin.
POINT g_lastPoint{0, 0};
bool g_lastPointSet = false;

}  // namespace

CBitmap* CScrollbarWnd::m_pUpArrow = nullptr;
CBitmap* CScrollbarWnd::m_pDownArrow = nullptr;
CBitmap* CScrollbarWnd::m_pSpan = nullptr;
CBitmap* CScrollbarWnd::m_pThumb1 = nullptr;
CBitmap* CScrollbarWnd::m_pThumb2 = nullptr;

BEGIN_MESSAGE_MAP(CScrollbarWnd, CStatic)
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_CREATE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CScrollbarWnd::SetThumbLength(int length) {
  m_nThumbLength = std::max(length, 10);
  if (m_hWnd) Invalidate(FALSE);
}

void CScrollbarWnd::SetTimerEvent(CWnd* wnd, int id, int interval) {
  m_pPausedTimerWnd = wnd;
  m_nPausedTimerId = id;
  m_nPausedTimerInterval = interval;
  if (wnd && ::IsWindow(wnd->m_hWnd) && id >= 0) ::KillTimer(wnd->m_hWnd, static_cast<UINT_PTR>(id));
}

int CScrollbarWnd::InitSkinVerticalScrollbarNew(int type) {
  CTVPalette* palette = GetFramePalette();
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> factory = env ? env->m_pBitmapFactory : nullptr;  // held while loading
  m_nLoadedSkin = type;
  if (!palette) {
    // The palette owned them: bitmaps of a palette that went must not be drawn.
    m_pUpArrow = m_pDownArrow = m_pSpan = m_pThumb1 = m_pThumb2 = nullptr;
    return 0;
  }
  if (type < 0 || type > 2) return 0;
  const SkinKeys& keys = kSkins[type];
  CBitmap* before = m_pUpArrow;
  m_pDownArrow = GetPaletteBitmap(palette, keys.down);
  m_pUpArrow = GetPaletteBitmap(palette, keys.up);
  m_pSpan = GetPaletteBitmap(palette, keys.span);
  m_pThumb1 = GetPaletteBitmap(palette, keys.thumb1);
  m_pThumb2 = GetPaletteBitmap(palette, keys.thumb2);
  if (m_pUpArrow && m_pUpArrow != before) {
    const SIZE size = CLightCanvas::BitmapSize(m_pUpArrow);
    m_nArrowWidth = size.cx;
    m_nArrowHeight = size.cy;
  }
  return 1;
}

int CScrollbarWnd::OnCreate(LPCREATESTRUCT) {
  InitSkinVerticalScrollbarNew(m_nRequestedSkin);
  m_nThumbX = (m_nRequestedSkin == 1 || m_nRequestedSkin == 2) ? 1 : 0;
  m_nThumbTop = m_nArrowHeight;
  return 0;
}

int CScrollbarWnd::ClientHeight() const {
  RECT rc{};
  ::GetClientRect(m_hWnd, &rc);
  return rc.bottom - rc.top;
}

RECT CScrollbarWnd::ZoneRect(Zone zone) const {
  const int h = ClientHeight(), aw = m_nArrowWidth, ah = m_nArrowHeight, t = m_nThumbTop, l = m_nThumbLength;
  switch (zone) {
    case kUpArrow: return {0, 0, aw, ah};
    case kDownArrow: return {0, h - ah, aw, h};
    case kPageUp: return {0, ah, aw, t};
    case kThumb: return {0, t, aw, t + l};
    case kPageDown: return {0, t + l, aw, h - ah};
    default: return {0, 0, 0, 0};
  }
}

bool CScrollbarWnd::InZone(Zone zone, POINT p) const {
  const RECT rc = ZoneRect(zone);
  return ::PtInRect(&rc, p) != 0;
}

void CScrollbarWnd::Notify(WPARAM w, LPARAM l) {
  if (m_pOwner && ::IsWindow(m_pOwner->m_hWnd)) ::SendMessage(m_pOwner->m_hWnd, WM_SCROLLBAR_STEP, w, l);
}

void CScrollbarWnd::LimitThumbPosition() {
  const int h = ClientHeight();
  if (m_nThumbTop + m_nThumbLength > h - m_nArrowHeight) m_nThumbTop = h - m_nArrowHeight - m_nThumbLength;
  if (m_nThumbTop < m_nArrowHeight) m_nThumbTop = m_nArrowHeight;  // a bar too short for its thumb
}

void CScrollbarWnd::UpdateThumbPosition(int position) {
  m_nCurPos = position;
  const int h = ClientHeight(), ah = m_nArrowHeight;
  if (!m_bDragging) {
    if (m_nRows >= m_nPageSize)
      m_nThumbTop = ah + static_cast<int>(static_cast<double>(position) * (h - 2 * ah - m_nThumbLength) /
                                          (m_nRows - m_nPageSize + 1));
    else
      m_nThumbTop = ah;
    if (position != 0 && position >= m_nRows - m_nPageSize) m_nThumbTop = h - m_nThumbLength - ah;
  }
  // Paging stops once the thumb has passed the point that was pressed.
  if (m_bPageUpPressed && !InZone(kPageUp, m_ptPageUp)) m_bOutPageUp = true;
  if (m_bPageDownPressed && !InZone(kPageDown, m_ptPageDown)) m_bOutPageDown = true;
  LimitThumbPosition();
  if (m_hWnd) Invalidate(FALSE);
}

void CScrollbarWnd::OnSize(UINT type, int cx, int cy) {
  CStatic::OnSize(type, cx, cy);
  UpdateThumbPosition(m_nCurPos);
}

void CScrollbarWnd::OnPaint() {
  CPaintDC dc(this);
  RECT clip{}, client{}, both{};
  dc.GetClipBox(&clip);
  GetClientRect(&client);
  if (!::IntersectRect(&both, &clip, &client)) return;
  InitSkinVerticalScrollbarNew(m_nRequestedSkin);
  Draw(&dc);
}

void CScrollbarWnd::Draw(CDC* dc) {
  if (!dc || !m_pOwner || !m_pUpArrow || !m_pDownArrow || !m_pSpan || !m_pThumb1 || !m_pThumb2) return;
  RECT rc{};
  GetClientRect(&rc);
  CMemDC mem(dc, rc);
  mem.FillSolidRect(&rc, RGB(0, 0, 0));
  if (rc.right - rc.left == 0) return;
  const int h = rc.bottom - rc.top, aw = m_nArrowWidth, ah = m_nArrowHeight;
  CDC src;
  src.CreateCompatibleDC(dc);
  HGDIOBJ previous = src.SelectObject(m_pUpArrow->m_hObject);
  mem.BitBlt(0, 0, aw, ah, &src, 0, 0, SRCCOPY);
  const SIZE span = CLightCanvas::BitmapSize(m_pSpan);
  src.SelectObject(m_pSpan->m_hObject);
  mem.StretchBlt(0, ah, aw, h - 2 * ah, &src, 0, 0, span.cx, span.cy, SRCCOPY);
  if (!m_bHideDownArrow) src.SelectObject(m_pDownArrow->m_hObject);
  mem.BitBlt(0, h - ah, aw, ah, &src, 0, 0, SRCCOPY);
  const SIZE thumb2 = CLightCanvas::BitmapSize(m_pThumb2);
  src.SelectObject(m_pThumb2->m_hObject);
  mem.StretchBlt(m_nThumbX, m_nThumbTop + span.cy, thumb2.cx, m_nThumbLength - span.cy, &src, 0, 0, ah, thumb2.cy,
                 SRCCOPY);
  src.SelectObject(previous);
}

void CScrollbarWnd::OnLButtonDown(UINT flags, CPoint point) {
  SetCapture();
  if (InZone(kThumb, point)) {
    m_bThumbPressed = true;
    m_ptDrag = point;
  } else if (InZone(kDownArrow, point)) {
    m_bDownPressed = true;
    m_bOutDown = false;
    SetTimer(kDelayTimer, kDelay, nullptr);
  } else if (InZone(kUpArrow, point)) {
    m_bUpPressed = true;
    m_bOutUp = false;
    SetTimer(kDelayTimer, kDelay, nullptr);
  } else if (InZone(kPageUp, point)) {
    m_bPageUpPressed = true;
    m_ptPageUp = point;
    m_bOutPageUp = false;
    SetTimer(kDelayTimer, kDelay, nullptr);
  } else if (InZone(kPageDown, point)) {
    m_bPageDownPressed = true;
    m_ptPageDown = point;
    m_bOutPageDown = false;
    SetTimer(kDelayTimer, kDelay, nullptr);
  }
  CStatic::OnLButtonDown(flags, point);
}

void CScrollbarWnd::OnTimer(UINT_PTR id) {
  if (id == kDelayTimer) {
    UINT_PTR repeat = 0;
    if (m_bDownPressed)
      repeat = 1;
    else if (m_bUpPressed)
      repeat = 2;
    else if (m_bPageUpPressed)
      repeat = 3;
    else if (m_bPageDownPressed)
      repeat = 4;
    if (repeat) {
      KillTimer(kDelayTimer);
      SetTimer(repeat, kRepeat, nullptr);
    }
  } else if (id == 1 && !m_bOutDown) {
    Notify(5, 1);
  } else if (id == 2 && !m_bOutUp) {
    Notify(4, 1);
  } else if (id == 3 && !m_bOutPageUp) {
    Notify(4, 2);
  } else if (id == 4 && !m_bOutPageDown) {
    Notify(5, 2);
  }
  CStatic::OnTimer(id);
}

void CScrollbarWnd::OnMouseMove(UINT flags, CPoint point) {
  const bool moved = !g_lastPointSet || g_lastPoint.x != point.x || g_lastPoint.y != point.y;
  g_lastPoint = point;
  g_lastPointSet = true;
  if (moved && point.x > 0 && point.y > 0 && !m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme) ? 1 : 0;
  }
  if (::GetCapture() != m_hWnd) {
    if (HWND parent = ::GetParent(m_hWnd)) {
      POINT p = point;
      ::MapWindowPoints(m_hWnd, parent, &p, 1);
      ::PostMessage(parent, WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y));
    }
  }
  if (m_bThumbPressed) m_bDragging = true;
  if (m_bDownPressed) m_bOutDown = !InZone(kDownArrow, point);
  if (m_bUpPressed) m_bOutUp = !InZone(kUpArrow, point);
  if (m_bPageUpPressed) m_bOutPageUp = !InZone(kPageUp, point);
  if (m_bPageDownPressed) m_bOutPageDown = !InZone(kPageDown, point);
  if (m_bDragging) {
    m_nThumbTop += point.y - m_ptDrag.y;
    m_ptDrag = point;
    LimitThumbPosition();
    const int h = ClientHeight(), ah = m_nArrowHeight;
    const int n = m_nRows - m_nPageSize + 1;
    const int track = (h - 2 * ah) - m_nThumbLength;
    // A bar no taller than its arrows and thumb has no room to drag in: it stays at the top.
    int position = track > 0 ? static_cast<int>((m_nThumbTop - ah) * n / static_cast<double>(track)) : 0;
    position = std::clamp(position, 0, std::max(n, 0));
    Invalidate(FALSE);
    Notify(6, position);
  }
  CStatic::OnMouseMove(flags, point);
}

void CScrollbarWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_pPausedTimerWnd && ::IsWindow(m_pPausedTimerWnd->m_hWnd) && m_nPausedTimerId >= 0)
    ::SetTimer(m_pPausedTimerWnd->m_hWnd, static_cast<UINT_PTR>(m_nPausedTimerId),
               static_cast<UINT>(m_nPausedTimerInterval), nullptr);
  if (m_pOwner && ::IsWindow(m_pOwner->m_hWnd)) ::PostMessage(m_pOwner->m_hWnd, WM_SCROLLBAR_RELEASED, 0, 0);
  for (UINT_PTR id = 1; id <= kDelayTimer; ++id) KillTimer(id);  // the delay too: nothing is pressed now
  ::ReleaseCapture();
  if (InZone(kUpArrow, point) && m_bUpPressed)
    Notify(4, 1);
  else if (InZone(kDownArrow, point) && m_bDownPressed)
    Notify(5, 1);
  if (m_bPageDownPressed && InZone(kPageDown, point))
    Notify(5, 2);
  else if (m_bPageUpPressed && InZone(kPageUp, point))
    Notify(4, 2);
  m_bUpPressed = m_bDownPressed = m_bThumbPressed = m_bDragging = m_bPageUpPressed = m_bPageDownPressed = false;
  CStatic::OnLButtonUp(flags, point);
}

void CScrollbarWnd::OnMouseLeave() {
  m_bTracking = 0;
  if (m_pOwner && ::IsWindow(m_pOwner->m_hWnd)) ::SendMessage(m_pOwner->m_hWnd, WM_SCROLLBAR_LEAVE, 0, 0);
}
