#include "mfc/winthread.h"

#include <atomic>
#include <system_error>

namespace {
thread_local CWinThread* t_currentThread = nullptr;
std::atomic<BOOL (*)(CWinThread*, MSG*)> g_preTranslate{nullptr};
std::atomic<BOOL (*)(CWinThread*, LONG)> g_idle{nullptr};
}  // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread* AfxGetThread() { return t_currentThread; }

namespace pf {
void SetWinThreadHooks(const WinThreadHooks& hooks) {
  g_preTranslate = hooks.preTranslate;
  g_idle = hooks.idle;
}
void SetCurrentWinThread(CWinThread* thread) { t_currentThread = thread; }
}  // namespace pf

CWinThread::~CWinThread() {
  if (!thread_.joinable()) return;
  {
    // Decided under the lock the thread starts its body under: a thread that has not started it
    // never will (it may be resumed but not yet scheduled), one that has is asked to quit.
    std::lock_guard lock(m_);
    if (running_) {
      ::PostThreadMessage(m_nThreadID, WM_QUIT, 0, 0);
    } else {
      abandoned_ = true;
      cv_.notify_all();
    }
  }
  thread_.join();
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT) {
  if (thread_.joinable()) return FALSE;
  {
    std::lock_guard lock(m_);
    suspendCount_ = (dwCreateFlags & CREATE_SUSPENDED) ? 1 : 0;
    ready_ = abandoned_ = running_ = false;
  }
  try {
    thread_ = std::thread([this] { Main(); });
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::unique_lock lock(m_);
  cv_.wait(lock, [this] { return ready_; });
  return TRUE;
}

void CWinThread::Main() {
  MSG msg;
  ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes this thread's queue
  {
    std::unique_lock lock(m_);
    m_nThreadID = GetCurrentThreadId();
    ready_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return suspendCount_ == 0 || abandoned_; });
    if (abandoned_) return;
    running_ = true;
  }
  t_currentThread = this;
  const int code = InitInstance() ? Run() : ExitInstance();
  t_currentThread = nullptr;
  std::lock_guard lock(m_);
  exitCode_ = static_cast<DWORD>(code);
  running_ = false;
}

DWORD CWinThread::ResumeThread() {
  std::lock_guard lock(m_);
  if (!thread_.joinable()) return static_cast<DWORD>(-1);
  const DWORD previous = suspendCount_;
  if (suspendCount_ > 0 && --suspendCount_ == 0) cv_.notify_all();
  return previous;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

DWORD CWinThread::WaitForExit() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(m_);
      if (suspendCount_ > 0) {
        abandoned_ = true;
        cv_.notify_all();
      }
    }
    thread_.join();
  }
  std::lock_guard lock(m_);
  return exitCode_;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  while (PumpMessage()) {
  }
  return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  const auto hook = g_preTranslate.load(std::memory_order_relaxed);
  return hook ? hook(this, pMsg) : FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  const auto hook = g_idle.load(std::memory_order_relaxed);
  return hook ? hook(this, lCount) : FALSE;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinThread::PumpMessage() {
  const BOOL got = ::GetMessage(&m_msgCur, nullptr, 0, 0);
  if (got == 0) return FALSE;
  if (got > 0 && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}
