#include "TradeTipWnd.h"

#include "Marketcore/SkinDrawing.h"
#include "MissingPiece.h"
#include "SkinServices.h"
#include "ui/cursor.h"
#include "ui/screen.h"
#include "win/message.h"
#include "win/module.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

constexpr wchar_t kClassName[] = L"CPPTooltip";
constexpr DWORD kExStyle = 0x88;          // WS_EX_TOOLWINDOW | WS_EX_TOPMOST
constexpr DWORD kStyle = 0x80010000;      // WS_POPUP | 0x00010000
constexpr UINT kTextFormat = 0x2814;      // DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER
constexpr int kUsageEvent = 235;

COLORREF g_crBrushColour = 0;  // what the background brush was last made from, shared by all instances

// Once per module: the class stays registered for the module's life.
bool RegisterTipClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
  }();
  return registered;
}

}  // namespace

CTradeTipWnd* CTradeTipWnd::m_pNewTipWnd = nullptr;

CTradeTipWnd::CTradeTipWnd() {
  RegisterTipClass();
  m_brBackground.CreateSolidBrush(0xFFFFFF);
}

CTradeTipWnd::~CTradeTipWnd() {
  if (m_hWnd) DestroyWindow();
}

CTradeTipWnd* CTradeTipWnd::GetInstance() {
  if (!m_pNewTipWnd) {
    m_pNewTipWnd = new (std::nothrow) CTradeTipWnd;
    if (!m_pNewTipWnd) return nullptr;
    m_pNewTipWnd->CreateSelf();
  } else if (!m_pNewTipWnd->m_hWnd || !::IsWindow(m_pNewTipWnd->m_hWnd)) {
    // The window went (destroyed by someone); the object stays, so make the window again.
    m_pNewTipWnd->m_hWnd = nullptr;
    m_pNewTipWnd->m_bShown = false;
    m_pNewTipWnd->CreateSelf();
  }
  return m_pNewTipWnd;
}

void CTradeTipWnd::CleanUp() {
  delete m_pNewTipWnd;
  m_pNewTipWnd = nullptr;
}

int CTradeTipWnd::Create(CWnd*, bool) {
  return CreateEx(kExStyle, kClassName, nullptr, kStyle, 0, 0, 0, 0, nullptr, nullptr) ? 1 : 0;
}

void CTradeTipWnd::CreateGDIObject() {
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  m_pFont = palette ? SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", true) : nullptr;
}

int CTradeTipWnd::CreateSelf() {
  CreateGDIObject();
  Create(nullptr, false);
  return 1;
}

void CTradeTipWnd::SetTipText(const CString& text) { m_strText.Format(L"%s", text.GetString()); }

void CTradeTipWnd::SetDotEvent(const CString& text) { m_strDotEvent.Format(L"%s", text.GetString()); }

void CTradeTipWnd::StopAndHide() {
  if (m_hWnd) {
    KillTimer(kTipTimer);
    ShowWindow(SW_HIDE);
  }
  m_bShown = false;
}

void CTradeTipWnd::StartTip() {
  m_nShownIndex = -1;
  StopAndHide();
  if (m_hWnd) SetTimer(kTipTimer, kDelayMs);
}

void CTradeTipWnd::Hide() {
  m_strDotEvent.Empty();
  StopAndHide();
}

void CTradeTipWnd::RelayEvent(UINT message, POINT point, bool relay, bool atCursor) {
  m_bAtCursor = atCursor;
  if (message == WM_MOUSEMOVE) {
    if (point.x == m_ptLast.x && point.y == m_ptLast.y && m_bShown) return;
    m_ptLast = point;
    if (relay) {
      if (m_nCurrentIndex != m_nShownIndex) {
        StartTip();
      } else if (m_bShown) {
        m_bShown = false;  // the window stays where it is until the next tick places it again
      } else {
        StopAndHide();
      }
      return;
    }
  }
  StopAndHide();
}

