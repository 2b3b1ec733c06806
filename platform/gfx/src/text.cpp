// Text: DrawText layout (lines, word breaks, ellipses, alignment), TextOut
// and ExtTextOut, measuring. Measuring and drawing go through the same
// QFontMetrics and the same shaping, so measured text fits where it is drawn.
#include <QtGui/QFontMetrics>

#include "dc.h"
#include "gfx/gdi.h"

namespace pf::gfx {
namespace {

const QString kEllipsis = QStringLiteral("...");

QString ToQString(LPCWSTR text, int count) {
  if (!text) return {};
  const size_t n = count < 0 ? wcslen(text) : static_cast<size_t>(count);
  return QString::fromWCharArray(text, static_cast<qsizetype>(n));
}

bool IsCjk(QChar c) {
  const ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
         c.isSurrogate();
}

// A line may end between s[i-1] and s[i].
bool BreakAt(const QString& s, qsizetype i) {
  if (i <= 0 || i >= s.size()) return true;
  if (s[i - 1].isHighSurrogate() && s[i].isLowSurrogate()) return false;
  return s[i - 1].isSpace() || s[i].isSpace() || IsCjk(s[i - 1]) || IsCjk(s[i]);
}

QString TrimRight(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

// Greedy line breaking at spaces and between CJK characters. A word wider
// than the line stays whole unless `breakWords` (DT_EDITCONTROL).
void Wrap(const QString& para, int width, const QFontMetrics& m, bool breakWords, QStringList* out) {
  qsizetype start = 0;
  const qsizetype n = para.size();
  if (n == 0) {
    out->append(QString());
    return;
  }
  while (start < n) {
    qsizetype best = -1;
    for (qsizetype i = start + 1; i <= n; ++i) {
      if (!BreakAt(para, i)) continue;
      if (m.horizontalAdvance(TrimRight(para.mid(start, i - start))) <= width) {
        best = i;
      } else {
        break;
      }
    }
    if (best < 0) {
      best = start + 1;
      if (breakWords) {
        while (best < n && m.horizontalAdvance(para.mid(start, best + 1 - start)) <= width) ++best;
      } else {
        while (best < n && !BreakAt(para, best)) ++best;
      }
      if (best < n && para[best - 1].isHighSurrogate()) ++best;
    }
    out->append(TrimRight(para.mid(start, best - start)));
    start = best;
    while (start < n && para[start] == u' ') ++start;
  }
}

// The longest `head` + "..." + `tail` that fits, cutting `head` from its end.
QString Elide(const QString& head, const QString& tail, int width, const QFontMetrics& m) {
  qsizetype lo = 0, hi = head.size();
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (m.horizontalAdvance(head.left(mid) + kEllipsis + tail) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (lo > 0 && head[lo - 1].isHighSurrogate()) --lo;
  return head.left(lo) + kEllipsis + tail;
}

QString Ellipsize(const QString& line, int width, UINT format, const QFontMetrics& m) {
  if (m.horizontalAdvance(line) <= width) return line;
  if (format & DT_PATH_ELLIPSIS) {
    const qsizetype cut = std::max(line.lastIndexOf(u'\\'), line.lastIndexOf(u'/'));
    if (cut > 0) return Elide(line.left(cut), line.mid(cut), width, m);
  }
  return Elide(line, QString(), width, m);
}

// '&' marks a mnemonic and "&&" is a literal '&'. The underline is not drawn.
QString StripPrefixes(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'&') {
      out += s[i];
    } else if (i + 1 < s.size()) {
      out += s[++i];  // "&&" gives '&', "&x" gives 'x'
    }
  }
  return out;
}

QString ExpandTabs(const QString& s) {
  QString out;
  for (QChar c : s) {
    if (c == u'\t') {
      do out += u' ';
      while (out.size() % 8 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

// One shaped line with the top of its cell at `topLeft`: the baseline sits
// at the rounded ascent, where measuring put it.
void DrawLine(QPainter* p, QPoint topLeft, const ShapedText& line) {
  const QPointF at(topLeft.x(), topLeft.y() + line.top);
  if (line.runs) {
    for (const QGlyphRun& run : *line.runs) p->drawGlyphRun(at, run);
  } else if (line.layout) {
    line.layout->draw(p, at);
  }
}

int LineHeight(const QFontMetrics& m, UINT format) {
  return m.ascent() + m.descent() + ((format & DT_EXTERNALLEADING) ? std::max(0, m.leading()) : 0);
}

}  // namespace
}  // namespace pf::gfx

using namespace pf::gfx;

int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rc, UINT format) {
  DcObject* d = FindDc(dc);
  if (!d || !rc || !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool calc = format & DT_CALCRECT;
  QPainter* p = calc ? nullptr : d->Painter();
  if (!calc && !p) return 0;
  FontObject* f = d->UseFont(nullptr);  // glyph runs carry their own font
  if (!f) return 0;
  const QFontMetrics& m = f->Metrics();

  QString s = ToQString(text, count);
  if (!(format & DT_NOPREFIX) && s.contains(u'&')) s = StripPrefixes(s);
  if ((format & DT_EXPANDTABS) && s.contains(u'\t')) s = ExpandTabs(s);
  if (format & DT_PREFIXONLY) return 0;

  const int width = rc->right - rc->left;
  const int lineH = LineHeight(m, format);
  const UINT elide = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  QStringList lines;
  if (format & DT_SINGLELINE) {
    s.remove(u'\r');
    s.remove(u'\n');
    lines.append(s);
  } else {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    for (const QString& para : s.split(u'\n')) {
      if ((format & DT_WORDBREAK) && width > 0) {
        Wrap(para, width, m, format & DT_EDITCONTROL, &lines);
      } else {
        lines.append(para);
      }
    }
  }
  QVector<ShapedText> shaped;
  shaped.reserve(lines.size());
  int widest = 0;
  for (QString& line : lines) {
    if (elide) line = Ellipsize(line, width, format, m);
    shaped.append(f->Shape(line));
    widest = std::max(widest, shaped.back().width);
  }
  const int total = lineH * static_cast<int>(lines.size());

  if (calc) {
    rc->right = rc->left + widest;
    rc->bottom = rc->top + total;
    return total;
  }

  int top = rc->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      top = rc->top + (rc->bottom - rc->top - lineH) / 2;
    } else if (format & DT_BOTTOM) {
      top = rc->bottom - lineH;
    }
  }
  const QRect box(rc->left, rc->top, width, rc->bottom - rc->top);
  bool clip = false;
  QVector<int> xs;
  xs.reserve(lines.size());
  for (int i = 0; i < lines.size(); ++i) {
    const int w = shaped[i].width;
    int x = rc->left;
    if (format & DT_CENTER) {
      x = rc->left + (width - w) / 2;
    } else if (format & DT_RIGHT) {
      x = rc->right - w;
    }
    xs.append(x);
    const int y = top + i * lineH;
    if (x < box.left() || x + w > rc->right || y < rc->top || y + lineH > rc->bottom) clip = true;
  }
  clip = clip && !(format & DT_NOCLIP);
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  if (clip) {
    p->save();
    p->setClipRect(box, Qt::IntersectClip);
  }
  const bool opaque = d->s.bkMode == OPAQUE;
  p->setPen(ColorOf(d->s.textColor));
  for (int i = 0; i < lines.size(); ++i) {
    const int y = top + i * lineH;
    // An edit control does not show a partly visible last line.
    if ((format & DT_EDITCONTROL) && !(format & DT_SINGLELINE) && y + lineH > rc->bottom) break;
    if (opaque) p->fillRect(QRect(xs[i], y, shaped[i].width, lineH), ColorOf(d->s.bkColor));
    if (!lines[i].isEmpty()) DrawLine(p, QPoint(xs[i], y), shaped[i]);
  }
  if (clip) {
    p->restore();
    d->Invalidate();
  }
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top - rc->top + lineH;
  return total;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  FontObject* f = d->UseFont(dx ? p : nullptr);
  if (!f) return FALSE;
  const QFontMetrics& m = f->Metrics();
  const QString s = text ? QString::fromWCharArray(text, static_cast<qsizetype>(count)) : QString();
  const ShapedText shaped = dx || s.isEmpty() ? ShapedText() : f->Shape(s);
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  // The rectangle may come with its edges swapped (MFC's Draw3dRect does that).
  const QRect box = rc ? QRect(QPoint(std::min(rc->left, rc->right), std::min(rc->top, rc->bottom)),
                               QPoint(std::max(rc->left, rc->right) - 1, std::max(rc->top, rc->bottom) - 1))
                       : QRect();
  if (rc && (options & ETO_OPAQUE)) p->fillRect(box, ColorOf(d->s.bkColor));
  if (s.isEmpty()) return TRUE;

  int width = 0;
  if (dx) {
    for (UINT i = 0; i < count; ++i) width += dx[i];
  } else {
    width = shaped.width;
  }
  const bool updateCp = d->s.textAlign & TA_UPDATECP;
  if (updateCp) {
    x = d->s.position.x();
    y = d->s.position.y();
  }
  const UINT h = d->s.textAlign & (TA_CENTER | TA_RIGHT);
  if (h == TA_CENTER) {
    x -= width / 2;
  } else if (h == TA_RIGHT) {
    x -= width;
  }
  const UINT v = d->s.textAlign & TA_BASELINE;
  int top = y;
  if (v == TA_BASELINE) {
    top = y - m.ascent();
  } else if (v == TA_BOTTOM) {
    top = y - m.ascent() - m.descent();
  }
  const bool clip = rc && (options & ETO_CLIPPED);
  if (clip) {
    p->save();
    p->setClipRect(box, Qt::IntersectClip);
  }
  if (d->s.bkMode == OPAQUE && !(rc && (options & ETO_OPAQUE)))
    p->fillRect(QRect(x, top, width, m.ascent() + m.descent()), ColorOf(d->s.bkColor));
  p->setPen(ColorOf(d->s.textColor));
  if (dx) {
    // Each character at its own advance; a surrogate pair is one character.
    int cx = x;
    for (UINT i = 0; i < count; ++i) {
      p->drawText(QPoint(cx, top + m.ascent()), QString::fromWCharArray(text + i, 1));
      cx += dx[i];
    }
  } else {
    DrawLine(p, QPoint(x, top), shaped);
  }
  if (clip) {
    p->restore();
    d->Invalidate();
  }
  if (updateCp) {
    const int advance = h == TA_RIGHT ? -width : h == TA_CENTER ? 0 : width;
    d->s.position.setX(d->s.position.x() + advance);
  }
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, LPSIZE size) {
  DcObject* d = FindDc(dc);
  if (!d || !size || count < 0 || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FontObject* f = d->UseFont(nullptr);
  if (!f) return FALSE;
  const QFontMetrics& m = f->Metrics();
  size->cx = count ? f->Shape(QString::fromWCharArray(text, count)).width : 0;
  size->cy = m.ascent() + m.descent();
  return TRUE;
}
