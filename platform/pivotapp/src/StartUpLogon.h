// The start-up passport login, run once the main frame is up.
#pragma once

#include "win/types.h"

namespace pivotapp {

enum class StartUpLogon {
  kLoggedOn,  // the login dialog ended with a login
  kClosed,    // the login dialog was closed (it starts the guest quote connection itself)
  kGuest,     // no login dialog in this build: the terminal went on as a guest
};

// Runs the passport login dialog modally over `frame` as a start-up login. Without that dialog the
// terminal goes on as a guest, as closing a start-up login does: the quote links start without a
// passport user.
StartUpLogon RunStartUpLogon(HWND frame);

}  // namespace pivotapp
