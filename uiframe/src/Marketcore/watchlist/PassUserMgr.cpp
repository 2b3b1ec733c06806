#include "Marketcore/watchlist/PassUserMgr.h"

#include <ctime>
#include <vector>

#include "Marketcore/BlowFish.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/Digests.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/TextConv.h"
#include "markup/Markup.h"
#include "win/profile.h"

PassportSettings& GetPassportSettings() {
  static PassportSettings settings;
  return settings;
}

PassUserMgr* PassUserMgr::sm_pUserMgr = nullptr;

PassUserMgr* PassUserMgr::GetInstance() {
  if (sm_pUserMgr == nullptr) sm_pUserMgr = new PassUserMgr();
  return sm_pUserMgr;
}

void PassUserMgr::ReleaseInstance() {
  delete sm_pUserMgr;
  sm_pUserMgr = nullptr;
}

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool Unhex(const std::string& text, std::string& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    auto nibble = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int hi = nibble(text[i]);
    const int lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

CString ProtectToken(const CString& token) {
  if (token.IsEmpty()) return token;
  const std::vector<unsigned char> sealed =
      AESEncrypt::EncryptBufferData(WideToUtf8(token.GetString()), GetPassportSettings().tokenKey);
  if (sealed.empty()) return CString();
  return CString(Utf8ToWString(Hex(std::string(sealed.begin(), sealed.end())).c_str()).c_str());
}

// Tokens saved in the clear by older lists come back unchanged.
CString UnprotectToken(const CString& stored) {
  std::string bytes;
  const std::string text = WideToUtf8(stored.GetString());
  if (text.empty() || text.size() % 32 != 0 || !Unhex(text, bytes)) return stored;
  const std::string& key = GetPassportSettings().tokenKey;
  if (key.size() < 16) return stored;
  std::string plain = AesDecryptBlocks(key, bytes);
  if (plain.empty()) return stored;
  const unsigned pad = static_cast<unsigned char>(plain.back());
  if (pad == 0 || pad > 16 || pad > plain.size()) return stored;
  for (size_t i = plain.size() - pad; i < plain.size(); ++i)
    if (static_cast<unsigned char>(plain[i]) != pad) return stored;
  plain.resize(plain.size() - pad);
  return CString(Utf8ToWString(plain.c_str()).c_str());
}

}  // namespace

std::wstring PassUserMgr::ProfilePath() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\LogonUserProfile.xml";
}

std::wstring PassUserMgr::SwitchesPath() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\LogonUserSetProfile2.ini";
}

bool PassUserMgr::EncipherPassword(const CString& password, CString& hex, int32_t& length) {
  const std::string text = WideToGbk(password.GetString());
  if (text.size() > 127) return false;
  const size_t blocks = (text.size() / 8) * 8 + 8;
  std::vector<unsigned char> buffer(blocks, 0);
  std::copy(text.begin(), text.end(), buffer.begin());
  const std::string& key = GetPassportSettings().passwordKey;
  if (key.empty()) return false;
  CBlowFish cipher(reinterpret_cast<const unsigned char*>(key.data()), key.size());
  cipher.Encrypt(buffer.data(), buffer.data(), buffer.size(), CBlowFish::ECB);
  hex = CString(Utf8ToWString(Hex(std::string(buffer.begin(), buffer.end())).c_str()).c_str());
  length = static_cast<int32_t>(blocks);
  return true;
}

bool PassUserMgr::DecipherPassword(const CString& hex, CString& password) {
  std::string bytes;
  if (!Unhex(WideToUtf8(hex.GetString()), bytes) || bytes.empty() || bytes.size() % 8 != 0) return false;
  const std::string& key = GetPassportSettings().passwordKey;
  if (key.empty()) return false;
  CBlowFish cipher(reinterpret_cast<const unsigned char*>(key.data()), key.size());
  std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
  cipher.Decrypt(buffer.data(), buffer.data(), buffer.size(), CBlowFish::ECB);
  password = GbkToCString(std::string(buffer.begin(), std::find(buffer.begin(), buffer.end(), 0)).c_str());
  return true;
}

PassUserMgr::UserMap* PassUserMgr::StoreOf(int type) {
  if (type < 0 || type > 5) return nullptr;
  return &m_users[type >= 3 ? 3 : type];
}

int PassUserMgr::LoadLogonUserProfile() {
  UserMap& store = m_users[0];
  if (!store.empty()) return 1;
  base::FilePath path;
  if (!path.AssignString(ProfilePath()) || !path.Exists()) return 0;
  CMarkup xml;
  if (!xml.Load(ProfilePath().c_str())) return 0;
  store.clear();
  if (!xml.FindElem(L"UserList")) return 1;
  xml.IntoElem();
  while (xml.FindElem(L"UserNode")) {
    LOGON_USER_PROFILE user;
    auto child = [&](const wchar_t* name, CString& field) {
      xml.ResetChildPos();
      if (xml.FindChildElem(name)) field = xml.GetChildData();
    };
    auto number = [&](const wchar_t* name, int32_t& field) {
      CString text;
      child(name, text);
      if (!text.IsEmpty()) field = static_cast<int32_t>(wcstol(text.GetString(), nullptr, 10));
    };
    child(L"Name", user.Name);
    number(L"SavePsw", user.SavePsw);
    child(L"SaveEncrpt", user.SaveEncrpt);
    number(L"AutoLogon", user.AutoLogon);
    child(L"UID", user.UID);
    child(L"CT", user.CT);
    child(L"UT", user.UT);
    child(L"SSO", user.SSO);
    child(L"CID", user.CID);
    child(L"Nickname", user.Nickname);
    child(L"Introduce", user.Introduce);
    child(L"PI", user.PI);
    child(L"C1", user.C1);
    child(L"C2", user.C2);
    child(L"LastTime", user.LastTime);
    child(L"uidalt", user.uidalt);
    child(L"UMobPhoneRegion", user.UMobPhoneRegion);
    user.CT = UnprotectToken(user.CT);
    user.UT = UnprotectToken(user.UT);
    store.emplace(user.Name, user);
  }
  return 1;
}

