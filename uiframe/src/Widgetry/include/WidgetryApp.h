// The library's application object of the class library: nothing beyond the defaults. UI thread.
#pragma once

#include "mfc/winapp.h"

class CWidgetryApp : public CWinApp {
 public:
  CWidgetryApp() : CWinApp(nullptr) {}
  ~CWidgetryApp() override = default;
  BOOL InitInstance() override;
  int ExitInstance() override;
};
