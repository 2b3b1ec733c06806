#include "loadwell/ModuleLoaderManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Lumberly/Logger.h"
#include "win/codepage.h"
#include "win/module.h"
#include "win/path.h"

namespace {

namespace fs = std::filesystem;

using GetClassObjectFn = int (*)(IUnknown** out, const wchar_t* classId);

std::string Utf8(std::wstring_view text) { return win::WideToMultiByte(text, CP_UTF8); }
std::wstring Wide(std::string_view text) { return win::MultiByteToWide(text, CP_UTF8); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                std::tolower(static_cast<unsigned char>(y)); });
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

// The file name on disk that a module name stands for.
std::string DiskName(const std::string& name) {
  if (EndsWithNoCase(name, ".dll")) return "lib" + name.substr(0, name.size() - 4) + ".so";
  return name;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ProgramFolder() {
  std::wstring path(4096, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return fs::path(Utf8(path)).parent_path().string();
}

void Log(const wchar_t* logger, int level, const std::wstring& text) {
  Lumberly::CLogger::GetLogger(logger)->WriteLogLine(text.c_str(), level);
}

}  // namespace

struct CModuleLoaderManager::Impl {
  struct Module {
    std::string path;
    HMODULE handle;
    GetClassObjectFn getClassObject;  // null when the library serves no class ids
  };

  std::string folder;
  std::mutex mutex;
  std::vector<Module> modules;  // in load order
};

CModuleLoaderManager::CModuleLoaderManager(const wchar_t* moduleFolder) : m_impl(std::make_unique<Impl>()) {
  m_impl->folder = moduleFolder ? Utf8(moduleFolder) : ProgramFolder();
}

CModuleLoaderManager::~CModuleLoaderManager() = default;

int CModuleLoaderManager::AddMoudle(const wchar_t* file) {
  static constexpr const wchar_t* kLogger = L"CModuleLoaderManager::AddMoudle";
  if (!file || !*file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring name = file;
  // Only plain file names: nothing may reach outside the module folder.
  if (name.find_first_of(L"/\\:") != std::wstring::npos || name.find(L"..") != std::wstring::npos) {
    Log(kLogger, Lumberly::LOG_LEVEL_ERROR, L"Refused " + name + L": not a plain file name of the module folder");
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // Letter case need not match, as on the original platform. Without a
  // known folder nothing is loaded (an empty one would mean the root).
  const std::string path =
      m_impl->folder.empty() ? std::string() : win::ToNativePath(Wide(m_impl->folder + "/" + DiskName(Utf8(name))));
  if (path.empty() || !IsRegularFile(path)) {
    Log(kLogger, Lumberly::LOG_LEVEL_ERROR,
        L"Cannot load " + name + L": no " + Wide(DiskName(Utf8(name))) + L" in " + Wide(m_impl->folder));
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }

  std::lock_guard lock(m_impl->mutex);
  for (const auto& m : m_impl->modules) {
    if (m.path == path) {
      SetLastError(ERROR_SUCCESS);
      return 1;
    }
  }
  HMODULE handle = LoadLibraryW(Wide(path).c_str());
  if (!handle) {
    const DWORD error = GetLastError();
    Log(kLogger, Lumberly::LOG_LEVEL_ERROR, L"Cannot load " + name + L": " + Wide(pf::LastModuleLoadError()));
    SetLastError(error);
    return 0;
  }
  auto fn = reinterpret_cast<GetClassObjectFn>(GetProcAddress(handle, "GetClassObject"));
  m_impl->modules.push_back({path, handle, fn});
  Log(kLogger, Lumberly::LOG_LEVEL_INFO,
      L"Loaded " + name + L" from " + Wide(path) + (fn ? L"" : L" (serves no class ids)"));
  SetLastError(ERROR_SUCCESS);
  return 1;
}

int CModuleLoaderManager::GetClassObject(const wchar_t* classId, void** out) {
  if (!out || *out || !classId) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<GetClassObjectFn> makers;
  {
    std::lock_guard lock(m_impl->mutex);
    for (const auto& m : m_impl->modules)
      if (m.getClassObject) makers.push_back(m.getClassObject);
  }
  // Called without the lock: a constructor may ask this manager for more.
  for (GetClassObjectFn make : makers) {
    IUnknown* object = nullptr;
    if (make(&object, classId) == S_OK && object) {
      *out = object;
      SetLastError(ERROR_SUCCESS);
      return 1;
    }
  }
  Log(L"CModuleLoaderManager::GetClassObject", Lumberly::LOG_LEVEL_WARNING,
      L"No loaded module serves " + std::wstring(classId));
  SetLastError(ERROR_NOT_FOUND);
  return 0;
}

HRESULT CModuleLoaderManager::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (!IsEqualIID(riid, IID_IUnknown)) return E_FAIL;
  AddRef();
  *ppvObject = static_cast<IUnknown*>(this);
  return S_OK;
}

ULONG CModuleLoaderManager::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG CModuleLoaderManager::Release() {
  const LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}
