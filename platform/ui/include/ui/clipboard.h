// The clipboard, text formats only, on the UI thread. Blocks given to
// SetClipboardData belong to the clipboard from then on; blocks from
// GetClipboardData stay the clipboard's (valid until it changes or closes).
#pragma once

#include "win/globalmem.h"
#include "win/window.h"

#define CF_TEXT 1u           // code page 936 bytes
#define CF_UNICODETEXT 13u   // wchar_t text

// One opener at a time: FALSE (ERROR_ACCESS_DENIED) while another thread or
// window holds it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Only while open; NULL (ERROR_NOT_SUPPORTED) for other formats.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
