// Standard cursors as handles, and SetCursor on the window under the mouse.
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <unordered_map>

#include "gfx/surface.h"
#include "ui/cursor.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

struct CursorEntry {
  WORD id;
  Qt::CursorShape shape;
};

constexpr CursorEntry kStandard[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor},
};

// Standard cursor handles: small values of their own, never GDI objects.
HCURSOR StandardHandle(size_t index) { return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x7F00 + index * 4 + 1)); }

bool StandardShape(HCURSOR c, Qt::CursorShape* shape) {
  const auto v = reinterpret_cast<uintptr_t>(c);
  if (v < 0x7F00 || ((v - 0x7F00 - 1) % 4) != 0) return false;
  const size_t i = (v - 0x7F00 - 1) / 4;
  if (i >= std::size(kStandard)) return false;
  *shape = kStandard[i].shape;
  return true;
}

HWND g_mouseWindow = nullptr;
HCURSOR g_cursor = nullptr;

QCursor ToQCursor(HCURSOR c) {
  Qt::CursorShape shape;
  if (!c) return QCursor(Qt::BlankCursor);
  if (StandardShape(c, &shape)) return QCursor(shape);
  QPoint hot;
  if (const QImage* img = pf::gfx::IconImage(c, &hot)) return QCursor(QPixmap::fromImage(*img), hot.x(), hot.y());
  return QCursor(Qt::ArrowCursor);
}

}  // namespace

void SetMouseWindow(HWND hwnd) { g_mouseWindow = hwnd; }
void DropCursors() {
  g_mouseWindow = nullptr;
  g_cursor = nullptr;
}

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) {
  const auto id = reinterpret_cast<uintptr_t>(name);
  if (!instance && id <= 0xFFFF) {
    for (size_t i = 0; i < std::size(kStandard); ++i)
      if (kStandard[i].id == id) return StandardHandle(i);
  }
  SetLastError(ERROR_NOT_FOUND);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  if (!OnUiThread()) return nullptr;
  const HCURSOR old = g_cursor;
  g_cursor = cursor;
  if (Surface* s = SurfaceFor(g_mouseWindow)) s->setCursor(ToQCursor(cursor));
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt || !OnUiThread()) return FALSE;
  const QPoint p = QCursor::pos();
  *pt = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!OnUiThread()) return FALSE;
  QCursor::setPos(x, y);
  return TRUE;
}
