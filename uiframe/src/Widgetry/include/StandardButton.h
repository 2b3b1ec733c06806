// A flat owner-drawn button with three colour sets and an optional image strip; a triangular corner button
// for a page status, drawn by its parent's observer group; and a windowless two-state check box.
// Runs on the thread that owns the window.
#pragma once

#include "VZObserver.h"
#include "gfx/afxgdi.h"
#include "mfc/atltypes.h"
#include "mfc/button.h"
#include "mfc/cstring.h"

class CStandardBtnCallBack {
 public:
  virtual ~CStandardBtnCallBack() = default;
  virtual void OnStandardBtnClick(int id) = 0;
};

class CStandardButton : public CButton {
 public:
  enum Type { kThreeCells = 1, kFourCells = 2 };
  static constexpr COLORREF kNone = 0xFFFFFFFF;
  static constexpr DWORD kHover = 0x10, kPressed = 0x100;

  void SetBackgroundColor(COLORREF normal, COLORREF hover, COLORREF pressed);
  void SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed);
  void SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed);
  void SetImage(const CString& key, Type type) {
    m_strImage = key;
    m_nImageType = type;
  }
  void SetFont(CFont* font) { m_pFont = font; }
  void SetTextFormat(DWORD format) { m_nTextFormat = format; }
  void SetTextPadding(const CRect& padding) { m_rcTextPadding = padding; }
  void SetCallBack(CStandardBtnCallBack* callback) { m_pCallBack = callback; }
  void SetSelectSupport(bool on) { m_bSelectSupport = on; }
  void SetSelected(bool selected);
  bool IsSelected() const { return m_bSelected; }
  DWORD GetStateFlags() const { return m_nState; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  virtual int OnEraseBkgnd(CDC*) { return 1; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Repaint();

  CStandardBtnCallBack* m_pCallBack = nullptr;
  DWORD m_nState = 0;
  bool m_bTracking = false;
  bool m_bSelectSupport = false;
  bool m_bSelected = false;
  CFont* m_pFont = nullptr;
  UINT m_nTextFormat = 37;
  CRect m_rcTextPadding;
  int m_nImageType = kThreeCells;
  CString m_strImage;
  COLORREF m_crBk[3] = {kNone, kNone, kNone};
  COLORREF m_crBorder[3] = {kNone, kNone, kNone};
  COLORREF m_crText[3] = {kNone, kNone, kNone};
};

struct _STATUS_BUTTON_INFO {
  CBitmap* pDefaultPage = nullptr;
  CBitmap* pOtherPage = nullptr;
};

// Maps time to the revealed length over one period.
class CRevealCurve {
 public:
  virtual ~CRevealCurve() = default;
  virtual float Value(float t) const = 0;
  float period = 1.0f;
};

class CStatusButton : public CButton, public VZObserver1 {
 public:
  static constexpr UINT_PTR kRevealTimer = 100;

  struct Reveal {
    int endX = 0, endY = 0;
    bool running = false;
    const CRevealCurve* curve = nullptr;
    int direction = 2;  // 2, 3 or 5
    float steps = 1.0f, slope = 0.0f, t = 0.0f;
    RECT result{0, 0, 0, 0};
    void Reset() {
      running = false;
      curve = nullptr;
      result = {0, 0, 0, 0};
    }
    // One step; true when the animation is finished.
    bool Step();
  };

  virtual int CreateTriangle(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                             _STATUS_BUTTON_INFO* info);
  void SetPageStatus(bool status) { m_bPageStatus = status; }
  bool IsDefaultPageStatus() const { return m_bPageStatus; }
  void SetBtnEnable(bool enabled) { m_bBtnEnabled = enabled; }
  // Starts the reveal; nothing runs without a curve.
  bool StartReveal(const CRevealCurve* curve, int endX, int endY, int direction, float steps, float slope);
  const Reveal& GetReveal() const { return m_reveal; }

  void OnDraw(CMemDC& dc) override;
  void Show(bool) override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CRect RectInParent() const;

  CBitmap* m_pDefaultPage = nullptr;
  CBitmap* m_pOtherPage = nullptr;
  bool m_bPageStatus = true;
  bool m_bBtnEnabled = true;
  Reveal m_reveal;
};

class UICheckBox : public VZObserver1 {
 public:
  using Callback = void (CWnd::*)();

  UICheckBox() = default;
  UICheckBox(const UICheckBox&) = default;
  UICheckBox& operator=(const UICheckBox&) = default;

  void SetPos(const CRect& rc) { m_rcPos = rc; }
  void SetBitMap(CBitmap* bitmap) { m_pBitmap = bitmap; }
  void SetStatus(int status);
  int GetStatus() const { return m_nStatus; }
  void SetCallBackFunc(Callback callback) { m_pfnCallback = callback; }
  void SetBaseClassPtr(CWnd* owner) { m_pOwner = owner; }
  bool IsPtInRect(const CPoint& point) const { return ::PtInRect(&m_rcPos, point) != 0; }

  void OnDraw(CMemDC& dc) override;
  bool OnLButtonDown(CPoint point) override;

 private:
  RECT m_rcPos{0, 0, 0, 0};
  int m_nStatus = 0;
  CBitmap* m_pBitmap = nullptr;
  Callback m_pfnCallback = nullptr;
  CWnd* m_pOwner = nullptr;
};
