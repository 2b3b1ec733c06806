#include "TVXControls.h"

#include "GlobalEnv.h"
#include "ViewManager.h"
#include "mfc/winthread.h"
#include "ui/cursor.h"
#include "win/message.h"

IMPLEMENT_DYNAMIC(CTVXHeaderCtrl, CHeaderCtrl)
IMPLEMENT_DYNAMIC(CTVXListCtrl, CListCtrl)

namespace {

HWND MainViewWnd() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? env->m_hMainViewWnd : nullptr;
}

}  // namespace

namespace tvx {

void ForwardKeys(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 0x100 && message <= 0x10F) ::PostMessage(MainViewWnd(), message, wParam, lParam);
}

void ReturnFocusOutside(HWND hWnd, UINT message) {
  if (message < 0x200 || message > 0x20E) return;
  POINT cursor{};
  RECT rc{};
  if (!::GetCursorPos(&cursor)) return;
  ::GetWindowRect(hWnd, &rc);
  if (::PtInRect(&rc, cursor)) return;
  CWinThread* thread = AfxGetThread();
  if (CWnd* main = thread ? thread->GetMainWnd() : nullptr) main->SetFocus();
}

int PostToMainView(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  CViewManager::PostExDataMessage(MainViewWnd(), id, message, wParam, lParam);
  return 1;
}

}  // namespace tvx

