// Proxies and login choices: the green channel's list and enciphered credentials (the key is a setting),
// the system proxy text, the user proxies with protected passwords, and the login choices' 30-day expiry.
#include <gtest/gtest.h>

#include <ctime>

#include "Marketcore/Digests.h"
#include "TradeFixture.h"
#include "win/profile.h"
#include "win/registry.h"

namespace tradetest {
namespace {

// Base64 of the AES-256 (ECB) cipher text of `plain` zero-filled to whole blocks, under `key` zero-filled
// to 32 bytes: how the green channel's credentials are made.
std::string Encipher(const std::string& plain, std::string key) {
  key.resize(32, '\0');
  std::string block = plain;
  block.resize((plain.size() / 16 + 1) * 16, '\0');
  std::string out(block.size() + 32, '\0');
  int n = 0;
  EXPECT_EQ(AesEncryptBuffer(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()),
                             reinterpret_cast<unsigned char*>(out.data()), &n,
                             reinterpret_cast<const unsigned char*>(key.data()), 32, 256),
            1);
  out.resize(static_cast<size_t>(n));
  std::string text;
  Base64Encode(out, text);
  return text;
}

std::wstring W(const std::string& s) { return win::MultiByteToWide(s, CP_UTF8); }

std::string AgentList(const std::vector<std::string>& hosts) {
  std::string xml = "<agent_server_list>";
  for (const std::string& h : hosts) xml += "<host " + h + "/>";
  return xml + "</agent_server_list>\n";
}

TEST_F(TradeServerTest, GreenChannelCredentialsAreDecipheredWithTheKeySetting) {
  const std::string user = Encipher("trader", "4&mwQ8zpd");
  CString out = L"kept";
  M()->GetOriginInfo(W(user).c_str(), out);
  EXPECT_EQ(out, L"trader");

  struct Case {
    const char* what;
    std::wstring key;
    std::wstring in;
    const wchar_t* result;
  };
  const std::string gbkPwd = Encipher(win::WideToMultiByte(L"密码1", 936), "4&mwQ8zpd");
  const std::vector<Case> cases = {
      {"code page 936 text", L"4&mwQ8zpd", W(gbkPwd), L"密码1"},
      {"another key setting", L"k2", W(Encipher("trader", "k2")), L"trader"},
      {"a key longer than 32 bytes is cut", std::wstring(40, L'k'), W(Encipher("t", std::string(32, 'k'))), L"t"},
      {"empty input", L"4&mwQ8zpd", L"", L"kept"},
      {"empty key", L"", W(user), L"kept"},
      {"not Base64", L"4&mwQ8zpd", L"@@@", L"kept"},
      {"shorter than a block", L"4&mwQ8zpd", L"QUJD", L""},
  };
  for (const Case& c : cases) {
    GetTradeProxySettings().credentialsKey = c.key;
    out = L"kept";
    M()->GetOriginInfo(c.in.c_str(), out);
    EXPECT_EQ(out, c.result) << c.what;
  }
}

TEST_F(TradeServerTest, GreenChannelProxyUsesTheCorrectedSelection) {
  const std::string u = Encipher("gcuser", "4&mwQ8zpd");
  const std::string p = Encipher("gcpass", "4&mwQ8zpd");
  Write(CTradeServerManager::UserSkeletonPath(),
        Skeleton(AgentList({"name=\"g0\" ip=\"10.9.0.1\" port=\"1080\" proto_type=\"3\" uname=\"" + u + "\" pwd=\"" + p +
                                "\" hs_server_index=\"2\" hk_server_index=\"1\"",
                            "ip=\"10.9.0.9\" proto_type=\"1\"", "name=\"noport\" ip=\"10.9.0.2\" proto_type=\"1\"",
                            "name=\"odd\" ip=\"10.9.0.3\" port=\"8\" proto_type=\"4\""})));
  std::vector<PROXY_SERVER_HOST_INFO>& list = M()->GetGreenChannelServerList();
  ASSERT_EQ(list.size(), 3u) << "a host without a name is skipped";
  EXPECT_EQ(list[1].port, 0) << "no default port";
  EXPECT_EQ(list[0].hk_server_index, 1);
  EXPECT_EQ(list[0].spare, -1);

  M()->SetLogonType(1);
  M()->SetSelectServerIndex(7);
  TRANS_PROXY_INFO info;
  M()->GetProxyInfo(info, true);
  EXPECT_EQ(M()->GetSelectServerIndex(), 0);
  EXPECT_EQ(info.nProxyType, 3);
  EXPECT_STREQ(info.szHost, L"10.9.0.1");
  EXPECT_EQ(info.nPort, 1080);
  EXPECT_STREQ(info.szUser, L"gcuser");
  EXPECT_STREQ(info.szPassword, L"gcpass");
  EXPECT_EQ(M()->GetGreenChannelTargetIndex(), 2);

  // Another proxy kind leaves the caller's record as it was.
  M()->SetSelectServerIndex(2);
  TRANS_PROXY_INFO untouched;
  untouched.nPort = 99;
  M()->GetGreenChannelProxyInfo(untouched);
  EXPECT_EQ(untouched.nPort, 99);
  EXPECT_EQ(untouched.nProxyType, 0);

  // Quotes and HTTP never take the green channel.
  TRANS_PROXY_INFO hq;
  hq.nPort = 5;
  M()->GetProxyInfo(hq, false);
  EXPECT_EQ(hq.nProxyType, 0);
  EXPECT_EQ(hq.nPort, 0);
}

TEST_F(TradeServerTest, SystemProxyTextGivesKindHostAndPort) {
  struct Case {
    DWORD enable;
    const wchar_t* text;
    int type;
    const wchar_t* host;
    int port;
  };
  const std::vector<Case> cases = {
      {1, L"socks=proxyhost:1080", 2, L"proxyhost", 1080},
      {1, L"SOCKS=proxyhost:1080", 2, L"proxyhost", 1080},
      {1, L"proxyhost:8080", 1, L"proxyhost", 8080},
      {1, L"proxyhost", 0, L"", 0},
      {1, L"http=h1:81;https=h2:82", 1, L"h1", 81},
      {1, L"h:1=x", 0, L"", 0},
      {0, L"proxyhost:8080", 7, L"before", 3},  // off: the record stays as it was
  };
  for (const Case& c : cases) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.enable), sizeof c.enable);
    RegSetValueExW(key, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.text),
                   static_cast<DWORD>((wcslen(c.text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    TRANS_PROXY_INFO info;
    info.nProxyType = 7;
    info.nPort = 3;
    wcscpy(info.szHost, L"before");
    if (c.enable) info = TRANS_PROXY_INFO{};
    M()->GetIEProxyInfo(info);
    EXPECT_EQ(info.nProxyType, c.type) << c.text;
    if (c.type != 0 || !c.enable) {
      EXPECT_STREQ(info.szHost, c.host) << c.text;
      EXPECT_EQ(info.nPort, c.port) << c.text;
    }
  }
}

TEST_F(TradeServerTest, UserProxyPasswordsAreStoredOnlyProtected) {
  TRANS_PROXY_INFO info;
  info.nProxyType = 3;
  info.nPort = 1080;
  wcscpy(info.szHost, L"10.2.0.1");
  wcscpy(info.szUser, L"u");
  wcscpy(info.szPassword, L"secret-pw");
  M()->SaveUserProxyInfo(info, true);
  EXPECT_EQ(Read(CTradeServerManager::LoginInfoPath()).find("secret-pw"), std::string::npos)
      << "no protection service: the password is not stored";
  EXPECT_TRUE(M()->IsUseUserProxy());

  // With a protection service the stored text unprotects again; a plain value still reads.
  TradeServerManagerHooks& h = GetTradeServerManagerHooks();
  h.protectSecret = [](const std::wstring& plain, std::wstring& stored) {
    stored = L"P:" + std::wstring(plain.rbegin(), plain.rend());
    return true;
  };
  h.unprotectSecret = [](const std::wstring& stored, std::wstring& plain) {
    if (stored.rfind(L"P:", 0) != 0) return false;
    plain.assign(stored.rbegin(), stored.rend() - 2);
    return true;
  };
  M()->SaveUserProxyInfo(info, true);
  M()->SaveHqUserProxyInfo(info, true);
  EXPECT_EQ(Read(CTradeServerManager::LoginInfoPath()).find("secret-pw"), std::string::npos);
  TRANS_PROXY_INFO back;
  M()->LoadProxyInfo(back);
  EXPECT_STREQ(back.szPassword, L"secret-pw");
  EXPECT_STREQ(back.szHost, L"10.2.0.1");
  EXPECT_EQ(back.nProxyType, 3);
  TRANS_PROXY_INFO hq;
  M()->GetProxyInfo(hq, false);
  EXPECT_STREQ(hq.szPassword, L"secret-pw");
  EXPECT_EQ(hq.nPort, 1080);

  WritePrivateProfileStringW(L"UserProxy", L"pwd", L"plain-pw", CTradeServerManager::LoginInfoPath().c_str());
  M()->GetUserProxyInfo(back);
  EXPECT_STREQ(back.szPassword, L"plain-pw");

  // Choosing no proxy gives an empty record.
  M()->SaveUserProxyInfo(info, false);
  M()->LoadProxyInfo(back);
  EXPECT_EQ(back.nProxyType, 0);
  EXPECT_STREQ(back.szHost, L"");
}

std::wstring DateAfter(long seconds) {
  const time_t when = time(nullptr) + seconds;
  tm local{};
  localtime_r(&when, &local);
  wchar_t text[16] = {};
  wcsftime(text, 16, L"%Y%m%d", &local);
  return text;
}

TEST_F(TradeServerTest, GreenChannelChoiceLastsThirtyDays) {
  const std::wstring file = CTradeServerManager::LoginInfoPath();
  M()->SetLogonType(1);
  M()->SetSelectServerIndex(2);
  EXPECT_EQ(M()->SaveLoginInfo(), 1);
  wchar_t text[32] = {};
  GetPrivateProfileStringW(L"GreenChannel", L"ProxyExpiredDate", L"", text, 32, file.c_str());
  EXPECT_EQ(std::wstring(text), DateAfter(2592000));
  bool green = false;
  int index = -1;
  M()->SetLogonType(0);
  M()->GetDefaultLoginInfo(L"800001", green, index);
  EXPECT_TRUE(green);
  EXPECT_EQ(index, 2);

  struct Case {
    const char* what;
    const wchar_t* useFlag;
    std::wstring expires;
    int type, index;
  };
  const std::vector<Case> cases = {
      {"saved 31 days ago", L"1", DateAfter(-86400), 0, 0},
      {"unknown logon type", L"5", DateAfter(86400), 0, 0},
      {"still valid", L"1", DateAfter(0), 1, 3},
  };
  for (const Case& c : cases) {
    WritePrivateProfileStringW(L"GreenChannel", L"UseFlag", c.useFlag, file.c_str());
    WritePrivateProfileStringW(L"GreenChannel", L"ProxyServerIndex", L"3", file.c_str());
    WritePrivateProfileStringW(L"DerurirServer", L"MainServerIndex", L"4", file.c_str());
    WritePrivateProfileStringW(L"GreenChannel", L"ProxyExpiredDate", c.expires.c_str(), file.c_str());
    M()->LoadLoginInfo();
    EXPECT_EQ(M()->GetLogonType(), c.type) << c.what;
    EXPECT_EQ(M()->GetSelectServerIndex(), c.index) << c.what;
    if (c.type == 0) {
      EXPECT_EQ(GetPrivateProfileIntW(L"GreenChannel", L"UseFlag", 9, file.c_str()), 0u) << c.what;
      EXPECT_EQ(GetPrivateProfileIntW(L"DerurirServer", L"MainServerIndex", 9, file.c_str()), 0u) << c.what;
    }
  }
  // Direct login reads the main server index.
  WritePrivateProfileStringW(L"GreenChannel", L"UseFlag", L"0", file.c_str());
  WritePrivateProfileStringW(L"DerurirServer", L"MainServerIndex", L"4", file.c_str());
  M()->LoadLoginInfo();
  EXPECT_EQ(M()->GetSelectServerIndex(), 4);
}

}  // namespace
}  // namespace tradetest
