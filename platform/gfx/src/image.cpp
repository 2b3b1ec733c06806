// LoadImage from files, and DrawState's disabled look.
#include "dc.h"
#include "gfx/gdi.h"
#include "gfx/surface.h"
#include "imagefile.h"

using namespace pf::gfx;

HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  (void)instance;
  if (!(flags & LR_LOADFROMFILE) || reinterpret_cast<uintptr_t>(name) <= 0xFFFF) {
    LogOnce("LoadImage: only files (LR_LOADFROMFILE) can be loaded; there are no resources");
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const QSize want = cx > 0 && cy > 0 ? QSize(cx, cy) : (flags & LR_DEFAULTSIZE) ? QSize(32, 32) : QSize();
  QImage picture = ReadPicture(name, want);
  if (picture.isNull()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (want.isValid() && picture.size() != want && (cx > 0 || type != IMAGE_BITMAP))
    picture = picture.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  switch (type) {
    case IMAGE_BITMAP: return MakeBitmap(picture);
    case IMAGE_ICON:
    case IMAGE_CURSOR: return MakeIcon(picture, QPoint(), type == IMAGE_CURSOR);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// Draws text, an icon or a bitmap, normally or in the embossed grey of a
// disabled control (DSS_DISABLED) or in one colour (DSS_MONO, `brush`).
BOOL DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int x, int y, int cx, int cy,
               UINT flags) {
  DcObject* d = FindDc(dc);
  if (!d) return FALSE;
  const UINT kind = flags & 0x000F;
  // Draw the picture once into a transparent layer, then put the layer on
  // the DC in the state's colours.
  QImage layer;
  int w = cx, h = cy;
  if (kind == DST_TEXT || kind == DST_PREFIXTEXT) {
    const auto* text = reinterpret_cast<LPCWSTR>(data);
    const int n = wdata ? static_cast<int>(wdata) : -1;
    if (w <= 0 || h <= 0) {
      SIZE sz{};
      GetTextExtentPoint32(dc, text, n < 0 ? static_cast<int>(wcslen(text)) : n, &sz);
      w = sz.cx;
      h = sz.cy;
    }
    if (w <= 0 || h <= 0) return TRUE;
    layer = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(0);
    HDC ldc = CreateCompatibleDC(dc);
    HBITMAP lbm = MakeBitmap(layer);
    HGDIOBJ oldBm = SelectObject(ldc, lbm);
    SelectObject(ldc, d->s.font);
    SetBkMode(ldc, TRANSPARENT);
    SetTextColor(ldc, d->s.textColor);
    RECT r{0, 0, w, h};
    DrawText(ldc, text, n, &r, DT_SINGLELINE | DT_LEFT | DT_TOP | (kind == DST_TEXT ? DT_NOPREFIX : 0));
    SelectObject(ldc, GetStockObject(SYSTEM_FONT));
    SelectObject(ldc, oldBm);
    DeleteDC(ldc);
    layer = BitmapImage(lbm)->copy();
    DeleteObject(lbm);
  } else if (kind == DST_ICON) {
    const QImage* icon = IconImage(reinterpret_cast<HICON>(data));
    if (!icon) return FALSE;
    layer = icon->copy();
  } else if (kind == DST_BITMAP) {
    const QImage* bmp = BitmapImage(reinterpret_cast<HBITMAP>(data));
    if (!bmp) return FALSE;
    layer = bmp->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else if (kind == DST_COMPLEX && proc) {
    if (!(flags & (DSS_DISABLED | DSS_MONO))) return proc(dc, data, wdata, cx, cy) ? TRUE : FALSE;
    LogOnce("DrawState: a drawing callback is drawn in its normal state only");
    return proc(dc, data, wdata, cx, cy) ? TRUE : FALSE;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (w <= 0 || h <= 0) {
    w = layer.width();
    h = layer.height();
  }
  QPainter* p = d->Painter();
  if (!p) return FALSE;
  d->UseComposition(p, QPainter::CompositionMode_SourceOver);
  auto tinted = [&](const QColor& c) {
    QImage t = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tp(&t);
    tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tp.fillRect(t.rect(), c);
    tp.end();
    return t;
  };
  const QRect target(x, y, w, h);
  if (flags & DSS_DISABLED) {
    p->drawImage(target.translated(1, 1), tinted(ColorOf(GetSysColor(COLOR_BTNHIGHLIGHT))));
    p->drawImage(target, tinted(ColorOf(GetSysColor(COLOR_BTNSHADOW))));
  } else if (flags & DSS_MONO) {
    BrushObject* b = FindBrush(brush);
    p->drawImage(target, tinted(ColorOf(b ? d->BrushColor(b) : GetSysColor(COLOR_BTNTEXT))));
  } else {
    p->drawImage(target, layer);
  }
  return TRUE;
}
