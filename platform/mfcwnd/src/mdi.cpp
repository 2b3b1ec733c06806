// The MDI frame, its client window and the child frames inside it. The
// client keeps the active child; maximized children fill it.
#include "mfc/frame.h"
#include "mfc/winapp.h"

namespace {

constexpr wchar_t kClientClass[] = L"MDIClient";

// The child last activated, when it is still there.
HWND StoredActive(HWND client) {
  HWND active = reinterpret_cast<HWND>(::GetWindowLongPtr(client, GWLP_USERDATA));
  return active && ::IsWindow(active) && ::GetParent(active) == client ? active : nullptr;
}

HWND ActiveChild(HWND client) {
  if (HWND active = StoredActive(client)) return active;
  // the active child went away: the top child takes over, unannounced
  HWND active = ::GetTopWindow(client);
  ::SetWindowLongPtr(client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(active));
  return active;
}

void FitMaximized(HWND client) {
  RECT rc;
  ::GetClientRect(client, &rc);
  for (HWND child = ::GetTopWindow(client); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetWindowLong(child, GWL_STYLE) & WS_MAXIMIZE) ::MoveWindow(child, 0, 0, rc.right, rc.bottom, TRUE);
}

LRESULT ClientProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MDIGETACTIVE: {
      HWND active = ActiveChild(hWnd);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = active && (::GetWindowLong(active, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE;
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIACTIVATE: {
      HWND now = reinterpret_cast<HWND>(wParam);
      if (!now || ::GetParent(now) != hWnd) return 0;
      HWND old = StoredActive(hWnd);
      if (old == now) return 0;
      ::SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(now));
      ::BringWindowToTop(now);
      if (old) ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(now));
      ::SendMessage(now, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(now));
      return 0;
    }
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (child && ::GetParent(child) == hWnd) ::DestroyWindow(child);
      if (HWND next = ActiveChild(hWnd)) ::SendMessage(next, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(next));
      return 0;
    }
    case WM_MDIMAXIMIZE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (child && ::GetParent(child) == hWnd) {
        ::SetWindowLong(child, GWL_STYLE, ::GetWindowLong(child, GWL_STYLE) | static_cast<LONG>(WS_MAXIMIZE));
        FitMaximized(hWnd);
      }
      return 0;
    }
    case WM_SIZE:
      FitMaximized(hWnd);
      return 0;
    default:
      return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
}

bool EnsureClientClass() {
  static const bool ok = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &ClientProc;
    wc.lpszClassName = kClientClass;
    return ::RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return ok;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) { return CreateClient(lpcs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*) {
  if (!EnsureClientClass()) return FALSE;
  RECT rc;
  GetClientRect(&rc);
  m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, kClientClass, nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, rc.right, rc.bottom,
                                     m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
  return m_hWndMDIClient != nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (!m_hWndMDIClient) return nullptr;
  HWND h = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
  CWnd* w = FromHandlePermanent(h);
  return w && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(w) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(SafeHwnd(pWndActivate)), 0);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWndMDIClient) return;
  CRect rc;
  GetClientRect(&rc);
  ::MoveWindow(m_hWndMDIClient, 0, 0, rc.Width(), rc.Height(), TRUE);
}

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  cs.dwExStyle |= WS_EX_MDICHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (!pParentWnd) {
    CWnd* main = AfxGetMainWnd();
    if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) pParentWnd = static_cast<CMDIFrameWnd*>(main);
  }
  if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    PostNcDestroy();  // as a failed creation: the object owns itself
    return FALSE;
  }
  HWND client = pParentWnd->m_hWndMDIClient;
  int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  if (rect.left == CW_USEDEFAULT) x = y = cx = cy = 0;
  if (!CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, x, y, cx, cy, client, nullptr, pContext))
    return FALSE;
  if (GetStyle() & WS_MAXIMIZE) ::SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
  ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CMDIFrameWnd* frame = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                            ? static_cast<CMDIFrameWnd*>(pParentWnd)
                            : nullptr;
  return Create(nullptr, m_strTitle.GetString(), (dwDefaultStyle & ~FWS_ADDTOTITLE) | WS_CHILD, rectDefault, frame,
                pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  CWnd* frame = FromHandlePermanent(::GetParent(::GetParent(m_hWnd)));
  return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

void CMDIChildWnd::MDIActivate() {
  ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() {
  ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*) {
  if (bActivate && m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
}
