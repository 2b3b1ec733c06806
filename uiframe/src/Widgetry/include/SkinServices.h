// The environment's skin services as the skin controls reach them: each call takes the service from the
// environment with a run-time type check and answers null when the environment or the service is missing.
// UI thread only.
#pragma once

#include "GlobalEnv.h"
#include "Palette.h"
#include "SysDPI.h"
#include "win/comptr.h"

namespace SkinServices {

CComPtr<CTVPalette> ColorPalette();   // slot 6
CComPtr<CARPalette> ImagePalette();   // slot 8
CComPtr<CSysDPI> Dpi();               // slot 9

// 0xAARRGGBB to a GDI colour: the three low bytes reversed, alpha dropped.
constexpr COLORREF ArgbToColorref(DWORD argb) {
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}
// The image palette's colour of the key as a GDI colour (white for a missing key); black without a palette.
COLORREF GetDuiColor(const wchar_t* key);
// CSysDPI::Scale of the environment's service; the value unchanged without one.
int Scale(int value);

}  // namespace SkinServices
