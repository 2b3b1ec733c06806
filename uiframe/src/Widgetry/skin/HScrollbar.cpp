#include "HScrollbar.h"

#include <algorithm>
#include <cmath>

#include "ElementSupport.h"
#include "LightCanvas.h"
#include "PaletteImages.h"
#include "SkinBitmap.h"
#include "SkinServices.h"
#include "mfc/dcwnd.h"
#include "win/message.h"

namespace {

using ElementSupport::Inside;

struct HSkin {
  const wchar_t *left, *right, *track, *cap, *mid, *grip;
};

const HSkin* SkinOf(int style) {
  static const HSkin skins[] = {
      {L"scroll_bar.LeftArrow", L"scroll_bar.RightArrow", L"scroll_bar.HSPAN", L"scroll_bar.HThumb1",
       L"scroll_bar.HThumb2", L"scroll_bar.HBot"},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {L"scroll_bar.LeftArrow_2", L"scroll_bar.RightArrow_2", L"scroll_bar.HSPAN_2", L"scroll_bar.HThumb1_2",
       L"scroll_bar.HThumb2_2", nullptr},
      {L"scroll_bar.LeftArrow_big", L"scroll_bar.RightArrow_big", L"scroll_bar.HSPAN_big", L"scroll_bar.HThumb1_big",
       L"scroll_bar.HThumb2_big", L"scroll_bar.HBot_big"},
      {L"scroll_bar.W_LeftArrow", L"scroll_bar.W_RightArrow", L"scroll_bar.W_HSPAN", L"scroll_bar.W_HThumb1",
       L"scroll_bar.W_HThumb2", L"scroll_bar.W_HBot"},
      {L"scroll_bar.TList.LeftArrow", L"scroll_bar.TList.RightArrow", L"scroll_bar.TList.HSPAN",
       L"scroll_bar.TList.HThumb1", L"scroll_bar.TList.HThumb2", L"scroll_bar.TList.HBot"},
  };
  return style >= 0 && style <= 5 && style != 1 ? &skins[style] : nullptr;
}

std::shared_ptr<CBitmap> Load(const wchar_t* key) { return key ? PaletteImages::GetBitmap(key) : nullptr; }

int g_nLastWidth = 0;  // the last width any horizontal bar was sized to, shared by all of them

}  // namespace

CHScrollbar::~CHScrollbar() { ElementSupport::StopAllTimers(*this); }

int CHScrollbar::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CElementContainer::InitObject(name, info)) return 0;
  for (UINT m : {WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SIZE, WM_MOUSELEAVE}) RegisterMessage(m);
  InitSkinHorizontalScrollbarNew(m_nStyle);
  return 1;
}

void CHScrollbar::InitHScrollBar(int style) {
  m_nStyle = style;
  InitSkinHorizontalScrollbarNew(style);
  m_nThumbY = style == 1 || style == 2 ? 1 : 0;
  m_nThumbX = m_nArrowWidth;
}

void CHScrollbar::InitSkinHorizontalScrollbarNew(int style) {
  if (style == 1) {
    m_bmLeft = m_bmRight = m_bmTrack = m_bmCap = m_bmMid = m_bmGrip = nullptr;
    m_crThumb = SkinServices::GetDuiColor(L"ScrollBar.Thumb.Bk.Normal");
    m_crThumbHover = SkinServices::GetDuiColor(L"ScrollBar.Thumb.Bk.Hover");
    m_crBk = SkinServices::GetDuiColor(L"ScrollBar.Bk");
    if (CComPtr<CSysDPI> dpi = SkinServices::Dpi()) {
      m_nArrowWidth = 2;
      m_nDrawHeight = dpi->Scale(11);
    }
    return;
  }
  const HSkin* skin = SkinOf(style);
  if (!skin) return;
  m_bmLeft = Load(skin->left);
  m_bmRight = Load(skin->right);
  m_bmTrack = Load(skin->track);
  m_bmCap = Load(skin->cap);
  m_bmMid = Load(skin->mid);
  m_bmGrip = Load(skin->grip);
  if (!m_bmLeft) return;
  const SIZE left = SkinBitmap::SizeOf(m_bmLeft);
  if (style == 0) {
    m_nArrowWidth = left.cx / 3;
    m_nDrawHeight = left.cy;
  } else if (style == 2) {
    m_nArrowWidth = left.cx;
    m_nHitHeight = m_nDrawHeight = left.cy;
  } else {
    m_nArrowWidth = left.cx / 3;
    m_nHitHeight = m_nDrawHeight = left.cy;
  }
}

