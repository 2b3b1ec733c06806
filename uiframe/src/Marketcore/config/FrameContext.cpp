#include "Marketcore/FrameContext.h"

#include <cstdlib>

#include "Marketcore/ColorStyle.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "SysDPI.h"
#include "win/profile.h"
#include "win/sysparams.h"

namespace {

constexpr wchar_t kQuickTradeFile[] = L"\\trade\\config\\defaultQuickTrade.ini";
constexpr wchar_t kQuickTrade[] = L"QuickTrade";
constexpr wchar_t kFirmBargainFile[] = L"\\trade\\config\\firmBargain.ini";
constexpr wchar_t kFirmBargain[] = L"firmBargain";
constexpr wchar_t kSimulateTradeFile[] = L"\\trade\\config\\simulateTrade.ini";
constexpr wchar_t kSimulateTrade[] = L"SimulateTrade";

std::wstring IniPath(const wchar_t* file) { return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + file; }

CComPtr<IUnknown> Access(const wchar_t* key, IUnknown* value = nullptr, int line = 0) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return nullptr;
  return env->AccessContext(key, key, value ? __FILE__ : nullptr, line, value);
}

// The record stored under `key` when it is a packager of T; the environment's own reference keeps it.
template <class T>
T* Find(const wchar_t* key) {
  CComPtr<IUnknown> value = Access(key);
  auto* package = dynamic_cast<CPackager<T>*>(value.p);
  return package ? &package->m_data : nullptr;
}

template <class T>
void Store(const wchar_t* key, const T& record, int line) {
  CComPtr<CPackager<T>> package(new CPackager<T>);
  package->m_data = record;
  Access(key, package, line);
}

int Scale(int value) { return g_pDPI ? g_pDPI->Scale(value) : value; }
int Unscale(int value) {
  if (!g_pDPI) return value;
  const int percent = g_pDPI->GetScalePercent();
  return percent > 0 ? MulDiv(value, 100, percent) : value;
}

int ReadInt(const wchar_t* section, const wchar_t* key, int defaultValue, const std::wstring& path) {
  return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, path.c_str()));
}

void WriteInt(const wchar_t* section, const wchar_t* key, int value, const std::wstring& path) {
  WritePrivateProfileStringW(section, key, std::to_wstring(value).c_str(), path.c_str());
}

void WriteShare(const wchar_t* section, float share, const std::wstring& path) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%f", static_cast<double>(share));
  WritePrivateProfileStringW(section, L"PositionHeight", text, path.c_str());
}

double ReadShareText(const wchar_t* section, const std::wstring& path) {
  wchar_t text[50] = {};
  GetPrivateProfileStringW(section, L"PositionHeight", L"0.6", text, 50, path.c_str());
  return std::wcstod(text, nullptr);  // not a number reads as 0
}

void ResetHeight(const wchar_t* file, const wchar_t* section) {
  WritePrivateProfileStringW(section, L"bResetHeight", L"1", IniPath(file).c_str());
}

template <class T>
void LoadTradeLayout(const wchar_t* file, const wchar_t* section, const wchar_t* key, int line) {
  const std::wstring path = IniPath(file);
  if (ReadInt(section, L"bResetHeight", 0, path) != 0) {
    WritePrivateProfileStringW(section, L"nTradeLayoutHieght", L"0", path.c_str());
    WritePrivateProfileStringW(section, L"bResetHeight", L"0", path.c_str());
  }
  T record;
  record.m_bOrderUnfold = ReadInt(section, L"bOrderUnfold", 1, path);
  const double share = ReadShareText(section, path);
  record.m_fPositionHeight = static_cast<float>(share > 1.0 ? 1.0 : share);
  record.m_nTradeLayoutHeight = ReadInt(section, L"nTradeLayoutHieght", 0, path);
  Store(key, record, line);
}

template <class T>
void SaveTradeLayout(const wchar_t* file, const wchar_t* section, const wchar_t* key) {
  const T* record = Find<T>(key);
  if (!record) return;
  const std::wstring path = IniPath(file);
  WriteShare(section, record->m_fPositionHeight, path);
  WriteInt(section, L"nTradeLayoutHieght", record->m_nTradeLayoutHeight, path);
  WriteInt(section, L"bOrderUnfold", record->m_bOrderUnfold, path);
}

