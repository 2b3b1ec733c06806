#include "win/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "win/codepage.h"

namespace {

thread_local std::string t_loadError;

// References each handed-out handle holds, so an unknown value is refused
// instead of reaching the loader.
struct Registry {
  std::mutex mutex;
  std::unordered_map<void*, unsigned> refs;
};

Registry& Modules() {
  static Registry* registry = new Registry;  // outlives static destructors that free libraries
  return *registry;
}

void* MainProgram() {
  static void* main = dlopen(nullptr, RTLD_NOW);
  return main;
}

bool IsKnown(void* handle) {
  if (handle == MainProgram()) return true;
  Registry& r = Modules();
  std::lock_guard lock(r.mutex);
  return r.refs.count(handle) != 0;
}

link_map* LinkMapOf(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

std::string ProgramPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ModulePath(void* handle) {
  if (handle == nullptr || handle == MainProgram()) return ProgramPath();
  link_map* map = LinkMapOf(handle);
  if (!map || !map->l_name || !*map->l_name) return ProgramPath();
  std::string name = map->l_name;
  if (name[0] != '/') {
    // Loaded through a relative path: report it absolute as the original does.
    if (char* full = realpath(name.c_str(), nullptr)) {
      name = full;
      free(full);
    }
  }
  return name;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
  constexpr DWORD kKnown = DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH;
  // An empty name would give dlopen's handle of the program itself.
  if (!fileName || !*fileName || file || (flags & ~kKnown)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string path = win::WideToMultiByte(fileName, CP_UTF8);
  const int mode = ((flags & DONT_RESOLVE_DLL_REFERENCES) ? RTLD_LAZY : RTLD_NOW) | RTLD_LOCAL;
  void* handle = dlopen(path.c_str(), mode);
  if (!handle) {
    const char* why = dlerror();
    t_loadError = why ? why : "cannot load " + path;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  Registry& r = Modules();
  {
    std::lock_guard lock(r.mutex);
    ++r.refs[handle];
  }
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  void* handle = module ? static_cast<void*>(module) : MainProgram();
  if (!IsKnown(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Values below 0x10000 are ordinals on the original platform.
  if (reinterpret_cast<uintptr_t>(procName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(handle, procName);
  // dlsym also searches the module's dependencies; an export of a library it
  // links must not pass for one of its own (every module exports the same
  // entry names).
  Dl_info info;
  link_map* owner = nullptr;
  if (!symbol || !dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) ||
      owner != LinkMapOf(handle)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  void* handle = module;
  if (handle && handle == MainProgram()) return TRUE;
  Registry& r = Modules();
  {
    std::lock_guard lock(r.mutex);
    auto it = r.refs.find(handle);
    if (it == r.refs.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second == 0) r.refs.erase(it);
  }
  dlclose(handle);
  return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (moduleName) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(MainProgram());
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (module && !IsKnown(module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::wstring path = win::MultiByteToWide(ModulePath(module), CP_UTF8);
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  if (path.size() >= size) {
    path.copy(fileName, size - 1);
    fileName[size - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(fileName, path.size());
  fileName[path.size()] = L'\0';
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

namespace pf {
std::string LastModuleLoadError() { return t_loadError; }
}  // namespace pf
