// The passport users who logged in on this computer: the account logons are kept in
// "config\LogonUserProfile.xml" (remembered passwords enciphered with the key of a setting, the passport
// tokens protected with another); the other logon kinds live in memory only. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "mfc/cstring.h"

#define MARKETCORE_PASSPORT_API __attribute__((visibility("default")))

enum UserLogonType : int32_t {
  USER_LOGON_ACCOUNT = 0,
};

struct LOGON_USER_PROFILE {
  uint8_t bDeleted = 0;
  CString Name;
  int32_t SavePsw = 0;
  CString SaveEncrpt;
  int32_t AutoLogon = 0;
  CString UID, CT, UT, SSO, CID, Nickname, Introduce, PI, C1, C2;
  CString LastTime;
  CString uidalt;
  CString UMobPhoneRegion = L"0";
};

// The keys of the saved user list. Delivered values; an installation replaces them in its settings.
struct PassportSettings {
  // Blowfish key of the remembered passwords, shared with the passport login dialog.
  std::string passwordKey = "PARSNIPS_GLOWBERG";
  // AES-128 key protecting the passport tokens in the file (the platform has no per-user data protection).
  std::string tokenKey = "VzPassportTokens";
};
MARKETCORE_PASSPORT_API PassportSettings& GetPassportSettings();

class MARKETCORE_PASSPORT_API PassUserMgr {
 public:
  using UserMap = std::map<CString, LOGON_USER_PROFILE>;

  static PassUserMgr* GetInstance();
  static void ReleaseInstance();

  int LoadLogonUserProfile();
  int SaveLogonUserProfile();
  int ChangeUserInfo(UserLogonType type, CString uid, CString name, int autoLogon, CString sso, CString cid,
                     CString nickname, CString introduce, CString pi, CString ut, CString ct, CString c1, CString c2,
                     CString password, int savePassword, CString uidalt, CString mobilePhoneRegion);
  LOGON_USER_PROFILE* GetLastUser();
  CString GetUserName2UID(const CString& name);
  bool IsCurrentGuestUser() const;
  void DeleteUserName(const CString& name);
  void DeleteUserInfoPassword(const CString& name);
  void DeleteAllUserInfoPassword();
  UserMap& GetLogonUserProfileMap() { return m_users[0]; }

  // The remembered-password cipher: zero-padded to the next multiple of 8 (at least one zero byte),
  // Blowfish ECB, lower-case hex. False for a password longer than 127 bytes (not remembered).
  static bool EncipherPassword(const CString& password, CString& hex, int32_t& length);
  static bool DecipherPassword(const CString& hex, CString& password);

  static std::wstring ProfilePath();
  static std::wstring SwitchesPath();

 private:
  PassUserMgr() = default;
  UserMap* StoreOf(int type);

  UserLogonType m_eLogonType = USER_LOGON_ACCOUNT;
  UserMap m_users[4];
  CString m_strCurUser;

  static PassUserMgr* sm_pUserMgr;
};
