// Filled and outlined shapes and lines, with the original platform's pixel
// coverage: rectangles exclude their right and bottom edges, and one-pixel
// lines exclude their end point.
#include <QtGui/QLinearGradient>
#include <QtGui/QPolygon>

#include "dc.h"
#include "gfx/gdi.h"

namespace pf::gfx {
namespace {

QRect Normal(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

// A brush handle, or a system colour index + 1 as the original platform
// accepts in FillRect and friends.
bool BrushColorOf(DcObject* d, HBRUSH brush, COLORREF* color, const BrushObject** object) {
  const auto v = reinterpret_cast<uintptr_t>(brush);
  if (v > 0 && v <= 31) {
    *color = GetSysColor(static_cast<int>(v - 1));
    *object = nullptr;
    return true;
  }
  const BrushObject* b = FindBrush(brush);
  if (!b) return false;
  *object = b;
  *color = d->BrushColor(b);
  return true;
}

void FillWith(QPainter* p, const QRect& r, const BrushObject* b, COLORREF color) {
  if (b && b->style == BS_HATCHED) {
    p->fillRect(r, b->ToQBrush(color));
  } else {
    p->fillRect(r, ColorOf(color));
  }
}

// The pixels of a one-pixel line from a to b, b itself excluded.
void LinePixels(QPoint a, QPoint b, QPolygon* out) {
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
  int err = dx + dy;
  while (x != b.x() || y != b.y()) {
    *out << QPoint(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Draws the segment a->b (end point excluded for one-pixel pens) with the
// DC's pen and ROP2; the caller has checked the pen is not null.
void Segment(DcObject* d, QPainter* p, PenObject* pen, QPoint a, QPoint b) {
  COLORREF color = d->PenColor(pen);
  if (!d->UseRop2(p, &color)) return;
  if (a == b && pen->Thin()) return;
  if (pen->Thin() && (pen->style & PS_STYLE_MASK) == PS_SOLID) {
    const QColor c = ColorOf(color);
    if (a.y() == b.y()) {
      p->fillRect(QRect(QPoint(a.x() < b.x() ? a.x() : b.x() + 1, a.y()),
                        QPoint(a.x() < b.x() ? b.x() - 1 : a.x(), a.y())),
                  c);
    } else if (a.x() == b.x()) {
      p->fillRect(QRect(QPoint(a.x(), a.y() < b.y() ? a.y() : b.y() + 1),
                        QPoint(a.x(), a.y() < b.y() ? b.y() - 1 : a.y())),
                  c);
    } else {
      QPolygon pixels;
      LinePixels(a, b, &pixels);
      p->setPen(QPen(c, 1));
      p->drawPoints(pixels);
    }
    return;
  }
  p->setPen(pen->ToQPen(color));
  p->setBrush(Qt::NoBrush);
  if (pen->Thin()) {
    // Dashed one-pixel lines: stop one pixel short of the end as well.
    QPolygon pixels;
    LinePixels(a, b, &pixels);
    p->drawLine(a, pixels.isEmpty() ? a : pixels.last());
  } else {
    p->drawLine(a, b);
  }
}

// Sets pen and brush on the painter for an outlined, filled shape. Returns
// false when ROP2 says nothing is drawn.
bool UseShapeTools(DcObject* d, QPainter* p, bool filled) {
  PenObject* pen = d->Pen();
  BrushObject* brush = d->Brush();
  COLORREF penColor = d->PenColor(pen);
  COLORREF brushColor = d->BrushColor(brush);
  if (!d->UseRop2(p, &penColor)) return false;
  if (d->s.rop2 == R2_BLACK || d->s.rop2 == R2_WHITE) brushColor = penColor;
  p->setPen(pen ? pen->ToQPen(penColor) : QPen(Qt::NoPen));
  p->setBrush(filled && brush ? brush->ToQBrush(brushColor) : QBrush(Qt::NoBrush));
  return true;
}

// The rectangle a shape's outline runs along: one pixel in from the right
// and bottom edges; a PS_INSIDEFRAME pen keeps its width inside the bounds.
QRect OutlineRect(const QRect& r, const PenObject* pen) {
  QRect o(r.x(), r.y(), r.width() - 1, r.height() - 1);
  if (pen && !pen->Null() && (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME && pen->width > 1) {
    const int in = pen->width / 2;
    o.adjust(in, in, -in, -in);
  }
  return o;
}

}  // namespace
}  // namespace pf::gfx

using namespace pf::gfx;

int FillRect(HDC dc, const RECT* rc, HBRUSH brush) {
  DcObject* d = FindDc(dc);
  if (!d || !rc) return FALSE;
  COLORREF color;
  const BrushObject* b;
  if (!BrushColorOf(d, brush, &color, &b)) return FALSE;
  const QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
  if ((b && b->Null()) || r.isEmpty()) return TRUE;  // edges the wrong way round fill nothing
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  FillWith(p, r, b, color);
  return TRUE;
}

int FrameRect(HDC dc, const RECT* rc, HBRUSH brush) {
  DcObject* d = FindDc(dc);
  if (!d || !rc) return FALSE;
  COLORREF color;
  const BrushObject* b;
  if (!BrushColorOf(d, brush, &color, &b)) return FALSE;
  const QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
  if (r.isEmpty() || (b && b->Null())) return TRUE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  FillWith(p, QRect(r.left(), r.top(), r.width(), 1), b, color);
  if (r.height() > 1) FillWith(p, QRect(r.left(), r.bottom(), r.width(), 1), b, color);
  if (r.height() > 2) {
    FillWith(p, QRect(r.left(), r.top() + 1, 1, r.height() - 2), b, color);
    if (r.width() > 1) FillWith(p, QRect(r.right(), r.top() + 1, 1, r.height() - 2), b, color);
  }
  return TRUE;
}

BOOL InvertRect(HDC dc, const RECT* rc) {
  DcObject* d = FindDc(dc);
  if (!d || !rc) return FALSE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  d->UseComposition(p, QPainter::RasterOp_NotDestination);
  p->fillRect(QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top), Qt::white);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rc) {
  DcObject* d = FindDc(dc);
  if (!d || !rc) return FALSE;
  const QRect r = Normal(rc->left, rc->top, rc->right, rc->bottom);
  if (r.isEmpty()) return TRUE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  // Every other pixel of the one-pixel frame inverted: drawn twice, it is gone.
  QPolygon dots;
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) dots << QPoint(x, y);
  };
  for (int x = r.left(); x <= r.right(); ++x) {
    dot(x, r.top());
    if (r.height() > 1) dot(x, r.bottom());
  }
  for (int y = r.top() + 1; y < r.bottom(); ++y) {
    dot(r.left(), y);
    if (r.width() > 1) dot(r.right(), y);
  }
  d->UseComposition(p, QPainter::RasterOp_SourceXorDestination);
  p->setPen(QPen(Qt::white, 1));
  p->drawPoints(dots);
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  const QRect r = Normal(x, y, x + w, y + h);
  BrushObject* b = d->Brush();
  const QColor brushColor = ColorOf(d->BrushColor(b));
  switch (rop) {
    case PATCOPY:
      if (b && b->Null()) return TRUE;
      d->UseComposition(p, QPainter::CompositionMode_SourceOver);
      FillWith(p, r, b, d->BrushColor(b));
      return TRUE;
    case PATINVERT:
      d->UseComposition(p, QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, brushColor);
      return TRUE;
    case DSTINVERT:
      d->UseComposition(p, QPainter::RasterOp_NotDestination);
      p->fillRect(r, Qt::white);
      return TRUE;
    case BLACKNESS:
    case WHITENESS:
      d->UseComposition(p, QPainter::CompositionMode_SourceOver);
      p->fillRect(r, rop == BLACKNESS ? Qt::black : Qt::white);
      return TRUE;
    default:
      LogOnce("PatBlt: raster operation not supported");
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  const QRect r = Normal(left, top, right, bottom);
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  if (r.width() < 2 || r.height() < 2) return TRUE;
  PenObject* pen = d->Pen();
  BrushObject* brush = d->Brush();
  COLORREF penColor = d->PenColor(pen);
  if (!d->UseRop2(p, &penColor)) return TRUE;
  COLORREF brushColor = d->s.rop2 == R2_BLACK || d->s.rop2 == R2_WHITE ? penColor : d->BrushColor(brush);
  const bool solidThin = pen && pen->Thin() && (pen->style & PS_STYLE_MASK) == PS_SOLID;
  if (!pen || pen->Null() || solidThin) {
    // Null pen: the filled area is one pixel smaller on the right and bottom.
    // One-pixel pen: the outline takes the outermost pixels, the brush the rest.
    const QRect inner = !pen || pen->Null() ? QRect(r.x(), r.y(), r.width() - 1, r.height() - 1)
                                            : r.adjusted(1, 1, -1, -1);
    if (brush && !brush->Null() && !inner.isEmpty()) FillWith(p, inner, brush, brushColor);
    if (solidThin) {
      const QColor c = ColorOf(penColor);
      p->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
      p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
      if (r.height() > 2) {
        p->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), c);
        p->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), c);
      }
    }
    return TRUE;
  }
  UseShapeTools(d, p, true);
  p->drawRect(OutlineRect(r, pen));
  return TRUE;
}

