// Fonts: LOGFONT -> QFont, face names of the original desktop mapped to the
// installed families, and the font calls.
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextLayout>

#include <mutex>
#include <set>

#include "dc.h"
#include "gfx/gdi.h"

namespace pf::gfx {
namespace {

// Chinese text in a Latin face falls through to this family, as font
// linking does on the original desktop.
const QString kCjkSans = QStringLiteral("Noto Sans CJK SC");

struct FaceMapping {
  const wchar_t* face;
  const char* families;  // candidates, first installed wins, ';'-separated
};

// Sans faces go to Noto Sans CJK (Chinese glyphs) or to Liberation, which
// keeps the Latin faces' advance widths so digit columns line up.
constexpr FaceMapping kFaces[] = {
    {L"微软雅黑", "Noto Sans CJK SC;WenQuanYi Micro Hei;WenQuanYi Zen Hei"},
    {L"microsoft yahei", "Noto Sans CJK SC;WenQuanYi Micro Hei;WenQuanYi Zen Hei"},
    {L"microsoft yahei ui", "Noto Sans CJK SC;WenQuanYi Micro Hei;WenQuanYi Zen Hei"},
    {L"黑体", "Noto Sans CJK SC;WenQuanYi Zen Hei"},
    {L"simhei", "Noto Sans CJK SC;WenQuanYi Zen Hei"},
    {L"宋体", "Noto Serif CJK SC;AR PL UMing CN;Noto Sans CJK SC"},
    {L"simsun", "Noto Serif CJK SC;AR PL UMing CN;Noto Sans CJK SC"},
    {L"新宋体", "Noto Serif CJK SC;AR PL UMing CN;Noto Sans CJK SC"},
    {L"nsimsun", "Noto Serif CJK SC;AR PL UMing CN;Noto Sans CJK SC"},
    {L"楷体", "AR PL UKai CN;Noto Serif CJK SC"},
    {L"kaiti", "AR PL UKai CN;Noto Serif CJK SC"},
    {L"arial", "Liberation Sans;DejaVu Sans"},
    {L"tahoma", "Liberation Sans;DejaVu Sans"},
    {L"verdana", "DejaVu Sans;Liberation Sans"},
    {L"segoe ui", "Liberation Sans;DejaVu Sans"},
    {L"ms shell dlg", "Liberation Sans;DejaVu Sans"},
    {L"ms shell dlg 2", "Liberation Sans;DejaVu Sans"},
    {L"ms sans serif", "Liberation Sans;DejaVu Sans"},
    {L"system", "Liberation Sans;DejaVu Sans"},
    {L"times new roman", "Liberation Serif;DejaVu Serif"},
    {L"courier new", "Liberation Mono;DejaVu Sans Mono"},
    {L"consolas", "Liberation Mono;DejaVu Sans Mono"},
};

bool Installed(const QString& family) {
  static const std::set<QString> families = [] {
    std::set<QString> all;
    for (const QString& f : QFontDatabase::families()) all.insert(f.toLower());
    return all;
  }();
  return families.count(family.toLower()) != 0;
}

}  // namespace

QString MapFace(const QString& face) {
  static std::mutex lock;
  static std::map<QString, QString>* cache = new std::map<QString, QString>;
  std::lock_guard guard(lock);
  if (auto it = cache->find(face); it != cache->end()) return it->second;
  const QString key = face.trimmed().toLower();
  QString found;
  for (const FaceMapping& m : kFaces) {
    if (key != QString::fromWCharArray(m.face)) continue;
    for (const QString& candidate : QString::fromLatin1(m.families).split(u';')) {
      if (Installed(candidate)) {
        found = candidate;
        break;
      }
    }
    break;
  }
  if (found.isEmpty() && !key.isEmpty() && Installed(key)) found = face.trimmed();
  if (found.isEmpty()) {
    if (!key.isEmpty()) LogOnce("font face \"" + face.toStdString() + "\" is not installed: drawn with " +
                                kCjkSans.toStdString());
    found = kCjkSans;
  }
  (*cache)[face] = found;
  return found;
}

QFont MakeQFont(const LOGFONTW& lf) {
  const QString face = QString::fromWCharArray(lf.lfFaceName, static_cast<int>(wcsnlen(lf.lfFaceName, LF_FACESIZE)));
  QFont font;
  const QString family = MapFace(face);
  font.setFamilies(family == kCjkSans ? QStringList{family} : QStringList{family, kCjkSans});
  font.setWeight(static_cast<QFont::Weight>(lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  // Advances add up as the original platform's do: no kerning between glyphs.
  font.setKerning(false);
  if (lf.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  if (lf.lfEscapement != 0 || lf.lfOrientation != 0) LogOnce("rotated fonts (lfEscapement) are drawn unrotated");
  if (lf.lfHeight < 0) {
    font.setPixelSize(-lf.lfHeight);  // character height: the em size
  } else if (lf.lfHeight > 0) {
    // Cell height (ascent + descent): find the em size that gives it.
    font.setPixelSize(100);
    const QFontMetrics m(font);
    const int cell = std::max(1, m.ascent() + m.descent());
    font.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight * 100L / cell)));
  } else {
    font.setPixelSize(12);
  }
  if (lf.lfWidth > 0) {
    // Average character width asked for: stretch the face to it.
    const QFontMetrics m(font);
    const int avg = std::max(1, m.averageCharWidth());
    font.setStretch(std::clamp(static_cast<int>(lf.lfWidth * 100L / avg), 1, 4000));
  }
  return font;
}

void FontObject::Make() {
  std::call_once(made_, [this] {
    font_ = MakeQFont(lf);
    metrics_.emplace(*font_);
  });
}

const QFont& FontObject::Font() {
  Make();
  return *font_;
}

const QFontMetrics& FontObject::Metrics() {
  Make();
  return *metrics_;
}

ShapedText FontObject::Shape(const QString& line) {
  constexpr qsizetype kMaxLines = 4096, kMaxSeen = 16384;
  std::lock_guard guard(lock_);
  if (auto it = shaped_.constFind(line); it != shaped_.constEnd()) return *it;
  // One shaping gives both the advance (what GetTextExtentPoint32 reports)
  // and the glyphs drawn, so they cannot disagree.
  ShapedText shaped;
  auto layout = std::make_shared<QTextLayout>(line, Font());
  layout->setCacheEnabled(true);
  layout->beginLayout();
  const QTextLine first = layout->createLine();
  layout->endLayout();
  if (!first.isValid()) return shaped;
  shaped.width = qRound(first.horizontalAdvance());
  shaped.top = Metrics().ascent() - first.ascent();
  const size_t key = qHash(line);
  if (!seen_.contains(key)) {
    if (seen_.size() >= kMaxSeen) seen_.clear();
    seen_.insert(key);
    shaped.layout = std::move(layout);
    return shaped;
  }
  seen_.remove(key);
  shaped.runs = std::make_shared<const QList<QGlyphRun>>(first.glyphRuns());
  if (shaped_.size() >= kMaxLines) shaped_.clear();
  shaped_.insert(line, shaped);
  return shaped;
}

}  // namespace pf::gfx

