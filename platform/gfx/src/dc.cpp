#include "dc.h"

#include <QtGui/QGuiApplication>

#include <mutex>
#include <unordered_map>

#include "gfx/gdi.h"
#include "gfx/surface.h"

namespace pf::gfx {
namespace {

// Qt lets one painter at a time work on an image, while the original
// platform lets any number of DCs draw on one window: the DC that starts
// painting an image ends the painter of the DC that had it.
struct Painters {
  std::mutex lock;
  std::unordered_map<const QImage*, DcObject*> byImage;
};
Painters& ThePainters() {
  static Painters* p = new Painters;
  return *p;
}

}  // namespace

DcObject::DcObject(bool memory, QImage* surface)
    : Object(memory ? OBJ_MEMDC : OBJ_DC), memory(memory), surface(surface) {
  s.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
  s.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
  s.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
  if (memory) s.bitmap = StockBitmap();
  HoldState(s);
}

DcObject::~DcObject() {
  EndPainting();
  ReleaseState(s);
  for (const DcState& st : saved) ReleaseState(st);
}

BitmapObject* DcObject::SelectedBitmap() { return memory ? FindBitmap(s.bitmap) : nullptr; }

QImage* DcObject::Target() {
  if (!memory) return surface;
  BitmapObject* b = SelectedBitmap();
  return b ? &b->image : nullptr;
}

QPainter* DcObject::Painter() {
  QImage* img = Target();
  if (!img || img->isNull()) return nullptr;
  if (paintingOn_ != img) {
    EndPainting();
    DcObject* other = nullptr;
    {
      Painters& ps = ThePainters();
      std::lock_guard lock(ps.lock);
      auto it = ps.byImage.find(img);
      if (it != ps.byImage.end()) other = it->second;
      ps.byImage[img] = this;
    }
    if (other && other != this) other->EndPainting();
    if (!painter_.begin(img)) {
      std::lock_guard lock(ThePainters().lock);
      ThePainters().byImage.erase(img);
      return nullptr;
    }
    paintingOn_ = img;
    painterFont_ = nullptr;
    mode_ = QPainter::CompositionMode_SourceOver;
    dirty_ = true;
  }
  if (dirty_) Apply();
  return &painter_;
}

void DcObject::EndPainting() {
  if (!paintingOn_) return;
  {
    Painters& ps = ThePainters();
    std::lock_guard lock(ps.lock);
    auto it = ps.byImage.find(paintingOn_);
    if (it != ps.byImage.end() && it->second == this) ps.byImage.erase(it);
  }
  painter_.end();
  paintingOn_ = nullptr;
  painterFont_ = nullptr;
}

void EndPaintersOn(const QImage* image) {
  DcObject* owner = nullptr;
  {
    Painters& ps = ThePainters();
    std::lock_guard lock(ps.lock);
    auto it = ps.byImage.find(image);
    if (it != ps.byImage.end()) owner = it->second;
  }
  if (owner) owner->EndPainting();
}

std::optional<QRegion> DcObject::EffectiveClip() const {
  if (systemClip && s.appClip) return *systemClip & *s.appClip;
  if (systemClip) return systemClip;
  return s.appClip;
}

void DcObject::Apply() {
  dirty_ = false;
  const QPoint off = Offset();
  painter_.setTransform(QTransform::fromTranslate(off.x(), off.y()));
  if (auto clip = EffectiveClip()) {
    painter_.setClipRegion(clip->translated(-off));
  } else {
    painter_.setClipping(false);
  }
}

PenObject* DcObject::Pen() { return FindPen(s.pen); }
BrushObject* DcObject::Brush() { return FindBrush(s.brush); }
FontObject* DcObject::Font() { return FindFont(s.font); }

COLORREF DcObject::PenColor(const PenObject* pen) const {
  return pen && reinterpret_cast<HGDIOBJ>(s.pen) == StockObject(DC_PEN) ? s.dcPenColor : pen ? pen->color : 0;
}
COLORREF DcObject::BrushColor(const BrushObject* brush) const {
  return brush && reinterpret_cast<HGDIOBJ>(s.brush) == StockObject(DC_BRUSH) ? s.dcBrushColor
         : brush                                                               ? brush->color
                                                                               : 0;
}

FontObject* DcObject::UseFont(QPainter* p) {
  if (!qGuiApp) {
    LogOnce("text needs a QGuiApplication: nothing measured or drawn");
    return nullptr;
  }
  FontObject* f = Font();
  if (f && p && f != painterFont_) {
    p->setFont(f->Font());
    painterFont_ = f;
  }
  return f;
}

void DcObject::UseComposition(QPainter* p, QPainter::CompositionMode mode) {
  if (mode_ != mode) {
    p->setCompositionMode(mode);
    mode_ = mode;
  }
}

bool DcObject::UseRop2(QPainter* p, COLORREF* color) {
  switch (s.rop2) {
    case R2_NOP: return false;
    case R2_BLACK: *color = RGB(0, 0, 0); break;
    case R2_WHITE: *color = RGB(255, 255, 255); break;
    case R2_XORPEN: UseComposition(p, QPainter::RasterOp_SourceXorDestination); return true;
    case R2_NOT: UseComposition(p, QPainter::RasterOp_NotDestination); return true;
    default: break;
  }
  UseComposition(p, QPainter::CompositionMode_SourceOver);
  return true;
}

void DcObject::Hold(HGDIOBJ object) {
  if (Object* o = FindObject(object)) ++o->refs;
}

void DcObject::Release(HGDIOBJ object) {
  Object* o = FindObject(object);
  if (!o) return;
  if (--o->refs == 0 && o->type == OBJ_BITMAP) static_cast<BitmapObject*>(o)->selectedInto = nullptr;
}

void HoldState(const DcState& st) {
  for (HGDIOBJ h : {HGDIOBJ(st.pen), HGDIOBJ(st.brush), HGDIOBJ(st.font), HGDIOBJ(st.bitmap)})
    if (h) DcObject::Hold(h);
}

void ReleaseState(const DcState& st) {
  for (HGDIOBJ h : {HGDIOBJ(st.pen), HGDIOBJ(st.brush), HGDIOBJ(st.font), HGDIOBJ(st.bitmap)})
    if (h) DcObject::Release(h);
}

}  // namespace pf::gfx

