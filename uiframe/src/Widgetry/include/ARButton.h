// The owner-drawn image button of the dialogs: one palette picture per mouse state (normal, hover, pressed,
// disabled) placed by its image description, or one DPI-scaled strip whose frames are the states, with an
// optional caption over it. Mouse handling, colours and the tip are CExButton's. Pictures are shared with
// the palette that decoded them, so an emptied cache never leaves the button with a freed one.
// Runs on the thread that owns the window.
#pragma once

#include <memory>

#include "ExButton.h"
#include "PaletteImages.h"
#include "gfx/atlimage.h"
#include "gfx/gdiplus.h"
#include "mfc/cstring.h"

class CARButton : public CExButton {
  DECLARE_DYNAMIC(CARButton)

 public:
  static constexpr UINT kDefaultFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

  CARButton() = default;
  ~CARButton() override = default;

  // One image description per state: a bare palette key, or "file=key source=l,t,r,b dest=l,t,r,b".
  void SetImage(CString normal, CString hover, CString pressed, CString disabled);
  // Frames of `count` equal cells (normal, hover, pressed, disabled) centred in `rect` (client coordinates).
  // A key that gives no picture puts the button back on its state pictures.
  void SetImage_DPI(CString key, RECT rect, int count);
  void SetTextFormat(UINT format) { m_nTextFormat = format; }
  void SetTextPadding(CRect padding) { m_rcTextPadding = padding; }
  void SetExternData(int data) { m_nExternData = data; }
  int GetExternData() const { return m_nExternData; }

 private:
  // The picture of the current state (the normal record when the state's key is empty), with its
  // rectangles; null without a palette or picture.
  std::shared_ptr<ATL::CImage> GetImage(CRect& source, CRect& dest);
  void DrawImage_DPI(CDC* dc);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  StateImage m_imgNormal;
  StateImage m_imgHover;
  StateImage m_imgPressed;
  StateImage m_imgDisabled;
  int m_nExternData = 0;  // the owner's, never read here
  UINT m_nTextFormat = kDefaultFormat;
  CRect m_rcTextPadding;
  std::shared_ptr<Gdiplus::Image> m_spDpiImage;
  RECT m_rcDpiImage{0, 0, 0, 0};
  int m_nDpiFrames = 0;

  DECLARE_MESSAGE_MAP()
};
