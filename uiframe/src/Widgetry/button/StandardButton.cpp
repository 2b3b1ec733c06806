#include "StandardButton.h"

#include <cmath>

#include "PaletteImages.h"
#include "SkinServices.h"
#include "gfx/gdi.h"
#include "gfx/gdiplus.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

namespace {
HCURSOR ArrowCursor() { return ::LoadCursor(nullptr, IDC_ARROW); }
HCURSOR HandCursor() { return ::LoadCursor(nullptr, IDC_HAND); }
}  // namespace

void CStandardButton::Repaint() {
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CStandardButton::SetBackgroundColor(COLORREF normal, COLORREF hover, COLORREF pressed) {
  m_crBk[0] = normal, m_crBk[1] = hover, m_crBk[2] = pressed;
  Repaint();
}

void CStandardButton::SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed) {
  m_crBorder[0] = normal, m_crBorder[1] = hover, m_crBorder[2] = pressed;
  Repaint();
}

void CStandardButton::SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed) {
  m_crText[0] = normal, m_crText[1] = hover, m_crText[2] = pressed;
  Repaint();
}

void CStandardButton::SetSelected(bool selected) {
  if (m_bSelected == selected) return;
  m_bSelected = selected;
  Repaint();
}

void CStandardButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

LRESULT CStandardButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_SETCURSOR:
      ::SetCursor(m_nState ? HandCursor() : ArrowCursor());
      return 1;
    case WM_MOUSELEAVE:
      m_nState &= ~kHover;
      m_bTracking = false;
      Repaint();
      ::SetCursor(ArrowCursor());
      return 0;
    case WM_MOUSEMOVE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 10};
        m_bTracking = ::TrackMouseEvent(&tme) != 0;
      }
      if (!(m_nState & kHover)) {
        m_nState |= kHover;
        Repaint();
      }
      return r;
    }
    case WM_LBUTTONDOWN: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      SetCapture();
      m_nState |= kPressed;
      Repaint();
      return r;
    }
    case WM_LBUTTONUP: {
      const HWND self = m_hWnd;
      const int id = GetDlgCtrlID();
      const bool pressed = (m_nState & kPressed) != 0;
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      if (::GetCapture() == self) ::ReleaseCapture();
      // The parent's click handling may have destroyed this button.
      if (!::IsWindow(self) || m_hWnd != self) return r;
      if (pressed) {
        if (m_pCallBack) m_pCallBack->OnStandardBtnClick(id);
        if (!::IsWindow(self) || m_hWnd != self) return r;
        if (m_bSelectSupport) m_bSelected = true;
      }
      m_nState &= ~kPressed;
      Repaint();
      return r;
    }
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void CStandardButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  const CRect R(dis->rcItem);
  HDC hdc = dis->hDC;
  if ((GetExStyle() & WS_EX_TRANSPARENT) && GetParent()) {
    auto brush = reinterpret_cast<HBRUSH>(
        GetParent()->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush) ::FillRect(hdc, &R, brush);
  }
  CDC* dc = CDC::FromHandle(hdc);
  CString caption;
  GetWindowText(caption);
  dc->SetBkMode(TRANSPARENT);
  const int index = (m_bSelected || (m_nState & kPressed)) ? 2 : (m_nState & kHover) ? 1 : 0;
  auto pick = [index](const COLORREF (&set)[3]) { return set[index] != kNone ? set[index] : set[0]; };
  const COLORREF bk = pick(m_crBk), border = pick(m_crBorder), text = pick(m_crText);
  if (bk != kNone) dc->FillSolidRect(&R, bk);
  if (border != kNone) dc->Draw3dRect(&R, border, border);
  if (text != kNone) {
    dc->SetTextColor(text);
    CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
    CRect textRect(R.left + m_rcTextPadding.left, R.top, R.right - m_rcTextPadding.right, R.bottom);
    dc->DrawText(caption, &textRect, m_nTextFormat);
    if (old) dc->SelectObject(old);
  }
  if (m_strImage.IsEmpty()) return;
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  if (!palette) return;
  std::shared_ptr<Gdiplus::Image> image = PaletteImages::GetPngGdiPlus(*palette, m_strImage.GetString());
  if (!image) return;
  const int cells = m_nImageType == kFourCells ? 4 : 3;
  const int cell = static_cast<int>(image->GetWidth()) / cells;
  const int height = static_cast<int>(image->GetHeight());
  int w = cell, h = height;
  if (CComPtr<CSysDPI> dpi = SkinServices::Dpi()) {
    if (dpi->m_nScalePercent > 100) w /= 2, h /= 2;
    w = dpi->Scale(w), h = dpi->Scale(h);
  }
  Gdiplus::Graphics graphics(hdc);
  graphics.DrawImage(image.get(), Gdiplus::Rect(R.left, R.top + (R.Height() - h) / 2, w, h), cell * index, 0, cell,
                     height, Gdiplus::UnitPixel);
}