using namespace pf::gfx;

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDc(dc)) return nullptr;
  return NewHandle<HDC>(std::make_shared<DcObject>(true, nullptr));
}

BOOL DeleteDC(HDC dc) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  if (!d->memory) {
    // Window DCs go back through the window layer (ReleaseDC/EndPaint).
    LogOnce("DeleteDC refused for a window surface DC");
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto dropped = TakeObject(dc);
  return dropped ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DcObject* d = FindDc(dc);
  Object* o = FindObject(object);
  if (!d || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->type) {
    case OBJ_PEN: slot = reinterpret_cast<HGDIOBJ*>(&d->s.pen); break;
    case OBJ_BRUSH: slot = reinterpret_cast<HGDIOBJ*>(&d->s.brush); break;
    case OBJ_FONT: slot = reinterpret_cast<HGDIOBJ*>(&d->s.font); break;
    case OBJ_BITMAP: {
      if (!d->memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      auto* b = static_cast<BitmapObject*>(o);
      if (!b->stock && b->selectedInto && b->selectedInto != d) {
        pf::gfx::LogOnce("SelectObject refused: the bitmap is already selected into another DC");
        SetLastError(ERROR_BUSY);
        return nullptr;
      }
      d->EndPainting();
      slot = reinterpret_cast<HGDIOBJ*>(&d->s.bitmap);
      if (!b->stock) b->selectedInto = d;
      break;
    }
    case OBJ_REGION: {
      const int r = SelectClipRgn(dc, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  HGDIOBJ old = *slot;
  if (old == object) return old;
  DcObject::Hold(object);
  *slot = object;
  DcObject::Release(old);
  d->Invalidate();
  return old;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  DcObject* d = FindDc(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->s.pen;
    case OBJ_BRUSH: return d->s.brush;
    case OBJ_FONT: return d->s.font;
    case OBJ_BITMAP: return d->memory ? HGDIOBJ(d->s.bitmap) : nullptr;
    default: return nullptr;
  }
}

int SaveDC(HDC dc) {
  DcObject* d = FindDc(dc);
  if (!d) return 0;
  d->saved.push_back(d->s);
  HoldState(d->s);
  return static_cast<int>(d->saved.size());
}

// `saved` > 0 names a level (SaveDC's result); < 0 counts back from the top.
BOOL RestoreDC(HDC dc, int saved) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  const int depth = static_cast<int>(d->saved.size());
  const int level = saved < 0 ? depth + saved + 1 : saved;
  if (saved == 0 || level < 1 || level > depth) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const HBITMAP before = d->s.bitmap;
  ReleaseState(d->s);
  d->s = d->saved[level - 1];
  for (int i = level; i < depth; ++i) ReleaseState(d->saved[i]);
  // The restored state takes over the saved state's references.
  d->saved.resize(level - 1);
  if (d->s.bitmap != before) d->EndPainting();
  if (auto* b = d->SelectedBitmap(); b && !b->stock) b->selectedInto = d;
  d->Invalidate();
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  DcObject* d = FindDc(dc);
  if (!d) return 0;
  QImage* img = d->Target();
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;  // every DC here draws on an image; none prints
    case HORZRES: return img ? img->width() : 0;
    case VERTRES: return img ? img->height() : 0;
    case BITSPIXEL: return 32;
    case LOGPIXELSX:
    case LOGPIXELSY: return LogicalDpi();
    default: return 0;
  }
}

namespace {

template <class T>
T Swap(HDC dc, T DcState::*field, T value, T failed) {
  DcObject* d = FindDc(dc);
  if (!d) return failed;
  T old = d->s.*field;
  d->s.*field = value;
  return old;
}

template <class T>
T Read(HDC dc, T DcState::*field, T failed) {
  DcObject* d = FindDc(dc);
  return d ? d->s.*field : failed;
}

BOOL MoveOrigin(HDC dc, QPoint DcState::*field, QPoint value, bool relative, LPPOINT old) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  QPoint& o = d->s.*field;
  if (old) *old = POINT{o.x(), o.y()};
  o = relative ? o + value : value;
  d->Invalidate();
  return TRUE;
}

BOOL ReadOrigin(HDC dc, QPoint DcState::*field, LPPOINT out) {
  DcObject* d = FindDc(dc);
  if (!d || !out) return FALSE;
  *out = POINT{(d->s.*field).x(), (d->s.*field).y()};
  return TRUE;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) { return Swap<COLORREF>(dc, &DcState::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read<COLORREF>(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return Swap<COLORREF>(dc, &DcState::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read<COLORREF>(dc, &DcState::bkColor, CLR_INVALID); }
COLORREF SetDCBrushColor(HDC dc, COLORREF c) {
  return Swap<COLORREF>(dc, &DcState::dcBrushColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC dc, COLORREF c) {
  return Swap<COLORREF>(dc, &DcState::dcPenColor, c & 0xFFFFFF, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Swap<int>(dc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read<int>(dc, &DcState::bkMode, 0); }
UINT SetTextAlign(HDC dc, UINT align) { return Swap<UINT>(dc, &DcState::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC dc) { return Read<UINT>(dc, &DcState::textAlign, GDI_ERROR); }

int SetROP2(HDC dc, int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (rop2 != R2_BLACK && rop2 != R2_WHITE && rop2 != R2_NOT && rop2 != R2_XORPEN && rop2 != R2_NOP &&
      rop2 != R2_COPYPEN)
    LogOnce("SetROP2: mode " + std::to_string(rop2) + " draws as R2_COPYPEN");
  return Swap<int>(dc, &DcState::rop2, rop2, 0);
}
int GetROP2(HDC dc) { return Read<int>(dc, &DcState::rop2, 0); }
int SetStretchBltMode(HDC dc, int mode) { return Swap<int>(dc, &DcState::stretchMode, mode, 0); }

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return MoveOrigin(dc, &DcState::viewportOrg, QPoint(x, y), false, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  return MoveOrigin(dc, &DcState::viewportOrg, QPoint(dx, dy), true, old);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT out) { return ReadOrigin(dc, &DcState::viewportOrg, out); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return MoveOrigin(dc, &DcState::windowOrg, QPoint(x, y), false, old);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  return MoveOrigin(dc, &DcState::windowOrg, QPoint(dx, dy), true, old);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT out) { return ReadOrigin(dc, &DcState::windowOrg, out); }

BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  DcObject* d = FindDc(dc);
  if (!d || (!points && count > 0)) return FALSE;
  const QPoint off = d->Offset();
  for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x + off.x(), points[i].y + off.y()};
  return TRUE;
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  DcObject* d = FindDc(dc);
  if (!d || (!points && count > 0)) return FALSE;
  const QPoint off = d->Offset();
  for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x - off.x(), points[i].y - off.y()};
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }
