// The scroll bar of containers: two buttons, a rail and a thumb drawn with
// images or, when set, a flat "trumb" colour inside a padding.
#pragma once

#include "dui/UIControl.h"

namespace DuiLib {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  CScrollBarUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  CContainerUI* GetOwner() const;
  void SetOwner(CContainerUI* owner);
  void SetVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void SetFocus() override;

  bool IsHorizontal() const;
  void SetHorizontal(bool horizontal = true);
  int GetScrollRange() const;
  void SetScrollRange(int range);
  int GetScrollPos() const;
  // Clamped to 0..range; raises "scroll" through the owner's manager.
  void SetScrollPos(int pos);
  int GetLineSize() const;
  void SetLineSize(int size);

  bool GetShowButton1() const;
  void SetShowButton1(bool show);
  bool GetShowButton2() const;
  void SetShowButton2(bool show);
  // The flat thumb (this build's addition): colours and the padding inside the rail.
  DWORD GetTrumbColor() const;
  void SetTrumbColor(DWORD color);
  DWORD GetTrumbHotColor() const;
  void SetTrumbHotColor(DWORD color);
  RECT GetTrumbPadding() const;
  void SetTrumbPadding(RECT padding);

  // Thumb and button rectangles after SetPos (for tests and derived bars).
  RECT GetThumbRect() const;
  RECT GetButton1Rect() const;
  RECT GetButton2Rect() const;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void PaintBk(HDC hDC);
  void PaintButton1(HDC hDC);
  void PaintButton2(HDC hDC);
  void PaintThumb(HDC hDC);
  void PaintRail(HDC hDC);

 protected:
  static constexpr int kDefaultScrollBarSize = 16;
  static constexpr UINT_PTR kRepeatTimerId = 10;

  bool m_bHorizontal = false;
  int m_nRange = 100;
  int m_nScrollPos = 0;
  int m_nLineSize = 8;
  CContainerUI* m_pOwner = nullptr;
  POINT m_ptLastMouse{};
  int m_nLastScrollPos = 0;
  int m_nLastScrollOffset = 0;
  int m_nScrollRepeatDelay = 0;
  bool m_bShowButton1 = true;
  bool m_bShowButton2 = true;
  RECT m_rcButton1{};
  RECT m_rcButton2{};
  RECT m_rcThumb{};
  UINT m_uButton1State = 0;
  UINT m_uButton2State = 0;
  UINT m_uThumbState = 0;
  DWORD m_dwTrumbColor = 0;
  DWORD m_dwTrumbHotColor = 0;
  RECT m_rcTrumbPadding{};
  // Images: [normal, hot, pushed, disabled] of each part.
  CDuiString m_sButton1Image[4];
  CDuiString m_sButton2Image[4];
  CDuiString m_sThumbImage[4];
  CDuiString m_sRailImage[4];
  CDuiString m_sBkImage[4];
};

}  // namespace DuiLib
