// The skinned vertical scroll bar element of list and grid elements. It counts in rows (the position is the
// top visible row, 0 to rows - page), draws arrows, track and thumb from the skin (or flat colours in style
// 1), steps by a row or a page, repeats while held (timer 5 for the delay, then timers 1 to 4), drags the
// thumb, and posts control message 1344 (wParam 1, lParam the new top row) to its parent element.
// UI thread only.
#pragma once

#include <memory>

#include "ElementContainer.h"
#include "gfx/afxgdi.h"

class CVScrollbar : public CElementContainer {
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
  static constexpr UINT kNotifyMessage = 1344;

  CVScrollbar() = default;
  CVScrollbar(const CVScrollbar&) = default;
  CVScrollbar& operator=(const CVScrollbar&) = default;
  ~CVScrollbar() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT point) override;
  int OnLButtonUp(POINT point) override;
  int OnSize(UINT type, int cx, int cy) override;
  int OnTimer(DWORD id) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnUserMessage(UINT, WPARAM, LPARAM) override { return 1; }
  int OnMouseLeave() override;

  void InitVScrollBar(int style);
  void InitSkinVerticalScrollbarNew(int style);
  void SetRowNumber(int rows);
  void SetPageSize(int page);
  int GetRowNumber() const { return m_nRows; }
  int GetPageSize() const { return m_nPage; }
  int GetCurrentPosition() const { return m_nPosition; }
  int GetWidth() const { return m_nBarWidth; }
  int GetHeight() const { return m_nHeight; }
  void SetHeight(int height) { m_nHeight = height; }
  void SetWidth(int width);
  int UpdateThumbPos(int row);

  int GetThumbTop() const { return m_nThumbTop; }
  int GetThumbLength() const { return m_nThumbLength; }
  int GetArrowHeight() const { return m_nArrowHeight; }
  // Whether a thumb is drawn: 0 <= page < rows.
  bool HasThumb() const { return m_nPage >= 0 && m_nPage < m_nRows; }

 private:
  int Hel() const { return GetClientSize().cy; }
  RECT UpArrow() const { return {0, 0, m_nBarWidth, m_nArrowHeight}; }
  RECT DownArrow() const { return {0, Hel() - m_nArrowHeight, m_nBarWidth, Hel()}; }
  RECT Thumb() const { return {0, m_nThumbTop, m_nBarWidth, m_nThumbTop + m_nThumbLength}; }
  RECT PageUp(int extra = 0) const { return {0, m_nArrowHeight, m_nBarWidth + extra, m_nThumbTop}; }
  RECT PageDown(int extra = 0) const {
    return {0, m_nThumbTop + m_nThumbLength, m_nBarWidth + extra, Hel() - m_nArrowHeight};
  }
  void CalaThumbLength();
  void LimitThumbPosition();
  void MoveTo(int row);  // notifies the parent and moves there
  void Repaint() { InvalidContainerRect(FALSE, nullptr); }

  int m_nUpState = 0, m_nDownState = 0, m_nThumbState = 0;
  int m_bCaptured = 0;
  bool m_bPageDownRepeat = false, m_bPageUpRepeat = false, m_bRowDownRepeat = false, m_bRowUpRepeat = false;
  bool m_bUpPressed = false, m_bDownPressed = false, m_bDragging = false, m_bThumbPressed = false,
       m_bPageUpPressed = false, m_bPageDownPressed = false;
  bool m_bOutDown = false, m_bOutUp = false, m_bOutPageUp = false, m_bOutPageDown = false;
  int m_nDelay = nChangeInterval, m_nRepeat = nUpdownInterval;
  int m_nThumbTop = 0;
  int m_nArrowWidth = nDefaultWidth, m_nArrowHeight = nDefaultWidth, m_nBarWidth = nDefaultWidth;
  int m_nHeight = nDefaultHeight;
  int m_nThumbLength = 100, m_nPosition = 0, m_nMinThumb = 0, m_nThumbX = 0;
  int m_nStyle = 0, m_nRows = 0, m_nPage = 0;
  POINT m_ptLastDrag{0, 0}, m_ptPageUp{0, 0}, m_ptPageDown{0, 0};
  std::shared_ptr<CBitmap> m_bmUp, m_bmDown, m_bmTrack, m_bmThumbTop, m_bmThumbMid, m_bmGrip;
  COLORREF m_crThumb = 0, m_crThumbHover = 0, m_crBk = 0;
};
