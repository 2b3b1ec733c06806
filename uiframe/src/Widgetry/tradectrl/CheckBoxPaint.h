// Check boxes of the trade lists and their header: a palette bitmap copied 1:1, or the plain system look.
#pragma once

#include "gfx/afxgdi.h"

namespace tradectrl {

// state 0 unchecked, 1 checked, 2 partly (a filled square inside the frame).
void DrawSystemCheckBox(CDC* dc, const RECT& box, int state);
// Copies the bitmap into the box; false without a bitmap.
bool CopyBitmap(CDC* dc, const RECT& box, CBitmap* bitmap);

}  // namespace tradectrl
