#include "PopUpWnd.h"

#include "Marketcore/GlobalConfig.h"
#include "ui/cursor.h"
#include "ui/layered.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

constexpr wchar_t kClassName[] = L"PopUpWnd";
constexpr BYTE kLayeredAlpha = 224;
constexpr int kColorInfoBk = 24;
// Font request values as the original passes them (the drawing layer takes what it supports).
constexpr BYTE kOutTtPrecis = 4, kClipTtAlways = 2 << 4, kProofQuality = 2;

bool RegisterPopUpClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(kColorInfoBk + 1));
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
  }();
  return registered;
}

}  // namespace

CPopUpWnd::CPopUpWnd() { RegisterPopUpClass(); }

CPopUpWnd::~CPopUpWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CPopUpWnd::CreatePopUp(CWnd* focusOwner, BOOL layered) {
  m_font.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, kOutTtPrecis, kClipTtAlways, kProofQuality, 4,
                    L"宋体");
  m_pFocusOwner = focusOwner;
  m_bLayered = layered ? 1 : 0;
  const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (layered ? WS_EX_LAYERED : 0);
  const BOOL made = CreateEx(exStyle, kClassName, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
  if (!made) return FALSE;
  if (layered) return ApplyAlpha(kLayeredAlpha);
  return made;
}

BOOL CPopUpWnd::ApplyAlpha(BYTE alpha) {
  m_nAlpha = alpha;
  if (::SetLayeredWindowAttributes(m_hWnd, 0, alpha, LWA_ALPHA)) {
    m_bAlphaPending = false;
    return TRUE;
  }
  // A window not shown yet has no surface on this platform: the alpha is set when it is first shown.
  m_bAlphaPending = m_hWnd && ::IsWindow(m_hWnd) && !::IsWindowVisible(m_hWnd);
  return m_bAlphaPending ? TRUE : FALSE;
}

BOOL CPopUpWnd::SetAlpha(BYTE alpha) {
  if (!m_bLayered) return TRUE;
  return ApplyAlpha(alpha);
}

void CPopUpWnd::ShowPopUp(int x, int y, const wchar_t* text, int cx, int cy) {
  m_strText = text ? text : L"";
  m_rc = {x, y, x + cx, y + cy};
  if (m_hWnd) ::SetWindowPos(m_hWnd, HWND_TOP, x, y, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (m_bAlphaPending) ApplyAlpha(m_nAlpha);
  m_bShown = m_bPositioned = 1;
}

void CPopUpWnd::HidePopUp() {
  if (!m_hWnd || !m_bShown) return;
  m_bShown = m_bPositioned = 0;
  ::ReleaseCapture();
  KillTimer(1);
  ShowWindow(SW_HIDE);
}

void CPopUpWnd::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{}, clip{}, both{};
  ::GetClientRect(m_hWnd, &client);
  ::GetClipBox(dc, &clip);
  if (::IntersectRect(&both, &clip, &client)) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, GlobalConfig::g_ClrGridSortInsertLine);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CPopUpWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    Paint();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
