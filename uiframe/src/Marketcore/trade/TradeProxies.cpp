#include <algorithm>
#include <cstring>
#include <ctime>
#include <cwctype>

#include "Marketcore/Digests.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeServerManager.h"
#include "markup/Markup.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

constexpr DWORD kTextBuffer = 1204;

std::wstring ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* def, const std::wstring& file) {
  wchar_t buffer[kTextBuffer] = {};
  GetPrivateProfileStringW(section, key, def, buffer, kTextBuffer, file.c_str());
  return buffer;
}

int ReadInt(const wchar_t* section, const wchar_t* key, const std::wstring& file) {
  return static_cast<int>(GetPrivateProfileIntW(section, key, 0, file.c_str()));
}

void WriteInt(const wchar_t* section, const wchar_t* key, int value, const std::wstring& file) {
  WritePrivateProfileStringW(section, key, std::to_wstring(value).c_str(), file.c_str());
}

void CopyField(wchar_t (&field)[256], const std::wstring& text) {
  const size_t n = std::min<size_t>(text.size(), 255);
  std::wmemcpy(field, text.data(), n);
  field[n] = 0;
}

std::wstring LocalDate(time_t when) {
  tm local{};
  localtime_r(&when, &local);
  wchar_t text[16] = {};
  wcsftime(text, 16, L"%Y%m%d", &local);
  return text;
}

// A stored password: protected text unprotects; anything else (files written in plain text) is taken as is.
std::wstring ReadPassword(const std::wstring& file) {
  const std::wstring stored = ReadText(L"UserProxy", L"pwd", L"", file);
  if (stored.empty()) return stored;
  const auto& unprotect = GetTradeServerManagerHooks().unprotectSecret;
  std::wstring plain;
  if (unprotect && unprotect(stored, plain)) return plain;
  return stored;
}

// The password goes to the file only in protected form; without protection the key is removed.
void WritePassword(const std::wstring& password, const std::wstring& file) {
  const auto& protect = GetTradeServerManagerHooks().protectSecret;
  std::wstring stored;
  if (!password.empty() && protect && protect(password, stored)) {
    WritePrivateProfileStringW(L"UserProxy", L"pwd", stored.c_str(), file.c_str());
    return;
  }
  if (!password.empty() && !protect) NoteMissingNeighbour("protection of stored passwords (data-protection service)");
  WritePrivateProfileStringW(L"UserProxy", L"pwd", nullptr, file.c_str());
}

void ReadUserProxy(TRANS_PROXY_INFO& out, const std::wstring& file) {
  CopyField(out.szHost, ReadText(L"UserProxy", L"ip", L"", file));
  out.nPort = ReadInt(L"UserProxy", L"port", file);
  out.nProxyType = ReadInt(L"UserProxy", L"type", file);
  CopyField(out.szUser, ReadText(L"UserProxy", L"uname", L"", file));
  CopyField(out.szPassword, ReadPassword(file));
}

void WriteUserProxy(const TRANS_PROXY_INFO& info, bool useProxy, const std::wstring& file) {
  WriteInt(L"UserProxy", L"UseFlag", useProxy ? 1 : 0, file);
  WritePrivateProfileStringW(L"UserProxy", L"UseIEFlag", info.useSystemProxy ? L"1" : L"0", file.c_str());
  WritePrivateProfileStringW(L"UserProxy", L"ip", info.szHost, file.c_str());
  WriteInt(L"UserProxy", L"port", info.nPort, file);
  WriteInt(L"UserProxy", L"type", info.nProxyType, file);
  WritePrivateProfileStringW(L"UserProxy", L"uname", info.szUser, file.c_str());
  WritePassword(info.szPassword, file);
}

}  // namespace

std::wstring CTradeServerManager::LoginInfoPath() { return TradePath() + L"config\\LoginInfo.ini"; }
std::wstring CTradeServerManager::HqLoginInfoPath() { return TradePath() + L"config\\HqLoginInfo.ini"; }

void CTradeServerManager::GetProxyInfo(TRANS_PROXY_INFO& out, bool forTrade) {
  if (!forTrade) {
    LoadHqProxyInfo(out);
  } else if (logonType_ == 1) {
    GetGreenChannelProxyInfo(out);
  } else {
    LoadProxyInfo(out);
  }
}

