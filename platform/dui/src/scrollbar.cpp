// Scroll bars of containers.
#include "dui/UIScrollBar.h"

#include "dui/UIContainer.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "internal.h"

namespace DuiLib {

using detail::Same;

CScrollBarUI::CScrollBarUI() {
  m_cxyFixed = SIZE{kDefaultScrollBarSize, 0};
  m_bVisible = false;  // shown by the owner when the content overflows
}

LPCTSTR CScrollBarUI::GetClass() const { return L"ScrollBarUI"; }
LPVOID CScrollBarUI::GetInterface(LPCTSTR name) {
  return Same(name, L"ScrollBar") ? this : CControlUI::GetInterface(name);
}

CContainerUI* CScrollBarUI::GetOwner() const { return m_pOwner; }
void CScrollBarUI::SetOwner(CContainerUI* owner) { m_pOwner = owner; }
void CScrollBarUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  m_bVisible = visible;
  if (m_pOwner) m_pOwner->NeedUpdate();
}
void CScrollBarUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  m_uThumbState = enable ? 0 : UISTATE_DISABLED;
}
void CScrollBarUI::SetFocus() {
  if (m_pOwner) m_pOwner->SetFocus();
}

bool CScrollBarUI::IsHorizontal() const { return m_bHorizontal; }
void CScrollBarUI::SetHorizontal(bool horizontal) {
  m_bHorizontal = horizontal;
  m_cxyFixed = horizontal ? SIZE{0, kDefaultScrollBarSize} : SIZE{kDefaultScrollBarSize, 0};
}
int CScrollBarUI::GetScrollRange() const { return m_nRange; }
void CScrollBarUI::SetScrollRange(int range) {
  m_nRange = std::max(range, 0);
  m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
  SetPos(m_rcItem, false);
}
int CScrollBarUI::GetScrollPos() const { return m_nScrollPos; }
void CScrollBarUI::SetScrollPos(int pos) {
  pos = std::clamp(pos, 0, m_nRange);
  if (pos == m_nScrollPos) return;
  m_nScrollPos = pos;
  SetPos(m_rcItem, false);
  Invalidate();
}
int CScrollBarUI::GetLineSize() const { return m_nLineSize; }
void CScrollBarUI::SetLineSize(int size) { m_nLineSize = std::max(size, 1); }

bool CScrollBarUI::GetShowButton1() const { return m_bShowButton1; }
void CScrollBarUI::SetShowButton1(bool show) {
  m_bShowButton1 = show;
  SetPos(m_rcItem, false);
}
bool CScrollBarUI::GetShowButton2() const { return m_bShowButton2; }
void CScrollBarUI::SetShowButton2(bool show) {
  m_bShowButton2 = show;
  SetPos(m_rcItem, false);
}
DWORD CScrollBarUI::GetTrumbColor() const { return m_dwTrumbColor; }
void CScrollBarUI::SetTrumbColor(DWORD color) {
  m_dwTrumbColor = color;
  Invalidate();
}
DWORD CScrollBarUI::GetTrumbHotColor() const { return m_dwTrumbHotColor; }
void CScrollBarUI::SetTrumbHotColor(DWORD color) {
  m_dwTrumbHotColor = color;
  Invalidate();
}
RECT CScrollBarUI::GetTrumbPadding() const { return m_rcTrumbPadding; }
void CScrollBarUI::SetTrumbPadding(RECT padding) {
  m_rcTrumbPadding = padding;
  Invalidate();
}
RECT CScrollBarUI::GetThumbRect() const { return m_rcThumb; }
RECT CScrollBarUI::GetButton1Rect() const { return m_rcButton1; }
RECT CScrollBarUI::GetButton2Rect() const { return m_rcButton2; }

void CScrollBarUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  const RECT& r = m_rcItem;
  if (m_bHorizontal) {
    const int h = r.bottom - r.top;
    const int b = (r.right - r.left) > 2 * h ? h : (r.right - r.left) / 2;
    m_rcButton1 = m_bShowButton1 ? RECT{r.left, r.top, r.left + b, r.bottom} : RECT{r.left, r.top, r.left, r.bottom};
    m_rcButton2 =
        m_bShowButton2 ? RECT{r.right - b, r.top, r.right, r.bottom} : RECT{r.right, r.top, r.right, r.bottom};
    const int rail = m_rcButton2.left - m_rcButton1.right;
    const int total = rail + m_nRange;
    int thumb = total > 0 ? std::max<int>(rail * rail / total, std::min(h, rail)) : rail;
    thumb = std::min(thumb, rail);
    const int x = m_nRange > 0 ? m_rcButton1.right + (rail - thumb) * m_nScrollPos / m_nRange : m_rcButton1.right;
    m_rcThumb = RECT{x, r.top, x + thumb, r.bottom};
  } else {
    const int w = r.right - r.left;
    const int b = (r.bottom - r.top) > 2 * w ? w : (r.bottom - r.top) / 2;
    m_rcButton1 = m_bShowButton1 ? RECT{r.left, r.top, r.right, r.top + b} : RECT{r.left, r.top, r.right, r.top};
    m_rcButton2 =
        m_bShowButton2 ? RECT{r.left, r.bottom - b, r.right, r.bottom} : RECT{r.left, r.bottom, r.right, r.bottom};
    const int rail = m_rcButton2.top - m_rcButton1.bottom;
    const int total = rail + m_nRange;
    int thumb = total > 0 ? std::max<int>(rail * rail / total, std::min(w, rail)) : rail;
    thumb = std::min(thumb, rail);
    const int y = m_nRange > 0 ? m_rcButton1.bottom + (rail - thumb) * m_nScrollPos / m_nRange : m_rcButton1.bottom;
    m_rcThumb = RECT{r.left, y, r.right, y + thumb};
  }
}

void CScrollBarUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pOwner) m_pOwner->DoEvent(event);
    return;
  }
  if (!m_pOwner) return;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
      if (!IsEnabled()) return;
      m_nLastScrollOffset = 0;
      const POINT pt = event.ptMouse;
      if (detail::Contains(m_rcButton1, pt)) {
        m_uButton1State |= UISTATE_PUSHED;
        m_bHorizontal ? m_pOwner->LineLeft() : m_pOwner->LineUp();
      } else if (detail::Contains(m_rcButton2, pt)) {
        m_uButton2State |= UISTATE_PUSHED;
        m_bHorizontal ? m_pOwner->LineRight() : m_pOwner->LineDown();
      } else if (detail::Contains(m_rcThumb, pt)) {
        m_uThumbState |= UISTATE_CAPTURED | UISTATE_PUSHED;
        m_ptLastMouse = pt;
        m_nLastScrollPos = m_nScrollPos;
      } else {
        // A page is what the owner shows of its items: the owner knows its insets, bars and header.
        const bool before = m_bHorizontal ? pt.x < m_rcThumb.left : pt.y < m_rcThumb.top;
        if (m_bHorizontal) before ? m_pOwner->PageLeft() : m_pOwner->PageRight();
        else before ? m_pOwner->PageUp() : m_pOwner->PageDown();
      }
      Invalidate();
      return;
    }
    case UIEVENT_BUTTONUP:
      m_uThumbState &= ~UINT(UISTATE_CAPTURED | UISTATE_PUSHED);
      m_uButton1State &= ~UINT(UISTATE_PUSHED);
      m_uButton2State &= ~UINT(UISTATE_PUSHED);
      Invalidate();
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uThumbState & UISTATE_CAPTURED) {
        const int rail = m_bHorizontal ? (m_rcButton2.left - m_rcButton1.right - (m_rcThumb.right - m_rcThumb.left))
                                       : (m_rcButton2.top - m_rcButton1.bottom - (m_rcThumb.bottom - m_rcThumb.top));
        const int moved = m_bHorizontal ? event.ptMouse.x - m_ptLastMouse.x : event.ptMouse.y - m_ptLastMouse.y;
        if (rail > 0) {
          const int target = m_nLastScrollPos + moved * m_nRange / rail;
          SIZE p = m_pOwner->GetScrollPos();
          (m_bHorizontal ? p.cx : p.cy) = target;
          m_pOwner->SetScrollPos(p);
        }
      } else {
        const bool hot = detail::Contains(m_rcThumb, event.ptMouse);
        if (hot != bool(m_uThumbState & UISTATE_HOT)) {
          m_uThumbState = hot ? (m_uThumbState | UISTATE_HOT) : (m_uThumbState & ~UINT(UISTATE_HOT));
          Invalidate();
        }
      }
      return;
    case UIEVENT_MOUSEENTER:
      return;
    case UIEVENT_MOUSELEAVE:
      m_uThumbState &= ~UINT(UISTATE_HOT);
      Invalidate();
      return;
    case UIEVENT_SCROLLWHEEL:
      m_pOwner->DoEvent(event);
      return;
    case UIEVENT_SETCURSOR:
    default:
      CControlUI::DoEvent(event);
  }
}

void CScrollBarUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  static const LPCTSTR kStates[4] = {L"normal", L"hot", L"pushed", L"disabled"};
  static const LPCTSTR kParts[5] = {L"button1", L"button2", L"thumb", L"rail", L"bk"};
  CDuiString* images[5] = {m_sButton1Image, m_sButton2Image, m_sThumbImage, m_sRailImage, m_sBkImage};
  for (int p = 0; p < 5; ++p)
    for (int s = 0; s < 4; ++s) {
      CDuiString key;
      key.Format(L"%ls%lsimage", kParts[p], kStates[s]);
      if (is(key)) {
        images[p][s] = value;
        Invalidate();
        return;
      }
    }
  if (is(L"showbutton1")) SetShowButton1(ParseBool(value));
  else if (is(L"showbutton2")) SetShowButton2(ParseBool(value));
  else if (is(L"trumbcolor")) SetTrumbColor(ParseColor(value));
  else if (is(L"trumbhotcolor")) SetTrumbHotColor(ParseColor(value));
  else if (is(L"trumbpadding")) SetTrumbPadding(ParseRect(value));
  else if (is(L"range")) SetScrollRange(_wtoi(value));
  else if (is(L"value")) SetScrollPos(_wtoi(value));
  else if (is(L"linesize")) SetLineSize(_wtoi(value));
  else if (is(L"hor")) SetHorizontal(ParseBool(value));
  else CControlUI::SetAttribute(name, value);
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  if (!detail::Intersect(&m_rcPaint, rcPaint, m_rcItem)) return;
  PaintBkColor(hDC);
  PaintBk(hDC);
  PaintButton1(hDC);
  PaintButton2(hDC);
  PaintThumb(hDC);
  PaintRail(hDC);
  PaintBorder(hDC);
}

namespace {
int StateIndex(UINT state, bool enabled) {
  if (!enabled) return 3;
  if (state & UISTATE_PUSHED) return 2;
  if (state & UISTATE_HOT) return 1;
  return 0;
}
}  // namespace

void CScrollBarUI::PaintBk(HDC hDC) {
  const CDuiString& img = m_sBkImage[StateIndex(0, IsEnabled())];
  if (!img.IsEmpty()) DrawImage(hDC, img);
}

void CScrollBarUI::PaintButton1(HDC hDC) {
  if (!m_bShowButton1) return;
  const CDuiString& img = m_sButton1Image[StateIndex(m_uButton1State, IsEnabled())];
  if (!img.IsEmpty())
    CRenderEngine::DrawImageString(hDC, m_pManager, m_rcButton1, m_rcPaint, img);
}

void CScrollBarUI::PaintButton2(HDC hDC) {
  if (!m_bShowButton2) return;
  const CDuiString& img = m_sButton2Image[StateIndex(m_uButton2State, IsEnabled())];
  if (!img.IsEmpty())
    CRenderEngine::DrawImageString(hDC, m_pManager, m_rcButton2, m_rcPaint, img);
}

void CScrollBarUI::PaintThumb(HDC hDC) {
  if (detail::IsEmpty(m_rcThumb)) return;
  const DWORD flat = (m_uThumbState & (UISTATE_HOT | UISTATE_PUSHED)) && m_dwTrumbHotColor ? m_dwTrumbHotColor
                                                                                            : m_dwTrumbColor;
  if (flat) {
    const RECT r{m_rcThumb.left + m_rcTrumbPadding.left, m_rcThumb.top + m_rcTrumbPadding.top,
                 m_rcThumb.right - m_rcTrumbPadding.right, m_rcThumb.bottom - m_rcTrumbPadding.bottom};
    const int round = std::min(r.right - r.left, r.bottom - r.top);
    CRenderEngine::FillRoundRect(hDC, r, round, round, flat);
    return;
  }
  const CDuiString& img = m_sThumbImage[StateIndex(m_uThumbState, IsEnabled())];
  if (!img.IsEmpty()) CRenderEngine::DrawImageString(hDC, m_pManager, m_rcThumb, m_rcPaint, img);
  else CRenderEngine::DrawColor(hDC, m_rcThumb, 0xFFC0C0C0);
}

void CScrollBarUI::PaintRail(HDC hDC) {
  const CDuiString& img = m_sRailImage[StateIndex(m_uThumbState, IsEnabled())];
  if (!img.IsEmpty()) CRenderEngine::DrawImageString(hDC, m_pManager, m_rcThumb, m_rcPaint, img);
}

}  // namespace DuiLib
