// CWnd's side of the handle maps: FromHandle, Attach and Detach, and the
// thread state that holds the temporary window objects.
#include "threadstate.h"

namespace pf::mfc {

PermanentMap<HWND, CWnd>& WindowMap() {
  static auto* map = new PermanentMap<HWND, CWnd>;  // windows of other threads may leave after static destruction
  return *map;
}

ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

}  // namespace pf::mfc

using namespace pf::mfc;

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? WindowMap().Find(hWnd) : nullptr; }

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* w = WindowMap().Find(hWnd)) return w;
  return State().tempWnds.Get(hWnd);
}

void CWnd::DeleteTempMap() { State().tempWnds.Clear(); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd || !::IsWindow(hWndNew)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!WindowMap().Add(hWndNew, this)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) WindowMap().Remove(h, this);
  m_hWnd = nullptr;
  return h;
}
