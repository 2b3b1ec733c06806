// The skinned horizontal scroll bar element of grid-like elements: the twin of CVScrollbar counting in
// columns. It posts control message 1345 (wParam 2, lParam the new first column) to its parent element.
// The thumb place is recomputed only when asked. UI thread only.
#pragma once

#include <memory>

#include "ElementContainer.h"
#include "gfx/afxgdi.h"

class CHScrollbar : public CElementContainer {
 public:
  static constexpr int H_LEFT_ONE_ROW = 1;
  static constexpr int H_RIGHT_ONE_ROW = 2;
  static constexpr int H_LEFT_ONE_PAGE = 3;
  static constexpr int H_RIGHT_ONE_PAGE = 4;
  static constexpr int CHANGE_TIME_EVENT = 5;
  static constexpr UINT kNotifyMessage = 1345;

  CHScrollbar() = default;
  CHScrollbar(const CHScrollbar&) = default;
  CHScrollbar& operator=(const CHScrollbar&) = default;
  ~CHScrollbar() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT point) override;
  int OnLButtonUp(POINT point) override;
  int OnSize(UINT type, int cx, int cy) override;
  int OnTimer(DWORD id) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnUserMessage(UINT, WPARAM, LPARAM) override { return 1; }
  int OnMouseLeave() override;

  void InitHScrollBar(int style);
  void InitSkinHorizontalScrollbarNew(int style);
  void SetColumnNumber(int columns);
  void SetPageSize(int page);
  int GetPageSize() const { return m_nPage; }
  int GetCurrentPosition() const { return m_nPosition; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHitHeight; }
  void SetHeight(int height);
  void SetWidth(int width);
  int UpdateThumbPos(int column, bool recompute);

  int GetThumbX() const { return m_nThumbX; }
  int GetThumbLength() const { return m_nThumbLength; }
  int GetArrowWidth() const { return m_nArrowWidth; }

 private:
  int Wel() const { return GetClientSize().cx; }
  RECT LeftArrow() const { return {0, 0, m_nArrowWidth, m_nHitHeight}; }
  RECT RightArrow() const { return {Wel() - m_nArrowWidth, 0, Wel(), m_nHitHeight}; }
  RECT Thumb() const { return {m_nThumbX, 0, m_nThumbX + m_nThumbLength, m_nHitHeight}; }
  RECT PageLeft() const { return {m_nArrowWidth, 0, m_nThumbX, m_nHitHeight}; }
  RECT PageRight() const { return {m_nThumbX + m_nThumbLength, 0, Wel() - m_nArrowWidth, m_nHitHeight}; }
  bool IsCellStyle() const { return m_nStyle == 0 || (m_nStyle >= 3 && m_nStyle <= 5); }
  void CalaThumbLength();
  void LimitThumbPosition();
  void MoveTo(int column, bool recompute);
  void Repaint() { InvalidContainerRect(FALSE, nullptr); }

  bool m_bPageLeftRepeat = false, m_bPageRightRepeat = false, m_bLeftRepeat = false, m_bRightRepeat = false;
  int m_nPosition = 0;
  bool m_bRightPressed = false, m_bLeftPressed = false, m_bDragging = false, m_bPageLeftPressed = false,
       m_bPageRightPressed = false;
  bool m_bOutLeft = false, m_bOutRight = false, m_bOutPageLeft = false, m_bOutPageRight = false;
  int m_nThumbX = 0;
  int m_nWidth = 100;
  int m_nHitHeight = 12;
  int m_nThumbLength = 50;
  POINT m_ptLastDrag{0, 0}, m_ptPageLeft{0, 0}, m_ptPageRight{0, 0};
  int m_nArrowWidth = 12, m_nDrawHeight = 12;
  int m_nColumns = 23, m_nPage = 16;
  int m_nThumbY = 0;
  int m_nDelay = 250, m_nRepeat = 50;
  std::shared_ptr<CBitmap> m_bmLeft, m_bmRight, m_bmTrack, m_bmCap, m_bmMid, m_bmGrip;
  int m_nStyle = 0;
  int m_nLeftState = 0, m_nRightState = 0, m_nThumbState = 0;
  COLORREF m_crThumb = 0, m_crThumbHover = 0, m_crBk = 0;
};
