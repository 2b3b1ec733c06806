// The vertical element scroll bar. Unlike the horizontal one it acts only while it and its ancestors are
// shown, and while pressed it forwards pointer moves to its parent.
#include <algorithm>

#include "BarSkin.h"
#include "LightCanvas.h"
#include "ScrollBars.h"
#include "mfc/dcwnd.h"
#include "win/message.h"

namespace {

enum Part { kThumb, kFirst, kSecond, kBefore, kAfter };
constexpr UINT kPositionMessage = 1344;

const shellcraft::BarSkinNames kSkins[] = {
    {L"scroll_bar.UpArrow", L"scroll_bar.DownArrow", L"scroll_bar.VSPAN", L"scroll_bar.VThumb1",
     L"scroll_bar.VThumb2", L"scroll_bar.bot"},
    {L"scroll_bar.UpArrowTip", L"scroll_bar.DownArrowTip", L"scroll_bar.VSPANTip", L"scroll_bar.VThumbTip1",
     L"scroll_bar.VThumbTip2", nullptr},
    {L"scroll_bar.UpArrow_3", L"scroll_bar.DownArrow_3", L"scroll_bar.VSPAN_3", L"scroll_bar.VThumb1_3",
     L"scroll_bar.VThumb2_3", nullptr},
    {L"scroll_bar.UpArrow_big", L"scroll_bar.DownArrow_big", L"scroll_bar.VSPAN_big", L"scroll_bar.VThumb1_big",
     L"scroll_bar.VThumb2_big", L"scroll_bar.bot_big"},
    {L"scroll_bar.W_UpArrow", L"scroll_bar.W_DownArrow", L"scroll_bar.W_VSPAN", L"scroll_bar.W_VThumb1",
     L"scroll_bar.W_VThumb2", L"scroll_bar.W_bot"},
    {L"scroll_bar.TList.UpArrow", L"scroll_bar.TList.DownArrow", L"scroll_bar.TList.VSPAN",
     L"scroll_bar.TList.VThumb1", L"scroll_bar.TList.VThumb2", L"scroll_bar.TList.bot"},
};

}  // namespace

int CVerticalScrollbar::InitObject(const wchar_t* param, _CONTAINER_INFO* info) {
  if (!CElementContainer::InitObject(param, info)) return 0;
  for (UINT m : {WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SIZE, WM_MOUSELEAVE}) RegisterMessage(m);
  InitSkinVerticalScrollbarNew();
  return 1;
}

int CVerticalScrollbar::InitSkinVerticalScrollbarNew() {
  const bool known = m_nSkinType >= 0 && m_nSkinType < static_cast<int>(std::size(kSkins));
  shellcraft::LoadBarSkin(known ? &kSkins[m_nSkinType] : nullptr, m_pBitmaps);
  if (!m_pBitmaps[0]) return 0;
  const SIZE arrow = shellcraft::SizeOf(m_pBitmaps[0]);
  m_nArrowWidth = ThreeStates() ? arrow.cx / 3 : arrow.cx;
  m_nArrowHeight = arrow.cy;
  if (ThreeStates()) {
    m_nWidth = m_nArrowWidth;
    m_nMinThumbLength = shellcraft::SizeOf(m_pBitmaps[3]).cy;
  }
  return 1;
}

int CVerticalScrollbar::InitVScrollBar(int type) {
  m_nSkinType = type;
  InitSkinVerticalScrollbarNew();
  m_nThumbAcross = (type == 1 || type == 2) ? 1 : 0;
  m_nThumbOffset = m_nArrowHeight;
  return 1;
}

int CVerticalScrollbar::SetRowNumber(int count) {
  m_nCount = count;
  return CalaThumbLength();
}

int CVerticalScrollbar::SetPageSize(int size) {
  m_nPageSize = size;
  return CalaThumbLength();
}

