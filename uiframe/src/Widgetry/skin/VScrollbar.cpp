#include "VScrollbar.h"

#include <algorithm>
#include <cmath>

#include "ElementSupport.h"
#include "LightCanvas.h"
#include "PaletteImages.h"
#include "SkinBitmap.h"
#include "SkinServices.h"
#include "mfc/dcwnd.h"
#include "ui/cursor.h"
#include "win/message.h"

namespace {

using ElementSupport::Inside;

struct VSkin {
  const wchar_t *up, *down, *track, *thumbTop, *thumbMid, *grip;
};

// Styles 0 and 2 to 6; style 1 is flat.
const VSkin* SkinOf(int style) {
  static const VSkin skins[] = {
      {L"scroll_bar.UpArrow", L"scroll_bar.DownArrow", L"scroll_bar.VSPAN", L"scroll_bar.VThumb1",
       L"scroll_bar.VThumb2", L"scroll_bar.bot"},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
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
  return style >= 0 && style <= 6 && style != 1 ? &skins[style] : nullptr;
}

bool IsCellStyle(int style) { return style == 0 || (style >= 4 && style <= 6); }

std::shared_ptr<CBitmap> Load(const wchar_t* key) { return key ? PaletteImages::GetBitmap(key) : nullptr; }

}  // namespace

CVScrollbar::~CVScrollbar() { ElementSupport::StopAllTimers(*this); }

int CVScrollbar::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CElementContainer::InitObject(name, info)) return 0;
  for (UINT m : {WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SIZE, WM_MOUSELEAVE}) RegisterMessage(m);
  InitSkinVerticalScrollbarNew(m_nStyle);
  return 1;
}

void CVScrollbar::InitVScrollBar(int style) {
  m_nStyle = style;
  InitSkinVerticalScrollbarNew(style);
  m_nThumbX = style >= 1 && style <= 3 ? 1 : 0;
  m_nThumbTop = m_nArrowHeight;
}

void CVScrollbar::InitSkinVerticalScrollbarNew(int style) {
  if (style == 1) {
    m_bmUp = m_bmDown = m_bmTrack = m_bmThumbTop = m_bmThumbMid = m_bmGrip = nullptr;
    m_crThumb = SkinServices::GetDuiColor(L"ScrollBar.Thumb.Bk.Normal");
    m_crThumbHover = SkinServices::GetDuiColor(L"ScrollBar.Thumb.Bk.Hover");
    m_crBk = SkinServices::GetDuiColor(L"ScrollBar.Bk");
    m_nArrowWidth = m_nBarWidth;
    m_nArrowHeight = 2;
    m_nMinThumb = SkinServices::Scale(10);
    return;
  }
  const VSkin* skin = SkinOf(style);
  if (!skin) return;  // an unknown style keeps what was loaded before
  m_bmUp = Load(skin->up);
  m_bmDown = Load(skin->down);
  m_bmTrack = Load(skin->track);
  m_bmThumbTop = Load(skin->thumbTop);
  m_bmThumbMid = Load(skin->thumbMid);
  m_bmGrip = Load(skin->grip);
  const SIZE up = SkinBitmap::SizeOf(m_bmUp);
  if (m_bmUp) {
    m_nArrowWidth = IsCellStyle(style) ? up.cx / 3 : up.cx;
    m_nArrowHeight = up.cy;
    if (style >= 4) m_nBarWidth = m_nArrowWidth;
  }
  if (IsCellStyle(style) && m_bmThumbTop) m_nMinThumb = SkinBitmap::SizeOf(m_bmThumbTop).cy;
}

void CVScrollbar::SetRowNumber(int rows) {
  m_nRows = rows;
  CalaThumbLength();
}

void CVScrollbar::SetPageSize(int page) {
  m_nPage = page;
  CalaThumbLength();
}

void CVScrollbar::SetWidth(int width) { m_nBarWidth = SkinServices::Scale(width); }

void CVScrollbar::CalaThumbLength() {
  if (m_nPage < 0) {
    m_nThumbLength = 0;
    return;
  }
  if (m_nPage == 0 || m_nRows <= 0) return;
  const int reserved = m_nStyle == 1 ? m_nArrowWidth + m_nBarWidth
                                     : SkinBitmap::SizeOf(m_bmUp).cy + SkinBitmap::SizeOf(m_bmDown).cy;
  int length = m_nPage < m_nRows ? (Hel() - reserved) * m_nPage / m_nRows : m_nMinThumb;
  m_nThumbLength = std::max(length, m_nMinThumb);
}

