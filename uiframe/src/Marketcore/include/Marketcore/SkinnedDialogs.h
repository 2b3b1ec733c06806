// The modal bracket every DuiLib dialog of the terminal runs in (the main frame and the extra main frames
// stay disabled while any modal dialog is open, and the environment counts the open ones), the two thin
// DuiLib bases that run their modal loops in it, and the registry of windows told about a skin change.
// UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "Marketcore/ModalBracket.h"
#include "dui/UIlib.h"

class ImplWindowBase : public DuiLib::WindowImplBase {
 public:
  ~ImplWindowBase() override;
  UINT ShowModal() override;
};

class DuiWindowWnd : public DuiLib::CWindowWnd {
 public:
  UINT ShowModal() override;
};

class DialogMgr {
 public:
  static DialogMgr& GetInstance();
  // Once per window; a second registration is ignored.
  void AddRespondSkinChangeDialog(const HWND& window);
  // Posts WM_CLIENT_SKIN_CHANGED to the registered windows that are visible; windows that are gone leave
  // the list, hidden ones stay without a notice.
  void NotifyClientSkinChange();
  const std::vector<HWND>& Registered() const { return m_windows; }

 private:
  DialogMgr() = default;
  std::vector<HWND> m_windows;
};
