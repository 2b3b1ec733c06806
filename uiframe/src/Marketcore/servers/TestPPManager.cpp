#include "Marketcore/TestPPManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

TestPPManager* g_instance = nullptr;

struct CachedSwitch {
  bool read = false;
  bool value = false;
};
CachedSwitch g_newDict, g_newDictLog, g_testProbe;

bool PrivateToUser(const std::string& native) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return false;
  return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

TestPPManager* TestPPManager::GetInstance() {
  if (!g_instance) g_instance = new TestPPManager();
  return g_instance;
}

void TestPPManager::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

std::wstring TestPPManager::SettingsPath() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\zzzzzz.ini";
}

bool TestPPManager::SettingsTrusted() {
  const std::string file = win::ToNativePath(SettingsPath());
  const size_t slash = file.find_last_of('/');
  return PrivateToUser(file) && slash != std::string::npos && PrivateToUser(file.substr(0, slash));
}

std::wstring TestPPManager::Read(const wchar_t* section, const wchar_t* key) {
  if (!SettingsTrusted()) return {};
  wchar_t buf[500] = {};
  GetPrivateProfileStringW(section, key, L"", buf, 500, SettingsPath().c_str());
  return buf;
}

void TestPPManager::Write(const wchar_t* section, const wchar_t* key, const std::wstring& value) {
  WritePrivateProfileStringW(section, key, value.c_str(), SettingsPath().c_str());
}

bool TestPPManager::Switch(const wchar_t* key) {
  const std::wstring v = Read(L"Others", key);
  return !v.empty() && _wtoi(v.c_str()) == 1;
}

bool TestPPManager::HasTestServerAddress(int kind) const {
  return !Read(L"QuoteServer", std::to_wstring(kind).c_str()).empty();
}

const QuoteServerAddrInfo& TestPPManager::GetTestServerAddress(int kind) {
  const std::wstring value = Read(L"QuoteServer", std::to_wstring(kind).c_str());
  if (!value.empty()) {
    std::vector<std::wstring> pieces;
    SplitWString(pieces, value.c_str(), L":");
    const int port = pieces.size() == 2 ? _wtoi(pieces[1].c_str()) : 0;
    if (pieces.size() == 2 && port > 0 && port <= 65535 && pieces[0].size() <= 255) {
      m_mapTestServerAddr[kind] = {"test", WStringToAnsi(pieces[0]), port, 0};
      return m_mapTestServerAddr[kind];
    }
  }
  return EmptyQuoteServerAddr();
}

void TestPPManager::ReconnectFor(int kind) {
  if (kind == SERVER_TYPE_MSG) {
    const auto& hook = GetMarketcoreHooks().reconnectQuoteServer;
    if (hook) hook(kind);
    return;
  }
  if (HqModule::IsInstanced()) HqModule::GetInstance()->StartQuoteConnect(false);
}

void TestPPManager::SaveQuoteAddress(int kind, const std::wstring& address) {
  Write(L"QuoteServer", std::to_wstring(kind).c_str(), address);
  ReconnectFor(kind);
}

void TestPPManager::ResetQuoteAddress(int kind) { SaveQuoteAddress(kind, L""); }

void TestPPManager::ResetQuoteAddress(const std::vector<int>& kinds) {
  for (int k : kinds) Write(L"QuoteServer", std::to_wstring(k).c_str(), L"");
  ReconnectFor(SERVER_TYPE_QUOTE);
  ReconnectFor(SERVER_TYPE_MSG);
}

bool TestPPManager::HasTestGlobalAddress() const { return !Read(L"Global", L"address").empty(); }
std::wstring TestPPManager::GetTestGlobalServerAddress() const { return Read(L"Global", L"address"); }
void TestPPManager::SaveGlobalAddress(const std::wstring& address) { Write(L"Global", L"address", address); }
void TestPPManager::ResetGlobalAddress() { Write(L"Global", L"address", L""); }

bool TestPPManager::HasTestUploadStateTimer() const { return !Read(L"Timer", L"0").empty(); }
int TestPPManager::GetTestUploadStateTimer() const {
  const std::wstring v = Read(L"Timer", L"0");
  if (v.empty()) return 60;
  const int n = _wtoi(v.c_str());
  return n <= 0 ? 1 : n;
}
void TestPPManager::SaveOnTimerConfig(ON_TIMER_CONFIG timer, const std::wstring& value) {
  Write(L"Timer", std::to_wstring(static_cast<int>(timer)).c_str(), value);
}
void TestPPManager::ResetTimeConfig() { Write(L"Timer", L"0", L""); }

