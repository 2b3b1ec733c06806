// The notification-area icon (Shell_NotifyIcon subset). Mouse actions on the
// icon arrive as the callback message: wParam the icon id, lParam
// WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP or WM_LBUTTONDBLCLK.
#pragma once

#include "gfx/gditypes.h"
#include "win/window.h"

#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u
#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u
#define NIF_INFO 0x00000010u
#define NIIF_NONE 0x00000000u
#define NIIF_INFO 0x00000001u
#define NIIF_WARNING 0x00000002u
#define NIIF_ERROR 0x00000003u

struct NOTIFYICONDATA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  UINT uTimeout;
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};
using PNOTIFYICONDATA = NOTIFYICONDATA*;
using NOTIFYICONDATAW = NOTIFYICONDATA;
#define Shell_NotifyIconW Shell_NotifyIcon

// FALSE with ERROR_NOT_SUPPORTED where the desktop has no notification area
// (logged once), ERROR_NOT_FOUND for an icon never added,
// ERROR_ALREADY_EXISTS for one added twice.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);

namespace pf::ui {
// Sees every Shell_NotifyIcon call before it is served, also where there is no notification area (for
// tests of code that owns an icon); null removes it. UI thread only.
using TrayObserver = void (*)(DWORD message, const NOTIFYICONDATA& data);
void SetTrayObserver(TrayObserver observer);
}  // namespace pf::ui
