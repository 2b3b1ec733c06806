// File mappings backed by memory (the original's paging file), named ones
// shared with other processes (see win/handle.h for names and lifetime).
#pragma once

#include "win/handle.h"
#include "win/types.h"

#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define SEC_COMMIT 0x08000000u

#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

#define ERROR_INVALID_ADDRESS 487L
#define ERROR_MAPPED_ALIGNMENT 1132L

// Only INVALID_HANDLE_VALUE is accepted as `file`; the size must be nonzero.
// With a name that exists already, the existing mapping and its size are
// returned and GetLastError() is ERROR_ALREADY_EXISTS (0 when it was made).
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name);
// NULL with ERROR_FILE_NOT_FOUND when no mapping has that name. The access
// asked for here bounds the views mapped through this handle.
HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);

// `bytes` 0 maps to the end. The offset is a multiple of 64 KiB. Each view is
// its own address range and keeps the mapping alive until unmapped.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
// Takes the address MapViewOfFile returned; anything else fails with
// ERROR_INVALID_ADDRESS.
BOOL UnmapViewOfFile(LPCVOID baseAddress);