void CTradeServerManager::LoadProxyInfo(TRANS_PROXY_INFO& out) {
  out = TRANS_PROXY_INFO{};
  if (userProxy_ == 1 && systemProxy_ == 0) GetUserProxyInfo(out);
  if (systemProxy_ != 0) GetIEProxyInfo(out);
}

void CTradeServerManager::LoadHqProxyInfo(TRANS_PROXY_INFO& out) {
  out = TRANS_PROXY_INFO{};
  const bool system = IsHqUseUserProxyIE();
  const bool user = IsHqUseUserProxy();
  if (system)
    GetIEProxyInfo(out);
  else if (user)
    GetHqUserProxyInfo(out);
}

void CTradeServerManager::GetIEProxyInfo(TRANS_PROXY_INFO& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return;
  DWORD enable = 0;
  DWORD size = sizeof enable;
  DWORD type = 0;
  std::wstring text;
  if (RegQueryValueExW(key, L"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enable), &size) == ERROR_SUCCESS &&
      enable != 0) {
    DWORD bytes = 0;
    if (RegQueryValueExW(key, L"ProxyServer", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && bytes > 0) {
      std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
      if (RegQueryValueExW(key, L"ProxyServer", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) ==
          ERROR_SUCCESS)
        text = buffer.c_str();
    }
  }
  RegCloseKey(key);
  if (enable == 0 || text.empty()) return;
  std::wstring lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  out.nProxyType = lower.rfind(L"socks", 0) == 0 ? 2 : 1;
  // With several protocols (proto=host:port;...), the first pair is taken.
  const std::wstring first = text.substr(0, text.find(L';'));
  const size_t eq = first.find(L'=');
  const size_t colon = first.find(L':');
  const long e = eq == std::wstring::npos ? -1 : static_cast<long>(eq);
  const long c = colon == std::wstring::npos ? -1 : static_cast<long>(colon);
  if (e < c) {
    CopyField(out.szHost, first.substr(static_cast<size_t>(e + 1), static_cast<size_t>(c - e - 1)));
    out.nPort = _wtoi(first.c_str() + c + 1);
  } else {
    out.nProxyType = 0;
  }
}

void CTradeServerManager::GetUserProxyInfo(TRANS_PROXY_INFO& out) {
  const std::wstring file = LoginInfoPath();
  userProxy_ = ReadInt(L"UserProxy", L"UseFlag", file);
  systemProxy_ = ReadInt(L"UserProxy", L"UseIEFlag", file);
  ReadUserProxy(out, file);
}

void CTradeServerManager::GetHqUserProxyInfo(TRANS_PROXY_INFO& out) { ReadUserProxy(out, HqLoginInfoPath()); }

bool CTradeServerManager::IsHqUseUserProxy() { return ReadInt(L"UserProxy", L"UseFlag", HqLoginInfoPath()) != 0; }
bool CTradeServerManager::IsHqUseUserProxyIE() { return ReadInt(L"UserProxy", L"UseIEFlag", HqLoginInfoPath()) != 0; }

void CTradeServerManager::SaveUserProxyInfo(const TRANS_PROXY_INFO& info, bool useProxy) {
  WriteUserProxy(info, useProxy, LoginInfoPath());
  userProxy_ = useProxy ? 1 : 0;
  systemProxy_ = info.useSystemProxy ? 1 : 0;
}

void CTradeServerManager::SaveHqUserProxyInfo(const TRANS_PROXY_INFO& info, bool useProxy) {
  WriteUserProxy(info, useProxy, HqLoginInfoPath());
}

void CTradeServerManager::LoadProxyServerListCfg() {
  CMarkup doc;
  if (!doc.Load(UserSkeletonPath().c_str()) || !doc.IsWellFormed()) return;
  if (!doc.FindElem(L"application") || !doc.IntoElem() || !doc.FindElem(L"server") || !doc.IntoElem() ||
      !doc.FindElem(L"agent_server_list") || !doc.IntoElem())
    return;
  greenChannel_.clear();
  while (doc.FindElem(L"host")) {
    PROXY_SERVER_HOST_INFO e;
    e.name = doc.GetAttrib(L"name");
    e.ip = doc.GetAttrib(L"ip");
    if (e.name.IsEmpty() || e.ip.IsEmpty()) continue;
    e.port = _wtoi(doc.GetAttrib(L"port"));
    e.proto_type = _wtoi(doc.GetAttrib(L"proto_type"));
    e.uname = doc.GetAttrib(L"uname");
    e.pwd = doc.GetAttrib(L"pwd");
    e.hs_server_index = _wtoi(doc.GetAttrib(L"hs_server_index"));
    e.hk_server_index = _wtoi(doc.GetAttrib(L"hk_server_index"));
    greenChannel_.push_back(e);
  }
}

void CTradeServerManager::CorrectGreenChannelIndex() {
  if (selectIndex_ < 0 || selectIndex_ >= static_cast<int>(greenChannel_.size())) selectIndex_ = 0;
}

void CTradeServerManager::GetGreenChannelProxyInfo(TRANS_PROXY_INFO& out) {
  if (logonType_ != 1) return;
  CorrectGreenChannelIndex();
  if (greenChannel_.empty()) return;
  const PROXY_SERVER_HOST_INFO& e = greenChannel_[static_cast<size_t>(selectIndex_)];
  if (e.proto_type < 1 || e.proto_type > 3) return;
  CopyField(out.szHost, e.ip.GetString());
  out.nPort = e.port;
  out.nProxyType = e.proto_type;
  CString user, password;
  GetOriginInfo(e.uname, user);
  GetOriginInfo(e.pwd, password);
  CopyField(out.szUser, user.GetString());
  CopyField(out.szPassword, password.GetString());
}

int CTradeServerManager::GetGreenChannelTargetIndex() {
  CorrectGreenChannelIndex();
  if (greenChannel_.empty()) return 0;
  return greenChannel_[static_cast<size_t>(selectIndex_)].hs_server_index;
}

void CTradeServerManager::GetOriginInfo(const CString& in, CString& out) const {
  // Code page 936 stands for the OEM code page of the systems the credentials were made on.
  const std::string text = win::WideToMultiByte(in.GetString(), 936);
  std::string key = win::WideToMultiByte(GetTradeProxySettings().credentialsKey, 936);
  if (text.empty() || key.empty()) return;
  std::string cipher;
  if (!Base64Decode(text, cipher) || cipher.empty()) return;
  key.resize(32, '\0');
  // Whole 16-byte blocks only, no padding removed; empty when the key cannot be set up.
  std::string plain = AesDecryptBlocks(key, cipher.substr(0, cipher.size() / 16 * 16));
  plain = plain.substr(0, plain.find('\0'));
  out = win::MultiByteToWide(plain, 936).c_str();
}

void CTradeServerManager::LoadLoginInfo() {
  const std::wstring file = LoginInfoPath();
  logonType_ = ReadInt(L"GreenChannel", L"UseFlag", file);
  if (logonType_ == 0) {
    selectIndex_ = ReadInt(L"DerurirServer", L"MainServerIndex", file);
    userProxy_ = ReadInt(L"UserProxy", L"UseFlag", file);
    loadedSystemProxy_ = ReadInt(L"UserProxy", L"UseIEFlag", file);
  } else if (logonType_ == 1) {
    selectIndex_ = ReadInt(L"GreenChannel", L"ProxyServerIndex", file);
    userProxy_ = 0;
    const std::wstring expires = ReadText(L"GreenChannel", L"ProxyExpiredDate", L"19700101", file);
    if (expires < LocalDate(time(nullptr))) ResetLoginInfo();
  } else {
    ResetLoginInfo();
  }
}

int CTradeServerManager::SaveLoginInfo() {
  const std::wstring file = LoginInfoPath();
  WriteInt(L"GreenChannel", L"UseFlag", logonType_, file);
  if (logonType_ != 0) {
    WriteInt(L"GreenChannel", L"ProxyServerIndex", selectIndex_, file);
    WritePrivateProfileStringW(L"GreenChannel", L"ProxyExpiredDate", LocalDate(time(nullptr) + 2592000).c_str(),
                               file.c_str());
  } else {
    WriteInt(L"DerurirServer", L"MainServerIndex", selectIndex_, file);
  }
  return 1;
}

void CTradeServerManager::ResetLoginInfo() {
  logonType_ = 0;
  selectIndex_ = 0;
  const std::wstring file = LoginInfoPath();
  WritePrivateProfileStringW(L"GreenChannel", L"UseFlag", L"0", file.c_str());
  WritePrivateProfileStringW(L"DerurirServer", L"MainServerIndex", L"0", file.c_str());
}

void CTradeServerManager::GetDefaultLoginInfo(const CString&, bool& green, int& index) {
  LoadLoginInfo();
  green = logonType_ == 1;
  index = selectIndex_;
}
