// The desktop work area (the screen without the task bar) for code that does not link the window layer.
// The window layer reports it with pf::SetWorkArea; until then it is a 1920 x 1040 desktop at the origin.
#pragma once

#include "win/types.h"

namespace pf {
void GetWorkArea(RECT& area);
void SetWorkArea(const RECT& area);
}  // namespace pf
