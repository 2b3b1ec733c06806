// What the window classes keep per thread: the message being handled, the
// window being created, temporary objects, the menu being tracked.
#pragma once

#include "handlemaps.h"
#include "mfc/wnd.h"

namespace pf::mfc {

struct ThreadState {
  MSG lastSentMsg{};
  CWnd* pWndInit = nullptr;  // the object CreateEx binds to the next window that gets a message
  TempMap<HWND, CWnd, &CWnd::m_hWnd> tempWnds;
  HWND hTrackingWindow = nullptr;  // the owner of the popup menu being tracked
  HMENU hTrackingMenu = nullptr;
};

ThreadState& State();
PermanentMap<HWND, CWnd>& WindowMap();

}  // namespace pf::mfc
