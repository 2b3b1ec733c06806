// Text formats, layouts and text drawing: one set of metrics (a 96-DPI
// reference device and a measure cache) for measuring and drawing.
#include <QtGui/QFontMetricsF>
#include <QtGui/QTextLayout>

#include <cmath>
#include <unordered_map>

#include "d2d_impl.h"
#include "objects.h"

namespace pf::gfx::d2d {
namespace {

const QString kCjkSans = QStringLiteral("Noto Sans CJK SC");

// Fonts are sized in points against this 96-DPI device; targets get the
// same DPI at BeginDraw.
const QPaintDevice* Reference() {
  static QImage* ref = [] {
    auto* img = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    img->setDotsPerMeterX(3780);
    img->setDotsPerMeterY(3780);
    return img;
  }();
  return ref;
}

struct Measured {
  double width, widthNoTrailing;
};

// Keyed by font and text; cleared whole when it grows past its bound.
class MeasureCache {
 public:
  Measured Get(const QFont& font, const QString& key, const QString& text) {
    QString full = key;
    full += QChar(0x1F);
    full += text;
    if (auto it = map_.find(full); it != map_.end()) return it->second;
    const QFontMetricsF fm(font, Reference());
    Measured m{fm.horizontalAdvance(text), 0};
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    m.widthNoTrailing = end == text.size() ? m.width : fm.horizontalAdvance(text.left(end));
    if (map_.size() > 8192) map_.clear();
    map_.emplace(std::move(full), m);
    return m;
  }

 private:
  std::unordered_map<QString, Measured> map_;
};

MeasureCache& Cache() {
  static MeasureCache* cache = new MeasureCache;
  return *cache;
}

QString FontKey(const CD2DTextFormat::Impl& f, DWRITE_MEASURING_MODE mode) {
  return f.family + QChar(u'|') + QString::number(static_cast<double>(f.size), 'g', 6) + (f.bold ? u'b' : u'n') +
         QChar(u'0' + (mode == DWRITE_MEASURING_MODE_GDI_CLASSIC ? 1 : 0));
}

double LineHeight(const QFontMetricsF& fm) { return fm.ascent() + fm.descent() + std::max(0.0, fm.leading()); }

// The lines of `text` wrapped at words into `width` (one line when it fits).
QStringList WrapLines(const QFont& font, const QString& text, double width) {
  QTextLayout layout(text, font, const_cast<QPaintDevice*>(Reference()));
  QTextOption opt;
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opt);
  layout.beginLayout();
  QStringList lines;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

bool Wraps(const CD2DTextFormat::Impl& f, double width, double textWidth) {
  return f.wrap == DWRITE_WORD_WRAPPING_WRAP && width > 0 && textWidth > width;
}

}  // namespace

TextSize MeasureText(CD2DTextFormat::Impl& f, DWRITE_MEASURING_MODE mode, const QString& text, double maxWidth) {
  const QFont& font = f.Font(mode);
  const QString key = FontKey(f, mode);
  const QFontMetricsF fm(font, Reference());
  TextSize out;
  out.lineHeight = LineHeight(fm);
  const Measured m = Cache().Get(font, key, text);
  if (!Wraps(f, maxWidth, m.widthNoTrailing)) {
    out.width = m.width;
    out.widthNoTrailing = m.widthNoTrailing;
    return out;
  }
  const QStringList lines = WrapLines(font, text, maxWidth);
  out.lines = static_cast<int>(lines.size());
  for (const QString& line : lines) {
    const Measured lm = Cache().Get(font, key, line);
    out.width = std::max(out.width, lm.width);
    out.widthNoTrailing = std::max(out.widthNoTrailing, lm.widthNoTrailing);
  }
  return out;
}

void DrawTextIn(CRenderTarget::Impl& t, const QString& text, const QRectF& r, const QColor& color,
                CD2DTextFormat::Impl& f, DWRITE_MEASURING_MODE mode) {
  QPainter* p = t.Painter();
  if (!p || text.isEmpty()) return;
  QFont font = f.Font(mode);
  const QString key = FontKey(f, mode);
  const QFontMetricsF fm(font, Reference());
  const double lineH = LineHeight(fm);
  const double width = r.width();
  QStringList lines;
  const Measured whole = Cache().Get(font, key, text);
  if (f.ellipsis && width >= 0 && whole.widthNoTrailing > width) {
    lines << fm.elidedText(text, Qt::ElideRight, width);
  } else if (Wraps(f, width, whole.widthNoTrailing)) {
    lines = WrapLines(font, text, width);
  } else {
    lines << text;
  }
  const double total = lineH * lines.size();
  double top = r.top();
  if (f.paragraph == DWRITE_PARAGRAPH_ALIGNMENT_CENTER) {
    top = r.top() + (r.height() - total) / 2;
  } else if (f.paragraph == DWRITE_PARAGRAPH_ALIGNMENT_FAR) {
    top = r.bottom() - total;
  }
  if (t.textAa == D2D1_TEXT_ANTIALIAS_MODE_ALIASED) font.setStyleStrategy(QFont::NoAntialias);
  const double s = t.Scale();
  p->save();
  if (s != 1.0) p->setWorldTransform(QTransform::fromScale(s, s));
  p->setFont(font);
  p->setPen(color);
  for (const QString& line : lines) {
    const Measured m = Cache().Get(font, key, line);
    double x = r.left();
    if (f.align == DWRITE_TEXT_ALIGNMENT_CENTER) {
      x = r.left() + (width - m.widthNoTrailing) / 2;
    } else if (f.align == DWRITE_TEXT_ALIGNMENT_TRAILING) {
      x = r.right() - m.widthNoTrailing;
    }
    p->drawText(QPointF(x, top + std::max(0.0, fm.leading()) / 2 + fm.ascent()), line);
    top += lineH;
  }
  p->restore();
}

}  // namespace pf::gfx::d2d

