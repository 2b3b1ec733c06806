// The self-drawn push button: colours and bitmaps per state, hover and press tracking, the shared tip.
#include "ExButton.h"

#include "SkinCanvas.h"
#include "PaletteImages.h"
#include "TradeTipWnd.h"
#include "mfc/dcwnd.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

namespace {

void SetFour(COLORREF (&out)[4], COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled) {
  out[0] = normal;
  if (hover != CExButton::kUnset) out[1] = hover;
  if (pressed != CExButton::kUnset) out[2] = pressed;
  if (disabled != CExButton::kUnset) out[3] = disabled;
}

}  // namespace

HCURSOR CExButton::HoverCursor() {
  static HCURSOR cursor = ::LoadCursor(nullptr, IDC_HAND);
  return cursor;
}
HCURSOR CExButton::NormalCursor() {
  static HCURSOR cursor = ::LoadCursor(nullptr, IDC_ARROW);
  return cursor;
}

void CExButton::SetBtnTextColor(COLORREF n, COLORREF h, COLORREF p, COLORREF d) { SetFour(m_crText, n, h, p, d); }
void CExButton::SetBtnBgColor(COLORREF n, COLORREF h, COLORREF p, COLORREF d) { SetFour(m_crBk, n, h, p, d); }
void CExButton::SetBtnFrameColor(COLORREF n, COLORREF h, COLORREF p, COLORREF d) { SetFour(m_crFrame, n, h, p, d); }

int CExButton::SetBtnBmp(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* disabled,
                         DWORD transparent) {
  m_strBmp[0] = normal ? normal : L"";
  if (hover) m_strBmp[1] = hover;
  if (pressed) m_strBmp[2] = pressed;
  if (disabled) m_strBmp[3] = disabled;
  m_crTransparent = transparent;
  m_bBitmap = 1;
  return 1;
}

void CExButton::SetBtnState(EXBTN_STATE state) {
  m_state = state;
  InvalidateWindow();
}

int CExButton::Slot() const {
  if (m_hWnd && !IsWindowEnabled()) return 3;
  return m_state == EXBTN_HOVER ? 1 : m_state == EXBTN_PRESSED ? 2 : 0;
}

int CExButton::GetDrawColor(DWORD& text, DWORD& background, DWORD& frame) {
  frame = kUnset;
  const int slot = Slot();
  text = m_crText[slot], background = m_crBk[slot], frame = m_crFrame[slot];
  if (text == kUnset) text = m_crText[0];
  if (background == kUnset) background = m_crBk[0];
  if (frame == kUnset) frame = m_crFrame[0] != kUnset ? m_crFrame[0] : background;
  return 1;
}

CBitmap* CExButton::GetBtnBmp() {
  m_spBmp = m_strBmp[Slot()].IsEmpty() ? nullptr : PaletteImages::GetBitmap(m_strBmp[Slot()].GetString());
  if (!m_spBmp && !m_strBmp[0].IsEmpty()) m_spBmp = PaletteImages::GetBitmap(m_strBmp[0].GetString());
  return m_spBmp.get();
}

void CExButton::InvalidateWindow() {
  if (!m_hWnd) return;
  if (CWnd* parent = GetParent()) {
    CRect rc;
    GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    parent->InvalidateRect(&rc, TRUE);
  }
  InvalidateRect(nullptr, TRUE);
}

void CExButton::DrawBorder(CDC* dc, CRect& rect, DWORD& colour) {
  CPen pen(PS_DOT, 1, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
  dc->Rectangle(&rect);
  dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
}

void CExButton::DrawBitmap(CDC* dc, CBitmap* bmp, int x, int y) {
  BITMAP bm{};
  bmp->GetBitmap(&bm);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap* old = mem.SelectObject(bmp);
  if (m_crTransparent == kUnset) dc->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  else dc->TransparentBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, bm.bmWidth, bm.bmHeight, m_crTransparent);
  mem.SelectObject(old);
}

void CExButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  widgetry::CLightCanvas canvas(dc);
  const CRect R(dis->rcItem);
  if ((GetExStyle() & WS_EX_TRANSPARENT) && GetParent()) {
    auto brush = reinterpret_cast<HBRUSH>(GetParent()->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dis->hDC),
                                                                   reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush) ::FillRect(dis->hDC, &R, brush);
  }
  CString caption;
  GetWindowText(caption);
  canvas.SetBkMode(TRANSPARENT);
  DWORD text, bk, frame;
  CFont* font = GetFont();
  if (m_bMixed) {
    GetDrawColor(text, bk, frame);
    canvas.FillRectWithBorder(&R, frame, bk);
    if (m_bBitmap)
      if (CBitmap* bmp = GetBtnBmp()) {
        BITMAP bm{};
        bmp->GetBitmap(&bm);
        DrawBitmap(dc, bmp, std::max(0, (R.Width() - bm.bmWidth) / 2), std::max(0, (R.Height() - bm.bmHeight) / 2));
      }
    if (font) {
      LOGFONTW lf{};
      font->GetLogFont(&lf);
      canvas.SelectFont(lf);
      canvas.SetTextColor(text);
      CRect r = R;
      dc->DrawText(caption, &r, m_nFormat);
    }
  } else if (m_bBitmap) {
    if (CBitmap* bmp = GetBtnBmp()) DrawBitmap(dc, bmp, R.left, R.top);
  } else if (font) {
    LOGFONTW lf{};
    font->GetLogFont(&lf);
    canvas.SelectFont(lf);
    GetDrawColor(text, bk, frame);
    if (bk != kUnset || frame != kUnset) canvas.FillRectWithBorder(&R, frame, bk);
    canvas.SetTextColor(text);
    CRect r = R;
    dc->DrawText(caption, &r, m_nFormat);
  }
}

void CExButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

void CExButton::OnMouseMove() {
  if (!m_strTip.IsEmpty() && ::GetAsyncKeyState(VK_LBUTTON) >= 0) {
    if (CTradeTipWnd* tip = CTradeTipWnd::GetInstance()) {
      POINT cursor{};
      ::GetCursorPos(&cursor);
      tip->SetCurrentIndex(0);
      CString text;
      text.Format(L"%s\n", m_strTip.GetString());
      tip->SetTipText(text);
      tip->RelayEvent(WM_MOUSEMOVE, cursor, true, true);
      tip->SetCurrentIndex(-1);
    }
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  if (::WindowFromPoint(cursor) == m_hWnd && !m_bMouseInside) {
    if (m_state != EXBTN_PRESSED) m_state = EXBTN_HOVER;
    m_bMouseInside = 1;
    InvalidateWindow();
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

void CExButton::OnMouseLeave() {
  m_bMouseInside = 0;
  if (m_state != EXBTN_PRESSED) m_state = EXBTN_NORMAL;
  if (CTradeTipWnd* tip = CTradeTipWnd::GetInstance()) tip->Hide();
  InvalidateWindow();
}

LRESULT CExButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      return OnEraseBkgnd(dc);
    }
    case WM_MOUSEMOVE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      OnMouseMove();
      return r;
    }
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      if (CTradeTipWnd* tip = CTradeTipWnd::GetInstance()) tip->Hide();
      m_state = EXBTN_PRESSED;
      InvalidateWindow();
      if (CWnd* parent = GetParent())
        parent->PostMessage(kPressedMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
      return r;
    }
    case WM_LBUTTONUP: {
      const HWND self = m_hWnd;
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      // The click may have closed the dialog and this button with it.
      if (!::IsWindow(self) || m_hWnd != self) return r;
      POINT cursor{};
      ::GetCursorPos(&cursor);
      m_state = ::WindowFromPoint(cursor) == m_hWnd ? EXBTN_HOVER : EXBTN_NORMAL;
      InvalidateWindow();
      return r;
    }
    case WM_SETCURSOR:
      if (m_bCursor) ::SetCursor(m_bMouseInside && m_bHoverCursor ? HoverCursor() : NormalCursor());
      return 1;
    case WM_SETFOCUS:
      m_bFocus = 1;
      InvalidateWindow();
      break;
    case WM_KILLFOCUS:
      m_bMouseInside = 0;
      m_state = EXBTN_NORMAL;
      m_bFocus = 0;
      InvalidateWindow();
      break;
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
