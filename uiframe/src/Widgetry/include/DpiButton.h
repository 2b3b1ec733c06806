// The caption-style button: an icon from a strip of square state frames in the image palette, optional text
// beside it, both scaled with the screen's DPI. Hover, press and tip handling are the skinned button's.
// Runs on the thread that owns the window.
#pragma once

#include "ExButton.h"
#include "mfc/atltypes.h"

class CDpiButton : public CExButton {
 public:
  void SetImage(CString key, int size, int frames) {
    m_strImage = key;
    m_nIconSize = size;
    m_nFrames = frames;
  }
  void SetDpiScale(int percent) { m_nDpiScale = percent; }
  void SetDoubleBufferModel(bool on) { m_bDoubleBuffer = on; }
  void SetTextFormat(UINT format) { m_nTextFormat = format; }
  void SetTextPadding(CRect padding) { m_rcTextPadding = padding; }
  void SetImagePadding(CRect padding) { m_rcImagePadding = padding; }
  void SetExternData(int data) { m_nExternData = data; }
  int GetExternData() const { return m_nExternData; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // The strip frame shown for the button's state.
  int GetImageSourceStart() const;

 private:
  void Draw(HDC dc, const CRect& rect);

  bool m_bDoubleBuffer = false;
  int m_nDpiScale = 100;
  CString m_strImage;
  int m_nFrames = 3;
  int m_nIconSize = 0;
  int m_nExternData = 0;
  UINT m_nTextFormat = 37;
  CRect m_rcTextPadding;
  CRect m_rcImagePadding;
};
