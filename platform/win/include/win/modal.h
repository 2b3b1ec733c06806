// Loops the Windows way: waiting for messages and modal loops that nest.
#pragma once

#include <functional>

#include "win/message.h"
#include "win/window.h"

// Waits until the calling thread's queue has a message (sent messages are
// handled meanwhile); on the UI thread the window system's events are served too.
BOOL WaitMessage();

namespace pf {

// The modal loop of dialogs, popup menus and message boxes. Disables `owner`
// (when it is enabled), then takes and dispatches messages until `done()`
// is true or WM_QUIT arrives; WM_QUIT is posted again for the loop outside.
// `preTranslate` sees each message first and swallows it by returning true.
// Then re-enables the owner and activates it again. Nests. Returns false
// when WM_QUIT ended the loop. On the owner's thread only.
bool RunModalLoop(HWND owner, const std::function<bool()>& done,
                  const std::function<bool(MSG&)>& preTranslate = {});

}  // namespace pf
