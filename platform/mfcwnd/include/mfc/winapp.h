// CWinApp: the application object. The process's first one (or the one
// AfxWinMain runs) is AfxGetApp(); it is the CWinThread of the thread that
// runs it, and its Run is the UI loop. Used on that thread.
#pragma once

#include <vector>

#include "mfc/doctemplate.h"
#include "mfc/winthread.h"
#include "mfc/wnd.h"

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  // Frees the document templates.
  ~CWinApp() override;

  virtual BOOL InitApplication();
  // TRUE by default: library applications have nothing to start.
  BOOL InitInstance() override;
  // The loop with idle processing: OnIdle while the queue is empty, then
  // messages until it is; ends with ExitInstance at WM_QUIT. Without a main
  // window it quits at once.
  int Run() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Document templates: the application owns them.
  void AddDocTemplate(CDocTemplate* pTemplate);
  size_t GetDocTemplateCount() const { return m_templates.size(); }
  CDocTemplate* GetDocTemplate(size_t index) const { return index < m_templates.size() ? m_templates[index] : nullptr; }
  // A new document from the first template (OpenDocumentFile(NULL)).
  void OnFileNew();
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  // Closes every document of every template (their frames are destroyed).
  void CloseAllDocuments(BOOL bEndSession);

  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CString m_appName;
  std::vector<CDocTemplate*> m_templates;
};

// The application object, else null.
CWinApp* AfxGetApp();
// Runs the application object on the calling thread: InitApplication,
// InitInstance, then Run (or ExitInstance when InitInstance fails). Returns
// the exit code; -1 without an application object.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
