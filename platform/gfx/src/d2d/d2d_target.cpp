// Render targets over QPainter on a QImage: state, clips, shapes, bitmaps.
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>

#include "d2d_impl.h"
#include "dc.h"
#include "gfx/surface.h"

namespace pf::gfx::d2d {
namespace {

// 96 DPI in dots per metre: fonts are sized in points against it.
constexpr int kDotsPerMetre96 = 3780;

QColor BrushColor(CD2DBrush* brush) { return ToQColor(brush->PaintColor(), brush->GetOpacity()); }

QPointF Dev(const D2D1_POINT_2F& p, double s) { return QPointF(p.x * s, p.y * s); }

}  // namespace
}  // namespace pf::gfx::d2d

using namespace pf::gfx::d2d;

void CRenderTarget::Impl::ApplyClip() {
  if (!painter.isActive()) return;
  if (clips.empty()) {
    painter.setClipping(false);
  } else {
    painter.setClipRect(clips.back());
  }
}

// --- resources ----------------------------------------------------------

CD2DSolidColorBrush::CD2DSolidColorBrush(CRenderTarget* pParentTarget, D2D1_COLOR_F color, BOOL)
    : CD2DBrush(pParentTarget) {
  m_color = color;
}

CD2DStrokeStyle::CD2DStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES& props, const float* dashes, UINT dashesCount,
                                 BOOL)
    : m_props(props) {
  switch (props.dashStyle) {
    case D2D1_DASH_STYLE_DASH:
      m_dashes = {2, 2};
      break;
    case D2D1_DASH_STYLE_DOT:
      m_dashes = {0, 2};
      break;
    case D2D1_DASH_STYLE_DASH_DOT:
      m_dashes = {2, 2, 0, 2};
      break;
    case D2D1_DASH_STYLE_DASH_DOT_DOT:
      m_dashes = {2, 2, 0, 2, 0, 2};
      break;
    case D2D1_DASH_STYLE_CUSTOM:
      if (dashes) m_dashes.assign(dashes, dashes + dashesCount);
      // an odd count repeats, as the original does
      if (m_dashes.size() % 2 == 1) m_dashes.insert(m_dashes.end(), m_dashes.begin(), m_dashes.end());
      break;
    default:
      break;
  }
}

CD2DPathGeometry::CD2DPathGeometry(CRenderTarget* pParentTarget, BOOL)
    : CD2DGeometry(pParentTarget), m_impl(std::make_unique<Impl>()) {}
CD2DPathGeometry::~CD2DPathGeometry() = default;
HRESULT CD2DPathGeometry::Create(CRenderTarget*) {
  m_impl->created = true;
  return S_OK;
}
BOOL CD2DPathGeometry::IsValid() const { return m_impl->created; }
int CD2DPathGeometry::GetFigureCount() const { return static_cast<int>(m_impl->figures.size()); }

