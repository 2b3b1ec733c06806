// The hot-key manager: the keyboard wizard of the main window and its mapping table. UI thread only.
#pragma once

#include "FrameInterfaces.h"
#include "KeyboardWizard.h"

class CKeyward : public IKeyward {
 public:
  int InitObject() override;
  int ReleaseObject() override;
  int ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int ShowWizard(int show, int anchored, int x, int y) override;
  int ShowWizardInAddMode(int show, int anchored, int x, int y, HWND reference) override;

 private:
  int Show(bool addMode, int anchored, int x, int y, HWND reference);

  WizardHolder m_wizard{L"CSmartKeyboardDlg"};
};

// The add-to-watch-list wizard: callers open it at a rectangle to pick instruments. UI thread only.
class CAddChoiceKeyBoardManager : public IAddChoiceKeyBoardManager {
 public:
  int InitObject() override;
  int ReleaseObject() override;
  int ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int ShowWizard(RECT rect, int centre, int groupIndex, bool tempMode, HWND owner) override;
  int IsWizardVisible() override;

 private:
  WizardHolder m_wizard{L"CAddChoiceSmartkeyBoardDlg"};
};

// The mapping table both services own is not built yet: InitObject reports it missing.
int MissingMappingTable();
