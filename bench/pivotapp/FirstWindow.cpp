// The baseline of the start-up benchmark: start the window system offscreen, show and paint one
// window of the main window's size, save its picture as the host does, say so, and wait for SIGTERM.
#include <signal.h>

#include <cstdio>
#include <string>

#include "gfx/gdi.h"
#include "ui/app.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/window.h"

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH brush = CreateSolidBrush(RGB(54, 58, 69));
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  if (!pf::ui::Start(argc, argv, true)) return 1;
  WNDCLASS wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = L"FirstWindow";
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, L"FirstWindow", L"first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 800, nullptr,
                          nullptr, nullptr, nullptr);
  UpdateWindow(h);
  const std::wstring path = L"/tmp/startup_baseline_window_" + std::to_wstring(getpid()) + L".png";
  pf::ui::SaveWindowPicture(h, path);
  std::printf("painted\n");
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  DestroyWindow(h);
  pf::ui::Stop();
  std::remove(std::string(path.begin(), path.end()).c_str());
  return 0;
}
