// Global memory blocks: what the clipboard takes and hands out.
#pragma once

#include "win/types.h"

using HGLOBAL = HANDLE;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A block of `bytes` (zeroed with GMEM_ZEROINIT); NULL when out of memory.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's memory; NULL (ERROR_INVALID_HANDLE) for a handle that is not a live block.
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
// NULL on success, the handle back when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL mem);
