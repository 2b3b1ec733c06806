#include "KeyboardWizard.h"

#include <map>
#include <set>
#include <string>

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "mfc/dialog.h"
#include "mfc/modulestate.h"
#include "win/message.h"

namespace {

std::map<std::wstring, KeyboardWizardClass>& Classes() {
  static std::map<std::wstring, KeyboardWizardClass> classes;
  return classes;
}

void NoteMissing(const std::wstring& what) { NoteMissingPiece(L"Keyward", what); }

constexpr LPARAM kResultString = 0x800;  // GCS_RESULTSTR

}  // namespace

bool RegisterKeyboardWizardClass(const wchar_t* className, const KeyboardWizardClass& cls) {
  if (!className || !cls.make) return false;
  return Classes().emplace(className, cls).second;
}

void UnregisterKeyboardWizardClass(const wchar_t* className) {
  if (className) Classes().erase(className);
}

HWND DefaultWizardOwner() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? env->m_hWizardOwnerWnd : nullptr;
}

const KeyboardWizardClass* WizardHolder::Class() const {
  const auto it = Classes().find(m_className);
  if (it != Classes().end()) return &it->second;
  NoteMissing(std::wstring(L"keyboard wizard ") + m_className);
  return nullptr;
}

HWND WizardHolder::Window() const {
  HWND h = m_wizard ? m_wizard->GetSafeHwnd() : nullptr;
  return ::IsWindow(h) ? h : nullptr;
}

bool WizardHolder::IsWindowVisible() const {
  HWND h = Window();
  return h && ::IsWindowVisible(h);
}

void WizardHolder::Destroy() {
  if (!m_wizard) return;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (Window()) m_wizard->DestroyWindow();
  delete m_wizard;
  m_wizard = nullptr;
}

bool WizardHolder::Ensure(HWND owner) {
  if (Window()) return true;
  Destroy();
  const KeyboardWizardClass* cls = Class();
  if (!cls) return false;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_wizard = cls->make();
  if (!m_wizard || !::IsWindow(owner)) return false;
  if (!m_wizard->Create(kWizardTemplate, CWnd::FromHandle(owner))) return false;
  ::SetFocus(owner);
  return true;
}

int WizardHolder::ForwardKeyMessage(KeyState& state, HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Ensure(owner)) return 0;
  switch (message) {
    case WM_KEYDOWN:
      if (const KeyboardWizardClass* cls = Class(); cls && cls->setAddMode) cls->setAddMode(m_wizard, false);
      ::SendMessage(Window(), message, wParam, lParam);
      state.keyDownSeen = true;
      return 1;
    case WM_KEYUP:
      state.keyDownSeen = false;
      return 1;
    case WM_CHAR: {
      if (!state.keyDownSeen) return 1;
      state.keyDownSeen = false;
      if (!Ensure(owner)) return 0;
      // The same character handed on by two windows arrives with one message time.
      const LONG time = ::GetMessageTime();
      if (state.haveCharTime && time == state.lastCharTime) return 1;
      state.lastCharTime = time;
      state.haveCharTime = true;
      ::SendMessage(Window(), message, wParam, lParam);
      return 1;
    }
    case WM_IME_COMPOSITION:
      if (!(lParam & kResultString)) return 1;
      ::SendMessage(Window(), message, wParam, lParam);
      return 1;
    default:
      if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ::SendMessage(Window(), WM_WIZARD_HIDE, 0, 0);
      return 1;
  }
}