bool CStatusButton::Reveal::Step() {
  if (!curve) return running = false, true;
  const float v = curve->Value(t);
  const double a = std::atan(static_cast<double>(slope));
  const int w = static_cast<int>(std::lround(std::cos(a) * v)) - 1;
  const int h = static_cast<int>(std::lround(std::sin(a) * v)) - 1;
  t += 3.1415927f / curve->period / steps;
  switch (direction) {
    case 2:
      result = {w, 0, endX, endY - h};
      break;
    case 3:
      result = {endX - w, 0, endX, h};
      break;
    case 5:
      result = {0, endY - h, w, endY};
      break;
    default:
      break;
  }
  if ((w == 0 && h == 0) || v < 1.0f) {
    running = false;
    return true;
  }
  return false;
}

int CStatusButton::CreateTriangle(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                                  _STATUS_BUTTON_INFO* info) {
  if (!Create(text, style, rect, parent, id)) return 0;
  if (info) m_pDefaultPage = info->pDefaultPage, m_pOtherPage = info->pOtherPage;
  CRect client;
  GetClientRect(&client);
  const POINT corners[3] = {{client.right, 0}, {0, client.bottom}, {client.right, client.bottom}};
  SetWindowRgn(::CreatePolygonRgn(corners, 3, WINDING), TRUE);
  m_bShown = true;
  return 1;
}

bool CStatusButton::StartReveal(const CRevealCurve* curve, int endX, int endY, int direction, float steps,
                                float slope) {
  if (!curve || !m_hWnd || steps <= 0 || curve->period <= 0) return false;
  m_reveal.curve = curve;
  m_reveal.endX = endX, m_reveal.endY = endY, m_reveal.direction = direction;
  m_reveal.steps = steps, m_reveal.slope = slope, m_reveal.t = 0;
  m_reveal.running = true;
  SetTimer(kRevealTimer, 15, nullptr);
  return true;
}

CRect CStatusButton::RectInParent() const {
  CRect rc;
  ::GetWindowRect(m_hWnd, &rc);
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&rc.left));
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&rc.right));
  }
  return rc;
}

void CStatusButton::OnDraw(CMemDC& dc) {
  if (!m_bShown || !m_hWnd) return;
  CBitmap* bitmap = m_bPageStatus ? m_pDefaultPage : m_pOtherPage;
  if (!bitmap || !bitmap->m_hObject) return;
  BITMAP bm{};
  bitmap->GetBitmap(&bm);
  const CRect rc = RectInParent();
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(bitmap);
  dc.BitBlt(rc.left, rc.top, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

LRESULT CStatusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      ::ValidateRect(m_hWnd, nullptr);
      return 0;
    case WM_LBUTTONUP:
      if (m_bBtnEnabled) {
        m_bPageStatus = !m_bPageStatus;
        break;
      }
      // Disabled: end the press without flipping or reporting a click.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      SendMessage(BM_SETSTATE, FALSE, 0);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(HandCursor());
        return 1;
      }
      break;
    case WM_SHOWWINDOW:
      m_bShown = wParam != 0;
      break;
    case WM_TIMER:
      if (wParam == kRevealTimer) {
        const CRect rc = RectInParent();
        if (m_reveal.Step()) KillTimer(kRevealTimer);
        if (CWnd* parent = GetParent()) parent->InvalidateRect(&rc, TRUE);
        return 0;
      }
      break;
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void UICheckBox::SetStatus(int status) {
  m_nStatus = status;
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->InvalidateRect(&m_rcPos, TRUE);
}

void UICheckBox::OnDraw(CMemDC& dc) {
  if (!m_bShown || !m_pBitmap || !m_pBitmap->m_hObject) return;
  const int w = m_rcPos.right - m_rcPos.left, h = m_rcPos.bottom - m_rcPos.top;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(m_pBitmap);
  dc.StretchBlt(m_rcPos.left, m_rcPos.top, w, h, &mem, m_nStatus ? 0 : w, 0, w, w, SRCCOPY);
  mem.SelectObject(old);
}

bool UICheckBox::OnLButtonDown(CPoint point) {
  if (!m_bEnabled || !IsPtInRect(point)) return false;
  m_nStatus = m_nStatus ? 0 : 1;
  if (m_pOwner && m_pfnCallback) (m_pOwner->*m_pfnCallback)();
  return true;
}