CD2DGeometrySink::CD2DGeometrySink(CD2DPathGeometry& pathGeometry) : m_geometry(&pathGeometry) {
  if (!pathGeometry.IsValid()) pathGeometry.Create();
  m_open = !pathGeometry.impl().closed;
}
CD2DGeometrySink::~CD2DGeometrySink() {
  if (m_open) Close();
}
BOOL CD2DGeometrySink::IsValid() const { return m_open; }
void CD2DGeometrySink::BeginFigure(CD2DPointF startPoint, D2D1_FIGURE_BEGIN figureBegin) {
  if (!m_open) return;
  auto& g = m_geometry->impl();
  g.path.moveTo(startPoint.x, startPoint.y);
  g.figures.push_back({figureBegin == D2D1_FIGURE_BEGIN_FILLED, false});
}
void CD2DGeometrySink::EndFigure(D2D1_FIGURE_END figureEnd) {
  if (!m_open) return;
  auto& g = m_geometry->impl();
  if (g.figures.empty()) return;
  g.figures.back().closed = figureEnd == D2D1_FIGURE_END_CLOSED;
  if (g.figures.back().closed) g.path.closeSubpath();
}
void CD2DGeometrySink::AddLine(CD2DPointF point) {
  if (m_open) m_geometry->impl().path.lineTo(point.x, point.y);
}
void CD2DGeometrySink::AddLines(const D2D1_POINT_2F* points, UINT count) {
  for (UINT i = 0; points && i < count; ++i) AddLine(points[i]);
}
void CD2DGeometrySink::AddBezier(CD2DPointF p1, CD2DPointF p2, CD2DPointF p3) {
  if (m_open) m_geometry->impl().path.cubicTo(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

// End-point arc to centre form (the SVG conversion), then Qt's arcTo.
void CD2DGeometrySink::AddArc(const D2D1_ARC_SEGMENT& arc) {
  if (!m_open) return;
  QPainterPath& path = m_geometry->impl().path;
  const QPointF p0 = path.currentPosition();
  const QPointF p1(arc.point.x, arc.point.y);
  double rx = std::fabs(arc.size.width), ry = std::fabs(arc.size.height);
  if (p0 == p1) return;
  if (rx == 0 || ry == 0) {
    path.lineTo(p1);
    return;
  }
  const double phi = arc.rotationAngle * M_PI / 180.0;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  const double dx = (p0.x() - p1.x()) / 2, dy = (p0.y() - p1.y()) / 2;
  const double x1p = cphi * dx + sphi * dy, y1p = -sphi * dx + cphi * dy;
  const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const bool large = arc.arcSize == D2D1_ARC_SIZE_LARGE;
  // y grows downwards: D2D's clockwise is the positive angle direction here
  const bool sweep = arc.sweepDirection == D2D1_SWEEP_DIRECTION_CLOCKWISE;
  double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  if (large == sweep) coef = -coef;
  const double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
  const double cx = cphi * cxp - sphi * cyp + (p0.x() + p1.x()) / 2;
  const double cy = sphi * cxp + cphi * cyp + (p0.y() + p1.y()) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double t1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  double dt = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  if (!sweep && dt > 0) dt -= 2 * M_PI;
  if (sweep && dt < 0) dt += 2 * M_PI;
  // flatten: rotation makes Qt's axis-aligned arcTo unusable in general
  const int steps = std::max(8, static_cast<int>(std::ceil(std::fabs(dt) * std::max(rx, ry) / 2)));
  for (int i = 1; i <= steps; ++i) {
    const double t = t1 + dt * i / steps;
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    path.lineTo(cphi * ex - sphi * ey + cx, sphi * ex + cphi * ey + cy);
  }
}

BOOL CD2DGeometrySink::Close() {
  if (!m_open) return FALSE;
  m_open = false;
  m_geometry->impl().closed = true;
  return TRUE;
}

// --- render target ------------------------------------------------------

CRenderTarget::CRenderTarget() : m_impl(std::make_unique<Impl>()) {}
CRenderTarget::~CRenderTarget() {
  if (m_impl->painter.isActive()) m_impl->painter.end();
}

BOOL CRenderTarget::IsValid() const { return m_impl->image != nullptr || !m_impl->pixelSize.isEmpty(); }

void CRenderTarget::BeginDraw() {
  Impl& t = *m_impl;
  if (t.drawing || !t.image || t.image->isNull()) return;
  pf::gfx::EndPaintersOn(t.image);
  // fonts are sized in points against 96 DPI (see the text formats)
  if (t.image->dotsPerMeterX() != kDotsPerMetre96) t.image->setDotsPerMeterX(kDotsPerMetre96);
  if (t.image->dotsPerMeterY() != kDotsPerMetre96) t.image->setDotsPerMeterY(kDotsPerMetre96);
  if (!t.painter.begin(t.image)) return;
  t.drawing = true;
  t.clips.clear();
  t.ApplyClip();
}

HRESULT CRenderTarget::EndDraw() {
  Impl& t = *m_impl;
  if (t.painter.isActive()) t.painter.end();
  t.drawing = false;
  t.clips.clear();
  return S_OK;
}

void CRenderTarget::Clear(D2D1_COLOR_F color) {
  QPainter* p = m_impl->Painter();
  if (!p) return;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  AliasedHint(*p);
  p->fillRect(QRect(QPoint(0, 0), m_impl->image->size()), ToQColor(color, 1.f));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CRenderTarget::SetDpi(const CD2DSizeF& sizeDPI) {
  m_impl->dpiX = sizeDPI.width > 0 ? sizeDPI.width : 96.f;
  m_impl->dpiY = sizeDPI.height > 0 ? sizeDPI.height : 96.f;
}
CD2DSizeF CRenderTarget::GetDpi() const { return CD2DSizeF(m_impl->dpiX, m_impl->dpiY); }

CD2DSizeU CRenderTarget::GetPixelSize() const {
  const QSize s = m_impl->image ? m_impl->image->size() : m_impl->pixelSize;
  return CD2DSizeU(static_cast<UINT32>(std::max(0, s.width())), static_cast<UINT32>(std::max(0, s.height())));
}
CD2DSizeF CRenderTarget::GetSize() const {
  const CD2DSizeU px = GetPixelSize();
  const double s = m_impl->Scale();
  return CD2DSizeF(static_cast<float>(px.width / s), static_cast<float>(px.height / s));
}

void CRenderTarget::SetAntialiasMode(D2D1_ANTIALIAS_MODE mode) {
  m_impl->aa = mode == D2D1_ANTIALIAS_MODE_ALIASED ? mode : D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
}
D2D1_ANTIALIAS_MODE CRenderTarget::GetAntialiasMode() const { return m_impl->aa; }
void CRenderTarget::SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE mode) {
  m_impl->textAa = mode >= D2D1_TEXT_ANTIALIAS_MODE_DEFAULT && mode <= D2D1_TEXT_ANTIALIAS_MODE_ALIASED
                       ? mode
                       : D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE;
}
D2D1_TEXT_ANTIALIAS_MODE CRenderTarget::GetTextAntialiasMode() const { return m_impl->textAa; }

void CRenderTarget::PushAxisAlignedClip(const CD2DRectF& r, D2D1_ANTIALIAS_MODE mode) {
  Impl& t = *m_impl;
  const double s = t.Scale();
  QRect px;
  if (mode == D2D1_ANTIALIAS_MODE_ALIASED) {
    px = CoveredPixels(r.left * s, r.top * s, r.right * s, r.bottom * s);
  } else {
    const double l = std::min(r.left, r.right) * s, rr = std::max(r.left, r.right) * s;
    const double tp = std::min(r.top, r.bottom) * s, b = std::max(r.top, r.bottom) * s;
    if (rr > l && b > tp && std::isfinite(l) && std::isfinite(rr) && std::isfinite(tp) && std::isfinite(b)) {
      const int x0 = static_cast<int>(std::floor(std::max(l, -1e8))), y0 = static_cast<int>(std::floor(std::max(tp, -1e8)));
      const int x1 = static_cast<int>(std::ceil(std::min(rr, 1e8))), y1 = static_cast<int>(std::ceil(std::min(b, 1e8)));
      px = QRect(x0, y0, x1 - x0, y1 - y0);
    }
  }
  if (!t.clips.empty()) px = px.intersected(t.clips.back());
  if (px.isEmpty()) px = QRect(0, 0, 0, 0);
  t.clips.push_back(px);
  t.ApplyClip();
}

void CRenderTarget::PopAxisAlignedClip() {
  Impl& t = *m_impl;
  if (t.clips.empty()) return;
  t.clips.pop_back();
  t.ApplyClip();
}

void CRenderTarget::DrawLine(const CD2DPointF& ptFrom, const CD2DPointF& ptTo, CD2DBrush* pBrush, float w,
                             const CD2DStrokeStyle* style) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  const double s = m_impl->Scale();
  const QPointF a = Dev(ptFrom, s), b = Dev(ptTo, s);
  const double hw = w * s / 2;
  if (m_impl->Aliased() && (!style || (style->Dashes().empty() && style->Properties().endCap == D2D1_CAP_STYLE_FLAT)) &&
      (a.x() == b.x() || a.y() == b.y())) {
    // the common chart case: the rectangle centred on the line, no allocation
    const QRect px = a.y() == b.y() ? CoveredPixels(std::min(a.x(), b.x()), a.y() - hw, std::max(a.x(), b.x()), a.y() + hw)
                                    : CoveredPixels(a.x() - hw, std::min(a.y(), b.y()), a.x() + hw, std::max(a.y(), b.y()));
    AliasedHint(*p);
    if (!px.isEmpty()) p->fillRect(px, BrushColor(pBrush));
    return;
  }
  const QPolygonF pts{a, b};
  StrokePolyline(*p, pts, false, StrokeOf(style, w * s), BrushColor(pBrush), m_impl->Aliased());
}

void CRenderTarget::FillRectangle(const CD2DRectF& r, CD2DBrush* pBrush) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  const double s = m_impl->Scale();
  const QColor c = BrushColor(pBrush);
  if (m_impl->Aliased()) {
    const QRect px = CoveredPixels(r.left * s, r.top * s, r.right * s, r.bottom * s);
    AliasedHint(*p);
    if (!px.isEmpty()) p->fillRect(px, c);
    return;
  }
  p->setRenderHint(QPainter::Antialiasing, true);
  p->fillRect(QRectF(QPointF(r.left * s, r.top * s), QPointF(r.right * s, r.bottom * s)).normalized(), c);
}

