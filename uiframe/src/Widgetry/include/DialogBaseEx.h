// Base of the trading dialogs: neutral defaults for the extension points they override; caption, skin and the
// modal bookkeeping come from the bases. UI thread only.
#pragma once

#include "BaseWindows.h"
#include "Marketcore/SkinnedMfcDialogs.h"

class CDialogBaseEx : public CTVXNewDialog {
  DECLARE_DYNAMIC(CDialogBaseEx)

 public:
  static constexpr UINT kDefaultTemplate = 20090;

  CDialogBaseEx() : CDialogBaseEx(kDefaultTemplate, nullptr) {}
  explicit CDialogBaseEx(CWnd* parent) : CDialogBaseEx(kDefaultTemplate, parent) {}
  CDialogBaseEx(UINT templateId, CWnd* parent);
  ~CDialogBaseEx() override;

  virtual void VListCtrlGetItemText(HWND, int, int, CString&) {}
  virtual void VListCtrlSortFunc(HWND, int, int) {}
  virtual int ResetDlgStatus(CString) { return 1; }
  virtual int OnTradeHttpRecvDataEvent(WPARAM, LPARAM) { return 1; }
  virtual int OnTradeRecvDataEvent(WPARAM, LPARAM) { return 1; }
  virtual int OnRecvUserData(WPARAM, LPARAM) { return 1; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // For derived dialogs to map to a message of their own: takes the keyboard focus.
  LRESULT OnSetUIFocus(WPARAM, LPARAM);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
