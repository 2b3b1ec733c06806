// What the two element scroll bars share: their skin tables, loading a set of bitmaps from the frame
// palette, and copying a part of a bitmap. UI thread only.
#pragma once

#include "PaletteBitmaps.h"
#include "gfx/afxgdi.h"

namespace shellcraft {

// First arrow, second arrow, span, thumb part 1, thumb part 2, grip (null: none).
using BarSkinNames = const wchar_t* const[6];

// Loads the six bitmaps of `names` (all none without a palette or names).
inline void LoadBarSkin(const BarSkinNames* names, CBitmap* out[6]) {
  CTVPalette* palette = GetFramePalette();
  for (int i = 0; i < 6; ++i) out[i] = (palette && names && (*names)[i]) ? GetPaletteBitmap(palette, (*names)[i]) : nullptr;
}

inline SIZE SizeOf(CBitmap* bitmap) {
  BITMAP bm{};
  if (!bitmap || !bitmap->GetBitmap(&bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

// Copies (or stretches) the source part of `bitmap` to the destination, SRCCOPY.
inline void Blit(CDC& target, CDC& source, CBitmap* bitmap, RECT dest, RECT src) {
  if (!bitmap) return;
  HGDIOBJ previous = source.SelectObject(bitmap->m_hObject);
  const int dw = dest.right - dest.left, dh = dest.bottom - dest.top, sw = src.right - src.left,
            sh = src.bottom - src.top;
  if (dw == sw && dh == sh)
    target.BitBlt(dest.left, dest.top, dw, dh, &source, src.left, src.top, SRCCOPY);
  else
    target.StretchBlt(dest.left, dest.top, dw, dh, &source, src.left, src.top, sw, sh, SRCCOPY);
  source.SelectObject(previous);
}

inline RECT Whole(CBitmap* bitmap) {
  const SIZE s = SizeOf(bitmap);
  return {0, 0, s.cx, s.cy};
}

}  // namespace shellcraft
