// Layered windows on translucent widgets.
#include <QtGui/QPainter>

#include "gfx/surface.h"
#include "ui/layered.h"
#include "ui_internal.h"

using namespace pf::ui::detail;

namespace {

Surface* LayeredSurface(HWND h) {
  if (!OnUiThread()) return nullptr;
  if (!IsWindow(h) || !(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Surface* s = SurfaceFor(h);
  if (!s) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return s;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags) {
  Surface* s = LayeredSurface(hWnd);
  if (!s) return FALSE;
  s->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
  s->colorKeyed = (flags & LWA_COLORKEY) != 0;
  s->colorKey = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  s->update();
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hWnd, HDC, POINT* dstPos, SIZE* size, HDC src, POINT* srcPos, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags) {
  Surface* s = LayeredSurface(hWnd);
  if (!s) return FALSE;
  if (dstPos || size) {
    const RECT rc = RectInParent(hWnd);
    const int x = dstPos ? dstPos->x : rc.left, y = dstPos ? dstPos->y : rc.top;
    const int cx = size ? size->cx : rc.right - rc.left, cy = size ? size->cy : rc.bottom - rc.top;
    SetWindowPos(hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  if (src) {
    const QImage* from = pf::gfx::DcImage(src);
    if (!from) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    for (HDC dc : s->dcs) pf::gfx::EndSurfacePainting(dc);
    QImage& image = s->Image();
    const QPoint at = srcPos ? QPoint(srcPos->x, srcPos->y) : QPoint();
    QImage part = from->copy(QRect(at, image.size()));
    if (!(flags & ULW_ALPHA) || (flags & ULW_OPAQUE)) {
      // No per-pixel alpha: the bitmap's alpha bytes mean nothing.
      part = part.convertToFormat(QImage::Format_RGB32);
    } else if (part.format() == QImage::Format_ARGB32) {
      part.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);  // the bitmap holds premultiplied pixels
    }
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, part);
    p.end();
    s->setWindowOpacity(blend && (flags & ULW_ALPHA) ? blend->SourceConstantAlpha / 255.0 : 1.0);
    s->colorKeyed = (flags & ULW_COLORKEY) != 0;
    s->colorKey = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  }
  s->update();
  return TRUE;
}
