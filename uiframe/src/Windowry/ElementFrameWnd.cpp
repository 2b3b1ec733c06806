// The frame windows around an element container window, and the scroll position of the outer one.
#include "ElementFrameWnd.h"

#include <algorithm>

#include "win/message.h"

namespace {

constexpr DWORD kChildStyle = 0x56010000;  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP

// A second registration of a name fails with ERROR_CLASS_ALREADY_EXISTS and changes nothing.
void RegisterFrameClass(const wchar_t* name) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name;
  ::RegisterClass(&wc);
}

}  // namespace

// ---- CElementContainerWndFrame ----

BEGIN_MESSAGE_MAP(CElementContainerWndFrame, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CElementContainerWndFrame::CElementContainerWndFrame() { RegisterFrameClass(L"CElementFrameWndFrame_DC"); }

CElementContainerWndFrame::~CElementContainerWndFrame() {
  delete m_pContainerWnd;
  m_pContainerWnd = nullptr;
}

int CElementContainerWndFrame::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style, const wchar_t* name,
                                      const wchar_t* text2, const wchar_t* text3, qvWorkspaceDefine kind) {
  if (!CWnd::Create(L"CElementFrameWndFrame_DC", L"", style, rect, parent, id)) return 0;
  delete m_pContainerWnd;
  m_pContainerWnd = new (std::nothrow) CElementContainerWnd;
  if (!m_pContainerWnd) return 0;
  GetClientRect(&m_rcContent);
  m_pContainerWnd->Create(m_rcContent, this, id + 1, kChildStyle, name, text2, text3, kind);
  return 1;
}

int CElementContainerWndFrame::InitPosition() {
  if (!m_pContainerWnd) return 1;
  GetClientRect(&m_rcContent);
  if (m_pContainerWnd->m_hWnd) m_pContainerWnd->MoveWindow(&m_rcContent, TRUE);
  return 1;
}

int CElementContainerWndFrame::MoveWindowOffset(int offset) {
  if (!m_pContainerWnd || !m_pContainerWnd->m_hWnd) return 1;
  RECT rc = m_rcContent;
  ::OffsetRect(&rc, 0, -offset);
  m_pContainerWnd->MoveWindow(&rc, TRUE);
  return 1;
}

void CElementContainerWndFrame::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx > 0 && cy > 0) InitPosition();
}

void CElementContainerWndFrame::OnShowWindow(BOOL show, UINT status) {
  if (m_pContainerWnd && m_pContainerWnd->m_hWnd) m_pContainerWnd->ShowWindow(show ? SW_SHOW : SW_HIDE);
  CWnd::OnShowWindow(show, status);
}

void CElementContainerWndFrame::OnDestroy() {
  if (m_pContainerWnd) {
    m_pContainerWnd->DestroyWindow();
    delete m_pContainerWnd;
    m_pContainerWnd = nullptr;
  }
  CWnd::OnDestroy();
}

// ---- CElementFrameWnd ----

int CElementFrameWnd::s_nScrollBarWidth = 0;

BEGIN_MESSAGE_MAP(CElementFrameWnd, CWnd)
  ON_MESSAGE(WM_SCROLLBAR_STEP, OnVScrollBarChange)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CElementFrameWnd::CElementFrameWnd() { RegisterFrameClass(L"CElementFrameWnd_DC11"); }

CElementFrameWnd::~CElementFrameWnd() {
  delete m_pFrame;
  m_pFrame = nullptr;
  delete m_pScrollBar;
  m_pScrollBar = nullptr;
}

int CElementFrameWnd::Create(const RECT& rect, CWnd* parent, UINT id, DWORD, const wchar_t* name,
                             const wchar_t* text2, const wchar_t* text3, qvWorkspaceDefine kind) {
  if (!CWnd::Create(nullptr, L"", 0x0000000B, rect, parent, id)) return 0;
  delete m_pFrame;
  m_pFrame = new (std::nothrow) CElementContainerWndFrame;
  if (!m_pFrame) return 0;
  RECT client{};
  GetClientRect(&client);
  m_pFrame->Create(client, this, id + 1, kChildStyle, name, text2, text3, kind);
  return 1;
}

int CElementFrameWnd::InitScrollBarPosition() {
  if (!m_pFrame) return 1;
  RECT client{};
  GetClientRect(&client);
  const int w = s_nScrollBarWidth;
  if (m_pScrollBar && m_pScrollBar->m_hWnd)
    m_pScrollBar->MoveWindow(client.right - w, client.top, w, client.bottom - client.top, TRUE);
  m_rcContent = {client.left, client.top, client.right - w, client.bottom};
  if (m_pFrame->m_hWnd) m_pFrame->MoveWindow(&m_rcContent, TRUE);
  return 1;
}

void CElementFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx > 0 && cy > 0) InitScrollBarPosition();
}

LRESULT CElementFrameWnd::OnVScrollBarChange(WPARAM action, LPARAM amount) {
  const int before = m_nScrollPos;
  const int step = amount == 1 ? 1 : 15;
  if (action == 4) {
    m_nScrollPos = std::max(0, m_nScrollPos - step);
  } else if (action == 5) {
    m_nScrollPos = std::min(kMaxScroll, m_nScrollPos + step);
  } else if (action == 6) {
    if (static_cast<unsigned long>(amount) <= kMaxScroll - 1) m_nScrollPos = static_cast<int>(amount);
  } else {
    return 1;
  }
  if ((action == 4 || action == 5) && m_pScrollBar) m_pScrollBar->UpdateThumbPosition(m_nScrollPos);
  if (m_nScrollPos != before && m_pFrame) m_pFrame->MoveWindowOffset(m_nScrollPos);
  return 1;
}

LRESULT CElementFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SHOWWINDOW && m_pFrame && m_pFrame->m_hWnd) m_pFrame->ShowWindow(wParam == 1 ? SW_SHOW : SW_HIDE);
  return CWnd::WindowProc(message, wParam, lParam);
}

void CElementFrameWnd::OnDestroy() {
  if (m_pFrame) {
    m_pFrame->DestroyWindow();
    delete m_pFrame;
    m_pFrame = nullptr;
  }
  if (m_pScrollBar) {
    m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
  }
  CWnd::OnDestroy();
}
