// ATL CImage over a DIB section.
#include <QtCore/QFileInfo>

#include "dc.h"
#include "gfx/atlimage.h"
#include "gfx/surface.h"
#include "imagefile.h"
#include "win/path.h"

namespace ATL {
namespace {

QImage* Pixels(HBITMAP b) { return pf::gfx::BitmapImage(b); }

}  // namespace

CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bpp, DWORD flags) {
  Destroy();
  if ((bpp != 32 && bpp != 24) || width <= 0 || height == 0) return FALSE;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) return FALSE;
  hasAlpha_ = bpp == 32 && (flags & createAlphaChannel);
  if (bpp == 24) Pixels(bitmap_)->fill(0xFF000000u);
  return TRUE;
}

void CImage::Destroy() {
  while (dcRefs_ > 0) ReleaseDC();
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  hasAlpha_ = false;
  transparent_ = -1;
}

void CImage::Attach(HBITMAP bitmap, DIBOrientation) {
  Destroy();
  bitmap_ = bitmap;
  hasAlpha_ = false;  // drawn opaque until told otherwise, as a taken-over bitmap is
}

HBITMAP CImage::Detach() {
  while (dcRefs_ > 0) ReleaseDC();
  HBITMAP b = bitmap_;
  bitmap_ = nullptr;
  hasAlpha_ = false;
  return b;
}

HRESULT CImage::Load(LPCWSTR path) {
  Destroy();
  const QImage picture = pf::gfx::ReadPicture(path);
  if (picture.isNull()) return E_FAIL;
  const bool alpha = picture.hasAlphaChannel();
  // Straight alpha bytes, as decoded.
  const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
  if (!Create(straight.width(), -straight.height(), 32, alpha ? createAlphaChannel : 0)) return E_OUTOFMEMORY;
  QImage* dst = Pixels(bitmap_);
  for (int y = 0; y < straight.height(); ++y)
    std::memcpy(dst->scanLine(y), straight.constScanLine(y), static_cast<size_t>(straight.width()) * 4);
  return S_OK;
}

