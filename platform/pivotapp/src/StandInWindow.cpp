#include "StandInWindow.h"

#include "gfx/gdi.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace pivotapp {
namespace {

constexpr const wchar_t* kClassName = L"PivotappStandIn";
constexpr COLORREF kBackground = RGB(24, 28, 36);
constexpr COLORREF kTitle = RGB(230, 180, 60);
constexpr COLORREF kText = RGB(200, 205, 215);

std::wstring& Status() {
  static std::wstring status = L"Starting";
  return status;
}

void Paint(HWND h) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(h, &ps);
  if (dc) {
    RECT client{};
    GetClientRect(h, &client);
    HBRUSH back = CreateSolidBrush(kBackground);
    FillRect(dc, &client, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    HFONT title = CreateFont(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"微软雅黑");
    HFONT text = CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"微软雅黑");
    HGDIOBJ old = SelectObject(dc, title);
    SetTextColor(dc, kTitle);
    RECT line{32, 32, client.right - 32, 80};
    DrawText(dc, L"Pivotapp", -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, text);
    SetTextColor(dc, kText);
    RECT status{32, 96, client.right - 32, client.bottom - 32};
    DrawText(dc, Status().c_str(), -1, &status, DT_LEFT | DT_WORDBREAK);
    SelectObject(dc, old);
    DeleteObject(title);
    DeleteObject(text);
  }
  EndPaint(h, &ps);
}

LRESULT StandInProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

HWND CreateStandInWindow() {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StandInProc;
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
  return CreateWindowEx(WS_EX_APPWINDOW, kClassName, L"Pivotapp", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                        CW_USEDEFAULT, 960, 600, nullptr, nullptr, nullptr, nullptr);
}

void SetStandInStatus(HWND window, const std::wstring& status) {
  Status() = status;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

}  // namespace pivotapp