void CRenderTarget::DrawRectangle(const CD2DRectF& r, CD2DBrush* pBrush, float w, const CD2DStrokeStyle* style) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  const double s = m_impl->Scale();
  const QColor c = BrushColor(pBrush);
  const double l = std::min(r.left, r.right) * s, rr = std::max(r.left, r.right) * s;
  const double t = std::min(r.top, r.bottom) * s, b = std::max(r.top, r.bottom) * s;
  const double hw = w * s / 2;
  const Stroke st = StrokeOf(style, w * s);
  if (m_impl->Aliased() && !st.dashes) {
    // outer rectangle less the inner one, as integer spans
    const QRect outer = CoveredPixels(l - hw, t - hw, rr + hw, b + hw);
    // a stroke wider than the rectangle leaves no hole
    const QRect inner = l + hw < rr - hw && t + hw < b - hw ? CoveredPixels(l + hw, t + hw, rr - hw, b - hw) : QRect();
    if (outer.isEmpty()) return;
    AliasedHint(*p);
    if (inner.isEmpty()) {
      p->fillRect(outer, c);
      return;
    }
    p->fillRect(QRect(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()), c);
    p->fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), outer.bottom() - inner.bottom()), c);
    p->fillRect(QRect(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()), c);
    p->fillRect(QRect(inner.right() + 1, inner.top(), outer.right() - inner.right(), inner.height()), c);
    return;
  }
  const QPolygonF pts{QPointF(l, t), QPointF(rr, t), QPointF(rr, b), QPointF(l, b)};
  StrokePolyline(*p, pts, true, st, c, m_impl->Aliased());
}

