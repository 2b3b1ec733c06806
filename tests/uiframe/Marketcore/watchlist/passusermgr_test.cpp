#include <gtest/gtest.h>

#include "WatchFixture.h"

namespace {

using namespace wltest;

class PassportTest : public WatchTest {
 protected:
  static void Login(int type, const wchar_t* uid, const wchar_t* name, const wchar_t* password, int save) {
    PassUserMgr::GetInstance()->ChangeUserInfo(static_cast<UserLogonType>(type), uid, name, 1, L"sso", L"", L"nick",
                                               L"", L"", L"UT-secret-token", L"CT-secret-token", L"", L"", password,
                                               save, L"", L"86");
  }
};

TEST_F(PassportTest, SavedListKeepsNoSecretInTheClearAndReadsBack) {
  Login(0, L"u1", L"alice", L"pa55word", 1);
  Login(0, L"u2", L"bob", L"", 0);
  PassUserMgr* mgr = PassUserMgr::GetInstance();
  EXPECT_EQ(mgr->GetLastUser()->Name, CString(L"bob"));
  EXPECT_EQ(mgr->GetLogonUserProfileMap().at(L"alice").SavePsw, 16);
  EXPECT_EQ(mgr->SaveLogonUserProfile(), 1);
  const std::string bytes = Bytes(Root() / "config/LogonUserProfile.xml");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::wstring text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  for (const wchar_t* secret : {L"pa55word", L"UT-secret-token", L"CT-secret-token"})
    EXPECT_EQ(text.find(secret), std::wstring::npos) << "found in the clear";

  PassUserMgr::ReleaseInstance();
  mgr = PassUserMgr::GetInstance();
  EXPECT_EQ(mgr->LoadLogonUserProfile(), 1);
  const LOGON_USER_PROFILE& alice = mgr->GetLogonUserProfileMap().at(L"alice");
  EXPECT_EQ(alice.UT, CString(L"UT-secret-token"));
  EXPECT_EQ(alice.CT, CString(L"CT-secret-token"));
  CString password;
  ASSERT_TRUE(PassUserMgr::DecipherPassword(alice.SaveEncrpt, password));
  EXPECT_EQ(password, CString(L"pa55word"));
  EXPECT_EQ(mgr->GetUserName2UID(L"bob"), CString(L"u2"));
}

TEST_F(PassportTest, CipherLengthsAndTheKeyComeFromTheSetting) {
  CString hex;
  int32_t length = 0;
  ASSERT_TRUE(PassUserMgr::EncipherPassword(L"", hex, length));
  EXPECT_EQ(length, 8);
  EXPECT_EQ(hex.GetLength(), 16);
  ASSERT_TRUE(PassUserMgr::EncipherPassword(L"12345678", hex, length));
  EXPECT_EQ(length, 16);
  const CString withDefaultKey = hex;
  GetPassportSettings().passwordKey = "another key";
  ASSERT_TRUE(PassUserMgr::EncipherPassword(L"12345678", hex, length));
  EXPECT_NE(hex, withDefaultKey);
  GetPassportSettings() = PassportSettings();
  EXPECT_FALSE(PassUserMgr::EncipherPassword(CString(std::wstring(128, L'x').c_str()), hex, length));
}

TEST_F(PassportTest, KindsAndTheGuest) {
  PassUserMgr* mgr = PassUserMgr::GetInstance();
  Login(0, L"", L"Guest", L"", 0);
  EXPECT_TRUE(mgr->IsCurrentGuestUser());
  Login(2, L"u3", L"carol", L"", 0);
  EXPECT_FALSE(mgr->IsCurrentGuestUser());
  ASSERT_NE(mgr->GetLastUser(), nullptr);
  EXPECT_EQ(mgr->GetLastUser()->Name, CString(L"u3"));
  EXPECT_EQ(mgr->GetLogonUserProfileMap().count(L"u3"), 0u);
  Login(9, L"u4", L"dave", L"", 0);
  EXPECT_EQ(mgr->GetLastUser(), nullptr);

  // Plain tokens of an older list load unchanged; a deleted user stays in memory only.
  fs::create_directories(Root() / "config");
  std::ofstream(Root() / "config/LogonUserProfile.xml")
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UserList><UserNode><Name>eve</Name><UT>plain</UT>"
         "<SavePsw>x</SavePsw></UserNode><UserNode><Name>eve</Name><UT>second</UT></UserNode></UserList>";
  PassUserMgr::ReleaseInstance();
  mgr = PassUserMgr::GetInstance();
  ASSERT_EQ(mgr->LoadLogonUserProfile(), 1);
  EXPECT_EQ(mgr->GetLogonUserProfileMap().at(L"eve").UT, CString(L"plain"));
  EXPECT_EQ(mgr->GetLogonUserProfileMap().at(L"eve").SavePsw, 0);
  mgr->DeleteUserName(L"eve");
  mgr->SaveLogonUserProfile();
  PassUserMgr::ReleaseInstance();
  EXPECT_EQ(PassUserMgr::GetInstance()->LoadLogonUserProfile(), 1);
  EXPECT_TRUE(PassUserMgr::GetInstance()->GetLogonUserProfileMap().empty());
}

}  // namespace
