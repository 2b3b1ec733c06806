// A message-only window standing for a requester or the quote module's window, and what it was posted.
#pragma once

#include <tuple>
#include <vector>

#include "win/message.h"
#include "win/window.h"

namespace infotest {

inline HWND MakeMessageWindow() {
  static const ATOM atom = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"InfoServerTestWindow";
    return RegisterClass(&wc);
  }();
  (void)atom;
  return CreateWindowEx(0, L"InfoServerTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

inline std::vector<std::tuple<UINT, WPARAM, LPARAM>> Posted(HWND window) {
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> out;
  MSG m;
  while (PeekMessage(&m, window, 0, 0, PM_REMOVE)) out.emplace_back(m.message, m.wParam, m.lParam);
  return out;
}

}  // namespace infotest
