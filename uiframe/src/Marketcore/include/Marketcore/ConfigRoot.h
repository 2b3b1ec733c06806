// The configuration root: the program folder, or a user root named in the registry or in
// "UserConfig.ini" once its copy log certifies that every default item was copied there.
// Nothing here holds state: every call reads the registry and the files again.
#pragma once

#include <string>

#include "mfc/cstring.h"

// Folder of the running executable, without a trailing separator (but for a drive root); empty when the
// executable's path cannot be learnt or has no component to remove.
std::wstring GetExeDirectory();
// 32 lower-case hexadecimal digits: MD5 of the install folder (the folder above the program folder) in
// the ANSI code page.
CString GetInstallKey();
// Fills `root` with the stored user root (the settings file wins over the registry); leaves it as it was
// when neither names one. True when the public documents folder was found.
bool ReadUserConfigRoot(std::wstring& root);
// True when `root` may serve as the configuration root: not in test mode, an absolute path to an existing
// folder without ".." steps, and a copy log marking all items as copied. Copies nothing.
bool PrepareUserConfigRoot(const std::wstring& root);
// The configuration root followed by `relative` (which begins with a backslash), decided afresh.
std::wstring GetUserConfigPath(const std::wstring& relative);

namespace configroot {

constexpr int kCopyLogItemCount = 17;
extern const wchar_t* const kCopyLogItems[kCopyLogItemCount];

// The same decisions for a given module path or program folder; the functions above pass the running
// executable's.
std::wstring ExeDirectoryOf(const wchar_t* modulePath);
std::wstring InstallKeyOf(const std::wstring& exeDir);
bool ReadUserConfigRootFor(const std::wstring& exeDir, std::wstring& root);
bool PrepareUserConfigRootIn(const std::wstring& exeDir, const std::wstring& root);
std::wstring UserConfigPathFor(const std::wstring& exeDir, const std::wstring& relative);

}  // namespace configroot
