#include "gfx/surface.h"

#include "dc.h"

#include <atomic>

namespace pf::gfx {

namespace {
std::atomic<int> dpi{96};
}  // namespace

void SetLogicalDpi(int value) {
  if (value >= 48 && value <= 960) dpi = value;
}

int LogicalDpi() { return dpi; }

HDC CreateSurfaceDC(QImage* target) {
  if (!target || target->isNull()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (target->depth() != 32) {
    LogOnce("CreateSurfaceDC refused: the surface image is not 32-bit");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewHandle<HDC>(std::make_shared<DcObject>(false, target));
}

void SetSurfaceClip(HDC dc, const QRegion& systemClip) {
  if (DcObject* d = FindDc(dc); d && !d->memory) {
    d->systemClip = systemClip;
    d->Invalidate();
  }
}

void ClearSurfaceClip(HDC dc) {
  if (DcObject* d = FindDc(dc); d && !d->memory) {
    d->systemClip.reset();
    d->Invalidate();
  }
}

BOOL DeleteSurfaceDC(HDC dc) {
  DcObject* d = FindDc(dc);
  if (!d || d->memory) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto dropped = TakeObject(dc);
  return dropped ? TRUE : FALSE;
}

void EndSurfacePainting(HDC dc) {
  if (DcObject* d = FindDc(dc)) d->EndPainting();
}

QImage* DcImage(HDC dc) {
  DcObject* d = FindDc(dc);
  return d ? d->Target() : nullptr;
}

QImage* BitmapImage(HBITMAP bitmap) {
  BitmapObject* b = FindBitmap(bitmap);
  return b ? &b->image : nullptr;
}

HBITMAP MakeBitmap(const QImage& image) {
  if (image.isNull()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<BitmapObject>();
  b->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                     : image.convertToFormat(QImage::Format_RGB32);
  b->image.detach();
  return NewHandle<HBITMAP>(std::move(b));
}

QRegion RegionOf(HRGN region) {
  RegionObject* r = FindRegion(region);
  return r ? r->region : QRegion();
}

HRGN MakeRegion(const QRegion& region) { return NewHandle<HRGN>(std::make_shared<RegionObject>(region)); }

const QImage* IconImage(HICON icon, QPoint* hotspot) {
  IconObject* i = FindIcon(icon);
  if (!i) return nullptr;
  if (hotspot) *hotspot = i->hotspot;
  return &i->image;
}

HICON MakeIcon(const QImage& image, QPoint hotspot, bool cursor) {
  if (image.isNull()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto i = std::make_shared<IconObject>();
  i->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  i->image.detach();
  i->hotspot = hotspot;
  i->isIcon = !cursor;
  return NewHandle<HICON>(std::move(i));
}

}  // namespace pf::gfx
