// The horizontal element scroll bar.
#include <algorithm>

#include "BarSkin.h"
#include "LightCanvas.h"
#include "ScrollBars.h"
#include "mfc/dcwnd.h"
#include "win/message.h"

namespace {

enum Part { kThumb, kFirst, kSecond, kBefore, kAfter };
constexpr UINT kPositionMessage = 1345;

const shellcraft::BarSkinNames kSkins[] = {
    {L"scroll_bar.LeftArrow", L"scroll_bar.RightArrow", L"scroll_bar.HSPAN", L"scroll_bar.HThumb1",
     L"scroll_bar.HThumb2", L"scroll_bar.HBot"},
    {L"scroll_bar.LeftArrow_2", L"scroll_bar.RightArrow_2", L"scroll_bar.HSPAN_2", L"scroll_bar.HThumb1_2",
     L"scroll_bar.HThumb2_2", nullptr},
    {L"scroll_bar.LeftArrow_big", L"scroll_bar.RightArrow_big", L"scroll_bar.HSPAN_big", L"scroll_bar.HThumb1_big",
     L"scroll_bar.HThumb2_big", L"scroll_bar.HBot_big"},
    {L"scroll_bar.W_LeftArrow", L"scroll_bar.W_RightArrow", L"scroll_bar.W_HSPAN", L"scroll_bar.W_HThumb1",
     L"scroll_bar.W_HThumb2", L"scroll_bar.W_HBot"},
    {L"scroll_bar.TList.LeftArrow", L"scroll_bar.TList.RightArrow", L"scroll_bar.TList.HSPAN",
     L"scroll_bar.TList.HThumb1", L"scroll_bar.TList.HThumb2", L"scroll_bar.TList.HBot"},
};

}  // namespace

int CHorizontalScrollbar::InitObject(const wchar_t* param, _CONTAINER_INFO* info) {
  if (!CElementContainer::InitObject(param, info)) return 0;
  for (UINT m : {WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SIZE, WM_MOUSELEAVE}) RegisterMessage(m);
  InitSkinHorizontalScrollbarNew();
  return 1;
}

int CHorizontalScrollbar::InitSkinHorizontalScrollbarNew() {
  const bool known = m_nSkinType >= 0 && m_nSkinType < static_cast<int>(std::size(kSkins));
  shellcraft::LoadBarSkin(known ? &kSkins[m_nSkinType] : nullptr, m_pBitmaps);
  if (!m_pBitmaps[0]) return 0;
  const SIZE arrow = shellcraft::SizeOf(m_pBitmaps[0]);
  m_nArrowWidth = ThreeStates() ? arrow.cx / 3 : arrow.cx;
  m_nArrowHeight = arrow.cy;
  m_nHeight = m_nArrowHeight;
  return 1;
}

int CHorizontalScrollbar::InitHScrollBar(int type) {
  m_nSkinType = type;
  InitSkinHorizontalScrollbarNew();
  m_nThumbAcross = type == 1 ? 1 : 0;
  m_nThumbOffset = m_nArrowWidth;
  return 1;
}

int CHorizontalScrollbar::SetColumnNumber(int count) {
  m_nCount = count;
  return CalaThumbLength();
}

int CHorizontalScrollbar::SetPageSize(int size) {
  m_nPageSize = size;
  return CalaThumbLength();
}

int CHorizontalScrollbar::CalaThumbLength() {
  if (m_nPageSize <= 0 || m_nCount <= 0) return 0;
  const int divisor = ThreeStates() ? 3 : 1;
  const int track = GetClientSize().cx - shellcraft::SizeOf(m_pBitmaps[0]).cx / divisor -
                    shellcraft::SizeOf(m_pBitmaps[1]).cx / divisor;
  m_nThumbLength = track * m_nPageSize / m_nCount;
  return 1;
}

RECT CHorizontalScrollbar::Zone(int part) const {
  const int w = GetClientSize().cx, a = m_nArrowWidth, across = m_nArrowHeight;
  switch (part) {
    case kFirst: return {0, 0, a, across};
    case kSecond: return {w - a, 0, w, across};
    case kThumb: return {m_nThumbOffset, 0, m_nThumbOffset + m_nThumbLength, across};
    case kBefore: return {a, 0, m_nThumbOffset, across};
    default: return {m_nThumbOffset + m_nThumbLength, 0, w - a, across};
  }
}