void CVScrollbar::LimitThumbPosition() {
  if (m_nThumbTop + m_nThumbLength > Hel() - m_nArrowHeight) m_nThumbTop = Hel() - m_nThumbLength - m_nArrowHeight;
  if (m_nThumbTop < m_nArrowHeight) m_nThumbTop = m_nArrowHeight;
}

int CVScrollbar::UpdateThumbPos(int row) {
  if (row < 0 || row > m_nRows || m_nRows <= 0) return 0;
  m_nPosition = row;
  const int h = m_nArrowHeight;
  if (!m_bDragging) {
    const double step = m_nRows < m_nPage ? 0.0 : static_cast<double>(Hel() - 2 * h) / m_nRows;
    m_nThumbTop = h + static_cast<int>(std::trunc(row * step));
    if (row != 0 && row >= m_nRows - m_nPage) m_nThumbTop = Hel() - m_nThumbLength - h;
  }
  // A held page click stops once the thumb has reached the point pressed.
  if (m_bPageUpPressed && !Inside({0, h, m_nArrowWidth, m_nThumbTop}, m_ptPageUp)) m_bOutPageUp = true;
  if (m_bPageDownPressed && !Inside({0, m_nThumbTop + m_nThumbLength, m_nArrowWidth, Hel() - h}, m_ptPageDown))
    m_bOutPageDown = true;
  LimitThumbPosition();
  Repaint();
  return 1;
}

void CVScrollbar::MoveTo(int row) {
  PostControlMessage(kNotifyMessage, 1, row);
  UpdateThumbPos(row);
}

int CVScrollbar::OnLButtonDown(POINT p) {
  if (!IsActive()) return 1;
  SetCapture();
  m_bCaptured = 1;
  const int extra = m_nStyle == 1 ? 2 : 0;
  if (HasThumb() && Inside(Thumb(), p)) {
    m_bThumbPressed = true;
    m_ptLastDrag = p;
    if (p.x < 0 || p.y <= 0 || p.y >= Hel() - m_nArrowHeight) return 0;
    if (m_nThumbState != 2) {
      m_nThumbState = 2;
      Repaint();
    }
  } else if (Inside(DownArrow(), p)) {
    m_bDownPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutDown = false;
    if (m_nDownState != 2) m_nDownState = 2, Repaint();
  } else if (Inside(UpArrow(), p)) {
    m_bUpPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutUp = false;
    if (m_nUpState != 2) m_nUpState = 2, Repaint();
  } else if (Inside(PageUp(extra), p)) {
    m_bPageUpPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutPageUp = false;
    m_ptPageUp = p;
  } else if (Inside(PageDown(extra), p)) {
    m_bPageDownPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutPageDown = false;
    m_ptPageDown = p;
  }
  return SkipMsg();
}

int CVScrollbar::OnMouseMove(int x, int y, DWORD) {
  if (!IsActive()) return 1;
  const POINT p{x, y};
  if (m_bCaptured) {
    POINT offset{0, 0};
    if (CElementContainer* parent = GetParent()) {
      const POINT mine = GetPosition(), theirs = parent->GetPosition();
      offset = {mine.x - theirs.x, mine.y - theirs.y};
    }
    PostControlMessage(WM_MOUSEMOVE, 0, (y + offset.y) * 65536 + ((x + offset.x) & 0xFFFF));
  }
  bool changed = false;
  auto hover = [&](int& state, bool pressed, const RECT& part) {
    if (pressed) return;
    const int now = Inside(part, p) ? 1 : 0;
    if (now) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (now != state) state = now, changed = true;
  };
  hover(m_nUpState, m_bUpPressed, UpArrow());
  hover(m_nDownState, m_bDownPressed, DownArrow());
  hover(m_nThumbState, m_bThumbPressed, Thumb());
  if (changed) Repaint();
  if (m_bThumbPressed) m_bDragging = true;
  if (m_bDownPressed) m_bOutDown = !Inside(DownArrow(), p);
  if (m_bUpPressed) m_bOutUp = !Inside(UpArrow(), p);
  if (m_bPageUpPressed) m_bOutPageUp = !Inside(PageUp(), p);
  if (m_bPageDownPressed) m_bOutPageDown = !Inside(PageDown(), p);
  if (m_bDragging) {
    const int h = m_nArrowHeight, track = Hel() - 2 * h;
    const int y2 = std::clamp(y, h, std::max(h, Hel() - h));
    m_nThumbTop += y2 - m_ptLastDrag.y;
    m_ptLastDrag = {x, y2};
    LimitThumbPosition();
    // An empty track maps every thumb place to the first row.
    int row = track > 0 ? (m_nThumbTop - h) * m_nRows / track : 0;
    row = std::max(std::min(row, m_nRows - m_nPage), 0);
    if (track > 0 && m_nThumbTop - h + m_nThumbLength >= track) row = std::max(m_nRows - m_nPage, 0);
    Repaint();
    MoveTo(row);
  }
  return SkipMsg();
}

