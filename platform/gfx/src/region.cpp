// Regions and DC clipping.
#include <QtGui/QPainterPath>
#include <QtGui/QPolygon>

#include "dc.h"
#include "gfx/surface.h"

namespace pf::gfx {
namespace {

// Edges given the wrong way round are swapped, as the original platform does.
QRect NormalRect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int Complexity(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion RoundRectRegion(const QRect& r, int ew, int eh) {
  if (r.isEmpty()) return {};
  QPainterPath path;
  path.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), std::abs(ew) / 2.0, std::abs(eh) / 2.0);
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace
}  // namespace pf::gfx

using namespace pf::gfx;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return pf::gfx::MakeRegion(QRegion(NormalRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  if (!rc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  return pf::gfx::MakeRegion(RoundRectRegion(NormalRect(left, top, right, bottom), ew, eh));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const QRect r = NormalRect(left, top, right, bottom);
  return pf::gfx::MakeRegion(r.isEmpty() ? QRegion() : QRegion(r, QRegion::Ellipse));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  QPolygon poly;
  poly.reserve(count);
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  return pf::gfx::MakeRegion(count < 3 ? QRegion() : QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionObject* d = FindRegion(dst);
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = mode == RGN_COPY ? ra : FindRegion(b);
  if (!d || !ra || !rb) return ERROR;
  switch (mode) {
    case RGN_AND: d->region = ra->region & rb->region; break;
    case RGN_OR: d->region = ra->region | rb->region; break;
    case RGN_XOR: d->region = ra->region ^ rb->region; break;
    case RGN_DIFF: d->region = ra->region - rb->region; break;
    case RGN_COPY: d->region = ra->region; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
  }
  return Complexity(d->region);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  RegionObject* r = FindRegion(rgn);
  if (!r) return FALSE;
  r->region = QRegion(NormalRect(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  RegionObject* r = FindRegion(rgn);
  if (!r) return ERROR;
  r->region.translate(dx, dy);
  return Complexity(r->region);
}

int GetRgnBox(HRGN rgn, LPRECT out) {
  RegionObject* r = FindRegion(rgn);
  if (!r || !out) return ERROR;
  const QRect b = r->region.boundingRect();
  *out = r->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return Complexity(r->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  RegionObject* r = FindRegion(rgn);
  return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
  RegionObject* r = FindRegion(rgn);
  if (!r || !rc) return FALSE;
  return r->region.intersects(NormalRect(rc->left, rc->top, rc->right, rc->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = FindRegion(b);
  return ra && rb && ra->region == rb->region;
}

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  DcObject* d = FindDc(dc);
  if (!d) return ERROR;
  RegionObject* r = rgn ? FindRegion(rgn) : nullptr;
  if (rgn && !r) return ERROR;
  if (!r) {
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    d->s.appClip.reset();  // a null region with RGN_COPY removes the clip
  } else {
    // Combining with "no clip" means combining with the whole surface.
    const QImage* img = d->Target();
    const QRegion current = d->s.appClip ? *d->s.appClip : QRegion(img ? img->rect() : QRect());
    switch (mode) {
      case RGN_COPY: d->s.appClip = r->region; break;
      case RGN_AND: d->s.appClip = current & r->region; break;
      case RGN_OR: d->s.appClip = current | r->region; break;
      case RGN_XOR: d->s.appClip = current ^ r->region; break;
      case RGN_DIFF: d->s.appClip = current - r->region; break;
      default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
    }
  }
  d->Invalidate();
  auto clip = d->EffectiveClip();
  return clip ? Complexity(*clip) : SIMPLEREGION;
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

namespace {

int ClipWithRect(HDC dc, int left, int top, int right, int bottom, bool exclude) {
  DcObject* d = FindDc(dc);
  if (!d) return ERROR;
  const QRegion rect(NormalRect(left, top, right, bottom).translated(d->Offset()));
  const QImage* img = d->Target();
  const QRegion current = d->s.appClip ? *d->s.appClip : QRegion(img ? img->rect() : QRect());
  d->s.appClip = exclude ? current - rect : current & rect;
  d->Invalidate();
  return Complexity(*d->EffectiveClip());
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ClipWithRect(dc, left, top, right, bottom, false);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ClipWithRect(dc, left, top, right, bottom, true);
}

int GetClipBox(HDC dc, LPRECT out) {
  DcObject* d = FindDc(dc);
  if (!d || !out) return ERROR;
  const QImage* img = d->Target();
  QRegion visible(img ? img->rect() : QRect());
  if (auto clip = d->EffectiveClip()) visible &= *clip;
  const QRect b = visible.boundingRect().translated(-d->Offset());
  *out = visible.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return Complexity(visible);
}

int GetClipRgn(HDC dc, HRGN rgn) {
  DcObject* d = FindDc(dc);
  RegionObject* r = FindRegion(rgn);
  if (!d || !r) return -1;
  if (!d->s.appClip) return 0;
  r->region = *d->s.appClip;
  return 1;
}

BOOL PtVisible(HDC dc, int x, int y) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  const QPoint p = QPoint(x, y) + d->Offset();
  const QImage* img = d->Target();
  if (!img || !img->rect().contains(p)) return FALSE;
  auto clip = d->EffectiveClip();
  return !clip || clip->contains(p);
}

BOOL RectVisible(HDC dc, const RECT* rc) {
  DcObject* d = FindDc(dc);
  if (!d || !rc) return FALSE;
  const QRect r = NormalRect(rc->left, rc->top, rc->right, rc->bottom).translated(d->Offset());
  const QImage* img = d->Target();
  QRegion visible(img ? img->rect() : QRect());
  if (auto clip = d->EffectiveClip()) visible &= *clip;
  return visible.intersects(r);
}
