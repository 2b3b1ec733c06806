// Two small windows Windowry lends the other libraries: CNotifyIconWnd, a hidden child that owns an
// icon in the notification area from its creation to WM_DESTROY and hands the icon's mouse
// notifications to OnIconNotify; and CPictureButton, an owner-drawn button showing one of five bitmaps
// for its state, shaped like its normal bitmap. UI thread only.
#pragma once

#include "ModuleProtocol.h"
#include "gfx/afxgdi.h"
#include "mfc/ctrls.h"
#include "ui/tray.h"

#define WM_NOTIFY_ICON_CALLBACK 0x1000

class FRAME_EXPORT CNotifyIconWnd : public CWnd {
 public:
  CNotifyIconWnd();
  // 1 once the window exists (whatever the shell says about the icon), 0 when it cannot be made.
  int CreateNotifyIconWnd(CWnd* parent, UINT iconId, const wchar_t* tip, const wchar_t* balloon);
  int CreateNotifyIconWnd(CWnd* parent, HICON icon, const wchar_t* tip, const wchar_t* balloon);
  void OnDestroy();
  // wParam: the icon id (0); lParam: the mouse or key message the shell reports for the icon.
  virtual LRESULT OnIconNotify(WPARAM, LPARAM) { return 0; }

 protected:
  NOTIFYICONDATAW m_nid{};

 private:
  virtual LRESULT OnInnerIconNotify(WPARAM wParam, LPARAM lParam) { return OnIconNotify(wParam, lParam); }
  DECLARE_MESSAGE_MAP()
};

// Pointer-sized bitmap fields: they hold addresses.
struct _PICTURE_BUTTON_INFO {
  CBitmap* pNormal = nullptr;
  CBitmap* pHover = nullptr;
  CBitmap* pFocus = nullptr;
  CBitmap* pPressed = nullptr;
  CBitmap* pDisabled = nullptr;
  COLORREF crTransparent = 0xFFFFFFFF;  // none
};

class FRAME_EXPORT CPictureButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void PreSubclassWindow() override;
  virtual BOOL Create(const wchar_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      _PICTURE_BUTTON_INFO* info);
  using CButton::Create;

  CBitmap* GetCurrentBitmap() const { return m_pCurrent; }

 protected:
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap* FocusOrNormal() const;

  CBitmap* m_pNormal = nullptr;
  CBitmap* m_pHover = nullptr;
  CBitmap* m_pFocus = nullptr;
  CBitmap* m_pPressed = nullptr;
  CBitmap* m_pDisabled = nullptr;
  COLORREF m_crTransparent = 0xFFFFFFFF;
  CBitmap* m_pCurrent = nullptr;
  BOOL m_bTracking = FALSE;
};
