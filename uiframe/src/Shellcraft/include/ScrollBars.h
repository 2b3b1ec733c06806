// Scroll bars as elements, drawn from the frame palette's skin bitmaps. A bar keeps a position between
// 0 and its count, repeats presses on its arrows and track (after a delay, on element timers) and
// follows its dragged thumb; every new position goes to the parent element as a control message
// (1345 from the horizontal bar, 1344 from the vertical one). UI thread only.
#pragma once

#include "ElementContainer.h"

class CBitmap;
class CDC;

class FRAME_EXPORT CHorizontalScrollbar : public CElementContainer {
 public:
  static constexpr int H_LEFT_ONE_ROW = 1;
  static constexpr int H_RIGHT_ONE_ROW = 2;
  static constexpr int H_LEFT_ONE_PAGE = 3;
  static constexpr int H_RIGHT_ONE_PAGE = 4;
  static constexpr int CHANGE_TIME_EVENT = 5;

  CHorizontalScrollbar() = default;
  CHorizontalScrollbar(const CHorizontalScrollbar&) = default;
  CHorizontalScrollbar& operator=(const CHorizontalScrollbar&) = default;

  int InitObject(const wchar_t* param, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT pt) override;
  int OnLButtonUp(POINT pt) override;
  int OnSize(UINT type, int cx, int cy) override;
  int OnTimer(DWORD id) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnUserMessage(UINT, WPARAM, LPARAM) override { return 1; }
  int OnMouseLeave() override;

  int InitHScrollBar(int type);
  int SetColumnNumber(int count);
  int SetPageSize(int size);
  void SetWidth(int width) { m_nWidth = width; }
  void SetHeight(int height) { m_nHeight = height; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetCurrentPosition() const { return m_nCurPos; }
  int UpdateThumbPos(int position);
  int GetThumbOffset() const { return m_nThumbOffset; }
  int GetThumbLength() const { return m_nThumbLength; }

 protected:
  int CalaThumbLength();
  int Draw(CDC* dc);
  int InitSkinHorizontalScrollbarNew();
  int LimitThumbPosition();

 private:
  bool ThreeStates() const { return m_nSkinType == 0 || m_nSkinType == 2 || m_nSkinType == 3 || m_nSkinType == 4; }
  RECT Zone(int part) const;
  bool In(int part, POINT pt) const;
  void PostPosition(int position);
  void SetState(int& state, int value);
  // A pressed arrow or page zone: its repeat starts once the delay has passed.
  void PressRepeating(bool& pressed, bool& outside) {
    pressed = true;
    outside = false;
    StartTimer(CHANGE_TIME_EVENT, m_nRepeatDelay);
  }

  bool m_bRepeat3 = false, m_bRepeat4 = false, m_bRepeat1 = false, m_bRepeat2 = false;
  int m_nCurPos = 0;
  bool m_bRightPressed = false, m_bLeftPressed = false, m_bDragging = false, m_bThumbPressed = false,
       m_bPageBeforePressed = false, m_bPageAfterPressed = false;
  bool m_bOutLeft = false, m_bOutRight = false, m_bOutPageBefore = false, m_bOutPageAfter = false;
  int m_nThumbOffset = 0;  // set by InitHScrollBar
  int m_nWidth = 100, m_nHeight = 12;
  int m_nThumbLength = 50;
  POINT m_ptDrag{0, 0}, m_ptPageBefore{0, 0}, m_ptPageAfter{0, 0};
  int m_nArrowWidth = 12, m_nArrowHeight = 12;
  int m_nCount = 23;
  int m_nPageSize = 16;
  int m_nThumbAcross = 0;  // set by InitHScrollBar
  int m_nPressed = 0;      // never set
  int m_nRepeatDelay = 250, m_nRepeatInterval = 50;
  CBitmap* m_pBitmaps[6] = {};  // first arrow, second arrow, span, thumb 1, thumb 2, grip
  int m_nSkinType = 0;
  int m_nLeftState = 0, m_nRightState = 0, m_nThumbState = 0;
};

class FRAME_EXPORT CVerticalScrollbar : public CElementContainer {
 public:
  static constexpr int V_DOWN_ONE_ROW = 1;
  static constexpr int V_UP_ONE_ROW = 2;
  static constexpr int V_UP_ONE_PAGE = 3;
  static constexpr int V_DOWN_ONE_PAGE = 4;
  static constexpr int CHANGE_TIME_EVENT = 5;
  static constexpr int nDefaultWidth = 12;
  static constexpr int nDefaultHeight = 100;
  static constexpr int nChangeInterval = 250;
  static constexpr int nUpdownInterval = 50;