int CVScrollbar::OnLButtonUp(POINT p) {
  const std::pair<bool*, int> repeats[] = {{&m_bRowDownRepeat, V_DOWN_ONE_ROW},
                                           {&m_bRowUpRepeat, V_UP_ONE_ROW},
                                           {&m_bPageUpRepeat, V_UP_ONE_PAGE},
                                           {&m_bPageDownRepeat, V_DOWN_ONE_PAGE}};
  for (auto [flag, id] : repeats)
    if (*flag) StopTimer(id), *flag = false;
  StopTimer(CHANGE_TIME_EVENT);  // a release before the delay leaves nothing to repeat
  ReleaseCapture();
  m_bCaptured = 0;
  const int last = m_nRows - m_nPage;
  if (m_bUpPressed && Inside(UpArrow(), p)) {
    if (m_nPosition > 0) MoveTo(m_nPosition - 1);
  } else if (m_bDownPressed && Inside(DownArrow(), p)) {
    if (m_nPosition < last) MoveTo(m_nPosition + 1);
  }
  if (m_bPageDownPressed && Inside(PageDown(), p)) {
    if (m_nPosition < last) MoveTo(std::min(m_nPosition + m_nPage, last));
  } else if (m_bPageUpPressed && Inside(PageUp(), p)) {
    if (m_nPosition > 0) MoveTo(std::max(m_nPosition - m_nPage, 0));
  }
  m_bUpPressed = m_bDownPressed = m_bDragging = m_bThumbPressed = m_bPageUpPressed = m_bPageDownPressed = false;
  if (m_nUpState == 2) m_nUpState = 0;
  if (m_nDownState == 2) m_nDownState = 0;
  if (m_nThumbState == 2) m_nThumbState = 0;
  return 1;
}

int CVScrollbar::OnTimer(DWORD id) {
  const int last = m_nRows - m_nPage;
  switch (id) {
    case CHANGE_TIME_EVENT: {
      int repeat = 0;
      bool* flag = nullptr;
      if (m_bDownPressed) repeat = V_DOWN_ONE_ROW, flag = &m_bRowDownRepeat;
      else if (m_bUpPressed) repeat = V_UP_ONE_ROW, flag = &m_bRowUpRepeat;
      else if (m_bPageUpPressed) repeat = V_UP_ONE_PAGE, flag = &m_bPageUpRepeat;
      else if (m_bPageDownPressed) repeat = V_DOWN_ONE_PAGE, flag = &m_bPageDownRepeat;
      if (!flag) break;
      StopTimer(CHANGE_TIME_EVENT);
      StartTimer(repeat, m_nRepeat);
      *flag = true;
      break;
    }
    case V_DOWN_ONE_ROW:
      if (!m_bOutDown && m_nPosition < last) MoveTo(m_nPosition + 1);
      break;
    case V_UP_ONE_ROW:
      if (!m_bOutUp && m_nPosition > 0) MoveTo(m_nPosition - 1);
      break;
    case V_UP_ONE_PAGE:
      if (!m_bOutPageUp && m_nPosition > 0) MoveTo(std::max(m_nPosition - m_nPage, 0));
      break;
    case V_DOWN_ONE_PAGE:
      if (!m_bOutPageDown && m_nPosition < last) MoveTo(std::min(m_nPosition + m_nPage, last));
      break;
    default:
      break;
  }
  return 1;
}

