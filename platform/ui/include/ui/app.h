// Starting the window system on the UI thread, and the loops that run on it.
#pragma once

#include <string>

#include "win/types.h"
#include "win/window.h"

namespace pf::ui {

// Makes the calling thread the UI thread: creates the Qt application unless
// one exists (on the offscreen platform when `offscreen` is set or there is
// no display: no $DISPLAY and no $WAYLAND_DISPLAY; then its one screen is
// 1920 x 1080, as a common desktop's), with Qt's own high-DPI
// scaling off, and installs the surface backend and the loop integration.
// From then on visible windows of this thread get a surface, and
// GetMessage/PeekMessage/WaitMessage here also serve Qt's events. `argc` and
// `argv` must outlive the application. False when Qt cannot start.
bool Start(int& argc, char** argv, bool offscreen = false);
// Removes every surface and the backend, and ends the Qt application when
// Start made it. Windows stay, surfaceless. On the UI thread.
void Stop();
bool Started();
bool IsOffscreen();
DWORD UiThreadId();

// Runs Qt's own event loop until WM_QUIT reaches the UI thread's queue;
// returns its exit code. Posted messages, paints and timers are dispatched
// from inside it.
int RunQtLoop();

// Writes a PNG of the window as shown (with its children). False when the
// window has no surface or the file cannot be written.
bool SaveWindowPicture(HWND hWnd, const std::wstring& path);

}  // namespace pf::ui
