#include "win/sysinfo.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>

#include "win/path.h"

BOOL GetVersionExW(OSVERSIONINFOEXW* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD size = info->dwOSVersionInfoSize;
  std::memset(info, 0, sizeof *info);
  info->dwOSVersionInfoSize = size;
  info->dwMajorVersion = 10;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 19045;
  info->dwPlatformId = 2;  // VER_PLATFORM_WIN32_NT
  info->wProductType = VER_NT_WORKSTATION;
  return TRUE;
}

namespace pf {

std::wstring ModuleFileOfAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  char resolved[PATH_MAX];
  // The main program reports its name as started; the loader's own path for it is /proc/self/exe.
  const char* name = info.dli_fname;
  if (!std::strchr(name, '/')) name = "/proc/self/exe";
  if (!realpath(name, resolved)) return {};
  return win::FromNativePath(resolved);
}

}  // namespace pf
