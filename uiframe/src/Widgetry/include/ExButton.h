// The self-drawn push button of the dialogs: per state (normal, hover, pressed, disabled) a text, background
// and frame colour, or a palette bitmap, or both (mixed mode); a hand cursor while hovered, a tip on the
// shared tip window, and message 1523 posted to the parent as soon as the left button goes down.
// Runs on the thread that owns the window.
#pragma once

#include <memory>

#include "gfx/afxgdi.h"
#include "mfc/button.h"
#include "mfc/cstring.h"

enum EXBTN_STATE { EXBTN_NORMAL = 0, EXBTN_HOVER = 1, EXBTN_PRESSED = 2 };

class CExButton : public CButton {
 public:
  static constexpr UINT kPressedMessage = 1523;
  static constexpr COLORREF kUnset = 0xFFFFFFFF;

  CExButton() = default;

  void SetBtnTextColor(COLORREF normal, COLORREF hover = kUnset, COLORREF pressed = kUnset, COLORREF disabled = kUnset);
  void SetBtnBgColor(COLORREF normal, COLORREF hover = kUnset, COLORREF pressed = kUnset, COLORREF disabled = kUnset);
  void SetBtnFrameColor(COLORREF normal, COLORREF hover = kUnset, COLORREF pressed = kUnset,
                        COLORREF disabled = kUnset);
  int SetBtnBmp(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* disabled,
                DWORD transparent);
  void SetBtnState(EXBTN_STATE state);
  void SetTipText(CString text) { m_strTip = text; }
  void SetTextFormat(UINT format) { m_nFormat = format; }
  void SetMixedMode(int b) { m_bMixed = b; }
  int GetMixedMode() const { return m_bMixed; }
  void SetEnAbleCursor(int b) { m_bCursor = b; }
  void SetHaveMouseState(int b) { m_bHoverCursor = b; }
  EXBTN_STATE GetBtnState() const { return m_state; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  virtual int OnEraseBkgnd(CDC*) { return 1; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetDrawColor(DWORD& text, DWORD& background, DWORD& frame);
  CBitmap* GetBtnBmp();
  void InvalidateWindow();
  void DrawBorder(CDC* dc, CRect& rect, DWORD& colour);

 private:
  static HCURSOR HoverCursor();
  static HCURSOR NormalCursor();
  int Slot() const;
  void DrawBitmap(CDC* dc, CBitmap* bmp, int x, int y);
  void OnMouseMove();
  void OnMouseLeave();

  UINT m_nFormat = 37;
  int m_bHoverCursor = 1;
  int m_bMouseInside = 0;
  int m_bCursor = 1;
  int m_bFocus = 0;
  int m_bBitmap = 0;
  int m_bMixed = 0;
  EXBTN_STATE m_state = EXBTN_NORMAL;
  COLORREF m_crText[4] = {0x505050, 0x323232, 0xFFFFFF, kUnset};
  COLORREF m_crBk[4] = {kUnset, kUnset, kUnset, kUnset};
  COLORREF m_crFrame[4] = {kUnset, kUnset, kUnset, kUnset};
  CString m_strBmp[4];
  COLORREF m_crTransparent = 255;
  CString m_strTip;
  std::shared_ptr<CBitmap> m_spBmp;  // the bitmap of the last lookup, kept while drawn
};
