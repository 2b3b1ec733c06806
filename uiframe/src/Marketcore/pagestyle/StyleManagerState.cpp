// The manager's instance, its defaults file, the frame notices and flags.
#include <mutex>
#include <vector>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/StyleManager.h"
#include "StyleManagerInternal.h"
#include "win/message.h"
#include "win/path.h"
#include "win/profile.h"

using namespace pagestyle;

namespace {

constexpr wchar_t kSection[] = L"DefaultStyle";

// The one piece of shared data: the code a web page hands over, copied in and out under its mutex.
std::mutex g_webCodeMutex;
MarketCode g_webCode;

BOOL PostToFrame(UINT message, LPARAM lParam) {
  StyleManager* self = StyleManager::m_spInstance;
  HWND frame = self ? self->GetMainframeWnd() : nullptr;
  return PostMessage(frame, message, 0, lParam);
}

}  // namespace

StyleManager* StyleManager::m_spInstance = nullptr;

StyleManagerNeighbours& GetStyleManagerNeighbours() {
  static StyleManagerNeighbours hooks;
  return hooks;
}

StyleManager* StyleManager::GetInstance() {
  if (!m_spInstance) m_spInstance = new StyleManager();
  return m_spInstance;
}

void StyleManager::ReleaseInstance() {
  delete m_spInstance;
  m_spInstance = nullptr;
}

StyleManager::StyleManager() {
  // Settings belong to the user: the configuration root once the first-run copy has made it, the user's
  // documents folder before that; never the program folder.
  const ConfigCopyHelper* helper = ConfigCopyHelper::GetInstance();
  const std::wstring base = helper->isMoved() ? helper->GetModuleDir(false) : helper->GetDocumentDir();
  const std::wstring folder = base + L"\\trade\\config";
  m_strDefaultsFile = folder + L"\\defaultStyle.ini";
  // A fresh configuration root has no such folder yet; without it the file could never be written.
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  EnsureUnicodeIniFile(m_strDefaultsFile.c_str());
  m_eKLineStyleType = StockKLineStyleType{1};
  GetDefaultOwnListStyleCommand();
  if (m_eOwnListStyleType == 0)
    m_strLastOwnListPage = L"自选.无K线";
  else
    m_strLastOwnBriefList = L"自选.无简表.K线.盘口";
  GetDefaultQuoteListStyleCommand();
  m_strLastQuoteList = m_eQuoteListStyleType == 1 ? L"行情.列表.无K线" : L"行情.列表.全功能";
  m_strLastQuoteBriefList = GetLastQuoteListBriefStyleCommand();
  m_hMainframeWnd = nullptr;
  InitShowNaviBar();
  static const wchar_t* const kRows[4][3] = {
      {L"自选.简表.K线.盘口", L"行情.简表.K线.盘口", L"期权.简表.K线.盘口"},
      {L"自选.简表.K线.无盘口", L"行情.简表.K线.无盘口", L"期权.简表.K线.无盘口"},
      {L"自选.无简表.K线.盘口", L"行情.无简表.K线.盘口", L"期权.无简表.K线.盘口"},
      {L"自选.无简表.K线.无盘口", L"行情.无简表.K线.无盘口", L"期权.无简表.K线.无盘口"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m_briefRelations[r][c] = kRows[r][c];
  m_history.push_back({L"行情_综合屏", L""});
  CallNeighbourVoid(GetStyleManagerNeighbours().loadLeftRightMaxWidth, "panel widths (LoadLeftRightMaxWidth)");
}

std::wstring StyleManager::ReadText(const wchar_t* key, const wchar_t* fallback) const {
  wchar_t buffer[256] = {};
  GetPrivateProfileStringW(kSection, key, fallback, buffer, 256, m_strDefaultsFile.c_str());
  return buffer;
}

void StyleManager::WriteText(const wchar_t* key, const std::wstring& value) const {
  WritePrivateProfileStringW(kSection, key, value.c_str(), m_strDefaultsFile.c_str());
}

int StyleManager::ReadInt(const wchar_t* key, int fallback) const {
  return static_cast<int>(GetPrivateProfileIntW(kSection, key, fallback, m_strDefaultsFile.c_str()));
}

BOOL StyleManager::SyncPostEventShowFirmTradeBrief(bool show) { return PostToFrame(1362, show ? 1 : 0); }
BOOL StyleManager::SyncPostEventShowSimTradeBrief(bool show) { return PostToFrame(1361, show ? 1 : 0); }
BOOL StyleManager::SyncPostEventShowYappo(bool show) { return PostToFrame(1343, show ? 1 : 0); }

BOOL StyleManager::SyncPostEventSwitchCodeByWeb(const MarketCode& code) {
  {
    std::lock_guard<std::mutex> lock(g_webCodeMutex);
    g_webCode = code;
  }
  return PostToFrame(1363, 0);
}

MarketCode StyleManager::GetMarketCodeFromWebSwitchVariety() {
  std::lock_guard<std::mutex> lock(g_webCodeMutex);
  return g_webCode;
}

void StyleManager::InitShowNaviBar() {
  m_bShowNaviBar = ReadInt(L"ShowNaviBar", 1) != 0;
  CComPtr<IUnknown> holder;
  if (MainFrameInfo* frame = MainFrame(holder)) frame->m_nShowToolBarLeft = m_bShowNaviBar ? 1 : 0;
}

void StyleManager::SetShowNaviBar(bool show) {
  if (show == m_bShowNaviBar) return;
  m_bShowNaviBar = show;
  WriteText(L"ShowNaviBar", show ? L"1" : L"0");
  CComPtr<IUnknown> holder;
  if (MainFrameInfo* frame = MainFrame(holder)) frame->m_nShowToolBarLeft = show ? 1 : 0;
}

void StyleManager::SetBack2MainPage(bool flag) {
  m_bBack2MainPage = flag;
  if (GetCurrentStyleNodeName() != L"模拟交易_交易_列表") m_bBack2SimTradePage = false;
}

void StyleManager::SetBack2SimTradePage(bool flag) {
  m_bBack2SimTradePage = flag;
  if (flag) m_bBack2MainPage = m_bBack2FirmTradePage = false;
}

void StyleManager::SetBack2FirmTradePage(bool flag) {
  m_bBack2FirmTradePage = flag;
  if (flag) m_bBack2MainPage = m_bBack2SimTradePage = false;
}
