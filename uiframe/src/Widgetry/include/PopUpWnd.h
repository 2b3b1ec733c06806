// The insert marker the grid shows while rows are dragged: a top-most pop-up without caption, optionally
// layered (alpha 224), that paints a one-pixel frame in the skin's sort-insert-line colour. UI thread only.
#pragma once

#include "gfx/afxgdi.h"
#include "mfc/cstring.h"
#include "mfc/wnd.h"

class CPopUpWnd : public CWnd {
 public:
  CPopUpWnd();
  ~CPopUpWnd() override;

  virtual BOOL SetAlpha(BYTE alpha);
  virtual BOOL CreatePopUp(CWnd* focusOwner, BOOL layered);
  void ShowPopUp(int x, int y, const wchar_t* text, int cx, int cy);
  void HidePopUp();

  bool IsShown() const { return m_bShown != 0; }
  RECT GetPopUpRect() const { return m_rc; }
  const CString& GetText() const { return m_strText; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  BOOL ApplyAlpha(BYTE alpha);

  RECT m_rc{0, 0, 0, 0};
  BYTE m_bLayered = 0;
  CFont m_font;
  BYTE m_bShown = 0, m_bPositioned = 0;
  CString m_strText;
  CWnd* m_pFocusOwner = nullptr;
  BYTE m_nAlpha = 255;
  bool m_bAlphaPending = false;
};
