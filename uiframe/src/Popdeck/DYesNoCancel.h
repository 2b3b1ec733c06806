// The modal three-way question (dialog 33): its close code tells which button ended it.
#pragma once

#include "DuiDialogBase.h"

class DYesNoCancel : public DuiDialogBase {
 public:
  // Close codes: yes 2, no 1, cancel, close box and Escape 0.
  static constexpr UINT kYes = 2;
  static constexpr UINT kNo = 1;

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DYesNoCancel"; }
  DuiLib::CDuiString GetSkinFile() override { return L"DYesNoCancel.xml"; }
  void Notify(DuiLib::TNotifyUI& msg) override;
};
