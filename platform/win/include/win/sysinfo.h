// The system's version as the terminal asks for it, and the file of the loaded module that holds an
// address.
#pragma once

#include <string>

#include "win/types.h"

#define VER_NT_WORKSTATION 1
#define VER_NT_SERVER 3

struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};

// The layer reports the desktop system the terminal is built for: 10.0, build 19045, a workstation.
// FALSE (ERROR_INVALID_PARAMETER) when the size field is not that of the record.
BOOL GetVersionExW(OSVERSIONINFOEXW* info);

namespace pf {
// Full path of the executable or shared library that holds `address`; empty when none does.
std::wstring ModuleFileOfAddress(const void* address);
}  // namespace pf
