#include "WidgetryApp.h"

// No instance is made here: the class library of this platform keeps one application object per
// process, not per module, and a library's object made during loading would take the host's place.

BOOL CWidgetryApp::InitInstance() {
  CWinApp::InitInstance();
  return TRUE;
}

int CWidgetryApp::ExitInstance() { return CWinApp::ExitInstance(); }
