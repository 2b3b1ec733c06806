// An almost fully transparent pop-up over the main frame while a window that must be answered first is
// shown: clicks on the frame are swallowed without activating it. Shows and hides nest.
// Thread: UI thread (the window belongs to the thread that first asked for it).
#pragma once

#include "win/window.h"

class CEmptyWindow {
 public:
  static constexpr const wchar_t* m_szEmptyWndClassName = L"EmptyWindow";

  // Registers the class and creates the hidden window on first use.
  static CEmptyWindow& GetInstance();

  // Covers the frame window of the environment and returns the overlay's handle; null when the overlay
  // is already shown (the count still grows), when it has no window or there is no environment.
  HWND ShowWnd();
  // One less show; hidden when none is left.
  void HideWnd();
  // Moves the overlay onto the frame window's rectangle.
  void ResetWndPosition();
  HWND GetSafeHwnd() const { return m_hWnd; }
  int ShowCount() const { return m_nShowCount; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  CEmptyWindow();
  ~CEmptyWindow();
  bool CoverFrame();
  static LRESULT ClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_hWnd = nullptr;
  int m_nShowCount = 0;
};