void CHScrollbar::SetColumnNumber(int columns) {
  m_nColumns = columns;
  CalaThumbLength();
}

void CHScrollbar::SetPageSize(int page) {
  m_nPage = page;
  CalaThumbLength();
}

void CHScrollbar::SetHeight(int height) { m_nHitHeight = SkinServices::Scale(height); }
void CHScrollbar::SetWidth(int width) { m_nWidth = SkinServices::Scale(width); }

void CHScrollbar::CalaThumbLength() {
  if (m_nPage <= 0 || m_nColumns <= 0) return;
  int reserved = 0;
  if (m_nStyle == 1) {
    reserved = m_nArrowWidth + m_nHitHeight;
  } else {
    const int divide = IsCellStyle() ? 3 : 1;
    reserved = SkinBitmap::SizeOf(m_bmLeft).cx / divide + SkinBitmap::SizeOf(m_bmRight).cx / divide;
  }
  m_nThumbLength = (Wel() - reserved) * m_nPage / m_nColumns;
}

void CHScrollbar::LimitThumbPosition() {
  if (m_nThumbX > Wel() - m_nArrowWidth - m_nThumbLength) m_nThumbX = Wel() - m_nArrowWidth - m_nThumbLength;
  if (m_nThumbX < m_nArrowWidth) m_nThumbX = m_nArrowWidth;
}

int CHScrollbar::UpdateThumbPos(int column, bool recompute) {
  if (column < 0 || column > m_nColumns || m_nColumns <= 0) return 0;
  const int wa = m_nArrowWidth;
  if (recompute) {
    m_nThumbX = wa + static_cast<int>(std::trunc(static_cast<double>(Wel() - 2 * wa) / m_nColumns * column));
    if (column == m_nColumns - 1) m_nThumbX = Wel() - m_nThumbLength - wa;
  }
  m_nPosition = column;
  if (m_bPageLeftPressed && !Inside({wa, 0, m_nThumbX, m_nDrawHeight}, m_ptPageLeft)) m_bOutPageLeft = true;
  if (m_bPageRightPressed && !Inside({m_nThumbX + m_nThumbLength, 0, Wel() - wa, m_nDrawHeight}, m_ptPageRight))
    m_bOutPageRight = true;
  LimitThumbPosition();
  Repaint();
  return 1;
}

void CHScrollbar::MoveTo(int column, bool recompute) {
  PostControlMessage(kNotifyMessage, 2, column);
  UpdateThumbPos(column, recompute);
}

int CHScrollbar::OnLButtonDown(POINT p) {
  SetCapture();
  if (Inside(Thumb(), p)) {
    m_bDragging = true;
    m_ptLastDrag = p;
    if (m_nThumbState != 2) m_nThumbState = 2, Repaint();
  } else if (Inside(LeftArrow(), p)) {
    m_bLeftPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutLeft = false;
    if (m_nLeftState != 2) m_nLeftState = 2, Repaint();
  } else if (Inside(RightArrow(), p)) {
    m_bRightPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutRight = false;
    if (m_nRightState != 2) m_nRightState = 2, Repaint();
  } else if (Inside(PageLeft(), p)) {
    m_bPageLeftPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutPageLeft = false;
    m_ptPageLeft = p;
  } else if (Inside(PageRight(), p)) {
    m_bPageRightPressed = true;
    StartTimer(CHANGE_TIME_EVENT, m_nDelay);
    m_bOutPageRight = false;
    m_ptPageRight = p;
  }
  return SkipMsg();
}

