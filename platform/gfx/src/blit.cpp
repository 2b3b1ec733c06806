// Bitmap transfers between DCs and single pixels. Images are 32-bit with
// B,G,R,A bytes; each transfer decides how the alpha byte is read: SRCCOPY
// copies bytes, AlphaBlend reads premultiplied alpha only with AC_SRC_ALPHA,
// TransparentBlt compares colours without it.
#include "dc.h"
#include "gfx/gdi.h"

namespace pf::gfx {
namespace {

// The same bytes read as another 32-bit format, without a copy.
QImage Relabel(const QImage& image, QImage::Format format) {
  if (image.format() == format) return image;
  return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), format);
}

// A source rectangle in device coordinates, cut to the source image; the
// destination rectangle is cut in proportion. False when nothing is left.
bool CutToSource(const QImage& src, QRect* s, QRectF* d) {
  const QRect cut = s->intersected(src.rect());
  if (cut.isEmpty()) return false;
  if (cut != *s) {
    const double kx = d->width() / s->width(), ky = d->height() / s->height();
    *d = QRectF(d->x() + (cut.x() - s->x()) * kx, d->y() + (cut.y() - s->y()) * ky, cut.width() * kx,
                cut.height() * ky);
    *s = cut;
  }
  return true;
}

struct Transfer {
  DcObject* dst;
  DcObject* src;
  QPainter* painter;
  QImage source;   // image to draw from (may be a copy)
  QRect from;      // in `source`
  QRectF to;       // logical destination
};

// Looks up both DCs and the source part; mirrored when a width or height is
// negative on one side only. `copy` forces a private copy of the source.
bool Prepare(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, Transfer* t) {
  t->dst = FindDc(dst);
  t->src = FindDc(src);
  if (!t->dst || !t->src) return false;
  QImage* srcImage = t->src->Target();
  if (!srcImage || srcImage->isNull()) return false;
  const bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  QRect from = QRect(std::min(sx, sx + sw), std::min(sy, sy + sh), std::abs(sw), std::abs(sh)).translated(t->src->Offset());
  QRectF to(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
  if (from.isEmpty() || to.isEmpty()) return false;
  if (!CutToSource(*srcImage, &from, &to)) return false;
  t->painter = t->dst->Painter();
  if (!t->painter) return false;
  const bool same = t->dst->Target() == srcImage;
  if (same || flipX || flipY) {
    t->source = srcImage->copy(from);
    if (flipX || flipY) t->source = t->source.mirrored(flipX, flipY);
    t->from = t->source.rect();
  } else {
    t->source = *srcImage;
    t->from = from;
  }
  t->to = to;
  return true;
}

QImage::Format Opaque32(const QImage& target) {
  return target.format() == QImage::Format_RGB32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

// Byte copy onto an opaque (RGB32) target keeps the target's alpha byte at 0xFF.
QImage OpaqueBytes(const QImage& source, const QRect& from) {
  QImage part(from.size(), QImage::Format_RGB32);
  for (int y = 0; y < from.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + y)) + from.x();
    auto* out = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < from.width(); ++x) out[x] = in[x] | 0xFF000000u;
  }
  return part;
}

