// ATL's CImage: a 32-bit DIB section with loading, saving and drawing.
// Pixels are B,G,R,A bytes, rows top-down (GetPitch is positive). A loaded
// picture with alpha keeps straight (not premultiplied) alpha, as the
// original loader leaves it; Draw blends it as premultiplied, so callers
// premultiply first, as they would on the original platform.
//
// Threads: one thread at a time.
#pragma once

#include "gfx/gdi.h"

namespace ATL {

class CImage {
 public:
  enum DIBOrientation { DIBOR_DEFAULT, DIBOR_TOPDOWN, DIBOR_BOTTOMUP };
  static constexpr DWORD createAlphaChannel = 0x01;

  CImage() = default;
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // bpp 32 only; 24 is made as 32 with opaque alpha.
  BOOL Create(int width, int height, int bpp, DWORD flags = 0);
  void Destroy();
  bool IsNull() const { return bitmap_ == nullptr; }
  // Takes over a 32-bit bitmap (CreateDIBSection or CreateCompatibleBitmap).
  void Attach(HBITMAP bitmap, DIBOrientation orientation = DIBOR_DEFAULT);
  HBITMAP Detach();
  operator HBITMAP() const { return bitmap_; }  // NOLINT: implicit as in ATL

  // Any picture Qt reads (PNG, BMP, JPEG, GIF, ICO). E_FAIL when unreadable.
  HRESULT Load(LPCWSTR path);
  // The format follows the file's extension (png, bmp, jpg); E_FAIL otherwise.
  HRESULT Save(LPCWSTR path) const;

  int GetWidth() const;
  int GetHeight() const;
  int GetBPP() const { return IsNull() ? 0 : 32; }
  int GetPitch() const;
  void* GetBits();
  void* GetPixelAddress(int x, int y);
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b) { SetPixel(x, y, RGB(r, g, b)); }
  bool IsDIBSection() const { return true; }
  // Whether the picture carries alpha: Draw then alpha-blends.
  bool HasAlphaChannel() const { return hasAlpha_; }
  LONG SetTransparentColor(LONG index);
  LONG GetTransparentColor() const { return transparent_; }

  // A memory DC with the image selected, shared by nested calls; give each
  // one back with ReleaseDC.
  HDC GetDC() const;
  void ReleaseDC() const;

  BOOL Draw(HDC dc, int x, int y) const;
  BOOL Draw(HDC dc, int x, int y, int w, int h) const;
  BOOL Draw(HDC dc, const RECT& dest) const;
  BOOL Draw(HDC dc, const RECT& dest, const RECT& src) const;
  BOOL Draw(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;
  BOOL BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY) const;
  BOOL BitBlt(HDC dc, int x, int y, int w, int h, int sx, int sy, DWORD rop = SRCCOPY) const;
  BOOL StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop = SRCCOPY) const;
  BOOL StretchBlt(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD rop = SRCCOPY) const;
  BOOL AlphaBlend(HDC dc, int x, int y, BYTE alpha = 0xFF, BYTE op = AC_SRC_OVER) const;
  BOOL AlphaBlend(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, BYTE alpha = 0xFF,
                  BYTE op = AC_SRC_OVER) const;
  BOOL TransparentBlt(HDC dc, int x, int y, int w, int h, UINT key = CLR_INVALID) const;

 private:
  HBITMAP bitmap_ = nullptr;
  bool hasAlpha_ = false;
  LONG transparent_ = -1;
  mutable HDC dc_ = nullptr;
  mutable HGDIOBJ oldBitmap_ = nullptr;
  mutable int dcRefs_ = 0;
};

}  // namespace ATL

using ATL::CImage;
