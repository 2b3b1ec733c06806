// Bitmaps: compatible bitmaps, plain bitmaps from bits, DIB sections.
#include "dc.h"
#include "gfx/gdi.h"

namespace pf::gfx {
namespace {

constexpr int kMaxSide = 1 << 15;

bool SizeOk(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

}  // namespace
}  // namespace pf::gfx

using namespace pf::gfx;

// Always 32-bit colour, even when `dc` is a memory DC that still holds its
// 1x1 start-up bitmap (the original platform would make a monochrome one).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc && !FindDc(dc)) return nullptr;
  if (width == 0 || height == 0) return StockBitmap();
  if (!SizeOk(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<BitmapObject>();
  b->image = QImage(width, height, QImage::Format_RGB32);
  if (b->image.isNull()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  b->image.fill(Qt::black);
  return NewHandle<HBITMAP>(std::move(b));
}

// 32-bit colour only; rows top-down, each `width` * 4 bytes, B,G,R,A.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (planes != 1 || bitCount != 32 || !SizeOk(width, height)) {
    if (bitCount != 32) LogOnce("CreateBitmap: only 32-bit colour bitmaps are supported");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<BitmapObject>();
  b->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (b->image.isNull()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bits) {
    for (int y = 0; y < height; ++y)
      std::memcpy(b->image.scanLine(y), static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * width * 4,
                  static_cast<size_t>(width) * 4);
  } else {
    b->image.fill(0);
  }
  return NewHandle<HBITMAP>(std::move(b));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  (void)offset;
  if (bits) *bits = nullptr;
  if (dc && !FindDc(dc)) return nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int width = h.biWidth;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (h.biCompression != BI_RGB || h.biBitCount != 32 || !SizeOk(width, height)) {
    LogOnce("CreateDIBSection: only uncompressed 32-bit sections are supported");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<BitmapObject>();
  b->dib = true;
  // Our own storage, so the bits handed out stay put for the bitmap's life.
  b->storage.assign(static_cast<size_t>(width) * height, 0);
  b->image = QImage(reinterpret_cast<uchar*>(b->storage.data()), width, height, width * 4,
                    QImage::Format_ARGB32_Premultiplied);
  if (bits) *bits = b->storage.data();
  return NewHandle<HBITMAP>(std::move(b));
}
