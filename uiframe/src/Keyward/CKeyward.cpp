#include "CKeyward.h"

#include "MissingPiece.h"
#include "mfc/dialog.h"

namespace {

KeyState g_keywardKeys;
KeyState g_addChoiceKeys;
HWND g_addChoiceLastOwner = nullptr;

HWND LiveFocus() {
  HWND focus = ::GetFocus();
  return ::IsWindow(focus) ? focus : nullptr;
}

}  // namespace

int MissingMappingTable() {
  NoteMissingPiece(L"Keyward", L"KeyboardInputMappingTable");
  return 0;
}

int CKeyward::InitObject() { return MissingMappingTable(); }

int CKeyward::ReleaseObject() {
  m_wizard.Destroy();
  return 1;
}

int CKeyward::ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_wizard.ForwardKeyMessage(g_keywardKeys, DefaultWizardOwner(), message, wParam, lParam);
}

int CKeyward::Show(bool addMode, int anchored, int x, int y, HWND reference) {
  if (!m_wizard.Ensure(DefaultWizardOwner())) return 0;
  const KeyboardWizardClass* cls = m_wizard.Class();
  if (HWND focus = LiveFocus(); focus && cls && cls->setFocusBack) cls->setFocusBack(m_wizard.Wizard(), focus);
  if (cls && cls->setAddMode) cls->setAddMode(m_wizard.Wizard(), addMode);
  if (cls && cls->show) cls->show(m_wizard.Wizard(), anchored, x, y, reference);
  return 1;
}

int CKeyward::ShowWizard(int, int anchored, int x, int y) { return Show(false, anchored, x, y, nullptr); }

int CKeyward::ShowWizardInAddMode(int, int anchored, int x, int y, HWND reference) {
  return Show(true, anchored, x, y, reference);
}

int CAddChoiceKeyBoardManager::InitObject() { return MissingMappingTable(); }

int CAddChoiceKeyBoardManager::ReleaseObject() {
  m_wizard.Destroy();
  return 1;
}

int CAddChoiceKeyBoardManager::ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_wizard.ForwardKeyMessage(g_addChoiceKeys, DefaultWizardOwner(), message, wParam, lParam);
}

int CAddChoiceKeyBoardManager::ShowWizard(RECT rect, int centre, int groupIndex, bool tempMode, HWND owner) {
  if (!owner) owner = DefaultWizardOwner();
  // Another owner than last time: the wizard is rebuilt on it (the typed text is lost).
  if (m_wizard.Window() && owner != g_addChoiceLastOwner) m_wizard.Destroy();
  if (!m_wizard.Window()) {
    if (!m_wizard.Ensure(owner)) return 0;
    g_addChoiceLastOwner = owner;
  }
  const KeyboardWizardClass* cls = m_wizard.Class();
  if (cls && cls->setChoiceList) cls->setChoiceList(m_wizard.Wizard(), groupIndex, tempMode);
  if (HWND focus = LiveFocus(); focus && cls && cls->setFocusBack) cls->setFocusBack(m_wizard.Wizard(), focus);
  if (cls && cls->setAddMode) cls->setAddMode(m_wizard.Wizard(), false);
  if (cls && cls->showAt) cls->showAt(m_wizard.Wizard(), rect, centre != 0);
  return 1;
}

int CAddChoiceKeyBoardManager::IsWizardVisible() { return m_wizard.IsWindowVisible() ? 1 : 0; }
