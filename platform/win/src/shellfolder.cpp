#include "win/shellfolder.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "win/path.h"

const KNOWNFOLDERID FOLDERID_Profile = {0x5E6C858F, 0x0E22, 0x4760, {0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73}};
const KNOWNFOLDERID FOLDERID_Documents = {0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};
const KNOWNFOLDERID FOLDERID_PublicDocuments = {0xED4824AF, 0xDCE4, 0x45A8, {0x81, 0xE2, 0xFC, 0x79, 0x65, 0x08, 0x36, 0x34}};
const KNOWNFOLDERID FOLDERID_Desktop = {0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};
const KNOWNFOLDERID FOLDERID_RoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
const KNOWNFOLDERID FOLDERID_LocalAppData = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
const KNOWNFOLDERID FOLDERID_ProgramData = {0x62AB5D82, 0xFDC1, 0x4DC3, {0xA9, 0xDD, 0x07, 0x0D, 0x1D, 0x49, 0x5D, 0x97}};

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : "";
}

std::string Home() {
  std::string h = Env("HOME");
  return h.empty() ? "/tmp" : h;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  std::string v = Env(name);
  return v.empty() ? fallback : v;
}

// Native folder for a CSIDL value; empty for folders this system does not have.
std::string FolderOf(int csidl) {
  const std::string root = Env("VZ_SHELL_ROOT");
  if (!root.empty()) {
    const std::string home = root + "/home";
    switch (csidl) {
      case CSIDL_PROFILE: return home;
      case CSIDL_PERSONAL: return home + "/Documents";
      case CSIDL_DESKTOP:
      case CSIDL_DESKTOPDIRECTORY: return home + "/Desktop";
      case CSIDL_APPDATA: return home + "/AppData/Roaming";
      case CSIDL_LOCAL_APPDATA: return home + "/AppData/Local";
      case CSIDL_INTERNET_CACHE: return home + "/AppData/Local/Cache";
      case CSIDL_COMMON_APPDATA: return root + "/ProgramData";
      case CSIDL_COMMON_DOCUMENTS: return root + "/Public/Documents";
      default: return "";
    }
  }
  const std::string home = Home();
  const std::string data = EnvOr("XDG_DATA_HOME", home + "/.local/share");
  switch (csidl) {
    case CSIDL_PROFILE: return home;
    case CSIDL_PERSONAL: return EnvOr("XDG_DOCUMENTS_DIR", home + "/Documents");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return EnvOr("XDG_DESKTOP_DIR", home + "/Desktop");
    case CSIDL_APPDATA: return EnvOr("XDG_CONFIG_HOME", home + "/.config");
    case CSIDL_LOCAL_APPDATA: return data;
    case CSIDL_INTERNET_CACHE: return EnvOr("XDG_CACHE_HOME", home + "/.cache");
    case CSIDL_COMMON_APPDATA: return data + "/vz/ProgramData";
    case CSIDL_COMMON_DOCUMENTS: return data + "/vz/Public/Documents";
    default: return "";
  }
}

int CsidlOf(REFKNOWNFOLDERID id) {
  if (id == FOLDERID_Profile) return CSIDL_PROFILE;
  if (id == FOLDERID_Documents) return CSIDL_PERSONAL;
  if (id == FOLDERID_PublicDocuments) return CSIDL_COMMON_DOCUMENTS;
  if (id == FOLDERID_Desktop) return CSIDL_DESKTOPDIRECTORY;
  if (id == FOLDERID_RoamingAppData) return CSIDL_APPDATA;
  if (id == FOLDERID_LocalAppData) return CSIDL_LOCAL_APPDATA;
  if (id == FOLDERID_ProgramData) return CSIDL_COMMON_APPDATA;
  return -1;
}

HRESULT Resolve(int csidl, bool create, std::wstring& out) {
  const std::string folder = FolderOf(csidl);
  if (folder.empty()) return E_INVALIDARG;
  out = win::FromNativePath(folder);
  if (out.size() >= MAX_PATH) return E_FAIL;
  if (create) {
    const int rc = SHCreateDirectoryExW(nullptr, out.c_str(), nullptr);
    if (rc != ERROR_SUCCESS && rc != ERROR_ALREADY_EXISTS) return E_FAIL;
  }
  return S_OK;
}

}  // namespace

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create) {
  return SUCCEEDED(SHGetFolderPathW(nullptr, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path)) ? TRUE : FALSE;
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  std::wstring out;
  const HRESULT hr = Resolve(csidl & ~CSIDL_FLAG_CREATE, (csidl & CSIDL_FLAG_CREATE) != 0, out);
  if (FAILED(hr)) {
    path[0] = 0;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return hr;
  }
  std::wmemcpy(path, out.c_str(), out.size() + 1);
  return S_OK;
}

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD flags, HANDLE, LPWSTR* path) {
  if (path == nullptr) return E_INVALIDARG;
  *path = nullptr;
  const int csidl = CsidlOf(id);
  if (csidl < 0) return E_INVALIDARG;
  std::wstring out;
  const HRESULT hr = Resolve(csidl, (flags & KF_FLAG_CREATE) != 0, out);
  if (FAILED(hr)) return hr;
  auto* mem = static_cast<wchar_t*>(std::malloc((out.size() + 1) * sizeof(wchar_t)));
  if (mem == nullptr) return E_OUTOFMEMORY;
  std::wmemcpy(mem, out.c_str(), out.size() + 1);
  *path = mem;
  return S_OK;
}

void CoTaskMemFree(LPVOID p) { std::free(p); }