namespace {
void FillPath(CRenderTarget::Impl& t, QPainter& p, const QPainterPath& devicePath, const QColor& c) {
  if (t.Aliased()) {
    FillPolygonsAliased(p, devicePath.toSubpathPolygons(), c, devicePath.fillRule());
    return;
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillPath(devicePath, c);
}

QPainterPath Scaled(const QPainterPath& path, double s) {
  return s == 1.0 ? path : QTransform::fromScale(s, s).map(path);
}
}  // namespace

void CRenderTarget::DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rr, CD2DBrush* pBrush, float w,
                                         const CD2DStrokeStyle* style) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  const double s = m_impl->Scale();
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(rr.rect.left, rr.rect.top), QPointF(rr.rect.right, rr.rect.bottom)).normalized(),
                      rr.radiusX, rr.radiusY);
  StrokePath(*p, Scaled(path, s), {true}, StrokeOf(style, w * s), BrushColor(pBrush), m_impl->Aliased());
}

void CRenderTarget::FillRoundedRectangle(const D2D1_ROUNDED_RECT& rr, CD2DBrush* pBrush) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(rr.rect.left, rr.rect.top), QPointF(rr.rect.right, rr.rect.bottom)).normalized(),
                      rr.radiusX, rr.radiusY);
  FillPath(*m_impl, *p, Scaled(path, m_impl->Scale()), BrushColor(pBrush));
}