using namespace pf::gfx::d2d;

const QFont& CD2DTextFormat::Impl::Font(DWRITE_MEASURING_MODE mode) {
  const int i = mode == DWRITE_MEASURING_MODE_GDI_CLASSIC ? 1 : 0;
  // formats made per call share their resolved fonts through this cache
  static auto* fontCache = new std::unordered_map<QString, QFont>;
  if (!made[i]) {
    const QString key = FontKey(*this, mode);
    if (auto it = fontCache->find(key); it != fontCache->end()) {
      fonts[i] = it->second;
      made[i] = true;
      return fonts[i];
    }
    QFont font;
    font.setFamilies(family == kCjkSans ? QStringList{family} : QStringList{family, kCjkSans});
    // DIPs at 96 DPI: 0.75 point each
    font.setPointSizeF(std::max(0.01, static_cast<double>(size) * 0.75));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // classic: hinted, whole-pixel advances; natural: unhinted, fractional
    font.setHintingPreference(i == 1 ? QFont::PreferFullHinting : QFont::PreferNoHinting);
    fonts[i] = font;
    made[i] = true;
    if (fontCache->size() > 256) fontCache->clear();
    fontCache->emplace(key, font);
  }
  return fonts[i];
}

CD2DTextFormat::CD2DTextFormat(CRenderTarget* pParentTarget, LPCWSTR fontFamilyName, float fontSize,
                               DWRITE_FONT_WEIGHT fontWeight, DWRITE_FONT_STYLE, DWRITE_FONT_STRETCH, LPCWSTR, void*,
                               BOOL)
    : CD2DResource(pParentTarget), m_impl(std::make_unique<Impl>()) {
  Impl& f = *m_impl;
  f.familyName = fontFamilyName ? fontFamilyName : L"";
  QString face = QString::fromStdWString(f.familyName).trimmed();
  f.bold = fontWeight >= 600;
  if (face.endsWith(QStringLiteral(" Bold"), Qt::CaseInsensitive)) {
    face.chop(5);
    f.bold = true;
  }
  f.family = pf::gfx::MapFace(face);
  f.size = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 12.f;
}

CD2DTextFormat::~CD2DTextFormat() = default;

HRESULT CD2DTextFormat::SetTextAlignment(DWRITE_TEXT_ALIGNMENT a) {
  m_impl->align = a;
  return S_OK;
}
HRESULT CD2DTextFormat::SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT a) {
  m_impl->paragraph = a;
  return S_OK;
}
HRESULT CD2DTextFormat::SetWordWrapping(DWRITE_WORD_WRAPPING w) {
  m_impl->wrap = w;
  return S_OK;
}
HRESULT CD2DTextFormat::SetTrimming(const DWRITE_TRIMMING* trimming, const void* sign) {
  m_impl->ellipsis = trimming && trimming->granularity != DWRITE_TRIMMING_GRANULARITY_NONE && sign != nullptr;
  return S_OK;
}
DWRITE_TEXT_ALIGNMENT CD2DTextFormat::GetTextAlignment() const { return m_impl->align; }
DWRITE_PARAGRAPH_ALIGNMENT CD2DTextFormat::GetParagraphAlignment() const { return m_impl->paragraph; }
DWRITE_WORD_WRAPPING CD2DTextFormat::GetWordWrapping() const { return m_impl->wrap; }
float CD2DTextFormat::GetFontSize() const { return m_impl->size; }
std::wstring CD2DTextFormat::GetFontFamilyName() const { return m_impl->familyName; }

const void* D2DEllipsisTrimmingSign() {
  static const char sign = 0;
  return &sign;
}

CD2DTextLayout::CD2DTextLayout(CRenderTarget* pParentTarget, LPCWSTR text, CD2DTextFormat& format,
                               const CD2DSizeF& maxSize, BOOL b)
    : CD2DTextLayout(pParentTarget, std::wstring(text ? text : L""), format, maxSize, b) {}

CD2DTextLayout::CD2DTextLayout(CRenderTarget* pParentTarget, const std::wstring& text, CD2DTextFormat& format,
                               const CD2DSizeF& maxSize, BOOL)
    : CD2DResource(pParentTarget), m_impl(std::make_unique<Impl>()) {
  Impl& l = *m_impl;
  l.format = &format;
  l.text = QString::fromStdWString(text);
  l.maxWidth = maxSize.width;
  l.maxHeight = maxSize.height;
  const TextSize ts = MeasureText(format.impl(), DWRITE_MEASURING_MODE_NATURAL, l.text, l.maxWidth);
  l.metrics.left = 0;
  l.metrics.top = 0;
  l.metrics.width = static_cast<float>(ts.widthNoTrailing);
  l.metrics.widthIncludingTrailingWhitespace = static_cast<float>(ts.width);
  l.metrics.height = static_cast<float>(ts.lineHeight * ts.lines);
  l.metrics.layoutWidth = l.maxWidth;
  l.metrics.layoutHeight = l.maxHeight;
  l.metrics.lineCount = static_cast<UINT32>(ts.lines);
}

CD2DTextLayout::~CD2DTextLayout() = default;

HRESULT CD2DTextLayout::GetMetrics(DWRITE_TEXT_METRICS* metrics) const {
  if (!metrics) return E_POINTER;
  *metrics = m_impl->metrics;
  return S_OK;
}
