// A private user root for the K-line benchmarks, so cache files land in a temporary folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "win/registry.h"

namespace klinebench {

namespace fs = std::filesystem;

// A private user root, so the cache files land in a temporary folder.
class BenchRoot {
 public:
  BenchRoot() {
    std::string pattern = (fs::temp_directory_path() / "kline_bench_XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    setenv("VZ_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (root_ / "shell").c_str(), 1);
    fs::create_directories(root_ / "userroot");
    std::ofstream(root_ / "userroot/cfglog.ini")
        << "[ConfigCopyLog]\nconfig\\Template=1\nconfig\\User=1\nData\\config=1\nTrade\\config=1\njs\\config=1\n"
           "config\\logonserverapipathbackup.json=1\nconfig\\logonserverapipathbackuplive.json=1\n"
           "config\\logonuserprofile.xml=1\n";
    const std::wstring user = (root_ / "userroot").wstring();
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(user.c_str()),
                   static_cast<DWORD>((user.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    ConfigCopyHelper::ReleaseInstance();
  }
  ~BenchRoot() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};

inline BenchRoot& Root() {
  static BenchRoot root;
  return root;
}

}  // namespace klinebench
