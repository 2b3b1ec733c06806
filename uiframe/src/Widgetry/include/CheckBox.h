// A check box drawn wholly from a skin strip of six box frames (checked, unchecked, each also pressed and
// disabled) on the button-face colour; keeps the check-box protocol and the button's click notification.
// Runs on the thread that owns the window.
#pragma once

#include "gfx/afxgdi.h"
#include "mfc/button.h"

#ifndef BM_GETCHECK
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#endif
#ifndef BST_CHECKED
#define BST_UNCHECKED 0x0000u
#define BST_CHECKED 0x0001u
#define BST_INDETERMINATE 0x0002u
#endif
#ifndef BS_LEFTTEXT
#define BS_LEFTTEXT 0x00000020u
#endif

class CCheckBox : public CButton {
 public:
  enum Frame { kChecked, kUnchecked, kCheckedPressed, kUncheckedPressed, kCheckedDisabled, kUncheckedDisabled };

  explicit CCheckBox(const wchar_t* bitmapPath);
  ~CCheckBox() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT) override {}

  int GetFrame() const { return m_nFrame; }
  bool IsChecked() const { return m_bChecked; }
  int GetBoxSize() const { return m_nBoxSize; }
  int GetTotalHeight() const { return m_nTotalHeight; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetState(int frame);
  void BlitToScreen(HDC dc);
  void PrepareBitmaps(HDC dc);
  void DeleteStateBitmaps();
  int Unpressed() const { return m_bChecked ? kChecked : kUnchecked; }
  int Pressed() const { return m_bChecked ? kCheckedPressed : kUncheckedPressed; }
  bool InsideClient(LPARAM lParam) const;

  bool m_bRightBox = false;
  bool m_bDisabled = false;
  bool m_bChecked = false;
  int m_nFrame = kUnchecked;
  int m_nBoxSize = 0;
  COLORREF m_crFace = 0xFFFFFFFF;
  HBRUSH m_hBkBrush = nullptr;
  CBitmap* m_pStrip = nullptr;
  HBITMAP m_hState[6] = {};
  bool m_bPressedInside = false;
  bool m_bSpaceHeld = false;
  bool m_bMouseHeld = false;
  CFont* m_pFont = nullptr;
  int m_nTotalHeight = 0;
  bool m_bRebuild = true;
};
