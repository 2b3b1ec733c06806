// Hot keys. The desktops this runs on do not hand system-wide key grabs to
// applications (Wayland never does, and the X11 grab would take the key from
// every other program), so a registered hot key fires while one of the
// terminal's windows has the keyboard; registering logs this once.
#pragma once

#include "win/window.h"

#define MOD_ALT 0x0001u
#define MOD_CONTROL 0x0002u
#define MOD_SHIFT 0x0004u
#define MOD_WIN 0x0008u
#define MOD_NOREPEAT 0x4000u

#ifndef ERROR_HOTKEY_ALREADY_REGISTERED
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409L
#endif
#ifndef ERROR_HOTKEY_NOT_REGISTERED
#define ERROR_HOTKEY_NOT_REGISTERED 1419L
#endif

// WM_HOTKEY (wParam id, lParam MAKELPARAM(modifiers, vk)) is posted to hWnd.
// FALSE with ERROR_HOTKEY_ALREADY_REGISTERED for a key combination or an
// (hWnd, id) already taken.
BOOL RegisterHotKey(HWND hWnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hWnd, int id);
