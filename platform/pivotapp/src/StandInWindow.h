// The host's own top-level window, shown until the frame makes the main
// window: it says which start-up step the host is at.
//
// Thread: the UI thread only.
#pragma once

#include <string>

#include "win/window.h"

namespace pivotapp {

// Registers the class and makes the visible window; NULL when it cannot.
// Closing the window ends the host's message loop.
HWND CreateStandInWindow();
// The line of text the window shows; repaints it.
void SetStandInStatus(HWND window, const std::wstring& status);

}  // namespace pivotapp
