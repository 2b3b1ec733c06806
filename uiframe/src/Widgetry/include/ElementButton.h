// The buttons page elements place inside themselves: element controls painted into the parent's host
// window, with caption, colours, pictures and frame per state (normal, hover, pressed, disabled), a tip
// through the shared tip window and one WM_NOTIFY (code 0) to the parent element per completed click.
// TButtonP draws GDI+ pictures (strips scaled for DPI); TCheckBox is its frameless check-box form.
// Pictures are shared with the palette that decoded them. UI thread only.
#pragma once

#include <memory>

#include "ElementControl.h"
#include "LightCanvas.h"
#include "gfx/atlimage.h"
#include "gfx/gdiplus.h"
#include "mfc/cstring.h"
#include "mfc/wnd.h"

class CTradeTipWnd;

class TButton : public CElementControl {
 public:
  enum Type { kOneImagePerState = 0, kThreeCells = 1, kFourCells = 2 };
  enum : DWORD { kStateNormal = 1, kStateHover = 8, kStatePressed = 16 };
  static constexpr COLORREF kUnset = 0xFFFFFFFF;

  TButton() = default;
  TButton(const TButton&) = default;
  TButton& operator=(const TButton&) = default;
  ~TButton() override = default;

  int InitObject(const wchar_t* classText, _CONTAINER_INFO* info) override;
  // A hidden child of `parent` named "<info name>_<suffix>".
  int InitObject(const wchar_t* unused, _CONTAINER_INFO* info, const CString& suffix, CElementContainer* parent);

  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT point) override;
  int OnLButtonUp(POINT point) override;
  int OnDBClick(BOOL left, POINT point) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnSetCursor(WPARAM wParam, LPARAM lParam) override;
  int OnMouseLeave() override;

  virtual void PaintBk(CLightCanvas* canvas, const RECT& rect);
  virtual void PaintBorder(CLightCanvas* canvas, const RECT& rect);
  virtual void PaintImage(CLightCanvas* canvas, const RECT& rect);
  virtual void PaintText(CLightCanvas* canvas, const RECT& rect);
  virtual void PaintIcon(CLightCanvas*, const RECT&) {}

  void SetText(const CString& text);
  void SetExternText(const CString& text);
  void SetExternText1(const CString& text);
  void SetTipText(const CString& text) { m_strTip = text; }
  void SetFont(CFont* font) { m_pFont = font; }
  void SetSmallFont(CFont* font) { m_pSmallFont = font; }
  void SetAlign(UINT format) { m_nFormat = format; }
  void SetTextPadding(const RECT& padding) { m_rcTextPadding = padding; }
  void SetImagePadding(int x, int y) { m_ptImagePadding = {x, y}; }
  void SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled);
  void SetBackgroundColor(DWORD normal, DWORD hover, DWORD pressed, DWORD disabled, bool alpha);
  void SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled);
  void SetParentBkColor(COLORREF colour) { m_crParentBk = colour; }
  void SetHeaderColorSort(DWORD value) { m_dwHeaderColorSort = value; }
  void SetImage(std::shared_ptr<ATL::CImage> normal, std::shared_ptr<ATL::CImage> hover,
                std::shared_ptr<ATL::CImage> pressed, std::shared_ptr<ATL::CImage> disabled);
  void SetImage(std::shared_ptr<ATL::CImage> normal, Type type);
  void SetIcon(std::shared_ptr<Gdiplus::Image> icon) { m_spIcon = std::move(icon); }
  void SetSelected(bool selected);
  void SetLabel(bool label) { m_bLabel = label; }
  void ResetBtnStatus();

  DWORD GetStateFlags() const { return m_dwState; }
  bool IsSelected() const { return m_bSelected; }
  CTradeTipWnd* GetTipWnd() const { return m_pTipWnd; }

 protected:
  // Index 0 normal, 1 hover, 2 pressed, 3 disabled, by the state rule.
  int StateSlot() const;
  template <class T>
  T Pick(const T (&values)[4], const T& unset) const {
    const T& v = values[StateSlot()];
    return v == unset ? values[0] : v;
  }
  CString Caption() const { return m_strText + m_strExtern; }
  // Background, frame (when `border`), picture, icon (when `icon`) and caption through a double buffer.
  int PaintLayers(CPaintDC* dc, bool border, bool icon);
  void Repaint() { InvalidContainerRect(FALSE, nullptr); }
  void SendClick();

  CTradeTipWnd* m_pTipWnd = nullptr;  // the process-wide tip window; never freed here
  POINT m_ptImagePadding{0, 0};
  CString m_strTip;
  CString m_strText;
  CString m_strExtern;
  CString m_strExtern1;
  RECT m_rcTextPadding{0, 0, 0, 0};
  UINT m_nFormat = 0;
  CFont* m_pFont = nullptr;
  CFont* m_pSmallFont = nullptr;
  DWORD m_dwState = kStateNormal;
  Type m_eType = kOneImagePerState;
  bool m_bSelected = false;
  bool m_bAlphaBk = false;
  bool m_bLabel = false;
  DWORD m_dwHeaderColorSort = 0;
  COLORREF m_crParentBk = kUnset;
  DWORD m_crBk[4] = {kUnset, kUnset, kUnset, kUnset};
  COLORREF m_crText[4] = {kUnset, kUnset, kUnset, kUnset};
  COLORREF m_crBorder[4] = {kUnset, kUnset, kUnset, kUnset};
  std::shared_ptr<ATL::CImage> m_spImages[4];
  std::shared_ptr<Gdiplus::Image> m_spIcon;
};

class TButtonP : public TButton {
 public:
  int OnPaint(CPaintDC* dc) override;
  void PaintImage(CLightCanvas* canvas, const RECT& rect) override;

  using TButton::SetImage;
  void SetImage(std::shared_ptr<Gdiplus::Image> normal, std::shared_ptr<Gdiplus::Image> hover,
                std::shared_ptr<Gdiplus::Image> pressed, std::shared_ptr<Gdiplus::Image> disabled);
  void SetImage(std::shared_ptr<Gdiplus::Image> normal, Type type);
  void SetImageStatusSingle(const bool& single) { m_bSingleStatus = single; }

 protected:
  // The strip cell index of the state (pressed 2, hover 1, selected 2, else 0).
  int CellIndex() const;
  // One cell of a strip of `cells` into the draw rectangle's corner plus the image padding, scaled.
  void PaintCell(CDC* dc, const RECT& rect, Gdiplus::Image* image, int cells, int index) const;

  bool m_bSingleStatus = false;
  std::shared_ptr<Gdiplus::Image> m_spImagesP[4];
};

class TCheckBox : public TButton {
 public:
  int OnPaint(CPaintDC* dc) override;
  void PaintImage(CLightCanvas* canvas, const RECT& rect) override;

  using TButton::SetImage;
  void SetImage(std::shared_ptr<Gdiplus::Image> normal, std::shared_ptr<Gdiplus::Image> hover,
                std::shared_ptr<Gdiplus::Image> pressed, std::shared_ptr<Gdiplus::Image> disabled);
  void SetImage(std::shared_ptr<Gdiplus::Image> normal, Type type);

 private:
  std::shared_ptr<Gdiplus::Image> m_spImagesC[4];
};

// Draws cell `index` of a strip of `cells` at (x, y) scaled by the DPI rule of the element buttons (1 when
// scaling is off, else the percent / 100, halved when above 1); false without the DPI service.
bool DrawButtonStripCell(CDC* dc, Gdiplus::Image* image, int x, int y, int cells, int index);