bool CHorizontalScrollbar::In(int part, POINT pt) const {
  const RECT rc = Zone(part);
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

int CHorizontalScrollbar::LimitThumbPosition() {
  const int w = GetClientSize().cx;
  m_nThumbOffset = std::min(m_nThumbOffset, w - m_nArrowWidth - m_nThumbLength);
  m_nThumbOffset = std::max(m_nThumbOffset, m_nArrowWidth);
  return InvalidContainerRect(FALSE, nullptr);
}

int CHorizontalScrollbar::UpdateThumbPos(int position) {
  if (position < 0 || position > m_nCount || m_nCount <= 0) return 0;
  const int w = GetClientSize().cx;
  if (!m_bDragging) {
    m_nThumbOffset =
        m_nArrowWidth + static_cast<int>(static_cast<double>(w - 2 * m_nArrowWidth) / m_nCount * position);
    if (position == m_nCount - 1) m_nThumbOffset = w - m_nThumbLength - m_nArrowWidth;
  }
  m_nCurPos = position;
  if (m_bPageBeforePressed && !In(kBefore, m_ptPageBefore)) m_bOutPageBefore = true;
  if (m_bPageAfterPressed && !In(kAfter, m_ptPageAfter)) m_bOutPageAfter = true;
  LimitThumbPosition();
  return 1;
}

void CHorizontalScrollbar::PostPosition(int position) {
  PostControlMessage(kPositionMessage, 2, position);
  UpdateThumbPos(position);
}

void CHorizontalScrollbar::SetState(int& state, int value) {
  if (state == value) return;
  state = value;
  InvalidContainerRect(FALSE, nullptr);
}

int CHorizontalScrollbar::OnLButtonDown(POINT pt) {
  SetCapture();
  if (In(kThumb, pt)) {
    m_bThumbPressed = true;
    m_ptDrag = pt;
    SetState(m_nThumbState, 2);
  } else if (In(kFirst, pt)) {
    PressRepeating(m_bLeftPressed, m_bOutLeft);
    SetState(m_nLeftState, 2);
  } else if (In(kSecond, pt)) {
    PressRepeating(m_bRightPressed, m_bOutRight);
    SetState(m_nRightState, 2);
  } else if (In(kBefore, pt)) {
    PressRepeating(m_bPageBeforePressed, m_bOutPageBefore);
    m_ptPageBefore = pt;
  } else if (In(kAfter, pt)) {
    PressRepeating(m_bPageAfterPressed, m_bOutPageAfter);
    m_ptPageAfter = pt;
  }
  return SkipMsg();
}

int CHorizontalScrollbar::OnTimer(DWORD id) {
  const int last = m_nCount - m_nPageSize;
  switch (id) {
    case CHANGE_TIME_EVENT: {
      StopTimer(CHANGE_TIME_EVENT);
      auto start = [&](DWORD timer, bool& running) {
        StartTimer(timer, m_nRepeatInterval);
        running = true;
      };
      if (m_bLeftPressed)
        start(H_LEFT_ONE_ROW, m_bRepeat1);
      else if (m_bRightPressed)
        start(H_RIGHT_ONE_ROW, m_bRepeat2);
      else if (m_bPageBeforePressed)
        start(H_LEFT_ONE_PAGE, m_bRepeat3);
      else if (m_bPageAfterPressed)
        start(H_RIGHT_ONE_PAGE, m_bRepeat4);
      break;
    }
    case H_LEFT_ONE_ROW:
      if (!m_bOutLeft && m_nCurPos > 0) PostPosition(m_nCurPos - 1);
      break;
    case H_RIGHT_ONE_ROW:
      if (!m_bOutRight && m_nCurPos < last) PostPosition(m_nCurPos + 1);
      break;
    case H_LEFT_ONE_PAGE:
      if (!m_bOutPageBefore && m_nCurPos > 0) PostPosition(std::max(0, m_nCurPos - m_nPageSize));
      break;
    case H_RIGHT_ONE_PAGE:
      if (!m_bOutPageAfter && m_nCurPos < last) PostPosition(std::min(m_nCurPos + m_nPageSize, m_nCount - 1));
      break;
    default:
      break;
  }
  return 1;
}

int CHorizontalScrollbar::OnLButtonUp(POINT pt) {
  // The delay timer goes too: released before it fired, nothing is left to repeat.
  StopTimer(CHANGE_TIME_EVENT);
  for (auto [id, running] : {std::pair<DWORD, bool*>{H_LEFT_ONE_ROW, &m_bRepeat1}, {H_RIGHT_ONE_ROW, &m_bRepeat2},
                             {H_LEFT_ONE_PAGE, &m_bRepeat3}, {H_RIGHT_ONE_PAGE, &m_bRepeat4}})
    if (*running) StopTimer(id), *running = false;
  ReleaseCapture();
  const int last = m_nCount - m_nPageSize;
  if (m_bLeftPressed && In(kFirst, pt)) {
    if (m_nCurPos > 0) PostPosition(m_nCurPos - 1);
  } else if (m_bRightPressed && In(kSecond, pt)) {
    if (m_nCurPos < m_nCount - 1) PostPosition(m_nCurPos + 1);
  } else if (m_bPageBeforePressed && In(kBefore, pt)) {
    if (m_nCurPos <= last) PostPosition(std::max(0, m_nCurPos - m_nPageSize));
  } else if (m_bPageAfterPressed && In(kAfter, pt)) {
    if (m_nCurPos >= 0) PostPosition(std::min(m_nCurPos + m_nPageSize, last));
  }
  m_bLeftPressed = m_bRightPressed = m_bThumbPressed = m_bDragging = m_bPageBeforePressed = m_bPageAfterPressed =
      false;
  return 1;
}

int CHorizontalScrollbar::OnMouseMove(int x, int y, DWORD) {
  const POINT pt{x, y};
  if (!m_bLeftPressed) SetState(m_nLeftState, In(kFirst, pt) ? 1 : 0);
  if (!m_bRightPressed) SetState(m_nRightState, In(kSecond, pt) ? 1 : 0);
  if (!m_bThumbPressed) SetState(m_nThumbState, In(kThumb, pt) ? 1 : 0);
  if (m_bLeftPressed) m_bOutLeft = !In(kFirst, pt);
  if (m_bRightPressed) m_bOutRight = !In(kSecond, pt);
  if (m_bPageBeforePressed) m_bOutPageBefore = !In(kBefore, pt);
  if (m_bPageAfterPressed) m_bOutPageAfter = !In(kAfter, pt);
  if (m_bThumbPressed) m_bDragging = true;
  if (!m_bDragging) return SkipMsg();
  m_nThumbOffset += x - m_ptDrag.x;
  m_ptDrag = pt;
  LimitThumbPosition();
  const int track = GetClientSize().cx - 2 * m_nArrowWidth;
  const int last = std::max(0, m_nCount - m_nPageSize);
  int position = last;
  // A track no longer than the thumb has no room to drag in: the condition holds before any division.
  if (m_nThumbOffset + m_nThumbLength - m_nArrowWidth < track)
    position = std::clamp(static_cast<int>((m_nThumbOffset - m_nArrowWidth) * m_nCount / track), 0, last);
  InvalidContainerRect(FALSE, nullptr);
  PostPosition(position);
  return SkipMsg();
}

int CHorizontalScrollbar::OnMouseLeave() {
  m_nLeftState = m_nRightState = m_nThumbState = 0;
  InvalidContainerRect(FALSE, nullptr);
  return 1;
}

int CHorizontalScrollbar::OnSize(UINT, int, int) {
  UpdateThumbPos(m_nCurPos);
  return 1;
}

int CHorizontalScrollbar::OnPaint(CPaintDC* dc) { return Draw(dc); }

int CHorizontalScrollbar::Draw(CDC* dc) {
  InitSkinHorizontalScrollbarNew();
  CBitmap* const* b = m_pBitmaps;
  if (!dc || !b[0] || !b[1] || !b[2] || !b[3] || !b[4]) return 1;
  const int w = GetClientSize().cx, h = GetClientSize().cy, aw = m_nArrowWidth, ah = m_nArrowHeight;
  CMemDC mem(dc, RECT{0, 0, w, h});
  mem.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  CLightCanvas canvas(&mem);
  if (!canvas.PrepareMemDC()) return 1;
  CDC& src = *canvas.GetMemDC();
  const RECT first{0, 0, aw, ah}, span{aw, 0, w - aw, ah}, second{w - aw, 0, w, ah};
  if (ThreeStates()) {
    shellcraft::Blit(mem, src, b[0], first, {aw * m_nLeftState, 0, aw * m_nLeftState + aw, ah});
    shellcraft::Blit(mem, src, b[2], span, shellcraft::Whole(b[2]));
    shellcraft::Blit(mem, src, b[1], second, {aw * m_nRightState, 0, aw * m_nRightState + aw, ah});
  } else {
    shellcraft::Blit(mem, src, b[0], first, shellcraft::Whole(b[0]));
    shellcraft::Blit(mem, src, b[2], span, shellcraft::Whole(b[2]));
    shellcraft::Blit(mem, src, b[1], second, shellcraft::Whole(b[1]));
  }
  const int start = m_nThumbOffset, end = m_nThumbOffset + m_nThumbLength, y = m_nThumbAcross;
  const SIZE p1 = shellcraft::SizeOf(b[3]), p2 = shellcraft::SizeOf(b[4]);
  if (ThreeStates()) {
    const int row = ah * m_nThumbState;
    shellcraft::Blit(mem, src, b[3], {start, y, start + p1.cx, y + p1.cy / 3}, {0, row, p1.cx, row + p1.cy / 3});
    const int k = (m_nSkinType == 2 || m_nSkinType == 3) ? 2 : 1;
    for (int x = start + p1.cx - k; p2.cx > 0 && x + p2.cx <= end; ++x)
      shellcraft::Blit(mem, src, b[4], {x, y, x + p2.cx, y + p2.cy / 3}, {0, row, p2.cx, row + p2.cy / 3});
    if (b[5]) {
      const SIZE grip = shellcraft::SizeOf(b[5]);
      const int gw = grip.cx / 3;
      if (gw < m_nThumbLength) {
        const int gx = start + (m_nThumbLength - gw) / 2;
        shellcraft::Blit(mem, src, b[5], {gx, y, gx + gw, y + grip.cy},
                         {ah * m_nThumbState, 0, ah * m_nThumbState + gw, grip.cy});
      }
    }
  } else {
    shellcraft::Blit(mem, src, b[3], {start, y, start + p1.cx, y + p1.cy}, shellcraft::Whole(b[3]));
    shellcraft::Blit(mem, src, b[4], {start + p1.cx, y, end, y + p2.cy}, shellcraft::Whole(b[4]));
  }
  return 1;
}