int CVerticalScrollbar::CalaThumbLength() {
  if (m_nPageSize <= 0 || m_nCount <= 0) return 0;
  const int track =
      GetClientSize().cy - shellcraft::SizeOf(m_pBitmaps[0]).cy - shellcraft::SizeOf(m_pBitmaps[1]).cy;
  m_nThumbLength = m_nPageSize < m_nCount ? track * m_nPageSize / m_nCount : m_nMinThumbLength;
  m_nThumbLength = std::max(m_nThumbLength, m_nMinThumbLength);
  return 1;
}

RECT CVerticalScrollbar::Zone(int part) const {
  const int h = GetClientSize().cy, a = m_nArrowHeight, across = m_nArrowWidth;
  switch (part) {
    case kFirst: return {0, 0, across, a};
    case kSecond: return {0, h - a, across, h};
    case kThumb: return {0, m_nThumbOffset, across, m_nThumbOffset + m_nThumbLength};
    case kBefore: return {0, a, across, m_nThumbOffset};
    default: return {0, m_nThumbOffset + m_nThumbLength, across, h - a};
  }
}

bool CVerticalScrollbar::In(int part, POINT pt) const {
  const RECT rc = Zone(part);
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

int CVerticalScrollbar::LimitThumbPosition() {
  const int h = GetClientSize().cy;
  m_nThumbOffset = std::min(m_nThumbOffset, h - m_nArrowHeight - m_nThumbLength);
  m_nThumbOffset = std::max(m_nThumbOffset, m_nArrowHeight);
  return InvalidContainerRect(FALSE, nullptr);
}

int CVerticalScrollbar::UpdateThumbPos(int position) {
  if (position < 0 || position > m_nCount || m_nCount <= 0) return 0;
  const int h = GetClientSize().cy;
  m_nCurPos = position;
  if (!m_bDragging) {
    const int step = m_nCount < m_nPageSize ? 0 : position * (h - 2 * m_nArrowHeight) / m_nCount;
    m_nThumbOffset = m_nArrowHeight + step;
    if (position != 0 && position >= m_nCount - m_nPageSize) m_nThumbOffset = h - m_nThumbLength - m_nArrowHeight;
  }
  if (m_bPageBeforePressed && !In(kBefore, m_ptPageBefore)) m_bOutPageBefore = true;
  if (m_bPageAfterPressed && !In(kAfter, m_ptPageAfter)) m_bOutPageAfter = true;
  LimitThumbPosition();
  return 1;
}

void CVerticalScrollbar::PostPosition(int position) {
  PostControlMessage(kPositionMessage, 1, position);
  UpdateThumbPos(position);
}

void CVerticalScrollbar::SetState(int& state, int value) {
  if (state == value) return;
  state = value;
  InvalidContainerRect(FALSE, nullptr);
}

int CVerticalScrollbar::OnLButtonDown(POINT pt) {
  if (!IsActive()) return 1;
  SetCapture();
  m_nPressed = 1;
  if (In(kThumb, pt)) {
    m_bThumbPressed = true;
    m_ptDrag = pt;
    if (pt.x < 0 || pt.y <= 0 || pt.y >= GetClientSize().cy - m_nArrowHeight) return 0;
    SetState(m_nThumbState, 2);
  } else if (In(kFirst, pt)) {
    PressRepeating(m_bUpPressed, m_bOutUp);
    SetState(m_nUpState, 2);
  } else if (In(kSecond, pt)) {
    PressRepeating(m_bDownPressed, m_bOutDown);
    SetState(m_nDownState, 2);
  } else if (In(kBefore, pt)) {
    PressRepeating(m_bPageBeforePressed, m_bOutPageBefore);
    m_ptPageBefore = pt;
  } else if (In(kAfter, pt)) {
    PressRepeating(m_bPageAfterPressed, m_bOutPageAfter);
    m_ptPageAfter = pt;
  }
  return SkipMsg();
}

int CVerticalScrollbar::OnTimer(DWORD id) {
  const int last = m_nCount - m_nPageSize;
  switch (id) {
    case CHANGE_TIME_EVENT: {
      StopTimer(CHANGE_TIME_EVENT);
      auto start = [&](DWORD timer, bool& running) {
        StartTimer(timer, m_nRepeatInterval);
        running = true;
      };
      if (m_bDownPressed)
        start(V_DOWN_ONE_ROW, m_bRepeat1);
      else if (m_bUpPressed)
        start(V_UP_ONE_ROW, m_bRepeat2);
      else if (m_bPageBeforePressed)
        start(V_UP_ONE_PAGE, m_bRepeat3);
      else if (m_bPageAfterPressed)
        start(V_DOWN_ONE_PAGE, m_bRepeat4);
      break;
    }
    case V_DOWN_ONE_ROW:
      if (!m_bOutDown && m_nCurPos < last) PostPosition(m_nCurPos + 1);
      break;
    case V_UP_ONE_ROW:
      if (!m_bOutUp && m_nCurPos > 0) PostPosition(m_nCurPos - 1);
      break;
    case V_UP_ONE_PAGE:
      if (!m_bOutPageBefore && m_nCurPos > 0) PostPosition(std::max(0, m_nCurPos - m_nPageSize));
      break;
    case V_DOWN_ONE_PAGE:
      if (!m_bOutPageAfter && m_nCurPos < last) PostPosition(std::min(m_nCurPos + m_nPageSize, last));
      break;
    default:
      break;
  }
  return 1;
}

int CVerticalScrollbar::OnLButtonUp(POINT pt) {
  if (!IsActive()) return 1;
  StopTimer(CHANGE_TIME_EVENT);  // released before the delay: nothing is left to repeat
  for (auto [id, running] : {std::pair<DWORD, bool*>{V_DOWN_ONE_ROW, &m_bRepeat1}, {V_UP_ONE_ROW, &m_bRepeat2},
                             {V_UP_ONE_PAGE, &m_bRepeat3}, {V_DOWN_ONE_PAGE, &m_bRepeat4}})
    if (*running) StopTimer(id), *running = false;
  ReleaseCapture();
  m_nPressed = 0;
  const int last = m_nCount - m_nPageSize;
  if (m_bUpPressed && In(kFirst, pt)) {
    if (m_nCurPos > 0) PostPosition(m_nCurPos - 1);
  } else if (m_bDownPressed && In(kSecond, pt)) {
    if (m_nCurPos < last) PostPosition(m_nCurPos + 1);
  } else if (m_bPageBeforePressed && In(kBefore, pt)) {
    if (m_nCurPos > 0) PostPosition(std::max(0, m_nCurPos - m_nPageSize));
  } else if (m_bPageAfterPressed && In(kAfter, pt)) {
    if (m_nCurPos < last) PostPosition(std::min(m_nCurPos + m_nPageSize, last));
  }
  m_bUpPressed = m_bDownPressed = m_bThumbPressed = m_bDragging = m_bPageBeforePressed = m_bPageAfterPressed = false;
  return 1;
}

int CVerticalScrollbar::OnMouseMove(int x, int y, DWORD) {
  if (!IsActive()) return 1;
  const POINT pt{x, y};
  if (m_nPressed) {
    POINT at = GetPosition();
    if (CElementContainer* parent = GetParent()) at.x -= parent->GetPosition().x, at.y -= parent->GetPosition().y;
    PostControlMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x + at.x, y + at.y));
  }
  if (!m_bUpPressed) SetState(m_nUpState, In(kFirst, pt) ? 1 : 0);
  if (!m_bDownPressed) SetState(m_nDownState, In(kSecond, pt) ? 1 : 0);
  if (!m_bThumbPressed) SetState(m_nThumbState, In(kThumb, pt) ? 1 : 0);
  if (m_bUpPressed) m_bOutUp = !In(kFirst, pt);
  if (m_bDownPressed) m_bOutDown = !In(kSecond, pt);
  if (m_bPageBeforePressed) m_bOutPageBefore = !In(kBefore, pt);
  if (m_bPageAfterPressed) m_bOutPageAfter = !In(kAfter, pt);
  if (m_bThumbPressed) m_bDragging = true;
  if (m_bDragging) {
    const int h = GetClientSize().cy, a = m_nArrowHeight;
    const int clamped = std::clamp(y, a, std::max(a, h - a));
    m_nThumbOffset += clamped - m_ptDrag.y;
    m_ptDrag = {x, clamped};
    LimitThumbPosition();
    const int track = h - 2 * a;
    const int last = std::max(0, m_nCount - m_nPageSize);
    int position = last;
    // A track no longer than the thumb has no room to drag in: the condition holds before any division.
    if (m_nThumbOffset + m_nThumbLength - a < track)
      position = std::clamp((m_nThumbOffset - a) * m_nCount / track, 0, last);
    InvalidContainerRect(FALSE, nullptr);
    PostPosition(position);
  }
  return SkipMsg();
}

