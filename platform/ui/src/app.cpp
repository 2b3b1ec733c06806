// Starting and stopping the window system on the UI thread.
#include <QtCore/QByteArray>
#include <QtCore/QTemporaryFile>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include <atomic>
#include <vector>

#include "Lumberly/Logger.h"
#include "ui/app.h"
#include "ui/qt_seam.h"
#include "ui_internal.h"
#include "win/codepage.h"
#include "win/surface_backend.h"

namespace pf::ui::detail {
bool OnUiThread() {
  if (GetCurrentThreadId() == pf::ui::UiThreadId() && pf::ui::Started()) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}
pf::SurfaceBackend* MakeBackend();
void DropBackend();
void DestroyAllSurfaces();
}  // namespace pf::ui::detail

namespace pf::ui {
namespace {

QApplication* g_ownApp = nullptr;
std::atomic<DWORD> g_uiThread{0};
bool g_offscreen = false;

// Without a display the program still lays itself out for a common desktop screen (the offscreen
// platform's own screen is a small square); the file must exist while the application starts.
bool UseDesktopSizedOffscreenScreen(QTemporaryFile& config) {
  if (!config.open()) return false;
  config.write(R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  config.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
  return true;
}

}  // namespace

bool Start(int& argc, char** argv, bool offscreen) {
  if (g_uiThread) return g_uiThread == GetCurrentThreadId();
  // The frame scales for its own DPI.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  const bool noDisplay = qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty();
  if (!QCoreApplication::instance()) {
    QTemporaryFile screenConfig;
    if (offscreen) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (noDisplay && qgetenv("QT_QPA_PLATFORM").isEmpty() && !UseDesktopSizedOffscreenScreen(screenConfig)) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    g_ownApp = new QApplication(argc, argv);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    Lumberly::CLogger::GetLogger(L"Platform")->WriteLogLine(L"The Qt application is not a widget application; no windows can be shown", Lumberly::LOG_LEVEL_ERROR);
    return false;
  }
  g_offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  QApplication::setQuitOnLastWindowClosed(false);
  g_uiThread = GetCurrentThreadId();
  pf::SetSurfaceBackend(detail::MakeBackend());
  detail::InstallLoop();
  detail::WatchScreens();
  return true;
}

void Stop() {
  if (!g_uiThread || g_uiThread != GetCurrentThreadId()) return;
  pf::SetSurfaceBackend(nullptr);
  detail::DestroyAllSurfaces();
  detail::RemoveLoop();
  detail::DropClipboard();
  detail::DropTrayIcons();
  detail::DropHotKeys();
  detail::DropCursors();
  detail::DropCaret();
  detail::DropIme();
  detail::DropBackend();
  g_uiThread = 0;
  delete g_ownApp;
  g_ownApp = nullptr;
}

bool Started() { return g_uiThread != 0; }
bool IsOffscreen() { return g_offscreen; }
DWORD UiThreadId() { return g_uiThread; }

bool SaveWindowPicture(HWND hWnd, const std::wstring& path) {
  if (!detail::OnUiThread()) return false;
  QWidget* w = WidgetOf(hWnd);
  if (!w) return false;
  const QPixmap picture = w->grab();
  return picture.save(QString::fromStdWString(path), "PNG");
}

}  // namespace pf::ui
