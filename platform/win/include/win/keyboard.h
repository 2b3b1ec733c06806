// Keyboard state and key names with the original platform's rules. The state is what the window layer
// last reported (pf::SetKeyDown); without a window layer every key reads as up. Key names are those of a
// US English layout (scan code set 1).
#pragma once

#include "win/types.h"

#ifndef MAPVK_VK_TO_VSC
#define MAPVK_VK_TO_VSC 0u
#define MAPVK_VSC_TO_VK 1u
#endif

// High bit set while the key is down; low bit the toggle state (not tracked: 0).
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
// MAPVK_VK_TO_VSC and MAPVK_VSC_TO_VK; 0 when there is no translation or for other map types.
UINT MapVirtualKeyW(UINT code, UINT mapType);
// lParam as in WM_KEYDOWN: scan code in bits 16-23, extended-key flag in bit 24. Returns the length of
// the name copied (cut to size - 1), 0 when the key has no name.
int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size);

#define MapVirtualKey MapVirtualKeyW
#define GetKeyNameText GetKeyNameTextW

namespace pf {
// Called by the window layer as keys go down and up (VK_SHIFT/VK_CONTROL/VK_MENU and their sided forms
// both count).
void SetKeyDown(int virtualKey, bool down);
}  // namespace pf
