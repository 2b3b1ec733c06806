#include "mfc/winapp.h"

#include <atomic>


namespace {
std::atomic<CWinApp*> g_app{nullptr};

// Messages after which the loop idles again (not the ones that come by themselves).
bool IsIdleMessage(const MSG& msg) {
  static thread_local POINT lastMouse{-1, -1};
  static thread_local UINT lastMouseMsg = 0;
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
    if (msg.message == lastMouseMsg && msg.pt.x == lastMouse.x && msg.pt.y == lastMouse.y) return false;
    lastMouse = msg.pt;
    lastMouseMsg = msg.message;
    return true;
  }
  return msg.message != WM_PAINT && msg.message != WM_TIMER;
}
}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName) {
    m_appName = lpszAppName;
    m_pszAppName = m_appName.GetString();
  }
  CWinApp* none = nullptr;
  if (g_app.compare_exchange_strong(none, this)) {
    m_nThreadID = GetCurrentThreadId();
    pf::SetCurrentWinThread(this);
  }
}

CWinApp::~CWinApp() {
  for (CDocTemplate* t : m_templates) delete t;
  m_templates.clear();
  CWinApp* self = this;
  if (g_app.compare_exchange_strong(self, nullptr) && AfxGetThread() == this) pf::SetCurrentWinThread(nullptr);
}

CWinApp* AfxGetApp() { return g_app.load(); }

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinApp::OnIdle(LONG lCount) {
  return CWinThread::OnIdle(lCount);  // temporary window and menu objects go
}

int CWinApp::Run() {
  if (!m_pMainWnd) ::PostQuitMessage(0);
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  for (CDocTemplate* t : m_templates)
    if (t->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate) m_templates.push_back(pTemplate);
}

void CWinApp::OnFileNew() { OpenDocumentFile(nullptr); }

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (CDocTemplate* t : m_templates) t->CloseAllDocuments(bEndSession);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = hInstance;
  app->m_lpCmdLine = lpCmdLine;
  app->m_nCmdShow = nCmdShow;
  app->m_nThreadID = GetCurrentThreadId();
  pf::SetCurrentWinThread(app);
  MSG msg;
  ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes this thread's queue
  int code;
  if (!app->InitApplication() || !app->InitInstance()) {
    if (CWnd* main = app->m_pMainWnd; main && main->m_hWnd) main->DestroyWindow();
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  pf::SetCurrentWinThread(nullptr);
  return code;
}