  CVerticalScrollbar() = default;
  CVerticalScrollbar(const CVerticalScrollbar&) = default;
  CVerticalScrollbar& operator=(const CVerticalScrollbar&) = default;

  int InitObject(const wchar_t* param, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT pt) override;
  int OnLButtonUp(POINT pt) override;
  int OnSize(UINT type, int cx, int cy) override;
  int OnTimer(DWORD id) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnUserMessage(UINT, WPARAM, LPARAM) override { return 1; }
  int OnMouseLeave() override;

  int InitVScrollBar(int type);
  int SetRowNumber(int count);
  int SetPageSize(int size);
  void SetWidth(int width) { m_nWidth = width; }
  void SetHeight(int height) { m_nHeight = height; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetCurrentPosition() const { return m_nCurPos; }
  int UpdateThumbPos(int position);
  int GetThumbOffset() const { return m_nThumbOffset; }
  int GetThumbLength() const { return m_nThumbLength; }

 protected:
  int CalaThumbLength();
  int InitSkinVerticalScrollbarNew();
  int LimitThumbPosition();

 private:
  bool ThreeStates() const { return m_nSkinType == 0 || m_nSkinType == 3 || m_nSkinType == 4 || m_nSkinType == 5; }
  RECT Zone(int part) const;
  bool In(int part, POINT pt) const;
  void PostPosition(int position);
  void SetState(int& state, int value);
  // A pressed arrow or page zone: its repeat starts once the delay has passed.
  void PressRepeating(bool& pressed, bool& outside) {
    pressed = true;
    outside = false;
    StartTimer(CHANGE_TIME_EVENT, m_nRepeatDelay);
  }

  int m_nUpState = 0, m_nDownState = 0, m_nThumbState = 0;
  int m_nPressed = 0;
  bool m_bRepeat4 = false, m_bRepeat3 = false, m_bRepeat1 = false, m_bRepeat2 = false;
  bool m_bUpPressed = false, m_bDownPressed = false, m_bDragging = false, m_bThumbPressed = false,
       m_bPageBeforePressed = false, m_bPageAfterPressed = false;
  bool m_bOutDown = false, m_bOutUp = false, m_bOutPageBefore = false, m_bOutPageAfter = false;
  int m_nRepeatDelay = nChangeInterval, m_nRepeatInterval = nUpdownInterval;
  int m_nThumbOffset = 0;  // set by InitVScrollBar
  int m_nArrowWidth = 12, m_nArrowHeight = 12;
  int m_nWidth = nDefaultWidth, m_nHeight = nDefaultHeight;
  int m_nThumbLength = 100;
  int m_nCurPos = 0;
  int m_nMinThumbLength = 0;
  int m_nThumbAcross = 0;  // set by InitVScrollBar
  int m_nSkinType = 0;
  int m_nCount = 0;
  int m_nPageSize = 0;
  POINT m_ptDrag{0, 0}, m_ptPageBefore{0, 0}, m_ptPageAfter{0, 0};
  CBitmap* m_pBitmaps[6] = {};  // first arrow, second arrow, span, thumb 1, thumb 2, grip
};
