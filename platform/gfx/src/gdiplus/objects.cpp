// GDI+ images, bitmaps, brushes, pens, fonts, formats and paths.
#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>

#include <atomic>

#include "../dc.h"
#include "../imagefile.h"
#include "gdiplus_internal.h"
#include "gfx/surface.h"

namespace pf::gfx {

QColor QColorOf(const Gdiplus::Color& c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }

QBrush QBrushOf(const Gdiplus::Brush* brush) {
  if (!brush) return QBrush();
  if (brush->kind == Gdiplus::Brush::Kind::Linear) {
    QLinearGradient g(QPointF(brush->from.X, brush->from.Y), QPointF(brush->to.X, brush->to.Y));
    g.setColorAt(0, QColorOf(brush->color1));
    g.setColorAt(1, QColorOf(brush->color2));
    g.setSpread(QGradient::RepeatSpread);  // GDI+ tiles a gradient brush beyond its line
    return QBrush(g);
  }
  return QBrush(QColorOf(brush->color1));
}

QPen QPenOf(const Gdiplus::Pen* pen) {
  if (!pen) return QPen(Qt::NoPen);
  QPen q(QColorOf(pen->color_));
  q.setWidthF(pen->width_ <= 0 ? 1.0 : pen->width_);
  static const Qt::PenStyle kDash[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                       Qt::DashDotDotLine};
  q.setStyle(pen->dash_ >= 0 && pen->dash_ <= 4 ? kDash[pen->dash_] : Qt::SolidLine);
  q.setCapStyle(pen->cap_ == Gdiplus::LineCapRound    ? Qt::RoundCap
                : pen->cap_ == Gdiplus::LineCapSquare ? Qt::SquareCap
                                                      : Qt::FlatCap);
  q.setJoinStyle(pen->join_ == Gdiplus::LineJoinRound   ? Qt::RoundJoin
                 : pen->join_ == Gdiplus::LineJoinBevel ? Qt::BevelJoin
                                                        : Qt::MiterJoin);
  return q;
}

QFont QFontOf(const Gdiplus::Font* font) {
  LOGFONTW lf{};
  const std::wstring& family = font->Family();
  wcsncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  lf.lfHeight = -std::max(1, qRound(font->PixelSize()));
  lf.lfWeight = (font->GetStyle() & Gdiplus::FontStyleBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font->GetStyle() & Gdiplus::FontStyleItalic) ? 1 : 0;
  lf.lfUnderline = (font->GetStyle() & Gdiplus::FontStyleUnderline) ? 1 : 0;
  lf.lfStrikeOut = (font->GetStyle() & Gdiplus::FontStyleStrikeout) ? 1 : 0;
  QFont q = MakeQFont(lf);
  q.setKerning(true);  // GDI+ lays text out with the font's kerning
  return q;
}

}  // namespace pf::gfx

namespace Gdiplus {

using pf::gfx::BitmapImage;
using pf::gfx::MakeBitmap;

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  static std::atomic<ULONG_PTR> next{1};
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (output) *output = GdiplusStartupOutput{};
  *token = next++;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) { (void)token; }

// Images

