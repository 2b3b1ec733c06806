// The keyboard wizard window a service owns, and the road of a key message to it. The wizard dialog classes
// join through a class record registered by name; until one is registered every operation that needs the
// wizard fails. UI thread only.
#pragma once

#include "ModuleProtocol.h"
#include "win/rect.h"
#include "win/types.h"

class CDialog;

// What a service asks of its wizard class; any operation may be absent.
struct KeyboardWizardClass {
  CDialog* (*make)() = nullptr;
  void (*setAddMode)(CDialog* wizard, bool on) = nullptr;
  void (*setFocusBack)(CDialog* wizard, HWND focus) = nullptr;
  void (*show)(CDialog* wizard, int anchored, int x, int y, HWND reference) = nullptr;
  void (*showAt)(CDialog* wizard, const RECT& rect, bool centre) = nullptr;
  void (*setChoiceList)(CDialog* wizard, int groupIndex, bool tempMode) = nullptr;
};

FRAME_EXPORT bool RegisterKeyboardWizardClass(const wchar_t* className, const KeyboardWizardClass& cls);
FRAME_EXPORT void UnregisterKeyboardWizardClass(const wchar_t* className);

// The dialog template of both wizards.
constexpr UINT kWizardTemplate = 11000;
// Sent to the wizard on a mouse press elsewhere; it hides.
constexpr UINT WM_WIZARD_HIDE = 0x7900;

// Key-down seen and the time of the last character passed on: one per service class, not per object.
struct KeyState {
  bool keyDownSeen = false;
  LONG lastCharTime = 0;
  bool haveCharTime = false;
};

class WizardHolder {
 public:
  explicit WizardHolder(const wchar_t* className) : m_className(className) {}
  WizardHolder(const WizardHolder&) = delete;
  WizardHolder& operator=(const WizardHolder&) = delete;
  ~WizardHolder() { Destroy(); }

  // Makes the wizard on owner when it is missing or not a window; false when it cannot be made.
  bool Ensure(HWND owner);
  void Destroy();
  HWND Window() const;
  bool IsWindowVisible() const;
  CDialog* Wizard() const { return m_wizard; }
  const KeyboardWizardClass* Class() const;

  // The road of one keyboard message; 0 when the wizard cannot be made.
  int ForwardKeyMessage(KeyState& state, HWND owner, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  const wchar_t* m_className;
  CDialog* m_wizard = nullptr;
};

// The environment's wizard owner window, or null.
HWND DefaultWizardOwner();