BOOL Blit(Transfer& t, DWORD rop, bool smooth) {
  QPainter* p = t.painter;
  QImage* target = t.dst->Target();
  QImage source;
  QRect from = t.from;
  const bool rawCopy = rop == SRCCOPY || rop == NOTSRCCOPY;
  if (rawCopy && target->format() == QImage::Format_RGB32 && t.source.format() != QImage::Format_RGB32) {
    source = OpaqueBytes(t.source, from);
    from = source.rect();
  } else {
    source = Relabel(t.source, Opaque32(*target));
  }
  switch (rop) {
    case SRCCOPY: t.dst->UseComposition(p, QPainter::CompositionMode_Source); break;
    case SRCAND: t.dst->UseComposition(p, QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: t.dst->UseComposition(p, QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: t.dst->UseComposition(p, QPainter::RasterOp_SourceXorDestination); break;
    case NOTSRCCOPY: t.dst->UseComposition(p, QPainter::RasterOp_NotSource); break;
    default:
      LogOnce("BitBlt: raster operation not supported");
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (smooth) p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->drawImage(t.to, source, from);
  if (smooth) p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  t.dst->UseComposition(p, QPainter::CompositionMode_SourceOver);
  return TRUE;
}

bool NeedsNoSource(DWORD rop) {
  return rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

}  // namespace
}  // namespace pf::gfx

using namespace pf::gfx;

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  if (NeedsNoSource(rop)) return PatBlt(dst, x, y, w, h, rop);
  Transfer t;
  if (!Prepare(dst, x, y, w, h, src, sx, sy, w, h, &t)) return FindDc(dst) && FindDc(src) ? TRUE : FALSE;
  return Blit(t, rop, false);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (NeedsNoSource(rop)) return PatBlt(dst, x, y, w, h, rop);
  Transfer t;
  if (!Prepare(dst, x, y, w, h, src, sx, sy, sw, sh, &t)) return FindDc(dst) && FindDc(src) ? TRUE : FALSE;
  return Blit(t, rop, t.dst->s.stretchMode == HALFTONE);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  if (w < 0 || h < 0 || sw < 0 || sh < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Transfer t;
  if (!Prepare(dst, x, y, w, h, src, sx, sy, sw, sh, &t)) return FindDc(dst) && FindDc(src) ? TRUE : FALSE;
  // Pixels of the key colour become transparent; the rest are drawn opaque. The colour bytes are
  // read as they are: the fourth byte of a 32-bit bitmap is unused here, often 0, and a conversion
  // that honours it would turn every such pixel black.
  const QImage source = t.source.depth() == 32 ? t.source : t.source.convertToFormat(QImage::Format_RGB32);
  const QRect& from = t.from;
  QImage part(from.size(), QImage::Format_ARGB32_Premultiplied);
  const QRgb keyRgb = RgbOf(key) & 0xFFFFFF;
  for (int yy = 0; yy < part.height(); ++yy) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + yy)) + from.x();
    auto* row = reinterpret_cast<QRgb*>(part.scanLine(yy));
    for (int xx = 0; xx < part.width(); ++xx) {
      const QRgb colour = in[xx] & 0xFFFFFF;
      row[xx] = colour == keyRgb ? 0 : (colour | 0xFF000000u);
    }
  }
  t.dst->UseComposition(t.painter, QPainter::CompositionMode_SourceOver);
  t.painter->drawImage(t.to, part);
  return TRUE;
}

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend) {
  DcObject* s = FindDc(src);
  if (!FindDc(dst) || !s) return FALSE;
  QImage* srcImage = s->Target();
  const QRect from = QRect(sx, sy, sw, sh).translated(s->Offset());
  // The original platform refuses a source outside its bitmap and negative sizes.
  if (blend.BlendOp != AC_SRC_OVER || w < 0 || h < 0 || sw < 0 || sh < 0 || !srcImage ||
      (!from.isEmpty() && !srcImage->rect().contains(from))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Transfer t;
  if (!Prepare(dst, x, y, w, h, src, sx, sy, sw, sh, &t)) return TRUE;
  const QImage source =
      Relabel(t.source, blend.AlphaFormat & AC_SRC_ALPHA ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  QPainter* p = t.painter;
  t.dst->UseComposition(p, QPainter::CompositionMode_SourceOver);
  p->setOpacity(blend.SourceConstantAlpha / 255.0);
  const bool smooth = t.dst->s.stretchMode == HALFTONE;
  if (smooth) p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->drawImage(t.to, source, t.from);
  if (smooth) p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->setOpacity(1.0);
  return TRUE;
}

namespace {

// The DC when logical (x, y) is a pixel of its image inside its clip.
DcObject* PixelDc(HDC dc, int x, int y) {
  DcObject* d = FindDc(dc);
  if (!d) return nullptr;
  const QImage* img = d->Target();
  const QPoint at = QPoint(x, y) + d->Offset();
  if (!img || !img->rect().contains(at)) return nullptr;
  if (auto clip = d->EffectiveClip(); clip && !clip->contains(at)) return nullptr;
  return d;
}

}  // namespace

COLORREF GetPixel(HDC dc, int x, int y) {
  DcObject* d = PixelDc(dc, x, y);
  if (!d) return CLR_INVALID;
  const QPoint at = QPoint(x, y) + d->Offset();
  const QRgb v = reinterpret_cast<const QRgb*>(d->Target()->constScanLine(at.y()))[at.x()];
  return ColorRefOf(v);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DcObject* d = PixelDc(dc, x, y);
  if (!d) return CLR_INVALID;
  QPainter* p = d->Painter();
  if (!p) return CLR_INVALID;
  // Through the painter: writing the bits directly could detach a shared image.
  d->UseComposition(p, QPainter::CompositionMode_Source);
  p->fillRect(QRect(x, y, 1, 1), ColorOf(color));
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  return color & 0xFFFFFF;
}
