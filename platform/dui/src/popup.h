// A pop-up window under a control of a kit window (drop-down lists, month
// pages): its own paint manager with the owner's default font; it closes on
// WM_CLOSE or when it loses the focus, and deletes itself.
#pragma once

#include "dui/UIManager.h"
#include "dui/UIWindow.h"

namespace DuiLib::detail {

class PopupWnd : public CWindowWnd {
 public:
  // Shows the pop-up (cx by cy) under `owner` with the focus; false when
  // the window could not be made (the object is then still to delete).
  bool Open(CControlUI* owner, int cx, int cy);
  // Once: OnFinish, then the window goes.
  void Finish();
  bool IsFinished() const { return m_bDone; }

 protected:
  virtual void OnCreate() = 0;  // builds the tree into m_pm
  virtual void OnFinish() = 0;
  virtual bool OnKey(WPARAM vk) = 0;  // true when the key is taken

  LPCTSTR GetWindowClassName() const override { return L"DuiPopupWnd"; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND) override { delete this; }

  CPaintManagerUI m_pm;
  CPaintManagerUI* m_pOwnerPm = nullptr;
  bool m_bDone = false;
};

}  // namespace DuiLib::detail
