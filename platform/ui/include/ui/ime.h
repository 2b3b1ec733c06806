// The input method: composition results reach the focus window as
// WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_RESULTSTR, read with
// ImmGetCompositionStringW while it is handled), WM_IME_ENDCOMPOSITION, sent
// in that order; DefWindowProc turns the result into WM_IME_CHAR and WM_CHAR.
// The text under composition comes before that as WM_IME_COMPOSITION with
// GCS_COMPSTR | GCS_CURSORPOS (after one WM_IME_STARTCOMPOSITION); a
// composition dropped without commit ends with WM_IME_COMPOSITION lParam 0
// and WM_IME_ENDCOMPOSITION.
// The candidate window is placed at the composition window position set for
// the window, else at the caret.
#pragma once

#include "win/message.h"
#include "win/window.h"

struct HIMC__;
using HIMC = HIMC__*;

#define WM_IME_SETCONTEXT 0x0281
#define WM_IME_NOTIFY 0x0282
#define WM_IME_CHAR 0x0286

#define GCS_COMPSTR 0x0008u
#define GCS_CURSORPOS 0x0080u
#define GCS_RESULTREADSTR 0x0200u
#define GCS_RESULTSTR 0x0800u

#define CFS_DEFAULT 0x0000u
#define CFS_RECT 0x0001u
#define CFS_POINT 0x0002u
#define CFS_FORCE_POSITION 0x0020u
#define CFS_CANDIDATEPOS 0x0040u
#define CFS_EXCLUDE 0x0080u

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
struct CANDIDATEFORM {
  DWORD dwIndex;
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};

// The window's input context; NULL when ImmAssociateContext took it away.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC context);
// NULL switches the input method off for the window; returns the old context.
HIMC ImmAssociateContext(HWND hWnd, HIMC context);
// GCS_RESULTSTR: the committed text, GCS_COMPSTR the text under composition,
// in bytes of wchar_t (no terminator); with bytes 0 only the size.
// GCS_CURSORPOS: the cursor within the composition, in characters.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes);
// Client coordinates of the context's window.
BOOL ImmSetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
BOOL ImmSetCandidateWindow(HIMC context, CANDIDATEFORM* form);