QuickTradeDlgInfo* QuickTrade() {
  QuickTradeDlgInfo* info = nullptr;
  GetQuickTradeDlgInfoContext(&info);
  return info;
}

}  // namespace

void LoadMainframeContext() {
  MainFrameInfo info;
  info.m_nBarSize[0] = Scale(36);
  info.m_nBarSize[1] = Scale(93);
  info.m_nBarSize[2] = Scale(34);
  info.m_nBarSize[3] = Scale(34);
  info.m_nShowToolBarTop = 1;
  info.m_nShowToolBarLeft = 1;
  Store(CONTEXT_MAINFRAME_INFO, info, __LINE__);
}

void LoadQuickTradeContext() {
  const std::wstring path = IniPath(kQuickTradeFile);
  if (ReadInt(kQuickTrade, L"bResetHeight", 0, path) != 0) {
    WritePrivateProfileStringW(kQuickTrade, L"EmbedHeight", L"0", path.c_str());
    WritePrivateProfileStringW(kQuickTrade, L"bResetHeight", L"0", path.c_str());
  }
  QuickTradeDlgInfo info;
  info.m_nShowType = ReadInt(kQuickTrade, L"ShowType", 2, path);
  info.m_nLastShowType = ReadInt(kQuickTrade, L"LastShowType", 2, path);
  info.m_nEmbedType = ReadInt(kQuickTrade, L"EmbedType", 0, path);
  info.m_nPopShowType = ReadInt(kQuickTrade, L"PopShowType", 0, path);
  info.m_nPopType = ReadInt(kQuickTrade, L"PopType", 0, path);
  info.m_bPopStyle = ReadInt(kQuickTrade, L"bPopStyle", 0, path);
  RECT workArea{};
  pf::GetWorkArea(workArea);
  const int h = static_cast<int>((workArea.bottom - workArea.top) * 0.4);
  info.m_nEmbedHeight = ReadInt(kQuickTrade, L"EmbedHeight", h, path);
  info.m_bOrderUnfold = ReadInt(kQuickTrade, L"bOrderUnfold", 1, path);
  info.m_rcPop.left = ReadInt(kQuickTrade, L"PopLeft", 0, path);
  info.m_rcPop.top = ReadInt(kQuickTrade, L"PopTop", 0, path);
  info.m_rcPop.right = ReadInt(kQuickTrade, L"PopRight", 1110, path);
  info.m_rcPop.bottom = ReadInt(kQuickTrade, L"PopBottom", h, path);
  const double x = ReadShareText(kQuickTrade, path);
  double share = 0.5;
  if (x > 1) {
    // A height in pixels from an older version: the share of the embedded window without its bars.
    const double room = info.m_nEmbedHeight - 62;
    share = room > x ? x / room : 0.5;
  } else if (x > 0.001) {
    share = x;
  }
  info.m_fPositionHeight = static_cast<float>(share);
  Store(CONTEXT_QUICK_TRADE_INFO, info, __LINE__);
}

void LoadFirmBargainContext() {
  LoadTradeLayout<FirmBargainDlgInfo>(kFirmBargainFile, kFirmBargain, CONTEXT_FIRM_BARGAIN_INFO, __LINE__);
}

void LoadSimulateTradeContext() {
  LoadTradeLayout<SimulateTradeDlgInfo>(kSimulateTradeFile, kSimulateTrade, CONTEXT_SIMULATE_TRADE_INFO, __LINE__);
}

void SaveQuickTradeContext() {
  const QuickTradeDlgInfo* info = QuickTrade();
  if (!info) return;
  const std::wstring path = IniPath(kQuickTradeFile);
  WriteInt(kQuickTrade, L"ShowType", info->m_nShowType, path);
  WriteInt(kQuickTrade, L"PopType", info->m_nPopType, path);
  WriteInt(kQuickTrade, L"EmbedHeight", info->m_nEmbedHeight, path);
  WriteShare(kQuickTrade, info->m_fPositionHeight, path);
  WriteInt(kQuickTrade, L"bOrderUnfold", info->m_bOrderUnfold, path);
  WriteInt(kQuickTrade, L"bPopStyle", info->m_bPopStyle, path);
  WriteInt(kQuickTrade, L"PopLeft", info->m_rcPop.left, path);
  WriteInt(kQuickTrade, L"PopTop", info->m_rcPop.top, path);
  WriteInt(kQuickTrade, L"PopRight", info->m_rcPop.right, path);
  WriteInt(kQuickTrade, L"PopBottom", info->m_rcPop.bottom, path);
}

