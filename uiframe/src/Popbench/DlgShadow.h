// The invisible 5-pixel frame a caption-less resizable dialog keeps around itself: the band shows the
// sizing cursors and a press there starts the system resize of the owner. The band is drawn into a
// layered window when the window system offers UpdateLayeredWindow; without it the frame stays
// unrendered (its zones still work). UI thread only.
#pragma once

#include "BaseWindows.h"
#include "DialogFactory.h"

enum ShadowZone : int {
  kZoneNone = 0,
  kZoneLeft = 10,
  kZoneRight,
  kZoneTop,
  kZoneTopLeft,
  kZoneTopRight,
  kZoneBottom,
  kZoneBottomLeft,
  kZoneBottomRight,
};

inline constexpr int kShadowBand = 5;

class CDlgShadow : public CTVXDialog {
  DECLARE_DYNAMIC(CDlgShadow)

 public:
  explicit CDlgShadow(CWnd* parent);
  ~CDlgShadow() override;

  void UpdateShadow();
  ShadowZone Zone() const { return m_nZone; }
  // Whether the frame was rendered into a layered window (false while the window system has no
  // UpdateLayeredWindow).
  bool Rendered() const { return m_bRendered; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave() { Default(); }
  void OnLButtonUp(UINT, CPoint) { Default(); }
  void OnSize(UINT, int, int);
  void OnMove(int, int);
  DECLARE_MESSAGE_MAP()

 private:
  HWND Owner() const;

  ShadowZone m_nZone = kZoneNone;
  DWORD m_blend = 0;
  bool m_bRendered = false;
};

class CDlgShadowCTP : public CDlgShadow {
  DECLARE_DYNAMIC(CDlgShadowCTP)

 public:
  using CDlgShadow::CDlgShadow;
};

// Hands the keyboard focus back to its owner whenever it is activated other than by a click.
class CDlgShadowZiXun : public CDlgShadow {
  DECLARE_DYNAMIC(CDlgShadowZiXun)

 public:
  using CDlgShadow::CDlgShadow;

 protected:
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()
};

// The owner's side: takes the shadow of `id` from the factory's cache (creating it on first use), shows
// it and lays it on the owner's window rectangle grown by the band. Owners call it again after their own
// moves and size changes. Null without a factory or a shadow class.
CDialog* ShowShadowAround(IDialogFactory* factory, UINT id, HWND owner);