COLORREF CTradeTipWnd::KeyColor(const CString& key) const {
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  return SkinServices::ArgbToColorref(palette ? palette->GetColor(key.GetString()) : 0xFFFFFFFFu);
}

void CTradeTipWnd::Display() {
  m_bShown = true;
  if (m_strText.IsEmpty() || !m_hWnd) return;
  if (!m_strDotEvent.IsEmpty()) {
    NoteMissingPiece(L"Widgetry", L"MonitorLog (usage statistics) for event " + std::to_wstring(kUsageEvent));
    m_strDotEvent.Empty();
  }
  // Measured on a memory DC: the hidden window may still have no size, and so no picture to measure on.
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = m_pFont && m_pFont->m_hObject ? ::SelectObject(dc, m_pFont->m_hObject) : nullptr;
  // Only lines ending in a line feed count; the first of the longest is measured, its line feed included.
  int lines = 0;
  CString longest;
  for (int from = 0;;) {
    const int feed = m_strText.Find(L'\n', from);
    if (feed < 0) break;
    const CString line = m_strText.Mid(from, feed - from + 1);
    ++lines;
    if (line.GetLength() > longest.GetLength()) longest = line;
    from = feed + 1;
  }
  SIZE size{0, 0};
  ::GetTextExtentPoint32(dc, longest.GetString(), longest.GetLength(), &size);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::DeleteDC(dc);
  const int w = size.cx, h = size.cy;

  POINT p = m_ptLast;
  if (m_bAtCursor) ::GetCursorPos(&p);
  RECT bounds{};
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  HMONITOR monitor = ::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
  if (monitor && ::GetMonitorInfo(monitor, &info)) {
    bounds = info.rcMonitor;
  } else {
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &bounds, 0);
  }
  m_rcTip.left = p.x + w + 24 < bounds.right ? p.x + 12 : p.x - w - 12;
  m_rcTip.top = p.y + h + 16 < bounds.bottom ? p.y + 8 : bounds.bottom - h - 9;
  m_rcTip.right = m_rcTip.left + w + 12;
  m_rcTip.bottom = m_rcTip.top + h * lines + 8;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_rcTip.left, m_rcTip.top, m_rcTip.right - m_rcTip.left,
                 m_rcTip.bottom - m_rcTip.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CTradeTipWnd::Paint() {
  m_nShownIndex = m_nCurrentIndex;
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT r{};
  ::GetClientRect(m_hWnd, &r);
  HPEN pen = ::CreatePen(PS_SOLID, 1, KeyColor(m_strBorderKey));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SetBkMode(dc, TRANSPARENT);
  ::InflateRect(&r, -1, -1);
  HBRUSH fill = ::CreateSolidBrush(KeyColor(m_strBkKey));
  ::FillRect(dc, &r, fill);
  ::DeleteObject(fill);
  HGDIOBJ oldFont = m_pFont && m_pFont->m_hObject ? ::SelectObject(dc, m_pFont->m_hObject) : nullptr;
  CComPtr<CSysDPI> dpi = SkinServices::Dpi();
  r.left += 5;
  r.top += dpi && dpi->GetScalePercent() >= 200 ? 2 : 3;
  ::SetTextColor(dc, KeyColor(m_strTextKey));
  ::DrawText(dc, m_strText.GetString(), -1, &r, kTextFormat);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CTradeTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      if (wParam == kTipTimer) {
        Display();
        return 0;
      }
      break;
    case WM_CTLCOLORDLG: {
      const COLORREF colour = KeyColor(m_strBkKey);
      if (colour != g_crBrushColour) {
        g_crBrushColour = colour;
        m_brBackground.DeleteObject();
        m_brBackground.CreateSolidBrush(colour);
      }
      return reinterpret_cast<LRESULT>(m_brBackground.m_hObject);
    }
    case WM_DESTROY:
      m_bShown = false;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
