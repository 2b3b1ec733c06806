// The window system's share of the UI thread's loop, WaitMessage, and the
// modal loop of dialogs, menus and message boxes.
#include "window_state.h"
#include "win/modal.h"

namespace pf::detail {

bool HasSystemPump() { return BackendForThread(GetCurrentThreadId()) != nullptr; }

void PumpSystemEvents(DWORD waitMs) {
  if (SurfaceBackend* b = BackendForThread(GetCurrentThreadId())) b->Pump(waitMs);
}

}  // namespace pf::detail

using namespace pf::detail;
using pf::SurfaceBackend;

BOOL WaitMessage() {
  ThreadQueue& q = *CurrentQueue();
  bool pumped = false;
  std::unique_lock lock(q.m);
  for (;;) {
    if (!q.sent.empty()) {
      auto sm = q.sent.front();
      q.sent.pop_front();
      lock.unlock();
      HandleSent(*sm);
      lock.lock();
      continue;
    }
    MSG m;
    if (!q.posted.empty() || q.quit || TakePaintMessage(q.tid, nullptr, &m)) return TRUE;
    const ULONGLONG due = NextTimerDue(q, nullptr);
    const ULONGLONG now = pf::GetClock().NowMs();
    if (due != pf::kNoDeadline && static_cast<LONGLONG>(due - now) <= 0) return TRUE;
    if (HasSystemPump()) {
      // The first round only takes what the window system already has: it may queue input.
      const DWORD wait = !pumped ? 0 : due == pf::kNoDeadline ? INFINITE : static_cast<DWORD>(due - now);
      pumped = true;
      lock.unlock();
      PumpSystemEvents(wait);
      lock.lock();
      continue;
    }
    pf::GetClock().WaitUntil(q.cv, lock, due);
  }
}

namespace pf {

bool RunModalLoop(HWND owner, const std::function<bool()>& done, const std::function<bool(MSG&)>& preTranslate) {
  const bool disable = owner && IsWindowEnabled(owner);
  if (disable) EnableWindow(owner, FALSE);
  bool quit = false;
  int quitCode = 0;
  while (!done()) {
    MSG msg{};
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (preTranslate && preTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (disable && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  if (quit) PostQuitMessage(quitCode);
  return !quit;
}

}  // namespace pf
