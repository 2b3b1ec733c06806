// Watch-list tab settings per passport user: the stored letters, the cache per user and write-once
// behaviour.
#include <gtest/gtest.h>

#include "Marketcore/ChoiceConfig.h"
#include "http/ConfigFixture.h"
#include "win/profile.h"

namespace {

class ChoiceConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.root() / "config/user");
    ChoiceConfig::GetInstance() = ChoiceConfig();
    LogOn(L"");
  }
  void TearDown() override { ChoiceConfig::GetInstance() = ChoiceConfig(); }

  void LogOn(const std::wstring& name, const std::wstring& uid = L"") {
    GetMarketcoreHooks().getLastPassportUser = [name, uid](PassportUserInfo& user) {
      if (name.empty()) return false;
      user.name = name;
      user.uid = uid;
      return true;
    };
  }
  std::wstring Ini() const { return (root_.root() / "config/user/ChoiceTabConfig.ini").wstring(); }
  std::wstring Value(const wchar_t* section, const wchar_t* key) const {
    wchar_t buffer[2048] = {};
    GetPrivateProfileStringW(section, key, L"<none>", buffer, 2048, Ini().c_str());
    return buffer;
  }

  mctest::UserRoot root_;
  ChoiceConfig& config_ = ChoiceConfig::GetInstance();
};

TEST_F(ChoiceConfigTest, StoredValuesSplitIntoFlagAndName) {
  struct Case {
    const wchar_t* stored;
    const wchar_t* name;
    bool flag;
  };
  const Case cases[] = {
      {L"D默认自选", L"默认自选", true}, {L"U我的组", L"我的组", false}, {L"U", L"", false}, {L"X组", L"组", false},
      {nullptr, L"", true},  // absent: a fresh tab
  };
  int user = 0;
  for (const Case& c : cases) {
    const std::wstring uid = L"u" + std::to_wstring(++user);
    LogOn(L"someone", uid);
    if (c.stored) WritePrivateProfileStringW(uid.c_str(), L"CHOICE_STOCK", c.stored, Ini().c_str());
    CString name = L"stale";
    bool flag = !c.flag;
    EXPECT_TRUE(config_.GetStockPageSelect(name, flag));
    EXPECT_EQ(name, c.name) << uid;
    EXPECT_EQ(flag, c.flag) << uid;
  }

  std::wstring longValue = L"D" + std::wstring(1500, L'组');
  WritePrivateProfileStringW(L"guest", L"CHOICE_HOME", longValue.c_str(), Ini().c_str());
  LogOn(L"");
  CString name;
  bool flag = false;
  config_.GetHomePageSelect(name, flag);
  EXPECT_EQ(name.GetLength(), 1022);  // 1,023 characters seen, the first is the flag
}

TEST_F(ChoiceConfigTest, GuestAndNamedUsersKeepTheirOwnSectionsAndCache) {
  config_.SetHomePageSelect(L"默认自选", true);
  EXPECT_EQ(Value(L"guest", L"CHOICE_HOME"), L"D默认自选");
  LogOn(L"GUEST", L"ignored");
  config_.SetAssistantPageSelect(L"自选期货", true);
  EXPECT_EQ(Value(L"guest", L"CHOICE_ASSISTANT"), L"D自选期货");

  LogOn(L"张三", L"10086");
  config_.SetStockPageSelect(L"我的组", false);
  EXPECT_EQ(Value(L"10086", L"CHOICE_STOCK"), L"U我的组");
  CString name;
  bool flag = true;
  config_.GetHomePageSelect(name, flag);
  EXPECT_EQ(name, L"");
  EXPECT_TRUE(flag);

  // Back to the guest: the cached entry answers, not the file.
  WritePrivateProfileStringW(L"guest", L"CHOICE_HOME", L"Uchanged", Ini().c_str());
  LogOn(L"");
  config_.GetHomePageSelect(name, flag);
  EXPECT_EQ(name, L"默认自选");
  EXPECT_TRUE(flag);
}

TEST_F(ChoiceConfigTest, UnchangedSelectionsAreNotWrittenAndAFlagChangeIs) {
  config_.SetHomePageSelect(L"最近浏览", true);
  std::filesystem::remove(Ini());
  config_.SetHomePageSelect(L"最近浏览", true);  // same name and flag: nothing written
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  config_.SetHomePageSelect(L"最近浏览", false);
  EXPECT_EQ(Value(L"guest", L"CHOICE_HOME"), L"U最近浏览");
}

}  // namespace