int CHScrollbar::OnMouseMove(int x, int y, DWORD) {
  const POINT p{x, y};
  bool changed = false;
  auto hover = [&](int& state, bool pressed, const RECT& part) {
    if (pressed) return;
    const int now = Inside(part, p) ? 1 : 0;
    if (now != state) state = now, changed = true;
  };
  hover(m_nLeftState, m_bLeftPressed, LeftArrow());
  hover(m_nRightState, m_bRightPressed, RightArrow());
  hover(m_nThumbState, m_bDragging, Thumb());
  if (changed) Repaint();
  if (m_bLeftPressed) m_bOutLeft = !Inside(LeftArrow(), p);
  if (m_bRightPressed) m_bOutRight = !Inside(RightArrow(), p);
  if (m_bPageLeftPressed) m_bOutPageLeft = !Inside(PageLeft(), p);
  if (m_bPageRightPressed) m_bOutPageRight = !Inside(PageRight(), p);
  if (m_bDragging && x != m_ptLastDrag.x) {
    m_nThumbX += x - m_ptLastDrag.x;
    m_ptLastDrag = p;
    LimitThumbPosition();
    Repaint();
    const int wa = m_nArrowWidth, track = Wel() - 2 * wa;
    // An empty track maps every thumb place to the first column.
    int column = track > 0 ? static_cast<int>(std::trunc(static_cast<double>(m_nThumbX - wa) * m_nColumns / track)) : 0;
    column = std::max(std::min(column, m_nColumns - m_nPage), 0);
    if (track > 0 && m_nThumbX + m_nThumbLength - wa >= track) column = std::max(m_nColumns - m_nPage, 0);
    MoveTo(column, false);
  }
  return SkipMsg();
}

int CHScrollbar::OnLButtonUp(POINT p) {
  const std::pair<bool*, int> repeats[] = {{&m_bLeftRepeat, H_LEFT_ONE_ROW},
                                           {&m_bRightRepeat, H_RIGHT_ONE_ROW},
                                           {&m_bPageLeftRepeat, H_LEFT_ONE_PAGE},
                                           {&m_bPageRightRepeat, H_RIGHT_ONE_PAGE}};
  for (auto [flag, id] : repeats)
    if (*flag) StopTimer(id), *flag = false;
  StopTimer(CHANGE_TIME_EVENT);
  ReleaseCapture();
  if (m_bLeftPressed && Inside(LeftArrow(), p) && m_nPosition > 0) MoveTo(m_nPosition - 1, false);
  if (m_bRightPressed && Inside(RightArrow(), p) && m_nPosition < m_nColumns - 1) MoveTo(m_nPosition + 1, false);
  if (m_bPageLeftPressed && Inside(PageLeft(), p)) {
    if (m_nColumns - m_nPage >= m_nPosition) MoveTo(std::max(m_nPosition - m_nPage, 0), true);
  } else if (m_bPageRightPressed && Inside(PageRight(), p)) {
    if (m_nPosition >= 0) MoveTo(std::min(m_nPosition + m_nPage, m_nColumns - m_nPage), true);
  }
  m_bRightPressed = m_bLeftPressed = m_bDragging = m_bPageLeftPressed = m_bPageRightPressed = false;
  if (m_nLeftState == 2) m_nLeftState = 0;
  if (m_nRightState == 2) m_nRightState = 0;
  if (m_nThumbState == 2) m_nThumbState = 0;
  return 1;
}

int CHScrollbar::OnTimer(DWORD id) {
  const int last = m_nColumns - m_nPage;
  switch (id) {
    case CHANGE_TIME_EVENT: {
      int repeat = 0;
      bool* flag = nullptr;
      if (m_bLeftPressed) repeat = H_LEFT_ONE_ROW, flag = &m_bLeftRepeat;
      else if (m_bRightPressed) repeat = H_RIGHT_ONE_ROW, flag = &m_bRightRepeat;
      else if (m_bPageLeftPressed) repeat = H_LEFT_ONE_PAGE, flag = &m_bPageLeftRepeat;
      else if (m_bPageRightPressed) repeat = H_RIGHT_ONE_PAGE, flag = &m_bPageRightRepeat;
      if (!flag) break;
      StopTimer(CHANGE_TIME_EVENT);
      StartTimer(repeat, m_nRepeat);
      *flag = true;
      break;
    }
    case H_LEFT_ONE_ROW:
      if (!m_bOutLeft && m_nPosition > 0) MoveTo(m_nPosition - 1, true);
      break;
    case H_RIGHT_ONE_ROW:
      if (!m_bOutRight && m_nPosition < last) MoveTo(m_nPosition + 1, true);
      break;
    case H_LEFT_ONE_PAGE:
      if (!m_bOutPageLeft && m_nPosition > 0) MoveTo(std::max(m_nPosition - m_nPage, 0), true);
      break;
    case H_RIGHT_ONE_PAGE:
      if (!m_bOutPageRight && m_nPosition < last) MoveTo(std::min(m_nPosition + m_nPage, m_nColumns - 1), true);
      break;
    default:
      break;
  }
  return 1;
}

