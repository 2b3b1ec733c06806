// The modal bracket every modal dialog of the terminal runs in: the main frame and the extra main frames
// stay disabled while any modal dialog is open, and the environment counts the open ones. UI thread only.
#pragma once

#include <functional>

#include "win/types.h"

// Runs `loop` inside the bracket and returns its result unchanged.
UINT RunInModalBracket(const std::function<UINT()>& loop);
