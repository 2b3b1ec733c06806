// Loading shared libraries by the original platform's names, over dlopen.
// An HMODULE is the dlopen handle; functions given a handle they did not hand
// out refuse it instead of passing it to the loader. Wide paths are UTF-8 on
// disk; a name without a slash is searched like dlopen does (our own folder
// first through the libraries' run path).
#pragma once

#include <string>

#include "win/types.h"

// void(*)() rather than the original's INT_PTR(*)(): the compiler accepts a cast
// from it to any function type without a warning, and it is never called as is.
using FARPROC = void (*)();

#ifndef DONT_RESOLVE_DLL_REFERENCES
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#endif
#ifndef LOAD_WITH_ALTERED_SEARCH_PATH
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u
#endif

// Fails with ERROR_MOD_NOT_FOUND (the loader's message in
// pf::LastModuleLoadError). Every successful call adds one reference that one
// FreeLibrary gives back.
HMODULE LoadLibraryW(LPCWSTR fileName);
// Flags: 0, LOAD_WITH_ALTERED_SEARCH_PATH (the loader always resolves a
// library's own dependencies from its run path), DONT_RESOLVE_DLL_REFERENCES
// (lazy binding; constructors still run). Other flags or a file handle fail
// with ERROR_INVALID_PARAMETER.
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
// Finds only symbols the module itself defines, never one of its
// dependencies'. Ordinals are not supported (ERROR_PROC_NOT_FOUND); a handle
// not from LoadLibrary/GetModuleHandle fails with ERROR_INVALID_HANDLE.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// ERROR_INVALID_HANDLE for a handle that holds no reference.
BOOL FreeLibrary(HMODULE module);
// Only null (the program itself) is supported; a name fails with
// ERROR_MOD_NOT_FOUND. The handle holds no reference.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Null module: the program (/proc/self/exe). Returns the length without the
// terminator. When the buffer is too small the name is cut to size - 1
// characters plus the terminator, the result is size and the last error is
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

namespace pf {
// The loader's message of the calling thread's last failed LoadLibrary.
std::string LastModuleLoadError();
}  // namespace pf
