// Window and thread timers, run on the replaceable clock (win/clock.h).
#pragma once

#include "win/message.h"
#include "win/types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

// A timer of the calling thread. hWnd must be one of its windows, or NULL for
// a thread timer: then an id that names none of the thread's timers gets a new
// id. Setting an existing timer re-arms it. Elapse is clamped to
// USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. WM_TIMER is made when the queue has
// nothing else and is never queued twice; DispatchMessage calls `proc` when
// given, else the window procedure. Returns the id (nonzero), 0 on failure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
