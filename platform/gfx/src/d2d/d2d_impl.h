// The Qt side of the Direct2D stand-in: what each wrapper holds, and the
// aliased rasteriser that keeps the pixel-centre rule.
#pragma once

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <memory>
#include <vector>

#include "gfx/d2d.h"

namespace pf::gfx::d2d {

// Device pixels per DIP at 96 DPI.
inline double ScaleOf(float dpi) { return dpi > 0 ? dpi / 96.0 : 1.0; }

// Integer spans must not go through Qt's antialiasing rasteriser: the hint
// is dropped before every aliased fill (a no-op when already off).
inline void AliasedHint(QPainter& p) {
  if (p.renderHints() & QPainter::Antialiasing) p.setRenderHint(QPainter::Antialiasing, false);
}

inline QColor ToQColor(const D2D1_COLOR_F& c, float opacity) {
  auto byte = [](float v) { return v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255.f + 0.5f); };
  return QColor(byte(c.r), byte(c.g), byte(c.b), byte(c.a * opacity));
}

// --- aliased rasteriser (device pixels) ---------------------------------

// The pixels whose centres fall in [l, r) x [t, b): columns ceil(l-0.5) ..
// ceil(r-0.5)-1, rows likewise. Empty when nothing is covered.
QRect CoveredPixels(double l, double t, double r, double b);

// Fills polygons (non-zero winding) by the same rule, span by span.
void FillPolygonsAliased(QPainter& p, const QList<QPolygonF>& polygons, const QColor& color,
                         Qt::FillRule rule = Qt::WindingFill);

// The stroke of one open or closed polyline, dashes cut here.
struct Stroke {
  double width = 1;                  // device pixels
  D2D1_CAP_STYLE startCap = D2D1_CAP_STYLE_FLAT;
  D2D1_CAP_STYLE endCap = D2D1_CAP_STYLE_FLAT;
  D2D1_CAP_STYLE dashCap = D2D1_CAP_STYLE_FLAT;
  D2D1_LINE_JOIN join = D2D1_LINE_JOIN_MITER;
  double miterLimit = 10;
  const std::vector<float>* dashes = nullptr;  // width units; null or empty: solid
  double dashOffset = 0;                        // width units
};
Stroke StrokeOf(const CD2DStrokeStyle* style, double deviceWidth);

// Draws the stroke of `points` (device pixels), aliased or antialiased.
void StrokePolyline(QPainter& p, const QPolygonF& points, bool closed, const Stroke& s, const QColor& color,
                    bool aliased);
// A path (curves flattened) stroked the same way, figure by figure.
void StrokePath(QPainter& p, const QPainterPath& path, const std::vector<bool>& closedFigures, const Stroke& s,
                const QColor& color, bool aliased);

// --- wrapper state ------------------------------------------------------

struct Figure {
  bool filled = true;
  bool closed = false;
};

}  // namespace pf::gfx::d2d

struct CRenderTarget::Impl {
  QImage* image = nullptr;               // what is drawn on; null when unbound
  std::shared_ptr<QImage> own;           // off-screen targets own theirs
  QPainter painter;
  bool drawing = false;
  float dpiX = 96, dpiY = 96;
  QSize pixelSize;                       // window targets outside painting
  D2D1_ANTIALIAS_MODE aa = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
  D2D1_TEXT_ANTIALIAS_MODE textAa = D2D1_TEXT_ANTIALIAS_MODE_DEFAULT;
  std::vector<QRect> clips;              // device pixels, each within the one before

  double Scale() const { return pf::gfx::d2d::ScaleOf(dpiX); }
  bool Aliased() const { return aa == D2D1_ANTIALIAS_MODE_ALIASED; }
  QPainter* Painter() { return drawing && painter.isActive() ? &painter : nullptr; }
  void ApplyClip();
};

struct CD2DTextFormat::Impl {
  std::wstring familyName;  // as given
  QString family;           // installed family
  bool bold = false;
  float size = 12;          // DIPs
  DWRITE_TEXT_ALIGNMENT align = DWRITE_TEXT_ALIGNMENT_LEADING;
  DWRITE_PARAGRAPH_ALIGNMENT paragraph = DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
  DWRITE_WORD_WRAPPING wrap = DWRITE_WORD_WRAPPING_WRAP;
  bool ellipsis = false;
  QFont fonts[2];           // natural, GDI-classic; made on first use
  bool made[2] = {false, false};
  const QFont& Font(DWRITE_MEASURING_MODE mode);
};

struct CD2DTextLayout::Impl {
  CD2DTextFormat* format = nullptr;
  QString text;
  float maxWidth = 0, maxHeight = 0;
  DWRITE_TEXT_METRICS metrics{};
};

struct CD2DPathGeometry::Impl {
  QPainterPath path;
  std::vector<pf::gfx::d2d::Figure> figures;
  bool created = false;
  bool closed = false;  // the sink was closed
};

struct CD2DBitmap::Impl {
  std::wstring path;
  std::shared_ptr<QImage> image;  // null until loaded (or shared by a target)
  bool tried = false;
};

namespace pf::gfx::d2d {
// Text drawing and measuring (d2d_text.cpp).
void DrawTextIn(CRenderTarget::Impl& t, const QString& text, const QRectF& rectDip, const QColor& color,
                CD2DTextFormat::Impl& f, DWRITE_MEASURING_MODE mode);
// Width with and without trailing white space, and the line height, in DIPs.
struct TextSize {
  double width = 0, widthNoTrailing = 0, lineHeight = 0;
  int lines = 1;
};
TextSize MeasureText(CD2DTextFormat::Impl& f, DWRITE_MEASURING_MODE mode, const QString& text, double maxWidth);
}  // namespace pf::gfx::d2d
