#include "BaseWindows.h"

#include "GlobalEnv.h"
#include "ViewManager.h"
#include "mfc/winthread.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"

IMPLEMENT_DYNAMIC(CBaseWnd, CWnd)
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CTVXWnd, CWnd)
BEGIN_MESSAGE_MAP(CTVXWnd, CWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CTVXDialog, CDialog)
BEGIN_MESSAGE_MAP(CTVXDialog, CDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTVXFrameWnd, CFrameWnd)
BEGIN_MESSAGE_MAP(CTVXFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

namespace {

HWND MainViewWnd() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? env->m_hMainViewWnd : nullptr;
}

// Key strokes go on to the main view too, which routes them to its elements and the hot keys.
void ForwardKeys(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 0x100 && message <= 0x10F) ::PostMessage(MainViewWnd(), message, wParam, lParam);
}

// A captured mouse message from outside the window hands the keyboard back to the main window.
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

}  // namespace

// ---- CTVXWnd ----

int CTVXWnd::PostContainerMessage(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  CViewManager::PostExDataMessage(MainViewWnd(), id, message, wParam, lParam);
  return 1;
}

int CTVXWnd::PostBroadcastCommand(UINT command, LPARAM argument) {
  CViewManager* view = CViewManager::FromEnvironment();
  return view ? view->PostBroadcastCommand(command, argument) : 0;
}

LRESULT CTVXWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ForwardKeys(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CTVXFrameWnd ----

LRESULT CTVXFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ForwardKeys(message, wParam, lParam);
  ReturnFocusOutside(m_hWnd, message);
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- CTVXDialog ----

CTVXDialog::CTVXDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CTVXDialog::~CTVXDialog() = default;

base::Any CTVXDialog::GetReturnUserData() { return m_pReturnData ? *m_pReturnData : base::Any(); }

BOOL CTVXDialog::Create(UINT templateId, CWnd* parent) { return CDialog::Create(templateId, parent); }

INT_PTR CTVXDialog::DoModal() { return CDialog::DoModal(); }

BOOL CTVXDialog::PostMessageW(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

int CTVXDialog::SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam) >= 0 ? 1 : 0;
}

int CTVXDialog::PostMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  return CViewManager::PostExDataMessage(MainViewWnd(), id, message, wParam, lParam);
}

int CTVXDialog::SendMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  return CViewManager::SendExDataMessage(MainViewWnd(), id, message, wParam, lParam);
}

int CTVXDialog::PostBroadcastCommand(UINT command, LPARAM argument) {
  CViewManager* view = CViewManager::FromEnvironment();
  return view ? view->PostBroadcastCommand(command, argument) : 0;
}

int CTVXDialog::SendBroadcaseCommand(UINT command, LPARAM argument) {
  CViewManager* view = CViewManager::FromEnvironment();
  return view ? view->SendBroadcastCommand(command, argument) : 0;
}
