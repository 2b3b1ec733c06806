// GDI objects behind the handles, and the table that hands the handles out.
#pragma once

#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <QtGui/QRegion>
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <mutex>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/gditypes.h"

namespace pf::gfx {

class DcObject;

// Kinds beyond the original platform's OBJ_* numbers, for our own objects.
constexpr DWORD kObjIcon = 100;

// Thread affinity: made and dropped through the table under its lock;
// `refs` counts the DC state slots (current and saved) that hold the object,
// changed by the thread that uses those DCs.
class Object {
 public:
  explicit Object(DWORD type) : type(type) {}
  virtual ~Object() = default;
  const DWORD type;
  bool stock = false;
  std::atomic<int> refs{0};
};

class PenObject final : public Object {
 public:
  PenObject(int style, int width, COLORREF color);
  int style;  // PS_* with end cap and join bits
  int width;  // 0 and 1 both mean a one-pixel cosmetic pen
  COLORREF color;
  bool Null() const { return (style & PS_STYLE_MASK) == PS_NULL; }
  // Whether the pen is drawn with the exact pixel rules of one-pixel lines.
  bool Thin() const { return width <= 1 && (style & PS_STYLE_MASK) != PS_INSIDEFRAME; }
  QPen ToQPen(COLORREF overrideColor) const;
};

class BrushObject final : public Object {
 public:
  BrushObject(UINT style, COLORREF color, int hatch) : Object(OBJ_BRUSH), style(style), color(color), hatch(hatch) {}
  UINT style;
  COLORREF color;
  int hatch;
  bool Null() const { return style == BS_NULL; }
  QBrush ToQBrush(COLORREF overrideColor) const;
};

// A line of text shaped once: its advance width and its glyphs. A line seen
// for the first time is drawn from its layout and not kept; seen again, its
// glyph runs are kept (cheaper to draw, dearer to make), as a grid repaints
// the same texts while fresh numbers come and go.
struct ShapedText {
  std::shared_ptr<const QTextLayout> layout;
  std::shared_ptr<const QList<QGlyphRun>> runs;
  int width = 0;
  // How far down the runs go so that the baseline lands on the font's
  // rounded ascent, whatever fallback fonts the line uses.
  qreal top = 0;
};

// The QFont is made on first use: fonts need a QGuiApplication, handles do
// not. Lines drawn are kept shaped (grids repaint the same texts). The cache
// is guarded by `lock_`; the shaped lines it hands out are drawn by the
// thread that draws (the UI thread), one at a time.
class FontObject final : public Object {
 public:
  explicit FontObject(const LOGFONTW& lf) : Object(OBJ_FONT), lf(lf) {}
  LOGFONTW lf;
  const QFont& Font();
  const QFontMetrics& Metrics();
  // The shaped line; the copy stays valid whatever happens to the cache.
  ShapedText Shape(const QString& line);

 private:
  void Make();
  std::once_flag made_;
  std::optional<QFont> font_;
  std::optional<QFontMetrics> metrics_;
  std::mutex lock_;
  QHash<QString, ShapedText> shaped_;
  QSet<size_t> seen_;  // hashes of lines met once
};

// LOGFONT -> QFont: mapped face, pixel size, weight, style. Needs a
// QGuiApplication.
QFont MakeQFont(const LOGFONTW& lf);
// The installed family a face name maps to (fontconfig resolves the rest).
QString MapFace(const QString& face);

// A 32-bit image (or a 1x1 stock placeholder). Pixel bytes are B,G,R,A in
// memory; each operation decides how to read the alpha byte.
class BitmapObject final : public Object {
 public:
  BitmapObject() : Object(OBJ_BITMAP) {}
  ~BitmapObject() override;
  QImage image;
  bool dib = false;                 // made by CreateDIBSection: bits handed out
  std::vector<uint32_t> storage;    // the DIB's bits, when they are ours
  DcObject* selectedInto = nullptr;  // one DC at most, as on the original platform
};

class RegionObject final : public Object {
 public:
  explicit RegionObject(QRegion r = {}) : Object(OBJ_REGION), region(std::move(r)) {}
  QRegion region;
};

class IconObject final : public Object {
 public:
  IconObject() : Object(kObjIcon) {}
  QImage image;  // ARGB32 premultiplied
  QPoint hotspot;
  bool isIcon = true;
};

// Handle values: multiples of 4 with the 0x40000000 bit set, never a
// multiple of 256, not reused until the range has been walked through.
HGDIOBJ AddObject(std::shared_ptr<Object> object);
// The object for `handle`, or null (ERROR_INVALID_HANDLE) when unknown. The
// pointer stays valid until the handle is deleted.
Object* FindObject(HGDIOBJ handle);
// Removes and returns the entry; the caller drops it outside the lock.
std::shared_ptr<Object> TakeObject(HGDIOBJ handle);

template <class T>
T* Find(HGDIOBJ handle, DWORD type) {
  Object* o = FindObject(handle);
  return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
inline PenObject* FindPen(HGDIOBJ h) { return Find<PenObject>(h, OBJ_PEN); }
inline BrushObject* FindBrush(HGDIOBJ h) { return Find<BrushObject>(h, OBJ_BRUSH); }
inline FontObject* FindFont(HGDIOBJ h) { return Find<FontObject>(h, OBJ_FONT); }
inline BitmapObject* FindBitmap(HGDIOBJ h) { return Find<BitmapObject>(h, OBJ_BITMAP); }
inline RegionObject* FindRegion(HGDIOBJ h) { return Find<RegionObject>(h, OBJ_REGION); }
inline IconObject* FindIcon(HGDIOBJ h) { return Find<IconObject>(h, kObjIcon); }
DcObject* FindDc(HDC dc);

template <class H, class T>
H NewHandle(std::shared_ptr<T> object) {
  return reinterpret_cast<H>(AddObject(std::move(object)));
}

// Stock objects (GetStockObject) and the 1x1 bitmap of a fresh memory DC.
HGDIOBJ StockObject(int which);
HBITMAP StockBitmap();

// Logs `text` once per distinct text (fallbacks and refusals worth knowing).
void LogOnce(const std::string& text);

}  // namespace pf::gfx
