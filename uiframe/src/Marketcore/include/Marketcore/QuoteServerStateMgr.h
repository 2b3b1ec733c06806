// What the server speed test found: whether a test ran, each server's result by name, the server the user
// chose and the automatic-test settings, kept in ".\config\serverliststatus.ini" and
// ".\config\autotestrun.ini" under the configuration root (neither is created here).
//
// Thread affinity: UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

class CTradeLog;

class QuoteServerStateMgr {
 public:
  static QuoteServerStateMgr* GetInstance();
  static void ReleaseInstance();

  QuoteServerStateMgr(const QuoteServerStateMgr&) = default;
  QuoteServerStateMgr& operator=(const QuoteServerStateMgr&) = default;

  int GetServerState(std::wstring name);
  int SetServerState(std::wstring name, int state);
  int SaveServerState();
  int SetCurrentServerName(std::wstring name);
  std::wstring GetCurrentServerName() const { return m_strCurrentServer; }
  int SetFirstInstalled(int flag);
  int IsFirstInstalled() const { return m_bFirstInstalled; }
  int IsTested() const { return m_bTested; }
  void SetTested(int flag) { m_bTested = flag; }
  int GetSpecialServerDelayThreshold() const { return m_nSpecialServerDelayThreshold; }
  int GetSpecialServerDelayReplace() const { return m_nSpecialServerDelayReplace; }
  std::vector<std::wstring> GetVecSpecialServerName() const { return m_vecSpecialServerName; }
  static std::wstring GetStateString(int state);
  static std::wstring GetDelayString(int ms);

 private:
  QuoteServerStateMgr();
  int Initialize();
  bool InitConfigPath();
  std::wstring GetConfigFileFullPath(const std::wstring& path);
  std::wstring GetConfigString(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                               const wchar_t* def) const;

  CTradeLog* m_pTradeLog = nullptr;
  std::wstring m_strStateFile;
  std::wstring m_strAutoTestFile;
  std::wstring m_strCurrentServer;
  int m_nSpecialServerDelayThreshold = 15;
  int m_nSpecialServerDelayReplace = 998;
  std::vector<std::wstring> m_vecSpecialServerName;
  std::map<std::wstring, int> m_mapServerState;
  int m_bTested = 0;
  int m_bFirstInstalled = 1;
};
