// Small GDI steps the grid's drawing files share. Each selects its temporary object and puts the
// previous one back.
#pragma once

#include "gfx/afxgdi.h"

namespace gridpaint {

inline void Line(CDC* pDC, int width, COLORREF colour, int x1, int y1, int x2, int y2) {
  CPen pen(PS_SOLID, width, colour);
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
  pDC->SelectObject(old);
}

// The top-left w x h of a bitmap at (x, y), black left out.
inline void BlackKeyedBitmap(CDC* pDC, CBitmap* bmp, int x, int y, int w, int h) {
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(bmp);
  ::TransparentBlt(pDC->GetSafeHdc(), x, y, w, h, mem.GetSafeHdc(), 0, 0, w, h, RGB(0, 0, 0));
  mem.SelectObject(old);
}

}  // namespace gridpaint
