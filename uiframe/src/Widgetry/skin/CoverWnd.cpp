#include "CoverWnd.h"

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "ui/cursor.h"
#include "ui/layered.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {
constexpr int kColorInfoBk = 24;

bool RegisterCoverClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(kColorInfoBk + 1));
    wc.lpszClassName = CCoverWnd::m_szCoverWndClassName;
    const bool ok = RegisterClass(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    if (!ok)
      if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"CoverWnd"))
        logger->WriteLogLine(L"CoverWnd class not registered", Lumberly::LOG_LEVEL_ERROR);
    return ok;
  }();
  return registered;
}
}  // namespace

BOOL CBkDlg::Create(CWnd* parent) {
  DLGTEMPLATE tmpl{};
  tmpl.style = WS_CHILD | WS_VISIBLE;
  return CreateIndirect(&tmpl, parent);
}

BOOL CBkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return FALSE;
}

LRESULT CBkDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    ::ValidateRect(m_hWnd, nullptr);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

const wchar_t* const CCoverWnd::m_szCoverWndClassName = L"CoverWnd";

CCoverWnd::CCoverWnd() {
  RegisterCoverClass();
  Create();
}

CCoverWnd::CCoverWnd(HWND covered) : m_hCovered(covered) {
  RegisterCoverClass();
  Create();
}

CCoverWnd::~CCoverWnd() {
  if (m_hWnd) DestroyWindow();
}

HWND CCoverWnd::CoveredWindow() const {
  if (m_hCovered) return m_hCovered;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? env->m_hMainFrameWnd : nullptr;
}

BOOL CCoverWnd::Create() {
  if (!RegisterCoverClass()) return FALSE;
  HWND owner = CoveredWindow();
  if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, m_szCoverWndClassName, nullptr, WS_POPUP, 0, 0, 0, 0, owner,
                nullptr))
    return FALSE;
  ::SetLayeredWindowAttributes(m_hWnd, 0, kCoverAlpha, LWA_ALPHA);
  return TRUE;
}

bool CCoverWnd::PlaceOverCovered(UINT flags) {
  RECT rc{};
  HWND covered = CoveredWindow();
  if (!covered || !::GetWindowRect(covered, &rc)) return false;
  ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, flags);
  return true;
}

HWND CCoverWnd::ShowWnd() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return nullptr;
  ++m_nShowCount;
  if (::IsWindowVisible(m_hWnd)) return nullptr;
  PlaceOverCovered(SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // The surface exists only once shown, so the opacity is set again now.
  ::SetLayeredWindowAttributes(m_hWnd, 0, kCoverAlpha, LWA_ALPHA);
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  return m_hWnd;
}

void CCoverWnd::HideWnd() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  if (--m_nShowCount <= 0) {
    m_nShowCount = 0;
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CCoverWnd::ResetWndPosition() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  PlaceOverCovered(SWP_NOZORDER | SWP_NOACTIVATE);
}

CCoverWnd* CCoverWnd::GetInstance() {
  static CCoverWnd cover;
  return &cover;
}

LRESULT CCoverWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    HBRUSH brush = ::CreateSolidBrush(kCoverColor);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return CWnd::WindowProc(message, wParam, lParam);
}

CoverManager* CoverManager::GetInstance() {
  static CoverManager manager;
  return &manager;
}

CoverManager::~CoverManager() { HideWnd(); }

HWND CoverManager::ShowWnd(HWND covered) {
  m_pCover = std::make_unique<CCoverWnd>(covered);
  return m_pCover->ShowWnd();
}

void CoverManager::HideWnd() {
  if (!m_pCover || !m_pCover->m_hWnd || !::IsWindow(m_pCover->m_hWnd)) return;
  m_pCover->DestroyWindow();
  m_pCover.reset();
}

void CoverManager::ResetWndPosition() {
  if (m_pCover) m_pCover->ResetWndPosition();
}
