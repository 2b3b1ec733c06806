#include "Marketcore/QuoteServerStateMgr.h"

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/TradeLog.h"
#include "win/crt.h"
#include "win/path.h"
#include "win/profile.h"

namespace {
QuoteServerStateMgr* g_instance = nullptr;
}

QuoteServerStateMgr* QuoteServerStateMgr::GetInstance() {
  if (!g_instance) {
    g_instance = new QuoteServerStateMgr();
    g_instance->Initialize();
  }
  return g_instance;
}

void QuoteServerStateMgr::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

QuoteServerStateMgr::QuoteServerStateMgr() : m_pTradeLog(CTradeLog::GetInstance()) {}

std::wstring QuoteServerStateMgr::GetConfigFileFullPath(const std::wstring& path) {
  std::wstring full = path;
  if (PathIsRelativeW(path.c_str())) {
    std::wstring rel = path;
    if (rel.rfind(L".\\", 0) == 0) rel = rel.substr(2);
    full = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\" + rel;
  }
  if (PathFileExistsW(full.c_str())) return full;
  m_pTradeLog->TradeLog(win::Format(L"%s Config file read error!", path.c_str()).c_str());
  return {};
}

std::wstring QuoteServerStateMgr::GetConfigString(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                                                  const wchar_t* def) const {
  wchar_t buf[1024] = {};
  GetPrivateProfileStringW(section, key, def, buf, 1024, file.c_str());
  return buf;
}

bool QuoteServerStateMgr::InitConfigPath() {
  m_strStateFile = GetConfigFileFullPath(L".\\config\\serverliststatus.ini");
  m_strAutoTestFile = GetConfigFileFullPath(L".\\config\\autotestrun.ini");
  return !m_strStateFile.empty() && !m_strAutoTestFile.empty();
}

int QuoteServerStateMgr::Initialize() {
  if (!InitConfigPath()) return 0;
  m_bTested = GetConfigString(m_strStateFile, L"ServerListStatus", L"IsTested", L"FALSE") == L"TRUE";
  if (m_bTested) {
    m_strCurrentServer = GetConfigString(m_strStateFile, L"ServerListStatus", L"CurrentServer", L"");
    QuoteServerMgr::GetInstance()->SetSelectServerByName(m_strCurrentServer);
  }
  const wchar_t* kSection = L"FirstAutoRun";
  m_bFirstInstalled = GetPrivateProfileIntW(kSection, L"Status", 1, m_strAutoTestFile.c_str()) != 0;
  m_nSpecialServerDelayThreshold =
      static_cast<int>(GetPrivateProfileIntW(kSection, L"SpeedOfSpecialServerFactor", 15, m_strAutoTestFile.c_str()));
  m_nSpecialServerDelayReplace =
      static_cast<int>(GetPrivateProfileIntW(kSection, L"SpeedOfSpecialServerReplace", 998, m_strAutoTestFile.c_str()));
  const std::wstring names = GetConfigString(m_strAutoTestFile, kSection, L"NameOfSpecialServer", L"");
  if (!names.empty()) {
    m_vecSpecialServerName.clear();
    SplitWString(m_vecSpecialServerName, names.c_str(), L",");
  }
  return 1;
}

int QuoteServerStateMgr::GetServerState(std::wstring name) {
  const auto it = m_mapServerState.find(name);
  if (it != m_mapServerState.end()) return it->second;
  if (!m_bTested) return -1;
  const int v = static_cast<int>(GetPrivateProfileIntW(L"ServerListStatus", name.c_str(), -1, m_strStateFile.c_str()));
  m_mapServerState[name] = v;
  return v;
}

int QuoteServerStateMgr::SetServerState(std::wstring name, int state) {
  m_mapServerState[name] = state;
  return 1;
}

int QuoteServerStateMgr::SaveServerState() {
  if (m_strStateFile.empty()) return 0;
  if (!WritePrivateProfileStringW(L"ServerListStatus", L"IsTested", m_bTested ? L"TRUE" : L"FALSE",
                                  m_strStateFile.c_str()))
    return 0;
  if (m_mapServerState.empty()) return 0;
  for (const auto& [name, state] : m_mapServerState)
    if (!WritePrivateProfileStringW(L"ServerListStatus", name.c_str(), std::to_wstring(state).c_str(),
                                    m_strStateFile.c_str()))
      return 0;
  return 1;
}

int QuoteServerStateMgr::SetCurrentServerName(std::wstring name) {
  m_strCurrentServer = name;
  if (m_strStateFile.empty()) return 0;
  return WritePrivateProfileStringW(L"ServerListStatus", L"CurrentServer", name.c_str(), m_strStateFile.c_str()) ? 1 : 0;
}

int QuoteServerStateMgr::SetFirstInstalled(int flag) {
  m_bFirstInstalled = flag;
  if (m_strAutoTestFile.empty()) return 0;
  return WritePrivateProfileStringW(L"FirstAutoRun", L"Status", flag ? L"1" : L"0", m_strAutoTestFile.c_str()) ? 1 : 0;
}

std::wstring QuoteServerStateMgr::GetStateString(int state) { return state < 0 ? L"未知" : L"正常"; }

std::wstring QuoteServerStateMgr::GetDelayString(int ms) {
  if (ms < 0) return L"未知";
  if (ms < 100) return win::Format(L"快(%dms)", ms);
  if (ms < 300) return win::Format(L"较快(%dms)", ms);
  if (ms < 1000) return win::Format(L"慢(%dms)", ms);
  return win::Format(L"非常慢(%dms)", ms);
}
