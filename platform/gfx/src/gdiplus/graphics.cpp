// Gdiplus::Graphics: draws through the DC's painter, with its own transform,
// clip, smoothing and text hints applied for the length of each call.
#include <QtGui/QFontMetricsF>

#include "../dc.h"
#include "gdiplus_internal.h"
#include "gfx/surface.h"

namespace Gdiplus {
namespace {

using pf::gfx::DcObject;
using pf::gfx::FindDc;

enum class Kind { Vector, Image, Text };

// Runs `draw` on the DC's painter with the Graphics state in force. GDI+
// puts pixel centres on integer coordinates unless asked for the half-pixel
// offset; QPainter puts them at .5, so antialiased vector drawing moves by
// half a pixel (aliased coverage already agrees: top-left edges included).
template <class F>
Status Paint(GraphicsData* g, Kind kind, F&& draw) {
  DcObject* d = FindDc(g->dc);
  if (!d) return InvalidParameter;
  QPainter* p = d->Painter();
  if (!p) return WrongState;
  const GraphicsSettings& s = g->now;
  p->save();
  if (s.clip) p->setClipPath(*s.clip, Qt::IntersectClip);
  QTransform t = s.transform;
  const bool half = s.pixelOffset == PixelOffsetModeHalf || s.pixelOffset == PixelOffsetModeHighQuality;
  const bool smooth = s.smoothing == SmoothingModeAntiAlias || s.smoothing == SmoothingModeAntiAlias8x8 ||
                      s.smoothing == SmoothingModeHighQuality;
  if (kind == Kind::Vector && smooth && !half) t *= QTransform::fromTranslate(0.5, 0.5);
  p->setTransform(t, true);
  p->setRenderHint(QPainter::Antialiasing, smooth);
  p->setRenderHint(QPainter::TextAntialiasing, s.textHint != TextRenderingHintSingleBitPerPixel &&
                                                   s.textHint != TextRenderingHintSingleBitPerPixelGridFit);
  p->setRenderHint(QPainter::SmoothPixmapTransform, s.interpolation != InterpolationModeNearestNeighbor &&
                                                        s.interpolation != InterpolationModeLowQuality);
  p->setCompositionMode(s.compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                   : QPainter::CompositionMode_SourceOver);
  draw(p);
  p->restore();
  return Ok;
}

QRectF Q(const RectF& r) { return QRectF(r.X, r.Y, r.Width, r.Height); }

QPolygonF Poly(const PointF* points, INT count) {
  QPolygonF poly;
  poly.reserve(count);
  for (INT i = 0; i < count; ++i) poly << QPointF(points[i].X, points[i].Y);
  return poly;
}

QString Text(const WCHAR* text, INT length) {
  if (!text) return {};
  return QString::fromWCharArray(text, length < 0 ? static_cast<qsizetype>(wcslen(text)) : length);
}

int AlignFlags(const StringFormat* f) {
  if (!f) return Qt::AlignLeft | Qt::AlignTop;
  int flags = f->GetAlignment() == StringAlignmentCenter ? Qt::AlignHCenter
              : f->GetAlignment() == StringAlignmentFar  ? Qt::AlignRight
                                                         : Qt::AlignLeft;
  flags |= f->GetLineAlignment() == StringAlignmentCenter ? Qt::AlignVCenter
           : f->GetLineAlignment() == StringAlignmentFar  ? Qt::AlignBottom
                                                          : Qt::AlignTop;
  return flags;
}

// Layout of a string in a rectangle: Qt flags and the (possibly elided) text.
struct StringLayout {
  int flags;
  QString text;
  bool clip;
};

StringLayout LayOut(const QString& text, const QFont& font, const QRectF& box, const StringFormat* f) {
  StringLayout l{AlignFlags(f), text, false};
  const bool bounded = box.width() > 0 && box.height() > 0;
  const bool wrap = bounded && !(f && (f->GetFormatFlags() & StringFormatFlagsNoWrap));
  if (wrap) l.flags |= Qt::TextWordWrap;
  l.clip = bounded && !(f && (f->GetFormatFlags() & StringFormatFlagsNoClip));
  if (bounded && !wrap && f &&
      (f->GetTrimming() == StringTrimmingEllipsisCharacter || f->GetTrimming() == StringTrimmingEllipsisWord ||
       f->GetTrimming() == StringTrimmingEllipsisPath)) {
    const Qt::TextElideMode mode = f->GetTrimming() == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight;
    l.text = QFontMetricsF(font).elidedText(text, mode, box.width());
  }
  return l;
}

}  // namespace

Graphics::Graphics(HDC dc) : data_(new GraphicsData) {
  data_->dc = dc;
  if (!FindDc(dc)) last_ = InvalidParameter;
}

Graphics::Graphics(Image* image) : data_(new GraphicsData) {
  QImage* target = image ? pf::gfx::BitmapImage(image->Handle()) : nullptr;
  data_->dc = target ? pf::gfx::CreateSurfaceDC(target) : nullptr;
  data_->ownsDc = data_->dc != nullptr;
  if (!data_->dc) last_ = InvalidParameter;
}

Graphics::~Graphics() {
  if (data_->ownsDc) pf::gfx::DeleteSurfaceDC(data_->dc);
  delete data_;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode == SmoothingModeInvalid) return Fail(InvalidParameter);
  data_->now.smoothing = mode;
  return Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const { return data_->now.smoothing; }
Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  data_->now.textHint = hint;
  return Ok;
}
TextRenderingHint Graphics::GetTextRenderingHint() const { return data_->now.textHint; }
Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  data_->now.interpolation = mode;
  return Ok;
}
Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  data_->now.pixelOffset = mode;
  return Ok;
}
Status Graphics::SetCompositingMode(CompositingMode mode) {
  data_->now.compositing = mode;
  return Ok;
}
Status Graphics::SetCompositingQuality(CompositingQuality) { return Ok; }
Status Graphics::SetPageUnit(Unit unit) { return unit == UnitPixel || unit == UnitDisplay ? Ok : Fail(NotImplemented); }

