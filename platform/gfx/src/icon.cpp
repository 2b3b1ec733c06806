// Icons: made from bitmaps, drawn with their alpha, destroyed.
#include "dc.h"
#include "gfx/gdi.h"
#include "gfx/surface.h"

using namespace pf::gfx;

HICON CreateIconIndirect(ICONINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  BitmapObject* color = FindBitmap(info->hbmColor);
  if (!color) {
    LogOnce("CreateIconIndirect: monochrome icons (no colour bitmap) are not supported");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  QImage image = color->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A colour bitmap without any alpha takes its transparency from the mask:
  // set mask bits (non-black) are transparent.
  bool anyAlpha = false;
  for (int y = 0; y < image.height() && !anyAlpha; ++y)
    for (int x = 0; x < image.width() && !anyAlpha; ++x) anyAlpha = qAlpha(image.pixel(x, y)) != 0;
  if (color->image.format() == QImage::Format_RGB32 || !anyAlpha) {
    BitmapObject* mask = FindBitmap(info->hbmMask);
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const bool transparent = mask && x < mask->image.width() && y < mask->image.height() &&
                                 (mask->image.pixel(x, y) & 0xFFFFFF) != 0;
        row[x] = transparent ? 0 : (row[x] | 0xFF000000u);
      }
    }
  }
  return MakeIcon(image, QPoint(static_cast<int>(info->xHotspot), static_cast<int>(info->yHotspot)), !info->fIcon);
}

BOOL GetIconInfo(HICON icon, ICONINFO* out) {
  IconObject* i = FindIcon(icon);
  if (!i || !out) return FALSE;
  out->fIcon = i->isIcon;
  out->xHotspot = static_cast<DWORD>(i->hotspot.x());
  out->yHotspot = static_cast<DWORD>(i->hotspot.y());
  out->hbmColor = MakeBitmap(i->image);
  QImage mask(i->image.size(), QImage::Format_RGB32);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) mask.setPixel(x, y, qAlpha(i->image.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
  out->hbmMask = MakeBitmap(mask);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  if (!FindIcon(icon)) return FALSE;
  auto dropped = TakeObject(icon);
  return dropped ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags) {
  (void)step;
  DcObject* d = FindDc(dc);
  IconObject* i = FindIcon(icon);
  if (!d || !i) return FALSE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  const int w = cx > 0 ? cx : i->image.width();
  const int h = cy > 0 ? cy : i->image.height();
  const QRect target(x, y, w, h);
  if (BrushObject* b = FindBrush(flicker); b && !b->Null()) {
    d->UseComposition(p, QPainter::CompositionMode_SourceOver);
    p->fillRect(target, ColorOf(d->BrushColor(b)));
  }
  if ((flags & DI_IMAGE) == 0 && (flags & DI_MASK) != 0) {
    // The mask alone: black where the icon is opaque.
    QImage mask(i->image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int yy = 0; yy < mask.height(); ++yy)
      for (int xx = 0; xx < mask.width(); ++xx)
        mask.setPixel(xx, yy, qAlpha(i->image.pixel(xx, yy)) ? 0xFF000000u : 0xFFFFFFFFu);
    d->UseComposition(p, QPainter::CompositionMode_SourceOver);
    p->drawImage(target, mask);
    return TRUE;
  }
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->drawImage(target, i->image);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