namespace {

HBITMAP PictureBitmap(const WCHAR* filename, Status* status) {
  const QImage picture = pf::gfx::ReadPicture(filename);
  if (picture.isNull()) {
    *status = filename && *filename ? FileNotFound : InvalidParameter;
    return nullptr;
  }
  *status = Ok;
  return MakeBitmap(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

Image::Image(const WCHAR* filename, BOOL) {
  Status s;
  bitmap_ = PictureBitmap(filename, &s);
  last_ = s;
}

Image::~Image() {
  if (bitmap_) DeleteObject(bitmap_);
}

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbedded) { return new Image(filename, useEmbedded); }

Image* Image::FromMemory(const BYTE* data, size_t size) {
  auto* image = new Image;
  const QImage picture =
      data && size ? pf::gfx::ReadPicture(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
                   : QImage();
  if (picture.isNull()) {
    image->last_ = data && size ? UnknownImageFormat : InvalidParameter;
    return image;
  }
  image->bitmap_ = MakeBitmap(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return image;
}

Status Image::SetStatus(Status s) const {
  last_ = s;
  return s;
}

Status Image::GetLastStatus() const {
  const Status s = last_;
  last_ = Ok;
  return s;
}

UINT Image::GetWidth() {
  const QImage* img = BitmapImage(bitmap_);
  return img ? static_cast<UINT>(img->width()) : 0;
}

UINT Image::GetHeight() {
  const QImage* img = BitmapImage(bitmap_);
  return img ? static_cast<UINT>(img->height()) : 0;
}

PixelFormat Image::GetPixelFormat() { return format_; }

Image* Image::Clone() {
  const QImage* img = BitmapImage(bitmap_);
  if (!img) {
    SetStatus(WrongState);
    return nullptr;
  }
  auto* copy = new Bitmap(img->width(), img->height(), format_);
  *BitmapImage(copy->bitmap_) = img->copy();
  return copy;
}

namespace {

// A blank bitmap: transparent for the formats with alpha, else opaque black.
HBITMAP BlankBitmap(INT width, INT height, PixelFormat format, Status* status) {
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
    *status = InvalidParameter;
    return nullptr;
  }
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB ? 0x00000000u : 0xFF000000u);
  HBITMAP b = MakeBitmap(img);
  *status = b ? Ok : OutOfMemory;
  return b;
}

}  // namespace

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  format_ = format;
  Status s;
  bitmap_ = BlankBitmap(width, height, format, &s);
  last_ = s;
}

Bitmap::Bitmap(const WCHAR* filename, BOOL) {
  Status s;
  bitmap_ = PictureBitmap(filename, &s);
  last_ = s;
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
  const QImage* src = BitmapImage(hbm);
  if (!src) {
    last_ = InvalidParameter;
    return;
  }
  format_ = PixelFormat32bppRGB;
  QImage copy = src->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < copy.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) row[x] |= 0xFF000000u;
  }
  bitmap_ = MakeBitmap(copy);
  last_ = Ok;
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbedded) { return new Bitmap(filename, useEmbedded); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE palette) { return new Bitmap(hbm, palette); }

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) {
  const QImage* img = BitmapImage(bitmap_);
  if (!img || !out) return SetStatus(InvalidParameter);
  QImage result(img->size(), QImage::Format_ARGB32_Premultiplied);
  result.fill(pf::gfx::QColorOf(background));
  QPainter p(&result);
  p.drawImage(0, 0, *img);
  p.end();
  *out = MakeBitmap(result);
  return SetStatus(*out ? Ok : OutOfMemory);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) {
  const QImage* img = BitmapImage(bitmap_);
  if (!img || !color || !img->rect().contains(x, y)) return SetStatus(InvalidParameter);
  *color = Color(img->pixelColor(x, y).rgba());
  return SetStatus(Ok);
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  QImage* img = BitmapImage(bitmap_);
  if (!img || !img->rect().contains(x, y)) return SetStatus(InvalidParameter);
  img->setPixelColor(x, y, pf::gfx::QColorOf(color));
  return SetStatus(Ok);
}

namespace {

QImage::Format QtFormatOf(PixelFormat format) {
  switch (format) {
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    default: return QImage::Format_Invalid;
  }
}

}  // namespace

Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
  format_ = format;
  const QImage::Format qf = QtFormatOf(format);
  if (width <= 0 || height <= 0 || qf == QImage::Format_Invalid || (scan0 && stride < width * 4)) {
    last_ = InvalidParameter;
    return;
  }
  if (!scan0) {
    Status s;
    bitmap_ = BlankBitmap(width, height, format, &s);
    last_ = s;
    return;
  }
  // The caller's memory, read and written in place for the bitmap's life.
  bitmap_ = pf::gfx::WrapBitmap(QImage(scan0, width, height, stride, qf));
  last_ = bitmap_ ? Ok : OutOfMemory;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  QImage* img = BitmapImage(bitmap_);
  if (!img || !data) return SetStatus(InvalidParameter);
  if (!locked_.empty()) return SetStatus(WrongState);
  const QImage::Format qf = QtFormatOf(format);
  if (qf == QImage::Format_Invalid) return SetStatus(NotImplemented);
  const Rect r = rect ? *rect : Rect(0, 0, img->width(), img->height());
  if (r.Width <= 0 || r.Height <= 0 || !img->rect().contains(QRect(r.X, r.Y, r.Width, r.Height)))
    return SetStatus(InvalidParameter);
  const QImage part = img->copy(r.X, r.Y, r.Width, r.Height).convertToFormat(qf);
  locked_.assign(static_cast<size_t>(r.Width) * r.Height, 0);
  for (int y = 0; y < r.Height; ++y)
    std::memcpy(locked_.data() + static_cast<size_t>(y) * r.Width, part.constScanLine(y),
                static_cast<size_t>(r.Width) * 4);
  lockedRect_ = r;
  lockedFlags_ = flags;
  lockedFormat_ = format;
  *data = BitmapData{static_cast<UINT>(r.Width), static_cast<UINT>(r.Height), r.Width * 4, format, locked_.data(), 0};
  return SetStatus(Ok);
}

