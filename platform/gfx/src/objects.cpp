#include "objects.h"

#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "Lumberly/Logger.h"
#include "dc.h"
#include "win/codepage.h"

namespace pf::gfx {
namespace {

constexpr uint32_t kFirst = 0x40000004u;
constexpr uint32_t kLast = 0x6FFFFFFCu;

struct Table {
  std::mutex lock;
  std::unordered_map<uint32_t, std::shared_ptr<Object>> entries;
  uint32_t last = kFirst;
};

// Never destroyed: objects may be deleted by static destructors.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

bool KeyOf(HGDIOBJ handle, uint32_t* key) {
  const auto v = reinterpret_cast<uintptr_t>(handle);
  if (v < kFirst || v > kLast) return false;
  *key = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

HGDIOBJ AddObject(std::shared_ptr<Object> object) {
  Table& t = TheTable();
  std::lock_guard lock(t.lock);
  do {
    t.last = t.last >= kLast ? kFirst : t.last + 4;
  } while ((t.last & 0xFF) == 0 || t.entries.count(t.last) != 0);
  t.entries.emplace(t.last, std::move(object));
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(t.last));
}

Object* FindObject(HGDIOBJ handle) {
  uint32_t key;
  if (KeyOf(handle, &key)) {
    Table& t = TheTable();
    std::lock_guard lock(t.lock);
    auto it = t.entries.find(key);
    if (it != t.entries.end()) return it->second.get();
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

std::shared_ptr<Object> TakeObject(HGDIOBJ handle) {
  uint32_t key;
  if (!KeyOf(handle, &key)) return nullptr;
  Table& t = TheTable();
  std::lock_guard lock(t.lock);
  auto it = t.entries.find(key);
  if (it == t.entries.end()) return nullptr;
  auto object = std::move(it->second);
  t.entries.erase(it);
  return object;
}

DcObject* FindDc(HDC dc) {
  Object* o = FindObject(dc);
  if (o && (o->type == OBJ_DC || o->type == OBJ_MEMDC)) return static_cast<DcObject*>(o);
  if (o) SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// A surface DC may still paint on the image (the window layer's seam).
BitmapObject::~BitmapObject() { EndPaintersOn(&image); }

PenObject::PenObject(int style, int width, COLORREF color)
    : Object(OBJ_PEN), style(style), width(width < 0 ? 0 : width), color(color & 0xFFFFFFu) {}

QPen PenObject::ToQPen(COLORREF c) const {
  if (Null()) return QPen(Qt::NoPen);
  QPen pen(ColorOf(c));
  pen.setWidth(width <= 1 ? 1 : width);
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: pen.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap); break;
  }
  switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: pen.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
  }
  return pen;
}

QBrush BrushObject::ToQBrush(COLORREF c) const {
  if (Null()) return QBrush(Qt::NoBrush);
  if (style == BS_HATCHED) {
    static const Qt::BrushStyle kHatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(ColorOf(c), hatch >= 0 && hatch < 6 ? kHatch[hatch] : Qt::SolidPattern);
  }
  return QBrush(ColorOf(c));
}

HGDIOBJ StockObject(int which) {
  static HGDIOBJ table[DC_PEN + 1] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    auto stock = [](std::shared_ptr<Object> o) {
      o->stock = true;
      return AddObject(std::move(o));
    };
    table[WHITE_BRUSH] = stock(std::make_shared<BrushObject>(BS_SOLID, RGB(255, 255, 255), 0));
    table[LTGRAY_BRUSH] = stock(std::make_shared<BrushObject>(BS_SOLID, RGB(192, 192, 192), 0));
    table[GRAY_BRUSH] = stock(std::make_shared<BrushObject>(BS_SOLID, RGB(128, 128, 128), 0));
    table[DKGRAY_BRUSH] = stock(std::make_shared<BrushObject>(BS_SOLID, RGB(64, 64, 64), 0));
    table[BLACK_BRUSH] = stock(std::make_shared<BrushObject>(BS_SOLID, RGB(0, 0, 0), 0));
    table[NULL_BRUSH] = stock(std::make_shared<BrushObject>(BS_NULL, 0, 0));
    table[WHITE_PEN] = stock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(255, 255, 255)));
    table[BLACK_PEN] = stock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(0, 0, 0)));
    table[NULL_PEN] = stock(std::make_shared<PenObject>(PS_NULL, 1, 0));
    // The DC brush and pen take their colour from the DC (SetDCBrushColor).
    table[DC_BRUSH] = stock(std::make_shared<BrushObject>(BS_SOLID, RGB(255, 255, 255), 0));
    table[DC_PEN] = stock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(0, 0, 0)));
  });
  if (which == SYSTEM_FONT || which == DEFAULT_GUI_FONT) {
    static HGDIOBJ font = [] {
      LOGFONTW lf{};
      lf.lfHeight = -12;
      lf.lfWeight = FW_NORMAL;
      lf.lfCharSet = DEFAULT_CHARSET;
      wcscpy(lf.lfFaceName, L"微软雅黑");
      auto o = std::make_shared<FontObject>(lf);
      o->stock = true;
      return AddObject(std::move(o));
    }();
    return font;
  }
  if (which < 0 || which > DC_PEN) return nullptr;
  return table[which];
}

