// Screens from QScreen, as monitors and system metrics.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <climits>
#include <cmath>
#include <cwchar>
#include <array>
#include <string>

#include "ui/screen.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// Monitor handles are small values of their own: 0x4D00 + 4 * index + 1.
HMONITOR HandleOf(int index) { return index < 0 ? nullptr : reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x4D00 + index * 4 + 1)); }

QScreen* ScreenOf(HMONITOR m) {
  const auto v = reinterpret_cast<uintptr_t>(m);
  if (v < 0x4D01 || ((v - 0x4D01) % 4) != 0) return nullptr;
  const auto screens = QGuiApplication::screens();
  const qsizetype i = static_cast<qsizetype>((v - 0x4D01) / 4);
  return i < screens.size() ? screens[i] : nullptr;
}

int IndexOf(QScreen* s) { return s ? static_cast<int>(QGuiApplication::screens().indexOf(s)) : -1; }

QScreen* Primary() { return QGuiApplication::primaryScreen(); }

HMONITOR Nearest(const QRect& r, DWORD flags) {
  const auto screens = QGuiApplication::screens();
  QScreen* best = nullptr;
  long long bestArea = -1;
  for (QScreen* s : screens) {
    const QRect i = s->geometry().intersected(r);
    const long long area = i.isEmpty() ? 0 : static_cast<long long>(i.width()) * i.height();
    if (area > bestArea && area > 0) best = s, bestArea = area;
  }
  if (!best && flags == MONITOR_DEFAULTTONEAREST) {
    long long bestDist = LLONG_MAX;
    for (QScreen* s : screens) {
      const QPoint d = s->geometry().center() - r.center();
      const long long dist = static_cast<long long>(d.x()) * d.x() + static_cast<long long>(d.y()) * d.y();
      if (dist < bestDist) best = s, bestDist = dist;
    }
  }
  if (!best && flags == MONITOR_DEFAULTTOPRIMARY) best = Primary();
  return HandleOf(IndexOf(best));
}

}  // namespace
}  // namespace pf::ui::detail

using namespace pf::ui::detail;

int GetSystemMetrics(int index) {
  QScreen* s = Primary();
  const QRect screen = s ? s->geometry() : QRect(0, 0, 1920, 1080);
  const QRect work = s ? s->availableGeometry() : screen;
  QRect virt;
  for (QScreen* sc : QGuiApplication::screens()) virt |= sc->geometry();
  if (virt.isEmpty()) virt = screen;
  switch (index) {
    case SM_CXSCREEN: return screen.width();
    case SM_CYSCREEN: return screen.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_CXFULLSCREEN: return work.width();
    case SM_CYFULLSCREEN: return work.height() - 23;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXMAXIMIZED: return work.width() + 16;
    case SM_CYMAXIMIZED: return work.height() + 16;
    case SM_XVIRTUALSCREEN: return virt.left();
    case SM_YVIRTUALSCREEN: return virt.top();
    case SM_CXVIRTUALSCREEN: return virt.width();
    case SM_CYVIRTUALSCREEN: return virt.height();
    case SM_CMONITORS: return static_cast<int>(QGuiApplication::screens().size());
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, PVOID pvParam, UINT) {
  if (action != SPI_GETWORKAREA || !pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QScreen* s = Primary();
  *static_cast<RECT*>(pvParam) = ToRect(s ? s->availableGeometry() : QRect(0, 0, 1920, 1080));
  return TRUE;
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
  RECT rc{};
  if (!GetWindowRect(hWnd, &rc)) return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(IndexOf(Primary()));
  POINT origin{rc.left, rc.top};
  if (const HWND parent = GetAncestor(hWnd, GA_PARENT)) ClientToScreen(parent, &origin);
  return MonitorFromRect(std::array<RECT, 1>{RECT{origin.x, origin.y, origin.x + rc.right - rc.left, origin.y + rc.bottom - rc.top}}.data(), flags);
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) { return Nearest(QRect(pt.x, pt.y, 1, 1), flags); }

HMONITOR MonitorFromRect(const RECT* rc, DWORD flags) {
  if (!rc) return nullptr;
  return Nearest(QRect(rc->left, rc->top, std::max<LONG>(1, rc->right - rc->left), std::max<LONG>(1, rc->bottom - rc->top)), flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  QScreen* s = ScreenOf(monitor);
  if (!s || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = ToRect(s->geometry());
  info->rcWork = ToRect(s->availableGeometry());
  info->dwFlags = s == Primary() ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEX)) {
    const std::wstring name = L"\\\\.\\DISPLAY" + std::to_wstring(IndexOf(s) + 1);
    std::wcsncpy(static_cast<MONITORINFOEX*>(info)->szDevice, name.c_str(), 31);
    static_cast<MONITORINFOEX*>(info)->szDevice[31] = 0;
  }
  return TRUE;
}

UINT GetDpiForWindow(HWND hWnd) {
  QScreen* s = nullptr;
  if (QWidget* w = SurfaceFor(hWnd)) s = w->screen();
  if (!s) s = Primary();
  return s ? static_cast<UINT>(std::lround(s->logicalDotsPerInch())) : 96;
}
