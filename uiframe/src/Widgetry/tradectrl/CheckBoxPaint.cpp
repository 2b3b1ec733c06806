#include "CheckBoxPaint.h"

namespace tradectrl {

void DrawSystemCheckBox(CDC* dc, const RECT& box, int state) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 2 || h <= 2) return;
  dc->FillSolidRect(&box, RGB(255, 255, 255));
  const COLORREF frame = RGB(112, 112, 112);
  dc->FillSolidRect(box.left, box.top, w, 1, frame);
  dc->FillSolidRect(box.left, box.bottom - 1, w, 1, frame);
  dc->FillSolidRect(box.left, box.top, 1, h, frame);
  dc->FillSolidRect(box.right - 1, box.top, 1, h, frame);
  if (state == 1) {
    // a tick of two strokes, two pixels thick
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(box.left + w / 5, box.top + h / 2);
    dc->LineTo(box.left + w * 2 / 5, box.bottom - h / 4);
    dc->LineTo(box.right - w / 5, box.top + h / 4);
    dc->SelectObject(old);
  } else if (state == 2) {
    RECT inner{box.left + w / 4, box.top + h / 4, box.right - w / 4, box.bottom - h / 4};
    dc->FillSolidRect(&inner, RGB(0, 0, 0));
  }
}

bool CopyBitmap(CDC* dc, const RECT& box, CBitmap* bitmap) {
  if (!bitmap || !bitmap->GetSafeHandle()) return false;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap* old = mem.SelectObject(bitmap);
  dc->BitBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  return true;
}

}  // namespace tradectrl
