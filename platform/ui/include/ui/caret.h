// The system caret: one per UI thread, drawn inverted over its window's
// client area and blinking; the input method's candidate window follows it.
#pragma once

#include "gfx/gditypes.h"
#include "win/window.h"

// Replaces any caret; hidden until ShowCaret. `bitmap` NULL: a solid block
// of width x height (0 takes one pixel / the default height of 16).
BOOL CreateCaret(HWND hWnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Client coordinates of the caret's window.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pt);
// Counted as on the original platform: n hides need n shows. hWnd NULL or
// the caret's window.
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
UINT GetCaretBlinkTime();
