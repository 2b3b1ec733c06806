// Small helpers over the palette bitmaps the scroll bars and labels draw. UI thread only.
#pragma once

#include <memory>

#include "gfx/afxgdi.h"

namespace SkinBitmap {

inline SIZE SizeOf(const std::shared_ptr<CBitmap>& bitmap) {
  BITMAP bm{};
  if (!bitmap || !bitmap->m_hObject || !bitmap->GetBitmap(&bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

}  // namespace SkinBitmap