void CRenderTarget::DrawEllipse(const D2D1_ELLIPSE& e, CD2DBrush* pBrush, float w, const CD2DStrokeStyle* style) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  const double s = m_impl->Scale();
  QPainterPath path;
  path.addEllipse(QPointF(e.point.x, e.point.y), e.radiusX, e.radiusY);
  StrokePath(*p, Scaled(path, s), {true}, StrokeOf(style, w * s), BrushColor(pBrush), m_impl->Aliased());
}

void CRenderTarget::FillEllipse(const D2D1_ELLIPSE& e, CD2DBrush* pBrush) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBrush) return;
  QPainterPath path;
  path.addEllipse(QPointF(e.point.x, e.point.y), e.radiusX, e.radiusY);
  FillPath(*m_impl, *p, Scaled(path, m_impl->Scale()), BrushColor(pBrush));
}

void CRenderTarget::DrawGeometry(CD2DGeometry* pGeometry, CD2DBrush* pBrush, float w,
                                 const CD2DStrokeStyle* style) {
  QPainter* p = m_impl->Painter();
  auto* path = dynamic_cast<CD2DPathGeometry*>(pGeometry);
  if (!p || !pBrush || !path || !path->IsValid()) return;
  std::vector<bool> closed;
  for (const Figure& f : path->impl().figures) closed.push_back(f.closed);
  const double s = m_impl->Scale();
  StrokePath(*p, Scaled(path->impl().path, s), closed, StrokeOf(style, w * s), BrushColor(pBrush),
             m_impl->Aliased());
}

void CRenderTarget::FillGeometry(CD2DGeometry* pGeometry, CD2DBrush* pBrush, CD2DBrush*) {
  QPainter* p = m_impl->Painter();
  auto* path = dynamic_cast<CD2DPathGeometry*>(pGeometry);
  if (!p || !pBrush || !path || !path->IsValid()) return;
  const auto& g = path->impl();
  // hollow figures are not filled; open filled figures fill as if closed
  QPainterPath fill;
  fill.setFillRule(Qt::WindingFill);
  const QList<QPolygonF> polys = g.path.toSubpathPolygons();
  for (qsizetype i = 0; i < polys.size(); ++i) {
    if (static_cast<size_t>(i) < g.figures.size() && !g.figures[i].filled) continue;
    fill.addPolygon(polys[i]);
    fill.closeSubpath();
  }
  FillPath(*m_impl, *p, Scaled(fill, m_impl->Scale()), BrushColor(pBrush));
}

void CRenderTarget::DrawText(LPCWSTR text, UINT32 length, const CD2DRectF& rect, CD2DBrush* pForegroundBrush,
                             CD2DTextFormat* textFormat, D2D1_DRAW_TEXT_OPTIONS, DWRITE_MEASURING_MODE mode) {
  QPainter* p = m_impl->Painter();
  if (!p || !pForegroundBrush || !textFormat || !text) return;
  const QString qs = QString::fromWCharArray(text, static_cast<qsizetype>(length));
  DrawTextIn(*m_impl, qs, QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)),
             BrushColor(pForegroundBrush), textFormat->impl(), mode);
}

void CRenderTarget::DrawTextLayout(const CD2DPointF& o, CD2DTextLayout* layout, CD2DBrush* pBrush,
                                   D2D1_DRAW_TEXT_OPTIONS) {
  QPainter* p = m_impl->Painter();
  if (!p || !layout || !pBrush) return;
  const auto& l = layout->impl();
  DrawTextIn(*m_impl, l.text, QRectF(o.x, o.y, l.maxWidth, l.maxHeight), BrushColor(pBrush), l.format->impl(),
             DWRITE_MEASURING_MODE_NATURAL);
}

