// Virtual keys, scan codes and key names with the original platform's rules, for a US English layout
// (scan code set 1). The key state is in win/input.h.
#pragma once

#include "win/types.h"

#ifndef MAPVK_VK_TO_VSC
#define MAPVK_VK_TO_VSC 0u
#define MAPVK_VSC_TO_VK 1u
#endif

// MAPVK_VK_TO_VSC and MAPVK_VSC_TO_VK; 0 when there is no translation or for other map types.
UINT MapVirtualKeyW(UINT code, UINT mapType);
// lParam as in WM_KEYDOWN: scan code in bits 16-23, extended-key flag in bit 24. Returns the length of
// the name copied (cut to size - 1), 0 when the key has no name.
int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size);

#define MapVirtualKey MapVirtualKeyW
#define GetKeyNameText GetKeyNameTextW