int CVerticalScrollbar::OnMouseLeave() {
  m_nUpState = m_nDownState = m_nThumbState = 0;
  InvalidContainerRect(FALSE, nullptr);
  return 1;
}

int CVerticalScrollbar::OnSize(UINT, int, int) {
  UpdateThumbPos(m_nCurPos);
  return 1;
}

int CVerticalScrollbar::OnPaint(CPaintDC* pdc) {
  InitSkinVerticalScrollbarNew();
  CBitmap* const* b = m_pBitmaps;
  CDC* dc = pdc;
  if (!dc || !b[0] || !b[1] || !b[2] || !b[3] || !b[4]) return 0;
  const int w = GetClientSize().cx, h = GetClientSize().cy, aw = m_nArrowWidth, ah = m_nArrowHeight;
  CMemDC mem(dc, RECT{0, 0, w, h});
  mem.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  if (w == 0) return 1;
  CLightCanvas canvas(&mem);
  if (!canvas.PrepareMemDC()) return 1;
  CDC& src = *canvas.GetMemDC();
  const RECT first{0, 0, aw, ah}, span{0, ah, aw, h - ah}, second{0, h - ah, aw, h};
  if (ThreeStates()) {
    shellcraft::Blit(mem, src, b[0], first, {aw * m_nUpState, 0, aw * m_nUpState + aw, ah});
    shellcraft::Blit(mem, src, b[2], span, shellcraft::Whole(b[2]));
    shellcraft::Blit(mem, src, b[1], second, {aw * m_nDownState, 0, aw * m_nDownState + aw, ah});
  } else {
    shellcraft::Blit(mem, src, b[0], first, shellcraft::Whole(b[0]));
    shellcraft::Blit(mem, src, b[2], span, shellcraft::Whole(b[2]));
    shellcraft::Blit(mem, src, b[1], second, shellcraft::Whole(b[1]));
  }
  if (m_nPageSize >= m_nCount) return 1;  // everything fits: no thumb
  const int start = m_nThumbOffset, end = m_nThumbOffset + m_nThumbLength, x = m_nThumbAcross;
  const SIZE p1 = shellcraft::SizeOf(b[3]), p2 = shellcraft::SizeOf(b[4]);
  if (ThreeStates()) {
    const int col = aw * m_nThumbState;
    shellcraft::Blit(mem, src, b[3], {x, start, x + p1.cx / 3, start + p1.cy}, {col, 0, col + p1.cx / 3, p1.cy});
    const int k = (m_nSkinType == 3 || m_nSkinType == 4) ? 2 : 1;
    for (int y = start + p1.cy - k; p2.cy > 0 && y + p2.cy <= end; ++y)
      shellcraft::Blit(mem, src, b[4], {x, y, x + p2.cx / 3, y + p2.cy}, {col, 0, col + p2.cx / 3, p2.cy});
    if (b[5]) {
      const SIZE grip = shellcraft::SizeOf(b[5]);
      if (grip.cy < m_nThumbLength) {
        const int gy = start + (m_nThumbLength - grip.cy) / 2;
        shellcraft::Blit(mem, src, b[5], {x, gy, x + grip.cx / 3, gy + grip.cy}, {col, 0, col + grip.cx / 3, grip.cy});
      }
    }
  } else {
    shellcraft::Blit(mem, src, b[3], {x, start, x + p1.cx, start + p1.cy}, shellcraft::Whole(b[3]));
    shellcraft::Blit(mem, src, b[4], {x, start + p1.cy, x + p2.cx, end}, shellcraft::Whole(b[4]));
  }
  return 1;
}