HBITMAP StockBitmap() {
  static HBITMAP bitmap = [] {
    auto o = std::make_shared<BitmapObject>();
    o->image = QImage(1, 1, QImage::Format_RGB32);
    o->image.fill(Qt::black);
    o->stock = true;
    return NewHandle<HBITMAP>(std::move(o));
  }();
  return bitmap;
}

void LogOnce(const std::string& text) {
  static std::mutex lock;
  static std::set<std::string>* seen = new std::set<std::string>;
  {
    std::lock_guard guard(lock);
    if (!seen->insert(text).second) return;
  }
  const std::wstring wide = ::win::MultiByteToWide(text, CP_UTF8);
  Lumberly::CLogger::GetLogger(L"Platform")->WriteLogLine(wide.c_str(), Lumberly::LOG_LEVEL_WARNING);
}

}  // namespace pf::gfx

using namespace pf::gfx;

HGDIOBJ GetStockObject(int which) { return StockObject(which); }

HPEN CreatePen(int style, int width, COLORREF color) {
  return NewHandle<HPEN>(std::make_shared<PenObject>(style, width, color));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return NewHandle<HBRUSH>(std::make_shared<BrushObject>(BS_SOLID, color & 0xFFFFFFu, 0));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  return NewHandle<HBRUSH>(std::make_shared<BrushObject>(BS_HATCHED, color & 0xFFFFFFu, hatch));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb || (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL && lb->lbStyle != BS_HATCHED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewHandle<HBRUSH>(
      std::make_shared<BrushObject>(lb->lbStyle, lb->lbColor & 0xFFFFFFu, static_cast<int>(lb->lbHatch)));
}

BOOL DeleteObject(HGDIOBJ handle) {
  Object* o = FindObject(handle);
  if (!o || o->type == OBJ_DC || o->type == OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  if (o->refs.load() > 0) {
    LogOnce("DeleteObject refused: the object is still selected into a device context");
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  auto dropped = TakeObject(handle);
  return dropped ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  Object* o = FindObject(handle);
  if (!o || o->type == kObjIcon) return 0;
  return o->type;
}

int GetObject(HGDIOBJ handle, int size, LPVOID out) {
  Object* o = FindObject(handle);
  if (!o) return 0;
  auto give = [&](const auto& value) -> int {
    constexpr int n = static_cast<int>(sizeof(value));
    if (!out) return n;
    if (size < n) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(out, &value, n);
    return n;
  };
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObject*>(o);
      return give(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color});
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObject*>(o);
      return give(LOGBRUSH{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)});
    }
    case OBJ_FONT: return give(static_cast<FontObject*>(o)->lf);
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObject*>(o);
      BITMAP bm{0, b->image.width(), b->image.height(), static_cast<LONG>(b->image.bytesPerLine()), 1, 32,
                b->dib ? static_cast<LPVOID>(b->image.bits()) : nullptr};
      return give(bm);
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}
