// The frame's text-and-image label element: text with an optional palette image beside it, hover and
// press looks, and notification records to its parent (WM_NOTIFY, 78) for clicks, long presses, Enter
// and Tab. UI thread only.
#pragma once

#include <string>

#include "ElementControl.h"
#include "mfc/cstring.h"

class CBitmap;

// Its own namespace: the element library has a label class of the same name, and one process loads both.
namespace shellcraft {

enum HAlign { HALIGN_LEFT = 0, HALIGN_CENTER = 1, HALIGN_RIGHT = 2 };
enum ImagePos { IMAGEPOS_LEFT = 0, IMAGEPOS_RIGHT = 1 };

// The record a label sends its parent; laid out like the notification header (three 32-bit words).
struct LabelNotify {
  DWORD unused = 0;
  DWORD idFrom = 0;
  DWORD code = 0;
};
static_assert(sizeof(LabelNotify) == 12);

class FRAME_EXPORT CSimpleLabel : public CElementControl {
 public:
  static constexpr DWORD NOTIFY_PRESS = 100;
  static constexpr DWORD NOTIFY_CLICK = 0;
  static constexpr DWORD NOTIFY_LONG_TICK = 8;
  static constexpr DWORD NOTIFY_LONG_END = 9;
  static constexpr DWORD NOTIFY_ENTER = 101;
  static constexpr DWORD NOTIFY_TAB = 102;

  CSimpleLabel() = default;
  CSimpleLabel(const CSimpleLabel&) = default;
  CSimpleLabel& operator=(const CSimpleLabel&) = default;
  ~CSimpleLabel() override = default;

  int InitObject(const wchar_t* param, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT pt) override;
  int OnLButtonUp(POINT pt) override;
  int OnSize(UINT, int, int) override { return 1; }
  int OnTimer(DWORD id) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnMouseLeave() override;
  int OnControlMessage(DWORD from, UINT m, WPARAM w, LPARAM l) override {
    return CElementControl::OnControlMessage(from, m, w, l);
  }

  int SetText(const char* text);  // code page 936
  int SetText(const wchar_t* text) { return CElementControl::SetText(text); }
  int GetText(CString& out) const;
  // At most 1,025 characters, and never more than the buffer holds with its terminator: `size` counts
  // the buffer's characters (bytes for the narrow form, which is code page 936).
  int GetText(wchar_t* out, int size) const;
  int GetText(char* out, int size) const;
  int SetImage(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* fourth);
  void SetImagePos(SIZE size, int gap, ImagePos pos) {
    m_sizeImage = size;
    m_nImageGap = gap;
    m_nImagePos = pos;
  }
  void SetLabelSize(SIZE size) { m_sizeLabel = size; }
  void SetAlign(HAlign align) { m_nAlign = align; }
  void SetBkColor(COLORREF c) { m_crBack = c; }
  void SetTextColor(COLORREF c) { m_crText = c; }
  void SetHoverBkColor(COLORREF c) { m_crHoverBack = c; }
  void SetFoucsBkColor(COLORREF c) { m_crFocusBack = c; }
  void SetTextColorHorver(COLORREF c) { m_crHoverText = c; }
  void SetBorderColor(COLORREF c) { m_crBorder = c; }
  void SetIsShowBorder(int show) { m_bShowBorder = show; }
  void SetIsShowHorverColor(int show) { m_bShowHoverText = show; }
  void SetShowImage(int show) { m_bShowImage = show; }
  int SetLongTimePressDownFlag(int on) { return m_bLongPress = on, 1; }
  int SetNotifyParent(int on) { return m_bNotifyParent = on, 1; }
  int SetSelectColorFontChange(int on) { return m_bFontChange = on, 1; }
  COLORREF GetBkColor() const { return m_crBack; }
  COLORREF GetTextColor() const { return m_crText; }
  int GetLableWidth() const { return m_sizeLabel.cx; }
  int GetLableHeight() const { return m_sizeLabel.cy; }
  int IsClick() const { return m_bClicked; }
  int GetTextInfo();
  CBitmap* GetBitmapByStatus();

  const RECT& GetTextRect() const { return m_rcText; }
  const RECT& GetImageRect() const { return m_rcImage; }
  int GetImageStatus() const { return m_nImageStatus; }

 private:
  void Notify(DWORD code);
  bool OnLabel(POINT pt) const;
  void EndLongPress();

  COLORREF m_crBack = 0;
  COLORREF m_crText = 0xFFFFFF;
  COLORREF m_crHoverBack = 0;
  COLORREF m_crFocusBack = 0;
  COLORREF m_crHoverText = 0xFFFFFF;
  COLORREF m_crBorder = 0;
  int m_bShowBorder = 0;
  int m_bShowHoverText = 0;
  int m_bShowImage = 1;
  int m_bHovered = 0;
  HAlign m_nAlign = HALIGN_CENTER;
  RECT m_rcText{};
  std::wstring m_strText;
  int m_nTextLength = 0;
  std::wstring m_strImages[4];
  ImagePos m_nImagePos = IMAGEPOS_RIGHT;
  SIZE m_sizeImage{0, 0};
  SIZE m_sizeLabel{0, 0};
  int m_nImageGap = 0;
  RECT m_rcImage{};
  int m_nImageStatus = 0;
  int m_bClicked = 0;
  int m_bNotifyParent = 0;
  int m_nLongTicks = 0;
  int m_bFirstTickPending = 1;
  int m_bLongPress = 0;
  int m_bFontChange = 0;
};

}  // namespace shellcraft
