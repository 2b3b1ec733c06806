// A windowless check box of the trading panels: the image of its status beside a caption, toggled by a
// click inside it and reported to the parent element as a WM_NOTIFY-shaped control message. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ElementControl.h"
#include "gfx/afxgdi.h"

enum CLIENT_SKIN_COLOR : int;

class CTradeCheckbox : public CElementControl {
 public:
  enum CheckStatus : int { Unchecked = 0, Checked = 1 };
  enum HAlign : int { Left = 0, Center = 1, Right = 2 };
  enum ImagePos : int { ImageBefore = 0, ImageAfter = 1 };

  CTradeCheckbox();
  ~CTradeCheckbox() override = default;

  void SetCheck(CheckStatus status) { m_status = status; }
  CheckStatus GetCheck() const { return m_status; }
  BOOL SetImage(CheckStatus status, CBitmap* bitmap);
  BOOL SetDispColor(CLIENT_SKIN_COLOR, int style);
  void SetBkColor(COLORREF c) { m_crBk = c; }
  COLORREF GetBkColor() const { return m_crBk; }
  void SetTextColor(COLORREF c) { m_crText = c; }
  COLORREF GetTextColor() const { return m_crText; }
  void SetAlign(HAlign a) { m_align = a; }
  void SetImagePos(int gap, ImagePos pos) {
    m_nGap = gap;
    m_imagePos = pos;
  }
  RECT GetImageRect() const { return m_rcImage; }
  RECT GetCaptionRect() const { return m_rcText; }

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT pt) override;
  int OnLButtonUp(POINT pt) override;

 private:
  void LoadImages(const wchar_t* checked, const wchar_t* unchecked);
  CBitmap* GetBitmapByStatus() const;

  COLORREF m_crBk = 0;
  COLORREF m_crText = 0xFFFFFF;
  HAlign m_align = Center;
  RECT m_rcText{0, 0, 0, 0};
  std::wstring m_strText;
  ImagePos m_imagePos = ImageBefore;
  int m_nGap = 5;
  RECT m_rcImage{0, 0, 0, 0};
  CheckStatus m_status = Unchecked;
  std::map<CheckStatus, CBitmap*> m_images;
  std::vector<std::shared_ptr<CBitmap>> m_kept;  // the palette's bitmaps, held while shown
};