Status Graphics::TranslateTransform(REAL dx, REAL dy) {
  data_->now.transform = QTransform::fromTranslate(dx, dy) * data_->now.transform;
  return Ok;
}
Status Graphics::ScaleTransform(REAL sx, REAL sy) {
  data_->now.transform = QTransform::fromScale(sx, sy) * data_->now.transform;
  return Ok;
}
Status Graphics::RotateTransform(REAL angle) {
  data_->now.transform = QTransform().rotate(angle) * data_->now.transform;
  return Ok;
}
Status Graphics::ResetTransform() {
  data_->now.transform = QTransform();
  return Ok;
}

Status Graphics::SetClip(const RectF& r) {
  QPainterPath path;
  path.addRect(Q(r));
  data_->now.clip = data_->now.transform.map(path);
  return Ok;
}
Status Graphics::SetClip(const Rect& r) {
  return SetClip(RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width),
                       static_cast<REAL>(r.Height)));
}
Status Graphics::SetClip(const GraphicsPath* path) {
  if (!path) return Fail(InvalidParameter);
  data_->now.clip = data_->now.transform.map(path->Data()->path);
  return Ok;
}
Status Graphics::ResetClip() {
  data_->now.clip.reset();
  return Ok;
}

GraphicsState Graphics::Save() {
  data_->saved.push_back(data_->now);
  return static_cast<GraphicsState>(data_->saved.size());
}

Status Graphics::Restore(GraphicsState state) {
  if (state == 0 || state > data_->saved.size()) return Fail(InvalidParameter);
  data_->now = data_->saved[state - 1];
  data_->saved.resize(state - 1);
  return Ok;
}

Status Graphics::Clear(const Color& color) {
  return Fail(Paint(data_, Kind::Image, [&](QPainter* p) {
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->resetTransform();
    const QImage* img = static_cast<const QImage*>(p->device());
    p->fillRect(QRect(QPoint(0, 0), img->size()), pf::gfx::QColorOf(color));
  }));
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!pen) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }));
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  if (!pen || !points || count < 2) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    p->drawPolyline(Poly(points, count));
  }));
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  if (!pen) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(x, y, w, h));
  }));
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  if (!brush) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->fillRect(QRectF(x, y, w, h), pf::gfx::QBrushOf(brush));
  }));
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  if (!pen) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QRectF(x, y, w, h));
  }));
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  if (!brush) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(Qt::NoPen);
    p->setBrush(pf::gfx::QBrushOf(brush));
    p->drawEllipse(QRectF(x, y, w, h));
  }));
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  if (!pen || !points || count < 2) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    p->setBrush(Qt::NoBrush);
    p->drawPolygon(Poly(points, count));
  }));
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count) {
  if (!brush || !points || count < 3) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(Qt::NoPen);
    p->setBrush(pf::gfx::QBrushOf(brush));
    p->drawPolygon(Poly(points, count));
  }));
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  if (!pen) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    // Qt counts sixteenths of a degree counter-clockwise; GDI+ degrees clockwise.
    p->drawArc(QRectF(x, y, w, h), qRound(-start * 16), qRound(-sweep * 16));
  }));
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (!pen || !path) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->setPen(pf::gfx::QPenOf(pen));
    p->setBrush(Qt::NoBrush);
    p->drawPath(path->Data()->path);
  }));
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!brush || !path) return Fail(InvalidParameter);
  return Fail(Paint(data_, Kind::Vector, [&](QPainter* p) {
    p->fillPath(path->Data()->path, pf::gfx::QBrushOf(brush));
  }));
}