void CRenderTarget::DrawBitmap(CD2DBitmap* pBitmap, const CD2DRectF& d, float opacity,
                               D2D1_BITMAP_INTERPOLATION_MODE mode, const CD2DRectF* src) {
  QPainter* p = m_impl->Painter();
  if (!p || !pBitmap || !pBitmap->IsValid()) return;
  const QImage& img = *pBitmap->impl().image;
  if (&img == m_impl->image) return;  // a target never draws itself
  const double s = m_impl->Scale();
  const QRectF dest = QRectF(QPointF(d.left * s, d.top * s), QPointF(d.right * s, d.bottom * s)).normalized();
  QRectF source = src ? QRectF(QPointF(src->left, src->top), QPointF(src->right, src->bottom)).normalized()
                      : QRectF(0, 0, img.width(), img.height());
  if (dest.isEmpty() || source.isEmpty()) return;
  p->setOpacity(std::clamp(opacity, 0.f, 1.f));
  const QRect whole(0, 0, img.width(), img.height());
  if (source == QRectF(whole) && dest.size() == QSizeF(img.size()) && dest.x() == std::floor(dest.x()) &&
      dest.y() == std::floor(dest.y())) {
    // same size at a whole pixel: a plain blend, no resampling
    p->drawImage(dest.topLeft().toPoint(), img);
  } else {
    p->setRenderHint(QPainter::SmoothPixmapTransform, mode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    p->drawImage(dest, img, source);
  }
  p->setOpacity(1.0);
}

BOOL CRenderTarget::CreateCompatibleRenderTarget(CBitmapRenderTarget& bt, CD2DSizeF size) {
  if (size.IsNull()) size = GetSize();
  const int w = std::max(0, static_cast<int>(std::ceil(size.width)));
  const int h = std::max(0, static_cast<int>(std::ceil(size.height)));
  auto& t = bt.impl();
  t.painter.isActive() ? (void)t.painter.end() : (void)0;
  t.drawing = false;
  t.dpiX = t.dpiY = 96;
  if (w == 0 || h == 0) {
    t.own.reset();
    t.image = nullptr;
    return FALSE;
  }
  t.own = std::make_shared<QImage>(w, h, QImage::Format_ARGB32_Premultiplied);
  t.own->fill(Qt::transparent);
  t.image = t.own.get();
  return TRUE;
}

// --- window and off-screen targets --------------------------------------

CHwndRenderTarget::CHwndRenderTarget(HWND hwnd) : m_hwnd(hwnd) {
  const float dpi = static_cast<float>(pf::gfx::LogicalDpi());
  SetDpi(CD2DSizeF(dpi, dpi));
}
CHwndRenderTarget::~CHwndRenderTarget() = default;

HRESULT CHwndRenderTarget::Resize(const CD2DSizeU& size) {
  m_impl->pixelSize = QSize(static_cast<int>(std::min<UINT32>(size.width, 1 << 20)),
                            static_cast<int>(std::min<UINT32>(size.height, 1 << 20)));
  return S_OK;
}

CBitmapRenderTarget::CBitmapRenderTarget() { SetDpi(CD2DSizeF(96, 96)); }
CBitmapRenderTarget::~CBitmapRenderTarget() = default;

BOOL CBitmapRenderTarget::GetBitmap(CD2DBitmap& bitmap) {
  if (!m_impl->own) return FALSE;
  bitmap.impl().image = m_impl->own;
  bitmap.impl().tried = true;
  return TRUE;
}

namespace pf::gfx {

BOOL BindD2DTargetToDC(CHwndRenderTarget& target, HDC dc) {
  auto& t = target.impl();
  if (t.painter.isActive()) t.painter.end();
  t.drawing = false;
  QImage* image = dc ? DcImage(dc) : nullptr;
  if (dc) EndSurfacePainting(dc);
  t.image = image;
  if (image) t.pixelSize = image->size();
  return image != nullptr;
}

void UnbindD2DTarget(CHwndRenderTarget& target) {
  auto& t = target.impl();
  if (t.painter.isActive()) t.painter.end();
  t.drawing = false;
  t.image = nullptr;
}

}  // namespace pf::gfx