Status Bitmap::UnlockBits(BitmapData* data) {
  QImage* img = BitmapImage(bitmap_);
  if (!img || !data || locked_.empty() || data->Scan0 != locked_.data()) return SetStatus(InvalidParameter);
  if (lockedFlags_ & ImageLockModeWrite) {
    const Rect& r = lockedRect_;
    const QImage written = QImage(reinterpret_cast<const uchar*>(locked_.data()), r.Width, r.Height, r.Width * 4,
                                  QtFormatOf(lockedFormat_))
                               .convertToFormat(img->format());
    for (int y = 0; y < r.Height; ++y)
      std::memcpy(img->scanLine(r.Y + y) + r.X * 4, written.constScanLine(y), static_cast<size_t>(r.Width) * 4);
  }
  locked_.clear();
  return SetStatus(Ok);
}

// Brushes and pens

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : Brush(Kind::Linear) {
  from = p1;
  to = p2;
  color1 = c1;
  color2 = c2;
}

LinearGradientBrush::LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2)
    : LinearGradientBrush(PointF(static_cast<REAL>(p1.X), static_cast<REAL>(p1.Y)),
                          PointF(static_cast<REAL>(p2.X), static_cast<REAL>(p2.Y)), c1, c2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : Brush(Kind::Linear) {
  color1 = c1;
  color2 = c2;
  from = PointF(r.X, r.Y);
  switch (mode) {
    case LinearGradientModeVertical: to = PointF(r.X, r.Y + r.Height); break;
    case LinearGradientModeForwardDiagonal: to = PointF(r.X + r.Width, r.Y + r.Height); break;
    case LinearGradientModeBackwardDiagonal:
      from = PointF(r.X + r.Width, r.Y);
      to = PointF(r.X, r.Y + r.Height);
      break;
    default: to = PointF(r.X + r.Width, r.Y); break;
  }
}

LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : LinearGradientBrush(RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width),
                                static_cast<REAL>(r.Height)),
                          c1, c2, mode) {}

Pen::Pen(const Brush* brush, REAL width) : color_(brush ? brush->color1 : Color()), width_(width) {}

// Fonts and formats

FontFamily::FontFamily(const WCHAR* name, void*) : name_(name ? name : L"") {
  if (name_.empty()) last_ = InvalidParameter;
}

Status FontFamily::GetFamilyName(WCHAR* name, int) const {
  if (!name) return InvalidParameter;
  const size_t n = std::min<size_t>(name_.size(), LF_FACESIZE - 1);
  wmemcpy(name, name_.c_str(), n);
  name[n] = 0;
  return Ok;
}