// Images are drawn at their pixel size (the original platform would scale
// by the file's dots per inch when no size is given).
Status Graphics::DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit,
                           const ImageAttributes* attributes, void*, void*) {
  const QImage* src = image ? pf::gfx::BitmapImage(image->Handle()) : nullptr;
  if (!src || (unit != UnitPixel && unit != UnitWorld)) return Fail(InvalidParameter);
  if (attributes) return Fail(NotImplemented);
  return Fail(Paint(data_, Kind::Image,
                    [&](QPainter* p) { p->drawImage(Q(dest), *src, QRectF(sx, sy, sw, sh)); }));
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit unit,
                           const ImageAttributes* attributes, void* callback, void* data) {
  return DrawImage(image,
                   RectF(static_cast<REAL>(dest.X), static_cast<REAL>(dest.Y), static_cast<REAL>(dest.Width),
                         static_cast<REAL>(dest.Height)),
                   static_cast<REAL>(sx), static_cast<REAL>(sy), static_cast<REAL>(sw), static_cast<REAL>(sh), unit,
                   attributes, callback, data);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  if (!image) return Fail(InvalidParameter);
  return DrawImage(image, RectF(x, y, w, h), 0, 0, static_cast<REAL>(image->GetWidth()),
                   static_cast<REAL>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT w, INT h) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w), static_cast<REAL>(h));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (!image) return Fail(InvalidParameter);
  return DrawImage(image, x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}

Status Graphics::DrawImage(Image* image, const Rect& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }

Status Graphics::DrawImage(Image* image, const RectF& dest) {
  return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, Unit unit) {
  return DrawImage(image, Rect(x, y, sw, sh), sx, sy, sw, sh, unit);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush) {
  if (!text || !font || !brush || font->GetLastStatus() != Ok) return Fail(InvalidParameter);
  const QFont qfont = pf::gfx::QFontOf(font);
  const QRectF box = Q(layout);
  const StringLayout l = LayOut(Text(text, length), qfont, box, format);
  return Fail(Paint(data_, Kind::Text, [&](QPainter* p) {
    p->setFont(qfont);
    p->setPen(QPen(pf::gfx::QBrushOf(brush), 0));
    if (l.clip) p->setClipRect(box, Qt::IntersectClip);
    if (box.width() > 0 && box.height() > 0) {
      p->drawText(box, l.flags, l.text);
    } else {
      p->drawText(QRectF(box.topLeft(), QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop, l.text);
    }
  }));
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* bounds, INT* fitted, INT* lines) const {
  if (!text || !font || !bounds || font->GetLastStatus() != Ok) return Fail(InvalidParameter);
  const QFont qfont = pf::gfx::QFontOf(font);
  const QString s = Text(text, length);
  const QRectF box = Q(layout);
  const StringLayout l = LayOut(s, qfont, box, format);
  const QFontMetricsF m(qfont);
  const bool bounded = box.width() > 0 && box.height() > 0;
  const QRectF got = m.boundingRect(bounded ? box : QRectF(0, 0, 1e6, 1e6), l.flags & ~Qt::AlignVertical_Mask &
                                                                                ~Qt::AlignHorizontal_Mask,
                                    l.text);
  qreal w = got.width(), h = got.height();
  if (bounded) {
    w = std::min(w, box.width());
    h = std::min(h, box.height());
  }
  *bounds = RectF(layout.X, layout.Y, static_cast<REAL>(w), static_cast<REAL>(h));
  if (fitted) *fitted = static_cast<INT>(s.size());
  if (lines) *lines = std::max(1, qRound(got.height() / m.lineSpacing()));
  return Ok;
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* bounds) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, bounds);
}

}  // namespace Gdiplus