int CVScrollbar::OnMouseLeave() {
  m_nUpState = m_nDownState = m_nThumbState = 0;
  Repaint();
  return 1;
}

int CVScrollbar::OnSize(UINT, int, int) {
  UpdateThumbPos(m_nPosition);
  return 1;
}

int CVScrollbar::OnPaint(CPaintDC* dc) {
  if (!dc) return 1;
  InitSkinVerticalScrollbarNew(m_nStyle);
  const SIZE size = GetClientSize();
  const RECT rect{0, 0, size.cx, size.cy};
  CMemoryDC buffer(dc, &rect);
  CLightCanvas canvas(&buffer);
  if (m_nStyle == 1) canvas.FillRectWithBorder(&rect, m_crBk, m_crBk);
  else canvas.FillRectWithBorder(&rect, CLR_INVALID, 0);
  if (size.cx <= 0 || size.cy <= 0) return 1;
  const int wa = m_nArrowWidth, h = m_nArrowHeight, hel = size.cy, t = m_nThumbTop, l = m_nThumbLength;
  const int x = m_nThumbX;
  if (IsCellStyle(m_nStyle)) {
    canvas.DrawBitmapPart(0, 0, wa, h, m_bmUp.get(), m_nUpState * wa, 0, wa, h, CLR_INVALID);
    canvas.StretchBitmap(0, h, wa, hel - 2 * h, m_bmTrack.get(), CLR_INVALID);
    canvas.DrawBitmapPart(0, hel - h, wa, h, m_bmDown.get(), m_nDownState * wa, 0, wa, h, CLR_INVALID);
  } else if (m_nStyle != 1) {
    canvas.StretchBitmap(0, 0, wa, h, m_bmUp.get(), CLR_INVALID);
    canvas.StretchBitmap(0, h, wa, hel - 2 * h, m_bmTrack.get(), CLR_INVALID);
    canvas.StretchBitmap(0, hel - h, wa, h, m_bmDown.get(), CLR_INVALID);
  }
  if (!HasThumb()) return 1;
  if (m_nStyle == 1) {
    const RECT thumb{2, t, m_nBarWidth - 1, t + l};
    const COLORREF c = m_nThumbState ? m_crThumbHover : m_crThumb;
    canvas.FillRectWithBorder(&thumb, c, c);
  } else if (IsCellStyle(m_nStyle)) {
    const SIZE top = SkinBitmap::SizeOf(m_bmThumbTop), mid = SkinBitmap::SizeOf(m_bmThumbMid),
               grip = SkinBitmap::SizeOf(m_bmGrip);
    const int topW = top.cx / 3, midW = mid.cx / 3, gripW = grip.cx / 3;
    canvas.DrawBitmapPart(0, t, topW, top.cy, m_bmThumbTop.get(), m_nThumbState * wa, 0, topW, top.cy, CLR_INVALID);
    const int k = m_nStyle == 4 || m_nStyle == 5 ? 2 : 0;
    if (mid.cy > 0)
      for (int y = t + top.cy - k; y + mid.cy <= t + l; ++y)
        canvas.DrawBitmapPart(x, y, midW, mid.cy, m_bmThumbMid.get(), m_nThumbState * midW, 0, midW, mid.cy,
                              CLR_INVALID);
    if (m_bmGrip && grip.cy < l)
      canvas.DrawBitmapPart(x, t + (l - grip.cy) / 2, gripW, grip.cy, m_bmGrip.get(), m_nThumbState * gripW, 0, gripW,
                            grip.cy, CLR_INVALID);
  } else {
    const SIZE top = SkinBitmap::SizeOf(m_bmThumbTop), mid = SkinBitmap::SizeOf(m_bmThumbMid);
    canvas.StretchBitmap(x, t, top.cx, top.cy, m_bmThumbTop.get(), CLR_INVALID);
    canvas.StretchBitmap(x, t + top.cy, mid.cx, l - top.cy, m_bmThumbMid.get(), CLR_INVALID);
  }
  return 1;
}
