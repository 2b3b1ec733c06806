#include "Marketcore/ConfigRoot.h"

#include <cwchar>

#include "Marketcore/Md5.h"
#include "win/codepage.h"
#include "win/module.h"
#include "win/path.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/shellfolder.h"

namespace configroot {

const wchar_t* const kCopyLogItems[kCopyLogItemCount] = {
    L"config\\Template",
    L"config\\User",
    L"Data\\config",
    L"Trade\\config",
    L"js\\config",
    L"config\\logonserverapipathbackup.json",
    L"config\\logonserverapipathbackuplive.json",
    L"config\\logonuserprofile.xml",
    L"config\\logonusersetprofile2.ini",
    L"config\\market_info_v2.xml",
    L"config\\market_info_v2_fut.xml",
    L"config\\pc-iprange-skeleton.xml",
    L"config\\pc-pc-iprange-skeleton-gray.xml",
    L"config\\serverliststatus.ini",
    L"config\\navi.xml",
    L"config\\install.ini",
    L"data\\ownindicator.data",
};

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasParentStep(const std::wstring& path) {
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (path.compare(start, i - start, L"..") == 0 && i - start == 2) return true;
      start = i + 1;
    }
  }
  return false;
}

// A stored root serves only as an absolute path to an existing folder that cannot climb out of itself.
bool IsUsableRoot(const std::wstring& root) {
  return !root.empty() && !PathIsRelativeW(root.c_str()) && !HasParentStep(root) &&
         PathIsDirectoryW(root.c_str());
}

}  // namespace

std::wstring ExeDirectoryOf(const wchar_t* modulePath) {
  if (modulePath == nullptr || std::wcslen(modulePath) >= MAX_PATH) return std::wstring();
  wchar_t buf[MAX_PATH] = {};
  std::wcscpy(buf, modulePath);
  if (!PathRemoveFileSpecW(buf)) return std::wstring();
  return buf;
}

std::wstring InstallKeyOf(const std::wstring& exeDir) {
  std::wstring text = exeDir + L"\\..\\";
  // A program folder too long to take the parent step has no install folder.
  if (text.size() >= MAX_PATH) text.clear();
  if (!text.empty()) {
    wchar_t canonical[MAX_PATH] = {};
    if (PathCanonicalizeW(canonical, text.c_str())) text = canonical;
  }
  if (!text.empty() && IsSeparator(text.back())) text.pop_back();
  const std::string ansi = win::WideToMultiByte(text, CP_ACP);
  const std::string digest = GetMd5String(ansi);
  return std::wstring(digest.begin(), digest.end());
}

bool ReadUserConfigRootFor(const std::wstring& exeDir, std::wstring& root) {
  const std::wstring key = InstallKeyOf(exeDir);
  HKEY hkey = nullptr;
  const std::wstring subKey = L"SOFTWARE\\VZ\\" + key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &hkey, nullptr) == ERROR_SUCCESS) {
    wchar_t value[1024] = {};
    DWORD size = 512 * sizeof(wchar_t);  // 511 characters and the terminator
    if (RegQueryValueExW(hkey, L"configPath", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size) ==
        ERROR_SUCCESS) {
      value[511] = 0;
      root = value;
    }
    RegCloseKey(hkey);
  }

  std::wstring settingsFile;
  LPWSTR publicDocs = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_PublicDocuments, 0, nullptr, &publicDocs) == S_OK && publicDocs != nullptr)
    settingsFile = std::wstring(publicDocs) + L"\\QvDerurir\\UserConfig.ini";
  if (publicDocs != nullptr) CoTaskMemFree(publicDocs);
  if (settingsFile.empty()) return false;

  wchar_t saved[MAX_PATH] = {};
  GetPrivateProfileStringW(key.c_str(), L"UserConfigSavePath", L"", saved, MAX_PATH, settingsFile.c_str());
  if (saved[0] != 0) root = saved;
  return true;
}

bool PrepareUserConfigRootIn(const std::wstring& exeDir, const std::wstring& root) {
  if (PathFileExistsW((exeDir + L"\\testmode.ini").c_str())) return false;
  if (!IsUsableRoot(root)) return false;
  const std::wstring copyLog = root + L"\\cfglog.ini";
  if (copyLog.size() >= MAX_PATH || !PathFileExistsW(copyLog.c_str())) return false;
  bool ready = true;
  for (const wchar_t* item : kCopyLogItems) {
    if (GetPrivateProfileIntW(L"ConfigCopyLog", item, 0, copyLog.c_str()) == 0) ready = false;
  }
  return ready;
}

std::wstring UserConfigPathFor(const std::wstring& exeDir, const std::wstring& relative) {
  std::wstring root;
  ReadUserConfigRootFor(exeDir, root);
  if (!PrepareUserConfigRootIn(exeDir, root)) root = exeDir;
  return root + relative;
}

}  // namespace configroot

std::wstring GetExeDirectory() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  return configroot::ExeDirectoryOf(path);
}

CString GetInstallKey() { return CString(configroot::InstallKeyOf(GetExeDirectory())); }

bool ReadUserConfigRoot(std::wstring& root) { return configroot::ReadUserConfigRootFor(GetExeDirectory(), root); }

bool PrepareUserConfigRoot(const std::wstring& root) {
  return configroot::PrepareUserConfigRootIn(GetExeDirectory(), root);
}

std::wstring GetUserConfigPath(const std::wstring& relative) {
  return configroot::UserConfigPathFor(GetExeDirectory(), relative);
}
