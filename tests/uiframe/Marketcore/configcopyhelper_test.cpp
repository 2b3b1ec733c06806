#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "TempTree.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

namespace fs = std::filesystem;
using mctest::TempTree;

class ConfigCopyHelperTest : public ::testing::Test {
 protected:
  ConfigCopyHelperTest() {
    ConfigCopyHelper::ReleaseInstance();
    root_ = TempTree::Wide(tree_.MakeDir("userroot"));
    fs::copy_file(mctest::Fixture("configroot/cfglog.ini"), tree_.root() / "userroot/cfglog.ini");
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root_.c_str()),
                   static_cast<DWORD>((root_.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  ~ConfigCopyHelperTest() override { ConfigCopyHelper::ReleaseInstance(); }
  void SetItem(const wchar_t* value) {
    WritePrivateProfileStringW(L"ConfigCopyLog", L"config\\User", value, (root_ + L"\\cfglog.ini").c_str());
  }

  TempTree tree_;
  std::wstring root_;
};

TEST_F(ConfigCopyHelperTest, ReadyRootServesUserFilesOnly) {
  ConfigCopyHelper* h = ConfigCopyHelper::GetInstance();
  EXPECT_TRUE(h->isMoved());
  EXPECT_EQ(h->GetModuleDir(false), root_);
  EXPECT_EQ(h->GetModuleDir(true), GetExeDirectory());
  EXPECT_EQ(ConfigCopyHelper::GetInstallDir(), GetExeDirectory());
  EXPECT_EQ(h->GetDocumentDir(), TempTree::Wide(tree_.root() / "shell/home/Documents") + L"\\QvDerurir");
}

TEST_F(ConfigCopyHelperTest, KeepsItsFirstDecisionUntilReleased) {
  SetItem(L"0");
  ConfigCopyHelper* h = ConfigCopyHelper::GetInstance();
  EXPECT_FALSE(h->isMoved());
  EXPECT_EQ(h->GetModuleDir(false), GetExeDirectory());
  SetItem(L"1");  // completed while the process runs: no effect until the next decision
  EXPECT_EQ(ConfigCopyHelper::GetInstance(), h);
  EXPECT_EQ(h->GetModuleDir(false), GetExeDirectory());
  EXPECT_EQ(GetUserConfigPath(L"\\a.ini"), root_ + L"\\a.ini");  // the free function decides afresh

  ConfigCopyHelper::ReleaseInstance();
  h = ConfigCopyHelper::GetInstance();
  EXPECT_TRUE(h->isMoved());
  SetItem(nullptr);
  EXPECT_EQ(ConfigCopyHelper::GetInstance()->GetModuleDir(false), root_);
}

TEST_F(ConfigCopyHelperTest, ThreadsAskingAtOnceGetOneInstance) {
  std::vector<ConfigCopyHelper*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = ConfigCopyHelper::GetInstance(); });
  for (auto& t : threads) t.join();
  for (ConfigCopyHelper* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
