// The header and list windows of the trading dialogs' base family: key strokes also go to the main view
// (hot keys and page elements keep working while the control has the focus), a captured mouse message
// from outside returns the keyboard to the main window, and packaged element messages can be posted.
// UI thread only.
#pragma once

#include "ListViewShell.h"
#include "Unknown.h"

namespace tvx {
// Posts key messages (0x100-0x10F) on to the environment's main view window.
void ForwardKeys(UINT message, WPARAM wParam, LPARAM lParam);
// For mouse messages (0x200-0x20E) with the cursor outside hWnd: the main window takes the focus.
void ReturnFocusOutside(HWND hWnd, UINT message);
// Posts a packaged element message to the main view; 1 always.
int PostToMainView(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace tvx

// What the base family adds to a control shell.
template <class Base>
class CTVXControl : public Base {
 public:
  virtual int SetParam(IUnknown*) { return 1; }
  int PostContainerMessage(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
    return tvx::PostToMainView(id, message, wParam, lParam);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    tvx::ForwardKeys(message, wParam, lParam);
    tvx::ReturnFocusOutside(this->m_hWnd, message);
    return Base::WindowProc(message, wParam, lParam);
  }
};

class CTVXHeaderCtrl : public CTVXControl<CHeaderCtrl> {
  DECLARE_DYNAMIC(CTVXHeaderCtrl)
};

class CTVXListCtrl : public CTVXControl<CListCtrl> {
  DECLARE_DYNAMIC(CTVXListCtrl)
};