HRESULT CImage::Save(LPCWSTR path) const {
  const QImage* img = Pixels(bitmap_);
  if (!img || !path) return E_FAIL;
  const QString native = QString::fromStdString(win::ToNativePath(path));
  const QString ext = QFileInfo(native).suffix().toLower();
  const char* format = ext == "png" ? "PNG" : ext == "bmp" ? "BMP" : (ext == "jpg" || ext == "jpeg") ? "JPG" : nullptr;
  if (!format) return E_FAIL;
  // The bytes as they stand: straight alpha when the image has any.
  const QImage out(img->constBits(), img->width(), img->height(), img->bytesPerLine(),
                   hasAlpha_ ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return out.save(native, format) ? S_OK : E_FAIL;
}

int CImage::GetWidth() const {
  const QImage* img = Pixels(bitmap_);
  return img ? img->width() : 0;
}

int CImage::GetHeight() const {
  const QImage* img = Pixels(bitmap_);
  return img ? img->height() : 0;
}

int CImage::GetPitch() const {
  const QImage* img = Pixels(bitmap_);
  return img ? static_cast<int>(img->bytesPerLine()) : 0;
}

void* CImage::GetBits() {
  QImage* img = Pixels(bitmap_);
  return img ? img->bits() : nullptr;
}

void* CImage::GetPixelAddress(int x, int y) {
  QImage* img = Pixels(bitmap_);
  if (!img || !img->rect().contains(x, y)) return nullptr;
  return img->scanLine(y) + x * 4;
}

COLORREF CImage::GetPixel(int x, int y) const {
  const QImage* img = Pixels(bitmap_);
  if (!img || !img->rect().contains(x, y)) return CLR_INVALID;
  return pf::gfx::ColorRefOf(reinterpret_cast<const QRgb*>(img->constScanLine(y))[x]);
}

void CImage::SetPixel(int x, int y, COLORREF color) {
  QImage* img = Pixels(bitmap_);
  if (!img || !img->rect().contains(x, y)) return;
  auto* px = reinterpret_cast<QRgb*>(img->scanLine(y)) + x;
  *px = (*px & 0xFF000000u) | (pf::gfx::RgbOf(color) & 0xFFFFFF);
}

LONG CImage::SetTransparentColor(LONG index) {
  const LONG old = transparent_;
  transparent_ = index;
  return old;
}

HDC CImage::GetDC() const {
  if (!bitmap_) return nullptr;
  if (dcRefs_++ == 0) {
    dc_ = CreateCompatibleDC(nullptr);
    oldBitmap_ = SelectObject(dc_, bitmap_);
  }
  return dc_;
}

void CImage::ReleaseDC() const {
  if (dcRefs_ <= 0) return;
  if (--dcRefs_ == 0) {
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
    dc_ = nullptr;
  }
}

BOOL CImage::Draw(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
  if (!bitmap_) return FALSE;
  HDC src = GetDC();
  BOOL ok;
  if (hasAlpha_) {
    ok = ::AlphaBlend(dc, x, y, w, h, src, sx, sy, sw, sh, BLENDFUNCTION{AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA});
  } else if (transparent_ != -1) {
    ok = ::TransparentBlt(dc, x, y, w, h, src, sx, sy, sw, sh, static_cast<UINT>(transparent_));
  } else {
    ok = ::StretchBlt(dc, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
  }
  ReleaseDC();
  return ok;
}

BOOL CImage::Draw(HDC dc, int x, int y) const { return Draw(dc, x, y, GetWidth(), GetHeight()); }
BOOL CImage::Draw(HDC dc, int x, int y, int w, int h) const {
  return Draw(dc, x, y, w, h, 0, 0, GetWidth(), GetHeight());
}
BOOL CImage::Draw(HDC dc, const RECT& d) const { return Draw(dc, d.left, d.top, d.right - d.left, d.bottom - d.top); }
BOOL CImage::Draw(HDC dc, const RECT& d, const RECT& s) const {
  return Draw(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top, s.right - s.left, s.bottom - s.top);
}

BOOL CImage::BitBlt(HDC dc, int x, int y, int w, int h, int sx, int sy, DWORD rop) const {
  if (!bitmap_) return FALSE;
  HDC src = GetDC();
  const BOOL ok = ::BitBlt(dc, x, y, w, h, src, sx, sy, rop);
  ReleaseDC();
  return ok;
}
BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const { return BitBlt(dc, x, y, GetWidth(), GetHeight(), 0, 0, rop); }

BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD rop) const {
  if (!bitmap_) return FALSE;
  HDC src = GetDC();
  const BOOL ok = ::StretchBlt(dc, x, y, w, h, src, sx, sy, sw, sh, rop);
  ReleaseDC();
  return ok;
}
BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop) const {
  return StretchBlt(dc, x, y, w, h, 0, 0, GetWidth(), GetHeight(), rop);
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, BYTE alpha, BYTE op) const {
  if (!bitmap_) return FALSE;
  HDC src = GetDC();
  const BOOL ok = ::AlphaBlend(dc, x, y, w, h, src, sx, sy, sw, sh,
                               BLENDFUNCTION{op, 0, alpha, static_cast<BYTE>(hasAlpha_ ? AC_SRC_ALPHA : 0)});
  ReleaseDC();
  return ok;
}
BOOL CImage::AlphaBlend(HDC dc, int x, int y, BYTE alpha, BYTE op) const {
  return AlphaBlend(dc, x, y, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(), alpha, op);
}

BOOL CImage::TransparentBlt(HDC dc, int x, int y, int w, int h, UINT key) const {
  if (!bitmap_) return FALSE;
  const UINT k = key != CLR_INVALID ? key : static_cast<UINT>(transparent_);
  HDC src = GetDC();
  const BOOL ok = ::TransparentBlt(dc, x, y, w, h, src, 0, 0, GetWidth(), GetHeight(), k);
  ReleaseDC();
  return ok;
}

}  // namespace ATL
