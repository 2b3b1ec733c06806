#include "CheckBox.h"

#include <algorithm>

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "gfx/gdi.h"
#include "win/input.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/paint.h"

namespace {
constexpr COLORREF kMagenta = RGB(255, 0, 255);
}  // namespace

CCheckBox::CCheckBox(const wchar_t* bitmapPath) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* factory = env ? dynamic_cast<IBitmapFactory*>(env->m_pBitmapFactory.p) : nullptr;
  m_pStrip = factory && bitmapPath ? factory->GetBitmap(bitmapPath) : nullptr;
  if (m_pStrip && m_pStrip->m_hObject) {
    BITMAP bm{};
    m_pStrip->GetBitmap(&bm);
    m_nBoxSize = bm.bmHeight;
  } else {
    m_pStrip = nullptr;
  }
}

CCheckBox::~CCheckBox() {
  DeleteStateBitmaps();
  if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
}

void CCheckBox::DeleteStateBitmaps() {
  for (HBITMAP& b : m_hState)
    if (b) ::DeleteObject(b), b = nullptr;
}

void CCheckBox::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  m_bRightBox = (GetStyle() & BS_LEFTTEXT) || (GetExStyle() & WS_EX_RIGHT);
  if (CWnd* parent = GetParent()) m_pFont = parent->GetFont();
  if (!IsWindowEnabled()) m_bDisabled = true, m_nFrame = kUncheckedDisabled;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

BOOL CCheckBox::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

void CCheckBox::SetState(int frame) {
  if (frame == m_nFrame) return;
  m_nFrame = frame;
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  if (!m_bRebuild) BlitToScreen(dc);
  ::ReleaseDC(m_hWnd, dc);
}

void CCheckBox::BlitToScreen(HDC dc) {
  HBITMAP state = m_hState[m_nFrame];
  if (!state) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  int top = 0;
  if (client.bottom - client.top >= m_nTotalHeight) top = (client.bottom - client.top - m_nTotalHeight) / 2;
  HDC mem = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem, state);
  // A client shorter than the band shows the band's top part.
  ::BitBlt(dc, 0, top, client.right - client.left, m_nTotalHeight, mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

void CCheckBox::PrepareBitmaps(HDC dc) {
  HGDIOBJ oldFont = m_pFont && m_pFont->m_hObject ? ::SelectObject(dc, m_pFont->m_hObject) : nullptr;
  SIZE text{};
  ::GetTextExtentPoint32(dc, L"Dummy", 5, &text);
  if (oldFont) ::SelectObject(dc, oldFont);
  m_nTotalHeight = std::max(static_cast<int>(text.cy) + 1, m_nBoxSize);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = client.right - client.left;
  DeleteStateBitmaps();
  HDC mem = ::CreateCompatibleDC(dc);
  HDC strip = ::CreateCompatibleDC(dc);
  HGDIOBJ oldStrip = m_pStrip ? ::SelectObject(strip, m_pStrip->m_hObject) : nullptr;
  const RECT band{0, 0, width, m_nTotalHeight};
  const int x = m_bRightBox ? width - m_nBoxSize : 0, y = (m_nTotalHeight - m_nBoxSize) / 2;
  for (int frame = 0; frame < 6; ++frame) {
    m_hState[frame] = ::CreateCompatibleBitmap(dc, std::max(width, 1), std::max(m_nTotalHeight, 1));
    HGDIOBJ old = ::SelectObject(mem, m_hState[frame]);
    ::FillRect(mem, &band, m_hBkBrush);
    if (m_pStrip)
      ::TransparentBlt(mem, x, y, m_nBoxSize, m_nBoxSize, strip, frame * m_nBoxSize, 0, m_nBoxSize, m_nBoxSize,
                       kMagenta);
    ::SelectObject(mem, old);
  }
  if (oldStrip) ::SelectObject(strip, oldStrip);
  ::DeleteDC(strip);
  ::DeleteDC(mem);
  m_bRebuild = false;
}

bool CCheckBox::InsideClient(LPARAM lParam) const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return ::PtInRect(&client, p) != 0;
}

LRESULT CCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
      if (face != m_crFace) {
        DeleteStateBitmaps();
        if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
        m_hBkBrush = ::CreateSolidBrush(face);
        m_crFace = face;
        m_bRebuild = true;
      }
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      if (m_bRebuild) PrepareBitmaps(dc);
      BlitToScreen(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      if (!wParam) {
        m_bDisabled = true;
        SetState(m_bChecked ? kCheckedDisabled : kUncheckedDisabled);
      } else {
        m_bDisabled = false;
        SetState(m_nFrame == kCheckedDisabled ? kChecked : kUnchecked);
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        if (!(lParam & (1 << 30)) && !m_bSpaceHeld) {  // first press only
          m_bSpaceHeld = true;
          if (!m_bMouseHeld) SetState(Pressed());
        }
      } else if (m_bSpaceHeld) {
        m_bSpaceHeld = false;
        if (!m_bMouseHeld) SetState(Unpressed());
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && m_bSpaceHeld) {
        m_bSpaceHeld = false;
        if (!m_bMouseHeld) {
          m_bChecked = !m_bChecked;
          SetState(Unpressed());
        }
      }
      break;
    case WM_LBUTTONDOWN:
      m_bMouseHeld = m_bPressedInside = true;
      SetState(Pressed());
      break;
    case WM_MOUSEMOVE:
      if (m_bMouseHeld) {
        const bool inside = InsideClient(lParam);
        if (!inside && m_bPressedInside) {
          m_bPressedInside = false;
          SetState(Unpressed());
        } else if (inside && !m_bPressedInside) {
          m_bPressedInside = true;
          SetState(Pressed());
        }
      }
      break;
    case WM_LBUTTONUP:
      if (m_bMouseHeld) {
        m_bMouseHeld = false;
        if (InsideClient(lParam)) {
          m_bChecked = !m_bChecked;
          SetState(m_bSpaceHeld ? Pressed() : Unpressed());
        } else if (m_bSpaceHeld) {
          SetState(Pressed());
        }
        m_bPressedInside = false;
      }
      break;
    case WM_KILLFOCUS:
      if (m_bSpaceHeld) {
        m_bSpaceHeld = false;
        SetState(Unpressed());
      }
      break;
    case BM_GETCHECK:
      return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      m_bChecked = wParam == BST_CHECKED;
      if (m_bDisabled)
        SetState(m_bChecked ? kCheckedDisabled : kUncheckedDisabled);
      else
        SetState((m_bMouseHeld && m_bPressedInside) || m_bSpaceHeld ? Pressed() : Unpressed());
      return 0;
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