Font::Font(const WCHAR* family, REAL emSize, INT style, Unit unit, void*)
    : family_(family ? family : L""), size_(emSize), style_(style), unit_(unit) {
  if (emSize <= 0 || unit == UnitDisplay) last_ = InvalidParameter;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : Font(family ? family->Name().c_str() : L"", emSize, style, unit) {}

Font::Font(HDC, const LOGFONTW* lf) {
  if (!lf) {
    last_ = InvalidParameter;
    return;
  }
  family_.assign(lf->lfFaceName, wcsnlen(lf->lfFaceName, LF_FACESIZE));
  unit_ = UnitPixel;
  if (lf->lfHeight < 0) {
    size_ = static_cast<REAL>(-lf->lfHeight);
  } else {
    // A cell height: the em size that gives it, measured with the same mapping.
    size_ = static_cast<REAL>(lf->lfHeight > 0 ? pf::gfx::MakeQFont(*lf).pixelSize() : 12);
  }
  style_ = (lf->lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (lf->lfItalic ? FontStyleItalic : 0) |
           (lf->lfUnderline ? FontStyleUnderline : 0) | (lf->lfStrikeOut ? FontStyleStrikeout : 0);
}

Font::Font(HDC dc, HFONT font) {
  LOGFONTW lf{};
  if (GetObject(font, sizeof lf, &lf) != static_cast<int>(sizeof lf)) {
    last_ = InvalidParameter;
    return;
  }
  *this = Font(dc, &lf);
}

REAL Font::PixelSize() const {
  switch (unit_) {
    case UnitPoint: return size_ * 96.0f / 72.0f;
    case UnitInch: return size_ * 96.0f;
    case UnitDocument: return size_ * 96.0f / 300.0f;
    case UnitMillimeter: return size_ * 96.0f / 25.4f;
    default: return size_;
  }
}

REAL Font::GetHeight(const Graphics*) const {
  return static_cast<REAL>(QFontMetricsF(pf::gfx::QFontOf(this)).lineSpacing());
}

const StringFormat* StringFormat::GenericDefault() {
  static const StringFormat format;
  return &format;
}

const StringFormat* StringFormat::GenericTypographic() {
  static const StringFormat format(StringFormatFlagsNoClip | StringFormatFlagsLineLimit);
  return &format;
}

// Paths

GraphicsPath::GraphicsPath(FillMode mode) : data_(new PathData) { SetFillMode(mode); }
GraphicsPath::~GraphicsPath() { delete data_; }

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  QPainterPath& p = data_->path;
  if (p.isEmpty() || p.currentPosition() != QPointF(x1, y1)) {
    if (p.isEmpty()) {
      p.moveTo(x1, y1);
    } else {
      p.lineTo(x1, y1);  // a figure's pieces join up, as in GDI+
    }
  }
  p.lineTo(x2, y2);
  return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
  if (!points || count < 2) return InvalidParameter;
  for (INT i = 1; i < count; ++i) AddLine(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
  return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& r) {
  data_->path.addRect(QRectF(r.X, r.Y, r.Width, r.Height));
  return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL w, REAL h) {
  data_->path.addEllipse(QRectF(x, y, w, h));
  return Ok;
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  // GDI+ angles run clockwise (y down); Qt's counter-clockwise.
  QPainterPath& p = data_->path;
  const QRectF r(x, y, w, h);
  QPainterPath arc;
  arc.arcMoveTo(r, -start);
  if (p.isEmpty()) {
    p.arcMoveTo(r, -start);
  } else {
    p.lineTo(arc.currentPosition());
  }
  p.arcTo(r, -start, -sweep);
  return Ok;
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
  QPainterPath& p = data_->path;
  if (p.isEmpty()) {
    p.moveTo(p1.X, p1.Y);
  } else if (p.currentPosition() != QPointF(p1.X, p1.Y)) {
    p.lineTo(p1.X, p1.Y);
  }
  p.cubicTo(p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  return Ok;
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
  if (!points || count < 3) return InvalidParameter;
  QPolygonF poly;
  for (INT i = 0; i < count; ++i) poly << QPointF(points[i].X, points[i].Y);
  data_->path.addPolygon(poly);
  data_->path.closeSubpath();
  return Ok;
}

Status GraphicsPath::StartFigure() {
  data_->path.moveTo(data_->path.currentPosition());
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  data_->path.closeSubpath();
  return Ok;
}

Status GraphicsPath::Reset() {
  const Qt::FillRule rule = data_->path.fillRule();
  data_->path = QPainterPath();
  data_->path.setFillRule(rule);
  return Ok;
}

Status GraphicsPath::SetFillMode(FillMode mode) {
  data_->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds) const {
  if (!bounds) return InvalidParameter;
  const QRectF b = data_->path.boundingRect();
  *bounds = RectF(static_cast<REAL>(b.x()), static_cast<REAL>(b.y()), static_cast<REAL>(b.width()),
                  static_cast<REAL>(b.height()));
  return Ok;
}

}  // namespace Gdiplus
