// Screens from QScreen, as monitors and system metrics. The UI thread keeps
// a copy of the screens' geometry, so any thread may ask.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <array>
#include <climits>
#include <cmath>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

#include "ui/screen.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

struct ScreenInfo {
  QRect geometry;
  QRect available;
  UINT dpi;
};

struct Screens {
  std::mutex m;
  std::vector<ScreenInfo> list;  // the primary screen first
};

Screens& Copy() {
  static Screens* s = new Screens;
  return *s;
}

// On the UI thread, whenever Qt's screens change.
void Refresh() {
  std::vector<ScreenInfo> list;
  QScreen* primary = QGuiApplication::primaryScreen();
  auto add = [&](QScreen* s) {
    list.push_back(ScreenInfo{s->geometry(), s->availableGeometry(), static_cast<UINT>(std::lround(s->logicalDotsPerInch()))});
  };
  if (primary) add(primary);
  for (QScreen* s : QGuiApplication::screens())
    if (s != primary) add(s);
  std::lock_guard lock(Copy().m);
  Copy().list = std::move(list);
}

std::vector<ScreenInfo> Snapshot() {
  std::lock_guard lock(Copy().m);
  if (Copy().list.empty()) return {ScreenInfo{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 96}};
  return Copy().list;
}

RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// Monitor handles are small values of their own: 0x4D00 + 4 * index + 1.
HMONITOR HandleOf(int index) { return index < 0 ? nullptr : reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x4D00 + index * 4 + 1)); }

int IndexOfHandle(HMONITOR m, size_t count) {
  const auto v = reinterpret_cast<uintptr_t>(m);
  if (v < 0x4D01 || ((v - 0x4D01) % 4) != 0) return -1;
  const size_t i = (v - 0x4D01) / 4;
  return i < count ? static_cast<int>(i) : -1;
}

HMONITOR Nearest(const QRect& r, DWORD flags) {
  const auto screens = Snapshot();
  int best = -1;
  long long bestArea = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const QRect in = screens[i].geometry.intersected(r);
    const long long area = in.isEmpty() ? 0 : static_cast<long long>(in.width()) * in.height();
    if (area > bestArea) best = static_cast<int>(i), bestArea = area;
  }
  if (best < 0 && flags == MONITOR_DEFAULTTONEAREST) {
    long long bestDist = LLONG_MAX;
    for (size_t i = 0; i < screens.size(); ++i) {
      const QPoint d = screens[i].geometry.center() - r.center();
      const long long dist = static_cast<long long>(d.x()) * d.x() + static_cast<long long>(d.y()) * d.y();
      if (dist < bestDist) best = static_cast<int>(i), bestDist = dist;
    }
  }
  if (best < 0 && flags == MONITOR_DEFAULTTOPRIMARY) best = 0;
  return HandleOf(best);
}

}  // namespace

void WatchScreens() {
  Refresh();
  auto watch = [](QScreen* s) {
    QObject::connect(s, &QScreen::geometryChanged, [] { Refresh(); });
    QObject::connect(s, &QScreen::availableGeometryChanged, [] { Refresh(); });
    QObject::connect(s, &QScreen::logicalDotsPerInchChanged, [] { Refresh(); });
  };
  for (QScreen* s : QGuiApplication::screens()) watch(s);
  auto* app = qGuiApp;
  QObject::connect(app, &QGuiApplication::screenAdded, [watch](QScreen* s) {
    watch(s);
    Refresh();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, [] { Refresh(); });
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, [] { Refresh(); });
}

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

int GetSystemMetrics(int index) {
  const auto screens = Snapshot();
  const QRect screen = screens.front().geometry;
  const QRect work = screens.front().available;
  QRect virt;
  for (const ScreenInfo& s : screens) virt |= s.geometry;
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
    case SM_CMONITORS: return static_cast<int>(screens.size());
    default: return 0;
  }
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
  RECT rc{};
  if (!GetWindowRect(hWnd, &rc)) return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
  POINT origin{rc.left, rc.top};
  if (const HWND parent = GetAncestor(hWnd, GA_PARENT)) ClientToScreen(parent, &origin);
  const RECT onScreen{origin.x, origin.y, origin.x + rc.right - rc.left, origin.y + rc.bottom - rc.top};
  return MonitorFromRect(&onScreen, flags);
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) { return Nearest(QRect(pt.x, pt.y, 1, 1), flags); }

HMONITOR MonitorFromRect(const RECT* rc, DWORD flags) {
  if (!rc) return nullptr;
  return Nearest(QRect(rc->left, rc->top, std::max<LONG>(1, rc->right - rc->left), std::max<LONG>(1, rc->bottom - rc->top)), flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  const auto screens = Snapshot();
  const int i = IndexOfHandle(monitor, screens.size());
  if (i < 0 || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = ToRect(screens[static_cast<size_t>(i)].geometry);
  info->rcWork = ToRect(screens[static_cast<size_t>(i)].available);
  info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEX)) {
    const std::wstring name = L"\\\\.\\DISPLAY" + std::to_wstring(i + 1);
    std::wcsncpy(static_cast<MONITORINFOEX*>(info)->szDevice, name.c_str(), 31);
    static_cast<MONITORINFOEX*>(info)->szDevice[31] = 0;
  }
  return TRUE;
}

UINT GetDpiForWindow(HWND hWnd) {
  const auto screens = Snapshot();
  const int i = IndexOfHandle(MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY), screens.size());
  return i < 0 ? 96 : screens[static_cast<size_t>(i)].dpi;
}
