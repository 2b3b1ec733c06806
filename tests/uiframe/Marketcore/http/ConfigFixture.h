// A user configuration root in a private folder tree, and fresh singletons around each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Marketcore/CodeConfigDataMgr.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/ServiceHooks.h"
#include "TempTree.h"
#include "win/registry.h"

namespace mctest {

class UserRoot {
 public:
  UserRoot() {
    Reset();
    root_ = tree_.MakeDir("userroot");
    std::filesystem::copy_file(Fixture("configroot/cfglog.ini"), root_ / "cfglog.ini");
    const std::wstring wide = root_.wstring();
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  ~UserRoot() { Reset(); }

  static void Reset() {
    CommonConfigInterface::ReleaseInstance();
    CodeConfigDataMgr::ReleaseInstance();
    ConfigCopyHelper::ReleaseInstance();
    GetMarketcoreHooks() = MarketcoreHooks{};
    GetWebServiceSettings() = WebServiceSettings{};
  }

  const std::filesystem::path& root() const { return root_; }
  std::string Read(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }

 private:
  TempTree tree_;
  std::filesystem::path root_;
};

}  // namespace mctest
