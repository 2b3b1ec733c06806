// The push button control: the window class "Button" and its CWnd shell. A button takes the mouse on a
// press, tells its parent WM_COMMAND/BN_CLICKED when released over itself, keeps a font (WM_SETFONT),
// and with BS_OWNERDRAW asks its parent to draw it (WM_DRAWITEM, reflected back to CButton::DrawItem).
// Runs on the thread that owns the window.
#pragma once

#include "mfc/winmenu.h"
#include "mfc/wnd.h"

#define BS_PUSHBUTTON 0x00000000u
#define BS_OWNERDRAW 0x0000000Bu
#define BS_TYPEMASK 0x0000000Fu
#define BM_GETSTATE 0x00F2u
#define BM_SETSTATE 0x00F3u
#define BST_PUSHED 0x0004u
#define BST_FOCUS 0x0008u

namespace pf {
// The name of the button window class, registered on first use; false when it cannot be.
const wchar_t* ButtonClass();
}  // namespace pf

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // An owner-drawn button draws here; the base draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  UINT GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
  void SetState(BOOL pushed) { ::SendMessage(m_hWnd, BM_SETSTATE, pushed, 0); }
  UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
