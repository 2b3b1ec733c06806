// The small clickable label element: text, optional state bitmap beside it, frame, count badge and
// underline; reports presses, clicks, held repeats and Enter/Tab to its parent element as WM_NOTIFY
// (codes 100 press, 0 click, 8 repeat tick, 9 repeat end, 101 Enter, 102 Tab). CSimpleLabelEx adds
// per-edge border widths. UI thread only.
#pragma once

#include <string>

#include "ElementControl.h"
#include "LightCanvas.h"
#include "mfc/cstring.h"
#include "win/comptr.h"

class CSimpleLabel : public CElementControl {
 public:
  enum Status { kNormal = 0, kHover = 1, kFocus = 2 };
  enum HAlign { kLeft = 0, kCenter = 1, kRight = 2 };
  enum ImagePos { kImageLeft = 0, kImageRight = 1 };
  enum : UINT { kCodeClick = 0, kCodeRepeat = 8, kCodeRepeatEnd = 9, kCodePress = 100, kCodeEnter = 101, kCodeTab = 102 };
  static constexpr DWORD kRepeatTimer = 1;

  CSimpleLabel() = default;
  CSimpleLabel(const CSimpleLabel&) = default;
  CSimpleLabel& operator=(const CSimpleLabel&) = default;
  ~CSimpleLabel() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT point) override;
  int OnLButtonUp(POINT point) override;
  int OnSize(UINT, int, int) override { return 1; }
  int OnTimer(DWORD id) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnMouseLeave() override;
  int OnControlMessage(DWORD from, UINT m, WPARAM w, LPARAM l) override {
    return CElementControl::OnControlMessage(from, m, w, l);
  }
  virtual void PaintBk(CLightCanvas* canvas, const RECT& rect);
  virtual void PaintBorder(CLightCanvas* canvas, const RECT& rect);

  int SetImage(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* fourth);
  void SetImagePos(SIZE imageSize, int gap, int position) {
    m_szImage = imageSize, m_nImageGap = gap, m_nImagePos = position;
  }
  void SetLabelSize(SIZE size) { m_szLabel = size; }
  int GetLableWidth() const { return m_szLabel.cx; }
  int GetLableHeight() const { return m_szLabel.cy; }
  void SetCircleTipPos(const RECT& rect) { m_rcCircleTip = rect; }
  void SetCircleTipColor(COLORREF fill, COLORREF text) { m_crCircleFill = fill, m_crCircleText = text; }
  void SetCircleTipText(const std::wstring& text) { m_strCircleTip = text; }
  void SetCircleTipTextFont(const std::wstring& face) { m_strCircleFont = face; }
  void SetShowCircleTip(int show) { m_bShowCircleTip = show; }
  void SetShowDrawBottomLine(bool show) { m_bShowBottomLine = show ? 1 : 0; }
  void SetDrawBottomLineWidth(int width) { m_nBottomLineWidth = width; }
  void SetBottomLineColor(COLORREF colour) { m_crBottomLine = colour; }
  int SetLongTimePressDownFlag(int on) { return m_bRepeatOnHold = on, 1; }
  int SetNotifyParent(int on) { return m_bNotifyParent = on, 1; }
  int SetSelectColorFontChange(int on) { return m_bFontChangeOnHover = on, 1; }

  void SetBkColor(COLORREF c) { m_crBk = c; }
  COLORREF GetBkColor() const { return m_crBk; }
  void SetTextColor(COLORREF c) { m_crText = c; }
  COLORREF GetTextColor() const { return m_crText; }
  void SetTextColorHorver(COLORREF c) { m_crTextHover = c; }
  void SetTextColorPress(COLORREF c) { m_crTextPressed = c; }
  void SetHoverBkColor(COLORREF c) { m_crHoverBk = c; }
  void SetFoucsBkColor(COLORREF c) { m_crFocusBk = c; }
  void SetBorderColor(COLORREF c) { m_crBorder = c; }
  void SetHoverBorderColor(COLORREF c) { m_crHoverBorder = c; }
  void SetIsShowBorder(int show, int hover) { m_bShowBorder = show, m_bHoverBorder = hover; }
  void SetIsShowHorverColor(int on) { m_bShowHoverColor = on; }
  void SetShowImage(int on) { m_bShowImage = on; }
  void SetStatus(int status) { m_nStatus = status; }
  int GetStatus() const { return m_nStatus; }
  void SetAlign(int align) { m_nAlign = align; }
  int IsClick() const { return m_bPressed; }
  int GetImageState() const { return m_nImageState; }
  const RECT& GetImageRect() const { return m_rcImage; }
  const RECT& GetTextBox() const { return m_rcText; }

  void SetText(const std::wstring& text) { CElementControl::SetText(text.c_str()); }
  void SetText(const std::string& gbk);
  void GetText(CString& out) const;
  void GetText(std::wstring& out) const;
  void GetText(std::string& gbk) const;

  // The pill of the badge for a box and text: x from, x to (the widened box for "99+").
  static RECT CircleTipBox(const RECT& box, const std::wstring& text);

 protected:
  RECT DrawRect() const;
  void Notify(UINT code);
  bool InLabel(POINT p) const;

  COLORREF m_crBk = 0;
  COLORREF m_crText = 0xFFFFFF;
  COLORREF m_crTextHover = 0xFFFFFF;
  COLORREF m_crTextPressed = 0;
  COLORREF m_crHoverBk = 0;
  COLORREF m_crFocusBk = 0;
  COLORREF m_crBorder = 0;
  COLORREF m_crHoverBorder = 0xFFFFFF;
  COLORREF m_crBottomLine = 0;
  int m_bShowBorder = 0;
  int m_bHoverBorder = 0;
  int m_bShowBottomLine = 0;
  int m_nBottomLineWidth = 1;
  int m_bShowHoverColor = 0;
  int m_bShowImage = 1;
  int m_nStatus = kNormal;
  int m_nAlign = kCenter;
  std::wstring m_strText;
  int m_nTextLength = 0;
  std::wstring m_strImages[4];
  int m_nImagePos = kImageRight;
  SIZE m_szImage{0, 0};
  SIZE m_szLabel{0, 0};
  int m_nImageGap = 0;
  RECT m_rcImage{0, 0, 0, 0};
  RECT m_rcText{0, 0, 0, 0};
  int m_nImageState = 0;
  int m_bPressed = 0;
  int m_bNotifyParent = 0;
  int m_nRepeatCount = 0;
  int m_bFirstRepeat = 1;
  int m_bRepeatOnHold = 0;
  int m_bFontChangeOnHover = 0;
  int m_bShowCircleTip = 0;
  RECT m_rcCircleTip{0, 0, 0, 0};
  COLORREF m_crCircleFill = 0;
  COLORREF m_crCircleText = 0;
  std::wstring m_strCircleFont;
  std::wstring m_strCircleTip;
};

class CSimpleLabelEx : public CSimpleLabel {
 public:
  ~CSimpleLabelEx() override = default;
  void PaintBorder(CLightCanvas* canvas, const RECT& rect) override;
  void SetBorder(int left, int top, int right, int bottom) { m_rcBorder = {left, top, right, bottom}; }

 private:
  RECT m_rcBorder{0, 0, 0, 0};
};

// Makes a label in `label` (releasing any it held) as a shown child of `parent` named "<info name>_<name>",
// with `text`, the LOGFONT of `font` (the default GUI font when null) and centred text.
void CreateButton(CComPtr<CSimpleLabel>& label, CElementContainer* parent, _CONTAINER_INFO*& info, const wchar_t* text,
                  const wchar_t* name, CFont* font);
