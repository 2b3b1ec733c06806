// A vertical scroll bar window drawn from the frame palette's skin bitmaps. It scrolls nothing itself:
// it keeps rows, page size and position, and tells its owner every step (1167), the pointer leaving
// (1169) and the button's release (1180). UI thread only; the skin bitmaps and the last pointer point are
// shared by every bar of the process.
#pragma once

#include "ModuleProtocol.h"
#include "gfx/afxgdi.h"
#include "mfc/ctrls.h"

#define WM_SCROLLBAR_STEP 1167
#define WM_SCROLLBAR_LEAVE 1169
#define WM_SCROLLBAR_RELEASED 1180

class FRAME_EXPORT CScrollbarWnd : public CStatic {
 public:
  CScrollbarWnd() = default;
  ~CScrollbarWnd() override = default;

  void InitVScrollBar(int type) { m_nRequestedSkin = type; }
  void SetRowNumber(int rows) { m_nRows = rows; }
  void SetPageSize(int size) { m_nPageSize = size; }
  void SetWidth(int width) { m_nWidth = width; }
  void SetHeight(int height) { m_nHeight = height; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  void SetThumbLength(int length);
  // A timer of another window that the bar stops now and starts again when the button is released.
  void SetTimerEvent(CWnd* wnd, int id, int interval);
  void UpdateThumbPosition(int position);
  void LimitThumbPosition();
  void Draw(CDC* dc);

  void SetOwner(CWnd* owner) { m_pOwner = owner; }
  CWnd* GetOwner() const { return m_pOwner; }
  void SetHideDownArrow(bool hide) { m_bHideDownArrow = hide; }
  int GetThumbTop() const { return m_nThumbTop; }
  int GetThumbLength() const { return m_nThumbLength; }
  int GetArrowHeight() const { return m_nArrowHeight; }

  static CBitmap* m_pUpArrow;
  static CBitmap* m_pDownArrow;
  static CBitmap* m_pSpan;
  static CBitmap* m_pThumb1;
  static CBitmap* m_pThumb2;

 protected:
  int InitSkinVerticalScrollbarNew(int type);

  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnSize(UINT type, int cx, int cy);
  void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

 private:
  enum Zone { kNone, kUpArrow, kDownArrow, kPageUp, kThumb, kPageDown };
  int ClientHeight() const;
  RECT ZoneRect(Zone zone) const;
  bool InZone(Zone zone, POINT p) const;
  void Notify(WPARAM w, LPARAM l);

  int m_nLoadedSkin = 0;
  CWnd* m_pOwner = nullptr;
  int m_nRows = 0;
  int m_nPageSize = 0;
  bool m_bHideDownArrow = false;
  bool m_bUpPressed = false, m_bDownPressed = false;
  bool m_bDragging = false;
  bool m_bThumbPressed = false;
  bool m_bPageUpPressed = false, m_bPageDownPressed = false;
  bool m_bOutDown = false, m_bOutUp = false, m_bOutPageUp = false, m_bOutPageDown = false;
  int m_nThumbTop = 14;
  int m_nArrowWidth = 14, m_nArrowHeight = 14;
  int m_nWidth = 12, m_nHeight = 100;
  int m_nThumbLength = 100;
  int m_nCurPos = 0;
  POINT m_ptDrag{0, 0};
  POINT m_ptPageUp{0, 0}, m_ptPageDown{0, 0};
  int m_nThumbX = 0;
  int m_bTracking = 0;
  CWnd* m_pPausedTimerWnd = nullptr;
  int m_nPausedTimerId = -1;
  int m_nPausedTimerInterval = 1000;
  int m_nRequestedSkin = 0;
};
