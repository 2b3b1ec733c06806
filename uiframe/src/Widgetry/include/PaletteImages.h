// The picture operations the skin controls share: palette images decoded once per key and shared with the
// controls that draw them, palette bitmaps, and the small rectangle and image-description texts.
// Images are handed out as shared pointers, so emptying a cache never leaves a control with a freed image.
// A key that cannot be loaded is tried again on every call but logged once. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "Palette.h"
#include "gfx/afxgdi.h"
#include "gfx/atlimage.h"
#include "gfx/gdiplus.h"
#include "mfc/cstring.h"

// One button state's picture: palette key, destination (relative to the item rectangle) and source.
struct StateImage {
  CString key;
  RECT dest{0, 0, 0, 0};
  RECT source{0, 0, 0, 0};
};

// Four numbers left,top,right,bottom split at any of `separators` (runs count as one); any other count
// leaves `out` as it was.
void ParseRectText(const CString& text, const CString& separators, RECT* out);
// One token: the whole text is the key. Otherwise name=value tokens "file", "source", "dest"; anything
// malformed is skipped and leaves the earlier values.
void ParseImageDescription(const CString& description, StateImage* record);

namespace PaletteImages {

// The file of the key in the current image table, made absolute against the skin's program folder; empty
// when the key has none.
std::wstring GetImagePath(const CARPalette& palette, const std::wstring& key);
// A premultiplied 32-bit image, or null.
std::shared_ptr<ATL::CImage> LoadImageFromFile(const wchar_t* path);
// A decoded image whose status is Ok, or null.
std::shared_ptr<Gdiplus::Image> LoadGdiPlusImage(const wchar_t* path);

// Cached by key; a key whose file changed (a skin switch) is loaded again.
std::shared_ptr<ATL::CImage> GetPng(CARPalette& palette, const std::wstring& key);
std::shared_ptr<Gdiplus::Image> GetPngGdiPlus(CARPalette& palette, const std::wstring& key);
std::shared_ptr<CBitmap> GetBitmap(CTVPalette& palette, const std::wstring& key);
// Forgets the decoded pictures; those handed out stay valid with their holders.
void DropCaches(CARPalette& palette);

// The same over the environment's palettes; null without one (nothing logged).
std::shared_ptr<ATL::CImage> GetPng(const std::wstring& key);
std::shared_ptr<Gdiplus::Image> GetPngGdiPlus(const std::wstring& key);
std::shared_ptr<CBitmap> GetBitmap(const std::wstring& key);

}  // namespace PaletteImages
