// The one message box every library shows its messages and questions in: a self-drawn dialog with a title
// bar, the text wrapped to the box and up to three buttons, coloured by the client skin and a style, run
// inside the modal bracket. Results: 1 primary button or Enter, 7 second button, 2 third button, Escape or
// no device context, 8 close box or WM_CLOSE_MODAL_DIALOG. UI thread only.
#pragma once

#include <vector>

#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"
#include "mfc/dialog.h"
#include "mfc/cstring.h"

#ifndef IDCLOSE
#define IDCLOSE 8
#endif

// Sent by callers that keep a pointer to the box (and by the dialog factories) to close a modal dialog.
inline constexpr UINT WM_CLOSE_MODAL_DIALOG = 1321;

class CDlgMessageBox : public CDialog {
  DECLARE_DYNAMIC(CDlgMessageBox)

 public:
  static constexpr UINT kTemplateId = 1016;
  // Button indices of the hot and pressed states.
  enum { kNone = -1, kClose = 0, kPrimary = 1, kSecond = 2, kThird = 3 };

  explicit CDlgMessageBox(CWnd* parent = nullptr);

  // `buttons`: a comma-separated caption list, negative answer first; `buttonWidth` unscaled pixels.
  void SetMessage(CString caption, CString text, UINT type, int style, CString buttons, int buttonWidth,
                  bool topMost);
  void SetCenterScreenByParent(bool center) { m_bCenterScreen = center; }
  INT_PTR DoModal() override;
  void SetBtnHotStatus(int index);

  // What the layout decided (tests and callers that size things after it).
  int Style() const { return m_nStyle; }
  int ButtonWidth() const { return m_nBtnWidth; }
  const CString& ButtonCaption(int index) const;
  const RECT& ButtonRect(int index) const;
  const std::vector<CString>& Lines() const { return m_vecLines; }
  POINT TextOrigin() const { return {m_nTextLeft, m_nTextTop}; }
  SIZE BoxSize() const { return {m_nWidth, m_nHeight}; }
  COLORREF BackgroundColor() const { return m_clrBk; }
  COLORREF BorderColor() const { return m_clrBorder; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(CDataExchange*) override {}

  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  LRESULT OnClose(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Init();
  void LoadSkinColors(int skin);
  // One layout pass over the text with `dc`'s font; true when the box grew and the pass must run again.
  bool CalculateDialogSize(const CString& text, HDC dc);
  void MoveCtrl();
  int HitTest(POINT point) const;
  int Scaled(int n) const;

  bool m_bTracking = false;
  int m_nStyle = 0;
  int m_nBtnWidth = 62;
  bool m_bTopMost = false;
  bool m_bCenterScreen = false;
  CString m_strText;
  CString m_strCaption;
  CString m_strThird, m_strSecond, m_strPrimary;
  RECT m_rcClose{}, m_rcThird{}, m_rcSecond{}, m_rcPrimary{};
  int m_nPressed = kNone;
  int m_nHot = kNone;
  std::vector<CString> m_vecLines;
  int m_nTextLeft = 0;
  int m_nTextTop = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  COLORREF m_clrBk = 0xFFFFFF, m_clrBorder = 0xFFFFFF, m_clrTitleBk = 0xFFFFFF, m_clrTitleText = 0xFFFFFF;
  COLORREF m_clrSplit = 0xFFFFFF, m_clrText = 0xFFFFFF;
  COLORREF m_clrCancel[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};   // normal, hover, pressed
  COLORREF m_clrOkInner[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  COLORREF m_clrOkFrame[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  COLORREF m_clrOkText[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  CFont* m_pTitleFont = nullptr;
  CFont* m_pTextFont = nullptr;
  CFont* m_pBtnFont = nullptr;
  Gdiplus::Image* m_pCloseImage = nullptr;
};

// Builds a box on `owner`, runs it and returns its result. Note: the text comes before the caption here.
int DlgMessageBox(HWND owner, CString text, CString caption, UINT type = 0, int style = 0, CString buttons = L"",
                  int buttonWidth = 70, bool topMost = false);
