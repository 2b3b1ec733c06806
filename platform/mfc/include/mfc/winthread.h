// A thread with its own message loop, in the manner of MFC's user-interface threads.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "mfc/cmdtarget.h"
#include "win/message.h"
#include "win/types.h"

class CWnd;

#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004u
#endif

// Derive, override InitInstance (the base one returns FALSE, so the loop does
// not run) and the rest as needed. The owner ends the thread by posting
// WM_QUIT and calls WaitForExit before destroying a derived object: the
// thread runs its virtual functions until then. The thread is never killed.
class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread() = default;
  // Last resort for an owner that did not wait: asks the loop to quit and joins.
  virtual ~CWinThread();

  // Starts the thread. On return its queue exists and m_nThreadID is set, so
  // messages can be posted to it at once, even while it is suspended. With
  // CREATE_SUSPENDED it waits for ResumeThread before InitInstance. The stack
  // size is the system's; nStackSize is accepted and ignored.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0);
  // The suspend count before the call; (DWORD)-1 when there is no thread.
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Joins the thread and returns its exit code. A thread still suspended
  // ends without running InitInstance (exit code 0).
  DWORD WaitForExit();

  // FALSE: the loop is skipped and the exit code is ExitInstance()'s.
  virtual BOOL InitInstance();
  // Pumps messages until WM_QUIT, then returns ExitInstance().
  virtual int Run();
  // TRUE: the message was handled here and is not dispatched. With the
  // window classes loaded, offers the message to the CWnd objects from its
  // window up to the main window (their PreTranslateMessage).
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Called by loops that idle (CWinApp::Run); TRUE asks for more idle calls.
  // Frees the thread's temporary window objects.
  virtual BOOL OnIdle(LONG lCount);
  // The main window, else null.
  virtual CWnd* GetMainWnd();
  // The WM_QUIT exit code by default.
  virtual int ExitInstance();
  // Retrieves and dispatches one message; FALSE at WM_QUIT.
  virtual BOOL PumpMessage();

  DWORD m_nThreadID = 0;
  MSG m_msgCur{};
  CWnd* m_pMainWnd = nullptr;

 private:
  void Main();

  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  DWORD suspendCount_ = 0;
  bool ready_ = false;
  bool abandoned_ = false;
  bool running_ = false;
  DWORD exitCode_ = 0;
};

// The CWinThread running the calling thread: set for a CWinThread's own
// thread and for the thread that runs the application object; else null.
CWinThread* AfxGetThread();

namespace pf {
// The window classes plug in here, so this headless library never knows them.
struct WinThreadHooks {
  BOOL (*preTranslate)(CWinThread* thread, MSG* msg);
  BOOL (*idle)(CWinThread* thread, LONG count);
};
void SetWinThreadHooks(const WinThreadHooks& hooks);
// Makes `thread` the calling thread's AfxGetThread().
void SetCurrentWinThread(CWinThread* thread);
}  // namespace pf
