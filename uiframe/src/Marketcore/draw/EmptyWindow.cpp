#include "Marketcore/EmptyWindow.h"

#include "GlobalEnv.h"
#include "gfx/gdi.h"
#include "ui/cursor.h"
#include "ui/layered.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

constexpr COLORREF kOverlayColor = 0x261F1D;
constexpr BYTE kOverlayAlpha = 1;
constexpr int kColorInfoBk = 24;  // COLOR_INFOBK

CEmptyWindow* g_self = nullptr;  // the one overlay, known to its class procedure from WM_NCCREATE on

}  // namespace

CEmptyWindow& CEmptyWindow::GetInstance() {
  static CEmptyWindow instance;
  return instance;
}

LRESULT CEmptyWindow::ClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && g_self && !g_self->m_hWnd) g_self->m_hWnd = hWnd;
  if (g_self && g_self->m_hWnd == hWnd) {
    if (message == WM_NCDESTROY) g_self->m_hWnd = nullptr;
    return g_self->WindowProc(message, wParam, lParam);
  }
  return DefWindowProc(hWnd, message, wParam, lParam);
}

CEmptyWindow::CEmptyWindow() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &CEmptyWindow::ClassProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(kColorInfoBk + 1));
    wc.lpszClassName = m_szEmptyWndClassName;
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  HWND owner = env ? env->m_hMainFrameWnd : nullptr;
  g_self = this;
  CreateWindowEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, m_szEmptyWndClassName, nullptr, WS_POPUP, 0, 0, 0, 0, owner,
                 nullptr, nullptr, nullptr);
  if (!m_hWnd) return;
  SetLayeredWindowAttributes(m_hWnd, 0, kOverlayAlpha, LWA_ALPHA);
}

CEmptyWindow::~CEmptyWindow() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  g_self = nullptr;
}

bool CEmptyWindow::CoverFrame() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_hMainFrameWnd) return false;
  RECT frame{};
  if (!GetWindowRect(env->m_hMainFrameWnd, &frame)) return false;
  SetWindowPos(m_hWnd, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

HWND CEmptyWindow::ShowWnd() {
  if (!m_hWnd) return nullptr;
  ++m_nShowCount;
  if (IsWindowVisible(m_hWnd)) return nullptr;
  if (!CoverFrame()) return nullptr;
  ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  return m_hWnd;
}

void CEmptyWindow::HideWnd() {
  if (!m_hWnd) return;
  if (--m_nShowCount <= 0) {
    m_nShowCount = 0;
    ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CEmptyWindow::ResetWndPosition() {
  if (m_hWnd) CoverFrame();
}

LRESULT CEmptyWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(m_hWnd, &ps);
      RECT client{};
      GetClientRect(m_hWnd, &client);
      HBRUSH brush = CreateSolidBrush(kOverlayColor);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return TRUE;
    default: return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
}