int CHScrollbar::OnSize(UINT, int cx, int) {
  if (cx == g_nLastWidth) {
    UpdateThumbPos(m_nPosition, false);
  } else {
    g_nLastWidth = cx;
    UpdateThumbPos(m_nPosition, true);
  }
  return 1;
}

int CHScrollbar::OnMouseLeave() {
  m_nLeftState = m_nRightState = m_nThumbState = 0;
  Repaint();
  return 1;
}

int CHScrollbar::OnPaint(CPaintDC* dc) {
  if (!dc) return 1;
  InitSkinHorizontalScrollbarNew(m_nStyle);
  if (m_nStyle != 1 && !(m_bmLeft && m_bmRight && m_bmTrack && m_bmCap && m_bmMid)) return 1;
  const SIZE size = GetClientSize();
  const RECT rect{0, 0, size.cx, size.cy};
  CMemoryDC buffer(dc, &rect);
  CLightCanvas canvas(&buffer);
  if (m_nStyle == 1) canvas.FillRectWithBorder(&rect, m_crBk, m_crBk);
  else canvas.FillRectWithBorder(&rect, CLR_INVALID, 0);
  const int wa = m_nArrowWidth, hd = m_nDrawHeight, wel = size.cx, x0 = m_nThumbX, l = m_nThumbLength,
            yo = m_nThumbY;
  if (IsCellStyle()) {
    canvas.DrawBitmapPart(0, 0, wa, hd, m_bmLeft.get(), wa * m_nLeftState, 0, wa, hd, CLR_INVALID);
    canvas.StretchBitmap(wa, 0, wel - 2 * wa, hd, m_bmTrack.get(), CLR_INVALID);
    canvas.DrawBitmapPart(wel - wa, 0, wa, hd, m_bmRight.get(), wa * m_nRightState, 0, wa, hd, CLR_INVALID);
    const SIZE cap = SkinBitmap::SizeOf(m_bmCap), mid = SkinBitmap::SizeOf(m_bmMid), grip = SkinBitmap::SizeOf(m_bmGrip);
    canvas.DrawBitmapPart(x0, yo, cap.cx, cap.cy / 3, m_bmCap.get(), 0, m_nThumbState * hd, cap.cx, cap.cy / 3,
                          CLR_INVALID);
    const int k = m_nStyle == 3 || m_nStyle == 4 ? 2 : 1;
    if (mid.cx > 0)
      for (int x = x0 + cap.cx - k; x + mid.cx <= x0 + l; ++x)
        canvas.DrawBitmapPart(x, yo, mid.cx, mid.cy / 3, m_bmMid.get(), 0, m_nThumbState * hd, mid.cx, mid.cy / 3,
                              CLR_INVALID);
    if (m_bmGrip && grip.cx / 3 < l)
      canvas.DrawBitmapPart(x0 + (l - grip.cx / 3) / 2, yo, grip.cx / 3, grip.cy, m_bmGrip.get(), m_nThumbState * hd, 0,
                            grip.cx / 3, grip.cy, CLR_INVALID);
  } else if (m_nStyle == 1) {
    const RECT thumb{x0, 2, x0 + l, size.cy - 3};
    const COLORREF c = m_nThumbState ? m_crThumbHover : m_crThumb;
    canvas.FillRectWithBorder(&thumb, c, c);
  } else {
    canvas.StretchBitmap(0, 0, wa, hd, m_bmLeft.get(), CLR_INVALID);
    canvas.StretchBitmap(wa, 0, wel - 2 * wa, hd, m_bmTrack.get(), CLR_INVALID);
    canvas.StretchBitmap(wel - wa, 0, wa, hd, m_bmRight.get(), CLR_INVALID);
    const SIZE cap = SkinBitmap::SizeOf(m_bmCap), mid = SkinBitmap::SizeOf(m_bmMid);
    canvas.StretchBitmap(x0, yo, cap.cx, cap.cy, m_bmCap.get(), CLR_INVALID);
    canvas.StretchBitmap(x0 + cap.cx, yo, l - cap.cx, mid.cy, m_bmMid.get(), CLR_INVALID);
  }
  return 1;
}