int PassUserMgr::SaveLogonUserProfile() {
  CMarkup xml;
  xml.SetDoc(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
  // UTF-16LE with its byte-order mark whatever the declaration says; readers go by the mark.
  xml.SetDocFlags(xml.GetDocFlags() | CMarkup::MDF_UTF16LEFILE);
  xml.AddElem(L"UserList");
  xml.IntoElem();
  for (const auto& [name, user] : m_users[0]) {
    if (user.bDeleted != 0) continue;
    xml.AddElem(L"UserNode");
    xml.IntoElem();
    xml.AddElem(L"Name", user.Name);
    xml.AddElem(L"SavePsw", std::to_wstring(user.SavePsw).c_str());
    xml.AddElem(L"SaveEncrpt", user.SaveEncrpt);
    xml.AddElem(L"AutoLogon", std::to_wstring(user.AutoLogon).c_str());
    xml.AddElem(L"UID", user.UID);
    xml.AddElem(L"CT", ProtectToken(user.CT));
    xml.AddElem(L"UT", ProtectToken(user.UT));
    xml.AddElem(L"SSO", user.SSO);
    xml.AddElem(L"CID", user.CID);
    xml.AddElem(L"Nickname", user.Nickname);
    xml.AddElem(L"Introduce", user.Introduce);
    xml.AddElem(L"PI", user.PI);
    xml.AddElem(L"C1", user.C1);
    xml.AddElem(L"C2", user.C2);
    xml.AddElem(L"LastTime", user.LastTime);
    xml.AddElem(L"uidalt", user.uidalt);
    xml.AddElem(L"UMobPhoneRegion", user.UMobPhoneRegion);
    xml.OutOfElem();
  }
  xml.OutOfElem();
  CreateParentFolders(ProfilePath().c_str());
  xml.Save(ProfilePath().c_str());
  return 1;
}

int PassUserMgr::ChangeUserInfo(UserLogonType type, CString uid, CString name, int autoLogon, CString sso,
                                CString cid, CString nickname, CString introduce, CString pi, CString ut, CString ct,
                                CString c1, CString c2, CString password, int savePassword, CString uidalt,
                                CString mobilePhoneRegion) {
  m_eLogonType = type;
  m_strCurUser = type != USER_LOGON_ACCOUNT ? uid : name;
  LOGON_USER_PROFILE user;
  user.Name = m_strCurUser;
  user.UID = uid;
  user.AutoLogon = autoLogon;
  user.SSO = sso;
  user.CID = cid;
  user.Nickname = nickname;
  user.Introduce = introduce;
  user.PI = pi;
  user.UT = ut;
  user.CT = ct;
  user.C1 = c1;
  user.C2 = c2;
  user.uidalt = uidalt;
  user.UMobPhoneRegion = mobilePhoneRegion;
  user.LastTime = std::to_wstring(static_cast<long>(std::time(nullptr))).c_str();
  if (savePassword != 0 && !EncipherPassword(password, user.SaveEncrpt, user.SavePsw)) {
    user.SavePsw = 0;
    user.SaveEncrpt.Empty();
  }
  if (UserMap* store = StoreOf(type)) (*store)[m_strCurUser] = user;
  return 1;
}

LOGON_USER_PROFILE* PassUserMgr::GetLastUser() {
  UserMap* store = StoreOf(m_eLogonType);
  if (store == nullptr) return nullptr;
  auto it = store->find(m_strCurUser);
  return it == store->end() ? nullptr : &it->second;
}

CString PassUserMgr::GetUserName2UID(const CString& name) {
  auto it = m_users[0].find(name);
  return it == m_users[0].end() ? CString() : it->second.UID;
}

bool PassUserMgr::IsCurrentGuestUser() const {
  return m_strCurUser.IsEmpty() || m_strCurUser.CompareNoCase(L"guest") == 0;
}

void PassUserMgr::DeleteUserName(const CString& name) {
  auto it = m_users[0].find(name);
  if (it != m_users[0].end()) it->second.bDeleted = 1;
}

void PassUserMgr::DeleteUserInfoPassword(const CString& name) {
  auto it = m_users[0].find(name);
  if (it == m_users[0].end()) return;
  it->second.SavePsw = 0;
  it->second.SaveEncrpt.Empty();
}

void PassUserMgr::DeleteAllUserInfoPassword() {
  if (m_eLogonType == USER_LOGON_ACCOUNT) {
    auto it = m_users[0].find(m_strCurUser);
    if (it != m_users[0].end()) {
      it->second.SavePsw = 0;
      it->second.SaveEncrpt.Empty();
      it->second.AutoLogon = 0;
    }
    SaveLogonUserProfile();
  }
  base::FilePath ini;
  if (!ini.AssignString(SwitchesPath()) || !ini.Exists()) return;
  const wchar_t* section = L"\\UserProfile";
  WritePrivateProfileStringW(section, L"INIVersion", L"2.00", SwitchesPath().c_str());
  WritePrivateProfileStringW(section, L"LastLogonType", L"0", SwitchesPath().c_str());
  WritePrivateProfileStringW(section, L"AutoLogon", L"0", SwitchesPath().c_str());
  WritePrivateProfileStringW(section, L"SavePwd", L"0", SwitchesPath().c_str());
}
