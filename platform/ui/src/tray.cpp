// Notification-area icons over QSystemTrayIcon.
#include <QtGui/QPixmap>
#include <QtWidgets/QSystemTrayIcon>

#include <map>

#include "Lumberly/Logger.h"
#include "gfx/surface.h"
#include "ui/tray.h"
#include "ui_internal.h"

namespace pf::ui::detail {
namespace {

struct TrayIcon {
  QSystemTrayIcon* icon = nullptr;
  UINT callback = 0;
};

std::map<std::pair<HWND, UINT>, TrayIcon> g_icons;
pf::ui::TrayObserver g_observer = nullptr;

QString Text(const WCHAR* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return QString::fromWCharArray(s, static_cast<int>(n));
}

void Apply(TrayIcon& t, const NOTIFYICONDATA& d) {
  if (d.uFlags & NIF_MESSAGE) t.callback = d.uCallbackMessage;
  if (d.uFlags & NIF_ICON) {
    const QImage* img = pf::gfx::IconImage(d.hIcon);
    t.icon->setIcon(img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
  }
  if (d.uFlags & NIF_TIP) t.icon->setToolTip(Text(d.szTip, std::size(d.szTip)));
  if (d.uFlags & NIF_INFO) {
    const auto kind = d.dwInfoFlags == NIIF_WARNING ? QSystemTrayIcon::Warning
                      : d.dwInfoFlags == NIIF_ERROR ? QSystemTrayIcon::Critical
                      : d.dwInfoFlags == NIIF_INFO  ? QSystemTrayIcon::Information
                                                    : QSystemTrayIcon::NoIcon;
    t.icon->showMessage(Text(d.szInfoTitle, std::size(d.szInfoTitle)), Text(d.szInfo, std::size(d.szInfo)), kind,
                        static_cast<int>(d.uTimeout ? d.uTimeout : 10000));
  }
}

}  // namespace

void DropTrayIcons() {
  for (auto& [key, t] : g_icons) delete t.icon;
  g_icons.clear();
}

}  // namespace pf::ui::detail

using namespace pf::ui::detail;

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data) {
  if (!OnUiThread()) return FALSE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (g_observer) g_observer(message, *data);
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      Lumberly::CLogger::GetLogger(L"Platform")
          ->WriteLogLine(L"This desktop has no notification area: the tray icon is not shown", Lumberly::LOG_LEVEL_WARNING);
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const auto key = std::make_pair(data->hWnd, data->uID);
  auto it = g_icons.find(key);
  switch (message) {
    case NIM_ADD: {
      if (it != g_icons.end()) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
      }
      if (!IsWindow(data->hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      TrayIcon& t = g_icons[key];
      t.icon = new QSystemTrayIcon;
      const HWND hwnd = data->hWnd;
      const UINT id = data->uID;
      QObject::connect(t.icon, &QSystemTrayIcon::activated, [hwnd, id](QSystemTrayIcon::ActivationReason why) {
        auto found = g_icons.find(std::make_pair(hwnd, id));
        if (found == g_icons.end() || !found->second.callback) return;
        const LPARAM what = why == QSystemTrayIcon::DoubleClick ? WM_LBUTTONDBLCLK
                            : why == QSystemTrayIcon::Context   ? WM_RBUTTONUP
                            : why == QSystemTrayIcon::MiddleClick ? WM_MBUTTONUP
                                                                  : WM_LBUTTONUP;
        PostMessage(hwnd, found->second.callback, id, what);
      });
      Apply(t, *data);
      t.icon->show();
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == g_icons.end()) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
      }
      Apply(it->second, *data);
      return TRUE;
    case NIM_DELETE:
      if (it == g_icons.end()) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
      }
      delete it->second.icon;
      g_icons.erase(it);
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

void pf::ui::SetTrayObserver(TrayObserver observer) { g_observer = observer; }
