// Tip helpers: a label that shows its tip text in the process-wide tip window while the pointer is over
// it (and hides it again when it goes while its tip is up), and a one-line tip window of its own.
// UI thread only.
#pragma once

#include "SimpleLabel.h"
#include "mfc/wnd.h"

class CTipLabel : public CSimpleLabel {
 public:
  ~CTipLabel() override;
  void EnableTip(bool on) { m_bTip = on; }
  void SetTipText(const CString& text) { m_strTip = text; }
  void SetTipColor(const CString& key) { m_strTipColor = key; }
  void SetTipBorderColor(const CString& key) { m_strTipBorder = key; }
  void SetTipBkColor(const CString& key) { m_strTipBk = key; }

  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnMouseLeave() override;

 private:
  bool m_bTip = false;
  CString m_strTip;
  CString m_strTipColor, m_strTipBorder, m_strTipBk;
  bool m_bTipShown = false;  // this label put its text in the tip window
};

class CTipMsgWnd : public CWnd {
 public:
  BOOL Create(CWnd* parent);
  BOOL ShowSingleLineText(const wchar_t* text, CPoint& pos);
  COLORREF BackgroundColor() const { return m_crBk; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadPalette();
  void DrawSingleLineText(CDC* dc, CRect& rc);

  CWnd* m_pParent = nullptr;
  CFont* m_pFont = nullptr;
  COLORREF m_crText = 0;
  COLORREF m_crBk = 0;
  CString m_strText;
  int m_nLastX = 0;
  int m_nLastY = 0;
};