using namespace pf::gfx;

HFONT CreateFontIndirect(const LOGFONTW* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewHandle<HFONT>(std::make_shared<FontObject>(*lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC out) {
  DcObject* d = FindDc(dc);
  if (!d || !out) return FALSE;
  FontObject* f = d->UseFont(nullptr);
  if (!f) return FALSE;
  const QFontMetrics& m = f->Metrics();
  TEXTMETRICW tm{};
  tm.tmAscent = m.ascent();
  tm.tmDescent = m.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight) - f->Font().pixelSize());
  tm.tmExternalLeading = std::max(0, m.leading());
  tm.tmAveCharWidth = m.averageCharWidth();
  tm.tmMaxCharWidth = m.maxWidth();
  tm.tmWeight = f->lf.lfWeight <= 0 ? FW_NORMAL : f->lf.lfWeight;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFF;
  tm.tmDefaultChar = L'?';
  tm.tmBreakChar = L' ';
  tm.tmItalic = f->lf.lfItalic;
  tm.tmUnderlined = f->lf.lfUnderline;
  tm.tmStruckOut = f->lf.lfStrikeOut;
  tm.tmPitchAndFamily = f->lf.lfPitchAndFamily;
  tm.tmCharSet = f->lf.lfCharSet;
  *out = tm;
  return TRUE;
}

int GetTextFace(HDC dc, int count, LPWSTR face) {
  DcObject* d = FindDc(dc);
  FontObject* f = d ? d->Font() : nullptr;
  if (!f) return 0;
  const size_t n = wcsnlen(f->lf.lfFaceName, LF_FACESIZE);
  if (!face) return static_cast<int>(n + 1);
  if (count <= 0) return 0;
  const size_t k = std::min(n, static_cast<size_t>(count - 1));
  wmemcpy(face, f->lf.lfFaceName, k);
  face[k] = 0;
  return static_cast<int>(k);
}