namespace {

// The DC's painter set up for an outlined, filled shape in the bounds, or
// null when there is nothing to draw; `ok` says whether the call succeeds.
QPainter* BoundedShape(HDC dc, int left, int top, int right, int bottom, QRect* outline, BOOL* ok) {
  DcObject* d = FindDc(dc);
  QPainter* p = d ? d->Painter() : nullptr;
  *ok = p != nullptr;
  const QRect r = Normal(left, top, right, bottom);
  if (!p || r.width() < 2 || r.height() < 2 || !UseShapeTools(d, p, true)) return nullptr;
  *outline = OutlineRect(r, d->Pen());
  return p;
}

}  // namespace

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh) {
  QRect outline;
  BOOL ok;
  if (QPainter* p = BoundedShape(dc, left, top, right, bottom, &outline, &ok))
    p->drawRoundedRect(outline, std::abs(ew) / 2.0, std::abs(eh) / 2.0, Qt::AbsoluteSize);
  return ok;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  QRect outline;
  BOOL ok;
  if (QPainter* p = BoundedShape(dc, left, top, right, bottom, &outline, &ok)) p->drawEllipse(outline);
  return ok;
}

namespace {

// The DC and its painter for a call with a point list of at least two.
QPainter* PointsPainter(HDC dc, const POINT* points, int count, DcObject** d) {
  *d = FindDc(dc);
  if (!*d || !points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return (*d)->Painter();
}

}  // namespace

BOOL Polygon(HDC dc, const POINT* points, int count) {
  DcObject* d;
  QPainter* p = PointsPainter(dc, points, count, &d);
  if (!p) return FALSE;
  QPolygon poly;
  poly.reserve(count);
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  if (!UseShapeTools(d, p, true)) return TRUE;
  p->drawPolygon(poly, Qt::OddEvenFill);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DcObject* d;
  QPainter* p = PointsPainter(dc, points, count, &d);
  if (!p) return FALSE;
  PenObject* pen = d->Pen();
  if (!pen || pen->Null()) return TRUE;
  for (int i = 1; i < count; ++i)
    Segment(d, p, pen, QPoint(points[i - 1].x, points[i - 1].y), QPoint(points[i].x, points[i].y));
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  if (old) *old = POINT{d->s.position.x(), d->s.position.y()};
  d->s.position = QPoint(x, y);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT out) {
  DcObject* d = FindDc(dc);
  if (!d || !out) return FALSE;
  *out = POINT{d->s.position.x(), d->s.position.y()};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  const QPoint from = d->s.position;
  d->s.position = QPoint(x, y);
  PenObject* pen = d->Pen();
  if (!pen || pen->Null()) return TRUE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  Segment(d, p, pen, from, QPoint(x, y));
  return TRUE;
}

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode) {
  DcObject* d = FindDc(dc);
  if (!d || !vertices || !mesh) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) {
    LogOnce("GradientFill: only rectangle gradients are supported");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < nMesh; ++i) {
    if (rects[i].UpperLeft >= nVertices || rects[i].LowerRight >= nVertices) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    TRIVERTEX a = vertices[rects[i].UpperLeft], b = vertices[rects[i].LowerRight];
    // Colours change along x (or y) from a's at its edge to b's at the far one.
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    if ((horizontal && a.x > b.x) || (!horizontal && a.y > b.y)) std::swap(a, b);
    const QRect r = Normal(a.x, a.y, b.x, b.y);
    const int steps = horizontal ? r.width() : r.height();
    for (int k = 0; k < steps; ++k) {
      auto mix = [&](COLOR16 ca, COLOR16 cb) { return ((ca >> 8) * (steps - k) + (cb >> 8) * k) / steps; };
      const QColor c(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue));
      p->fillRect(horizontal ? QRect(r.x() + k, r.y(), 1, r.height()) : QRect(r.x(), r.y() + k, r.width(), 1), c);
    }
  }
  return TRUE;
}

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  DcObject* d = FindDc(dc);
  RegionObject* r = FindRegion(rgn);
  if (!d || !r) return FALSE;
  COLORREF color;
  const BrushObject* b;
  if (!BrushColorOf(d, brush, &color, &b)) return FALSE;
  if (b && b->Null()) return TRUE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  for (const QRect& part : r->region) FillWith(p, part, b, color);
  return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN rgn) {
  DcObject* d = FindDc(dc);
  return d && FillRgn(dc, rgn, d->s.brush);
}

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
  DcObject* d = FindDc(dc);
  RegionObject* r = FindRegion(rgn);
  if (!d || !r) return FALSE;
  const QRegion& all = r->region;
  const QRegion inner =
      all & all.translated(w, 0) & all.translated(-w, 0) & all.translated(0, h) & all.translated(0, -h);
  HRGN frame = pf::gfx::NewHandle<HRGN>(std::make_shared<RegionObject>(all - inner));
  const BOOL ok = FillRgn(dc, frame, brush);
  DeleteObject(frame);
  return ok;
}
