// Shell folders mapped to per-user folders.
//
// With $VZ_SHELL_ROOT set, every folder lives under that root (tests and the demo use a private tree):
//   Profile <root>/home, Documents <root>/home/Documents, Desktop <root>/home/Desktop,
//   AppData <root>/home/AppData/Roaming, LocalAppData <root>/home/AppData/Local,
//   Internet cache <root>/home/AppData/Local/Cache, CommonAppData <root>/ProgramData,
//   Public Documents <root>/Public/Documents.
// Otherwise: Profile $HOME, Documents $XDG_DOCUMENTS_DIR or ~/Documents, Desktop $XDG_DESKTOP_DIR or ~/Desktop,
//   AppData $XDG_CONFIG_HOME or ~/.config, LocalAppData $XDG_DATA_HOME or ~/.local/share,
//   Internet cache $XDG_CACHE_HOME or ~/.cache, and the shared folders under the data folder:
//   CommonAppData <data>/vz/ProgramData, Public Documents <data>/vz/Public/Documents.
// The Windows, system and program folders answer "not found". A folder is created only when asked.
#pragma once

#include "win/types.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_APPDATA 0x001A
#define CSIDL_LOCAL_APPDATA 0x001C
#define CSIDL_INTERNET_CACHE 0x0020
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROFILE 0x0028
#define CSIDL_COMMON_DOCUMENTS 0x002E
#define CSIDL_FLAG_CREATE 0x8000

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1
#define KF_FLAG_CREATE 0x00008000u

using KNOWNFOLDERID = GUID;
using REFKNOWNFOLDERID = const KNOWNFOLDERID&;
extern const KNOWNFOLDERID FOLDERID_Profile;
extern const KNOWNFOLDERID FOLDERID_Documents;
extern const KNOWNFOLDERID FOLDERID_PublicDocuments;
extern const KNOWNFOLDERID FOLDERID_Desktop;
extern const KNOWNFOLDERID FOLDERID_RoamingAppData;
extern const KNOWNFOLDERID FOLDERID_LocalAppData;
extern const KNOWNFOLDERID FOLDERID_ProgramData;

// `path` holds MAX_PATH characters.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);
// CSIDL_FLAG_CREATE in `csidl` creates the folder. S_OK, E_INVALIDARG for an unknown folder, E_FAIL otherwise.
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
// The result is freed with CoTaskMemFree.
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD flags, HANDLE token, LPWSTR* path);
void CoTaskMemFree(LPVOID p);

#define SHGetSpecialFolderPath SHGetSpecialFolderPathW
#define SHGetFolderPath SHGetFolderPathW