void SaveFirmBargainContext() {
  SaveTradeLayout<FirmBargainDlgInfo>(kFirmBargainFile, kFirmBargain, CONTEXT_FIRM_BARGAIN_INFO);
}

void SaveSimulateTradeContext() {
  SaveTradeLayout<SimulateTradeDlgInfo>(kSimulateTradeFile, kSimulateTrade, CONTEXT_SIMULATE_TRADE_INFO);
}

void ResetQuickTradeLayoutHeight() { ResetHeight(kQuickTradeFile, kQuickTrade); }
void ResetFirmBargainLayoutHeight() { ResetHeight(kFirmBargainFile, kFirmBargain); }
void ResetSimulateTradeLayoutHeight() { ResetHeight(kSimulateTradeFile, kSimulateTrade); }

bool GetMainframeContext(MainFrameInfo** info) {
  MainFrameInfo* found = Find<MainFrameInfo>(CONTEXT_MAINFRAME_INFO);
  if (!found || !info) return false;
  *info = found;
  return true;
}

int GetShowToolBarTop() {
  const MainFrameInfo* info = Find<MainFrameInfo>(CONTEXT_MAINFRAME_INFO);
  return info ? info->m_nShowToolBarTop : 0;
}

int GetShowToolBarLeft() {
  const MainFrameInfo* info = Find<MainFrameInfo>(CONTEXT_MAINFRAME_INFO);
  return info ? info->m_nShowToolBarLeft : 0;
}

void SetShowToolBarTop(int) { Find<MainFrameInfo>(CONTEXT_MAINFRAME_INFO); }
void SetShowToolBarLeft(int) { Find<MainFrameInfo>(CONTEXT_MAINFRAME_INFO); }

bool GetQuickTradeDlgInfoContext(QuickTradeDlgInfo** info) {
  CComPtr<IUnknown> value = Access(CONTEXT_QUICK_TRADE_INFO);
  if (!value) return true;
  auto* package = dynamic_cast<CPackager<QuickTradeDlgInfo>*>(value.p);
  if (!package) return false;
  if (info) *info = &package->m_data;
  return true;
}

QuickTradeDlgShowType GetQuickTradeShowType() {
  const QuickTradeDlgInfo* info = QuickTrade();
  return static_cast<QuickTradeDlgShowType>(info ? info->m_nShowType : 1);
}

void SetQuickTradeShowType(QuickTradeDlgShowType type) {
  if (QuickTradeDlgInfo* info = QuickTrade()) info->m_nShowType = type;
}

int GetEmbedQuickDlgHeight() {
  const QuickTradeDlgInfo* info = QuickTrade();
  return Scale(info ? info->m_nEmbedHeight : 320);
}

void SetEmbedQuickDlgHeight(int height) {
  if (QuickTradeDlgInfo* info = QuickTrade()) info->m_nEmbedHeight = Unscale(height);
}

void SetQuickDlgLogonStatus(int status) {
  if (QuickTradeDlgInfo* info = QuickTrade()) info->m_nLogonStatus = status;
}

int GetLogonPageType(ContextLogonPageType** type) {
  if (!Access(CONTEXT_LOGON_PAGE_TYPE)) Store(CONTEXT_LOGON_PAGE_TYPE, ContextLogonPageType{}, __LINE__);
  ContextLogonPageType* found = Find<ContextLogonPageType>(CONTEXT_LOGON_PAGE_TYPE);
  if (!found || !type) return 0;
  *type = found;
  return 1;
}

int SetLogonPageType(int type) {
  ContextLogonPageType* record = nullptr;
  if (GetLogonPageType(&record)) record->m_nType = type;
  return 1;
}

int SwitchMarketPlate(const std::wstring& plate, bool flag) {
  const tagMenuQuoteListParam* menu = Find<tagMenuQuoteListParam>(CONTEXT_QUOTE_MENU);
  if (!menu || !menu->m_fnSwitchPlate) return 0;
  const auto callback = menu->m_fnSwitchPlate;  // the callback may replace the record
  callback(std::wstring(plate), flag);
  return 1;
}
