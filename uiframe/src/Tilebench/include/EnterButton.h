// An element button that shows a small state picture (cells normal, hover, pressed of a four-cell strip)
// just left of its right-aligned caption: the "enter" link of the news elements' title bars. UI thread only.
#pragma once

#include <memory>

#include "ElementButton.h"

class FRAME_EXPORT TEnterButton : public TButton {
 public:
  void PaintText(CLightCanvas* canvas, const RECT& rect) override;
  void SetEnterImage(std::shared_ptr<Gdiplus::Image> image) { m_spEnterImage = std::move(image); }

  // Where the picture went at the last paint (empty when none was drawn).
  const RECT& GetEnterImageRect() const { return m_rcEnterImage; }

 private:
  std::shared_ptr<Gdiplus::Image> m_spEnterImage;
  RECT m_rcEnterImage{0, 0, 0, 0};
};
