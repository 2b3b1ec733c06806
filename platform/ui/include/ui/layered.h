// Layered (translucent) top-level windows: WS_EX_LAYERED plus either
// SetLayeredWindowAttributes (the window paints as usual) or
// UpdateLayeredWindow (the window's picture comes from a DC's bitmap).
#pragma once

#include "gfx/gditypes.h"
#include "win/windowpos.h"

#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u
#define ULW_COLORKEY 0x00000001u
#define ULW_ALPHA 0x00000002u
#define ULW_OPAQUE 0x00000004u

// LWA_ALPHA: the whole window at alpha/255; LWA_COLORKEY: pixels of `key`
// are see-through. FALSE (ERROR_INVALID_PARAMETER) without WS_EX_LAYERED.
BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags);
// Moves/sizes the window to dst/size when given and shows the source DC's
// bitmap from `src` in it: ULW_ALPHA with the bitmap's per-pixel alpha
// (premultiplied, AC_SRC_ALPHA) times blend->SourceConstantAlpha.
BOOL UpdateLayeredWindow(HWND hWnd, HDC dst, POINT* dstPos, SIZE* size, HDC src, POINT* srcPos, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags);
