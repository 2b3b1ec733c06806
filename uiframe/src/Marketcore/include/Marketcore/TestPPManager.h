// The developer test settings: switches and override addresses in ".\config\zzzzzz.ini" under the
// configuration root, read anew on every call. The file is honoured only when it and its folder belong to
// the user and nobody else can write them, so a shared program folder cannot redirect the quote links.
//
// Thread affinity: UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Marketcore/QuoteServerRecords.h"

enum ON_TIMER_CONFIG { ON_TIMER_UPLOAD_STATE = 0 };

class TestPPManager {
 public:
  static TestPPManager* GetInstance();
  static void ReleaseInstance();

  bool HasTestServerAddress(int kind) const;
  const QuoteServerAddrInfo& GetTestServerAddress(int kind);
  void SaveQuoteAddress(int kind, const std::wstring& address);
  void ResetQuoteAddress(int kind);
  void ResetQuoteAddress(const std::vector<int>& kinds);

  bool HasTestGlobalAddress() const;
  std::wstring GetTestGlobalServerAddress() const;
  void SaveGlobalAddress(const std::wstring& address);
  void ResetGlobalAddress();

  bool HasTestUploadStateTimer() const;
  int GetTestUploadStateTimer() const;
  void SaveOnTimerConfig(ON_TIMER_CONFIG timer, const std::wstring& value);
  void ResetTimeConfig();

  bool HasTestSkipOptionVerify() const;
  bool HasTestSkipOptionVerifySim() const;
  void SetTestSkipOptionVerrfy(bool v);
  void SetTestSkipOptionVerrfySim(bool v);
  void ResetOtherConfig();

  // Whether the link of a server kind is online.
  bool IsOnline(int kind) const;

  static bool GetAllowMultiOpenApp();
  static void SetAllowMultiOpenApp(bool v);
  static bool GetSafeUrlOpen();
  static void SetSafeUrlOpen(bool v);
  static bool GetUseDebugModel();
  static void SetUseDebugModel(bool v);
  static bool GetUseNewStockDict();
  static void SetUseNewStockDict(bool v);
  static bool GetUseNewStockDictLog();
  static void SetUseNewStockDictLog(bool v);
  static bool GetUseTestProbe();
  static void SetUseTestProbe(bool v);
  static bool HasTestWebBrowserCloseProxy();
  static void SetTestWebBrowserCloseProxy(bool v);

  // The settings file and whether it may be trusted (public for tests).
  static std::wstring SettingsPath();
  static bool SettingsTrusted();

  virtual ~TestPPManager() = default;

 private:
  TestPPManager() = default;
  static std::wstring Read(const wchar_t* section, const wchar_t* key);
  static void Write(const wchar_t* section, const wchar_t* key, const std::wstring& value);
  static bool Switch(const wchar_t* key);
  static void ReconnectFor(int kind);

  std::map<int, QuoteServerAddrInfo> m_mapTestServerAddr;
};

// Code-page conversion primitives: convert up to the source's terminating zero into `dest` of `size`
// units; the units written, the size needed when `dest` is null, 0 on failure.
int GbkToWideBuf(const char* src, wchar_t* dest, int size);
int GbkToUtf8Buf(const char* src, char* dest, int size);
int WideToUtf8Buf(const wchar_t* src, char* dest, int size);
int WideToGbkBuf(const wchar_t* src, char* dest, int size);
int Utf8ToGbkBuf(const char* src, char* dest, int size);
int Utf8ToWideBuf(const char* src, wchar_t* dest, int size);
