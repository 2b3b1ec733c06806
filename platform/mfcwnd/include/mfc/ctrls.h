// The first control shells: CStatic (a plain "Static" window) and, from button.h, CButton.
// UI thread only, as their windows.
#pragma once

#include "mfc/button.h"
#include "mfc/winmenu.h"
#include "mfc/wnd.h"

#define SS_LEFT 0x00000000L

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
};

namespace pf {
// Registers the "Static" and "Button" window classes (once per process).
bool EnsureControlClasses();
}  // namespace pf
