// Aliased coverage by the pixel-centre rule, and the strokes: dashes cut
// here so that the phase restarts per call and dash lengths count in widths.
#include <QtGui/QPainterPathStroker>

#include <algorithm>
#include <cmath>

#include "d2d_impl.h"

namespace pf::gfx::d2d {
namespace {

// First index whose centre (i + 0.5) is at or right of v.
inline int FirstCentreAtOrAfter(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

struct Edge {
  double x0, y0, x1, y1;
  int dir;
};

Qt::PenCapStyle QtCap(D2D1_CAP_STYLE c) {
  switch (c) {
    case D2D1_CAP_STYLE_SQUARE:
      return Qt::SquareCap;
    case D2D1_CAP_STYLE_ROUND:
    case D2D1_CAP_STYLE_TRIANGLE:  // drawn round
      return Qt::RoundCap;
    default:
      return Qt::FlatCap;
  }
}

Qt::PenJoinStyle QtJoin(D2D1_LINE_JOIN j) {
  switch (j) {
    case D2D1_LINE_JOIN_BEVEL:
      return Qt::BevelJoin;
    case D2D1_LINE_JOIN_ROUND:
      return Qt::RoundJoin;
    case D2D1_LINE_JOIN_MITER_OR_BEVEL:
      return Qt::SvgMiterJoin;
    default:
      return Qt::MiterJoin;
  }
}

// One piece of a stroke: a sub-polyline with the caps of its two ends.
void StrokePiece(QPainter& p, const QPolygonF& pts, bool closed, D2D1_CAP_STYLE cap, const Stroke& s,
                 const QColor& color, bool aliased) {
  if (pts.size() < 2) return;
  const double w = s.width;
  if (w <= 0) return;
  if (!aliased) {
    QPen pen(color, w, Qt::SolidLine, QtCap(cap), QtJoin(s.join));
    pen.setMiterLimit(s.miterLimit);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (pts.size() == 2 && !closed) {
      p.drawLine(pts[0], pts[1]);
    } else if (closed) {
      p.drawPolygon(pts);
    } else {
      p.drawPolyline(pts);
    }
    return;
  }
  // Axis-aligned single segments: the rectangle centred on the line.
  if (pts.size() == 2 && !closed && (pts[0].x() == pts[1].x() || pts[0].y() == pts[1].y()) &&
      (cap == D2D1_CAP_STYLE_FLAT || w <= 2)) {
    const double ext = cap == D2D1_CAP_STYLE_FLAT ? 0 : w / 2;
    double l, t, r, b;
    if (pts[0].y() == pts[1].y()) {
      l = std::min(pts[0].x(), pts[1].x()) - ext;
      r = std::max(pts[0].x(), pts[1].x()) + ext;
      t = pts[0].y() - w / 2;
      b = pts[0].y() + w / 2;
    } else {
      t = std::min(pts[0].y(), pts[1].y()) - ext;
      b = std::max(pts[0].y(), pts[1].y()) + ext;
      l = pts[0].x() - w / 2;
      r = pts[0].x() + w / 2;
    }
    const QRect px = CoveredPixels(l, t, r, b);
    AliasedHint(p);
    if (!px.isEmpty()) p.fillRect(px, color);
    return;
  }
  QPainterPath path;
  path.addPolygon(pts);
  if (closed) path.closeSubpath();
  QPainterPathStroker stroker;
  stroker.setWidth(w);
  stroker.setCapStyle(QtCap(cap));
  stroker.setJoinStyle(QtJoin(s.join));
  stroker.setMiterLimit(s.miterLimit);
  const QPainterPath outline = stroker.createStroke(path);
  FillPolygonsAliased(p, outline.toSubpathPolygons(), color, Qt::WindingFill);
}

}  // namespace

QRect CoveredPixels(double l, double t, double r, double b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) return {};
  constexpr double kLimit = 1 << 24;
  l = std::clamp(l, -kLimit, kLimit);
  r = std::clamp(r, -kLimit, kLimit);
  t = std::clamp(t, -kLimit, kLimit);
  b = std::clamp(b, -kLimit, kLimit);
  const int x0 = FirstCentreAtOrAfter(l), x1 = FirstCentreAtOrAfter(r);
  const int y0 = FirstCentreAtOrAfter(t), y1 = FirstCentreAtOrAfter(b);
  if (x1 <= x0 || y1 <= y0) return {};
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

void FillPolygonsAliased(QPainter& p, const QList<QPolygonF>& polygons, const QColor& color, Qt::FillRule rule) {
  std::vector<Edge> edges;
  double ymin = 1e300, ymax = -1e300;
  for (const QPolygonF& poly : polygons) {
    const qsizetype n = poly.size();
    for (qsizetype i = 0; i < n; ++i) {
      const QPointF a = poly[i], b = poly[(i + 1) % n];
      if (a.y() == b.y()) continue;  // horizontal edges decide nothing
      if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return;
      if (a.y() < b.y()) {
        edges.push_back({a.x(), a.y(), b.x(), b.y(), 1});
      } else {
        edges.push_back({b.x(), b.y(), a.x(), a.y(), -1});
      }
      ymin = std::min({ymin, a.y(), b.y()});
      ymax = std::max({ymax, a.y(), b.y()});
    }
  }
  if (edges.empty()) return;
  AliasedHint(p);
  const QRect device = p.device() ? QRect(0, 0, p.device()->width(), p.device()->height()) : QRect();
  int row0 = FirstCentreAtOrAfter(ymin), row1 = FirstCentreAtOrAfter(ymax);
  row0 = std::max(row0, device.top());
  row1 = std::min(row1, device.bottom() + 1);
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (int row = row0; row < row1; ++row) {
    const double y = row + 0.5;
    xs.clear();
    for (const Edge& e : edges) {
      // top inclusive, bottom exclusive: a centre on a shared vertex counts once
      if (y < e.y0 || y >= e.y1) continue;
      const double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      xs.push_back({x, e.dir});
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += rule == Qt::WindingFill ? xs[i].dir : 1;
      const bool inside = rule == Qt::WindingFill ? winding != 0 : (winding & 1) != 0;
      if (!inside) continue;
      const int c0 = FirstCentreAtOrAfter(xs[i].x), c1 = FirstCentreAtOrAfter(xs[i + 1].x);
      if (c1 > c0) p.fillRect(QRect(c0, row, c1 - c0, 1), color);
    }
  }
}

Stroke StrokeOf(const CD2DStrokeStyle* style, double deviceWidth) {
  Stroke s;
  s.width = deviceWidth;
  if (!style) return s;
  const D2D1_STROKE_STYLE_PROPERTIES& pr = style->Properties();
  s.startCap = pr.startCap;
  s.endCap = pr.endCap;
  s.dashCap = pr.dashCap;
  s.join = pr.lineJoin;
  s.miterLimit = std::max(1.f, pr.miterLimit);
  s.dashes = style->Dashes().empty() ? nullptr : &style->Dashes();
  s.dashOffset = pr.dashOffset;
  return s;
}

void StrokePolyline(QPainter& p, const QPolygonF& points, bool closed, const Stroke& s, const QColor& color,
                    bool aliased) {
  if (points.size() < 2 && !(points.size() == 1 && s.endCap != D2D1_CAP_STYLE_FLAT)) {
    return;
  }
  // Triangle start caps are drawn round: the piece takes the end cap.
  if (!s.dashes) {
    if (points.size() == 1) {
      StrokePiece(p, QPolygonF{points[0], points[0] + QPointF(1e-6, 0)}, false, s.endCap, s, color, aliased);
    } else {
      StrokePiece(p, points, closed, s.endCap, s, color, aliased);
    }
    return;
  }
  const std::vector<float>& pattern = *s.dashes;
  double period = 0;
  for (float d : pattern) period += std::max(0.f, d);
  if (period <= 0) return;
  const double w = s.width;
  QPolygonF path = points;
  if (closed) path << points[0];
  // Walk the pattern from the offset: index and what is left of that entry.
  double phase = std::fmod(s.dashOffset, period);
  if (phase < 0) phase += period;
  size_t idx = 0;
  double left = pattern[0];
  while (phase > 0) {
    if (phase < left) {
      left -= phase;
      phase = 0;
    } else {
      phase -= left;
      idx = (idx + 1) % pattern.size();
      left = pattern[idx];
    }
  }
  QPolygonF piece;
  bool on = (idx % 2) == 0;
  if (on) piece << path[0];
  for (qsizetype i = 0; i + 1 < path.size(); ++i) {
    const QPointF a = path[i], b = path[i + 1];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (len <= 0) continue;
    double pos = 0;
    while (pos < len) {
      const double step = left * w;
      if (pos + step <= len) {
        pos += step;
        const QPointF at = a + (b - a) * (pos / len);
        if (on) {
          piece << at;
          StrokePiece(p, piece, false, s.dashCap, s, color, aliased);
          piece.clear();
        } else {
          piece << at;
        }
        on = !on;
        idx = (idx + 1) % pattern.size();
        left = pattern[idx];
        if (!on) piece.clear();
      } else {
        left -= (len - pos) / w;
        pos = len;
        if (on) piece << b;
      }
    }
  }
  if (on && piece.size() >= 2) StrokePiece(p, piece, false, s.dashCap, s, color, aliased);
}

void StrokePath(QPainter& p, const QPainterPath& path, const std::vector<bool>& closedFigures, const Stroke& s,
                const QColor& color, bool aliased) {
  const QList<QPolygonF> polys = path.toSubpathPolygons();
  for (qsizetype i = 0; i < polys.size(); ++i) {
    const bool closed = static_cast<size_t>(i) < closedFigures.size() && closedFigures[i];
    QPolygonF poly = polys[i];
    // toSubpathPolygons repeats the first point of a closed figure at its end
    if (closed && poly.size() > 2 && poly.first() == poly.last()) poly.removeLast();
    StrokePolyline(p, poly, closed, s, color, aliased);
  }
}

}  // namespace pf::gfx::d2d