bool TestPPManager::HasTestSkipOptionVerify() const { return Switch(L"SkipOptionVerify"); }
bool TestPPManager::HasTestSkipOptionVerifySim() const { return Switch(L"SkipOptionVerifySim"); }
void TestPPManager::SetTestSkipOptionVerrfy(bool v) { Write(L"Others", L"SkipOptionVerify", v ? L"1" : L"0"); }
void TestPPManager::SetTestSkipOptionVerrfySim(bool v) { Write(L"Others", L"SkipOptionVerifySim", v ? L"1" : L"0"); }
void TestPPManager::ResetOtherConfig() {
  SetTestSkipOptionVerrfy(false);
  SetTestSkipOptionVerrfySim(false);
}

bool TestPPManager::IsOnline(int kind) const {
  if (kind == SERVER_TYPE_MSG) {
    NoteMissingNeighbour("message client state (CTradeCoperation::IsMsgClientOnline)");
    return false;
  }
  static const std::pair<int, QUOTE_TRANS_SERVER_TYPE> map[] = {
      {1, QUOTE_SERVER_NEIPAN}, {2, QUOTE_SERVER_MDS},       {3, QUOTE_SERVER_HISTORY},
      {4, QUOTE_SERVER_FIN},    {8, QUOTE_SERVER_DERURIR},    {10, QUOTE_SERVER_STOCKDICT},
      {88, QUOTE_SERVER_DERURIR_LEVEL2}, {99, QUOTE_SERVER_MINE}};
  for (const auto& [k, t] : map)
    if (k == kind) return HqModule::IsInstanced() && HqModule::GetInstance()->IsOnline(t);
  return false;
}

bool TestPPManager::GetAllowMultiOpenApp() { return Switch(L"MultiOPenApp"); }
void TestPPManager::SetAllowMultiOpenApp(bool v) { Write(L"Others", L"MultiOPenApp", v ? L"1" : L"0"); }
bool TestPPManager::GetSafeUrlOpen() { return Switch(L"SafeUrl"); }
void TestPPManager::SetSafeUrlOpen(bool v) { Write(L"Others", L"SafeUrl", v ? L"1" : L"0"); }
bool TestPPManager::GetUseDebugModel() {
  const std::wstring v = Read(L"Others", L"ShowDebugDialog");
  return !v.empty() && _wtoi(v.c_str()) == 27486;
}
void TestPPManager::SetUseDebugModel(bool v) { Write(L"Others", L"ShowDebugDialog", v ? L"27486" : L"0"); }
bool TestPPManager::HasTestWebBrowserCloseProxy() { return Switch(L"WebBrowserCloseProxy"); }
void TestPPManager::SetTestWebBrowserCloseProxy(bool v) { Write(L"Others", L"WebBrowserCloseProxy", v ? L"1" : L"0"); }

#define CACHED_SWITCH(getter, setter, cache, key)          \
  bool TestPPManager::getter() {                           \
    if (!cache.read) {                                     \
      cache.value = Switch(key);                           \
      cache.read = true;                                   \
    }                                                      \
    return cache.value;                                    \
  }                                                        \
  void TestPPManager::setter(bool v) {                     \
    Write(L"Others", key, v ? L"1" : L"0");                \
    cache.value = v;                                       \
    cache.read = true;                                     \
  }
CACHED_SWITCH(GetUseNewStockDict, SetUseNewStockDict, g_newDict, L"UseNewStockDict")
CACHED_SWITCH(GetUseNewStockDictLog, SetUseNewStockDictLog, g_newDictLog, L"UseNewStockDictLog")
CACHED_SWITCH(GetUseTestProbe, SetUseTestProbe, g_testProbe, L"TestProbe")
#undef CACHED_SWITCH

namespace {

template <class Out>
int Deliver(const Out& converted, typename Out::value_type* dest, int size) {
  const int needed = static_cast<int>(converted.size()) + 1;
  if (!dest) return needed;
  if (size < needed) return 0;
  std::copy(converted.begin(), converted.end(), dest);
  dest[converted.size()] = 0;
  return needed;
}

}  // namespace

int GbkToWideBuf(const char* src, wchar_t* dest, int size) {
  return src ? Deliver(win::MultiByteToWide(src, 936), dest, size) : 0;
}
int GbkToUtf8Buf(const char* src, char* dest, int size) {
  return src ? Deliver(win::WideToMultiByte(win::MultiByteToWide(src, 936), CP_UTF8), dest, size) : 0;
}
int WideToUtf8Buf(const wchar_t* src, char* dest, int size) {
  return src ? Deliver(win::WideToMultiByte(src, CP_UTF8), dest, size) : 0;
}
int WideToGbkBuf(const wchar_t* src, char* dest, int size) {
  return src ? Deliver(win::WideToMultiByte(src, 936), dest, size) : 0;
}
int Utf8ToGbkBuf(const char* src, char* dest, int size) {
  return src ? Deliver(win::WideToMultiByte(win::MultiByteToWide(src, CP_UTF8), 936), dest, size) : 0;
}
int Utf8ToWideBuf(const char* src, wchar_t* dest, int size) {
  return src ? Deliver(win::MultiByteToWide(src, CP_UTF8), dest, size) : 0;
}
