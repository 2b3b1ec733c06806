// The modeless skinned message box every trading library shows short notices in: self-drawn title bar,
// wrapped text and up to three buttons; every button, the close box, Enter, Escape and the factory's
// release message close it, and it reports nothing. One box per identical record. UI thread only.
#pragma once

#include <vector>

#include "DialogBases.h"
#include "DialogFactory.h"
#include "gfx/gdiplus.h"

class CDlgCommonMessageBox : public CDialogBase {
  DECLARE_DYNAMIC(CDlgCommonMessageBox)

 public:
  static constexpr UINT kDialogId = 168;
  static constexpr UINT kTemplateId = 10;
  enum { kNone = -1, kClose = 0, kButtonA = 1, kButtonB = 2, kButtonC = 3 };

  explicit CDlgCommonMessageBox(CWnd* parent);
  ~CDlgCommonMessageBox() override;

  int SetParam(IUnknown* parameter) override;

  // What the layout decided (tests).
  const CString& Caption(int index) const;
  const RECT& HitRect(int index) const;
  const std::vector<CString>& Lines() const { return m_vecLines; }
  POINT TextOrigin() const { return {m_nTextLeft, m_nTextTop}; }
  SIZE BoxSize() const { return {m_nWidth, m_nHeight}; }
  int Pressed() const { return m_nPressed; }
  int Hovered() const { return m_nHovered; }
  COLORREF Background() const { return m_clrBk; }
  COLORREF PrimaryFrame(int state) const { return m_clrOkFrame[state]; }
  const Gdiplus::Image* CloseImage() const { return m_pCloseImage; }

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // A host loop that translates dialog keys turns Enter and Escape into these: close like the keys do.
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }

  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnDestroy();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnRelease(WPARAM, LPARAM);
  LRESULT OnSkinChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyParam(const CommonParam::CommonDialogBoxParam& param);
  void Layout();
  bool LoadSkin();
  // One wrap pass with `dc`'s font; true when the box grew and the pass must run again.
  bool WrapText(HDC dc);
  void PlaceButtons();
  int HitTest(POINT point) const;
  int Scaled(int n) const;

  CString m_strTitle, m_strText;
  CString m_strA, m_strB, m_strC;
  int m_nStyle = 0;
  int m_nBtnWidth = 62;
  bool m_bTracking = false;
  int m_nWidth, m_nHeight;
  int m_nTextLeft, m_nTextTop = 0;
  std::vector<CString> m_vecLines;
  RECT m_rcClose{}, m_rcA{}, m_rcB{}, m_rcC{};
  int m_nPressed = kNone;
  int m_nHovered = kNone;
  COLORREF m_clrBk = RGB(255, 255, 255), m_clrBorder = RGB(200, 200, 200), m_clrTitleBk = RGB(240, 240, 240);
  COLORREF m_clrTitleText = RGB(17, 17, 17), m_clrSplit = RGB(220, 220, 220), m_clrText = RGB(17, 17, 17);
  COLORREF m_clrCancel[3] = {RGB(235, 235, 235), RGB(225, 225, 225), RGB(210, 210, 210)};  // normal, hover, pressed
  COLORREF m_clrOkInner[3] = {RGB(255, 255, 255), RGB(250, 247, 244), RGB(249, 245, 243)};
  COLORREF m_clrOkFrame[3] = {RGB(253, 107, 58), RGB(255, 152, 73), RGB(216, 82, 37)};
  CFont* m_pTitleFont = nullptr;
  CFont* m_pTextFont = nullptr;
  CFont* m_pBtnFont = nullptr;
  Gdiplus::Image* m_pCloseImage = nullptr;
};

// The opening sequence of a common message box: through the factory with id 168, then the record, then
// shown and activated. Null when an identical box is open or the factory or the box is missing.
CDialog* OpenCommonMessageBox(const CommonParam::CommonDialogBoxParam& param);
