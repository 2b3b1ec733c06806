// The quote center object: singleton and hidden window, request ids, delivery to windows and element
// containers, server clock, logon state, decoder versions, call-auction setting and click selection.
#include "Marketcore/QuoteCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string_view>

#include "GlobalEnv.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/DictTypes.h"
#include "Marketcore/refdata/OverseasConfig.h"
#include "center/CenterInternal.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/path.h"
#include "win/profile.h"
#include "win/window.h"

namespace {

QuoteCenter* g_center = nullptr;
uint32_t g_reqId = 1024;
constexpr wchar_t kClassName[] = L"quotecenterclass";
constexpr wchar_t kJhjjFile[] = L"\\data\\config\\Jihejingjia.ini";

LRESULT CenterWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_center && (message == WM_QUOTE_RECV || message == WM_QUOTE_RECV_ERROR))
    return g_center->WindowProc(message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

std::mutex g_notedMutex;
// Transparent, so a repeated note (record lookups repeat them for every record) makes no string.
std::set<std::string, std::less<>>& Noted() {
  static std::set<std::string, std::less<>> noted;
  return noted;
}
std::atomic<uint64_t> g_notesCleared{0};  // counts ResetNotes

// Local yyyymmdd / hhmmss of a time point; date parts 0 and time parts -1 when it cannot be converted.
void SplitLocal(time_t t, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  tm parts{};
  if (!localtime_r(&t, &parts)) {
    year = month = day = 0;
    hour = minute = second = -1;
    return;
  }
  year = parts.tm_year + 1900;
  month = parts.tm_mon + 1;
  day = parts.tm_mday;
  hour = parts.tm_hour;
  minute = parts.tm_min;
  second = parts.tm_sec;
}

}  // namespace

QuoteCenterNeighbours& GetQuoteCenterNeighbours() {
  static QuoteCenterNeighbours hooks;
  return hooks;
}

void NoteMissingQuoteCenterNeighbour(const char* what) {
  // A thread repeating its last note (a lookup per record of a long list) is answered without the lock.
  thread_local const char* lastNoted = nullptr;
  thread_local uint64_t lastCleared = 0;
  const uint64_t cleared = g_notesCleared.load(std::memory_order_acquire);
  if (what == lastNoted && cleared == lastCleared) return;
  lastNoted = what;
  lastCleared = cleared;
  {
    std::lock_guard lock(g_notedMutex);
    const std::string_view key(what);
    if (Noted().contains(key)) return;
    Noted().emplace(key);
  }
  const std::wstring line = L"[QuoteCenter] " + win::MultiByteToWide(what, CP_UTF8) + L" is not available";
  CTradeLog::GetInstance()->TradeLog(line.c_str());
}

void center::ResetNotes() {
  std::lock_guard lock(g_notedMutex);
  Noted().clear();
  g_notesCleared.fetch_add(1, std::memory_order_release);
}

// ---- lifetime ----

QuoteCenter* QuoteCenter::GetInstance() {
  if (!g_center) {
    g_center = new QuoteCenter();
    g_center->RegisterWndClass();
    center::InstallQuoteCenterHooks();
    if (HqModule::IsInstanced()) HqModule::GetInstance()->RegisterMessageWnd(g_center->hwnd_);
  }
  return g_center;
}

bool QuoteCenter::IsInstanced() { return g_center != nullptr; }

void QuoteCenter::ReleaseInstance() {
  QuoteCenter* c = g_center;
  if (!c) return;
  g_center = nullptr;
  delete c;
}

QuoteCenter::QuoteCenter() {
  const time_t now = time(nullptr);
  int y, mo, d, h, mi, s;
  SplitLocal(now, y, mo, d, h, mi, s);
  serverDate_ = y * 10000 + mo * 100 + d;
  serverTime_ = h * 10000 + mi * 100 + s;
  clockBase_ = now;
  clockBaseTick_ = GetTickCount();
}

void QuoteCenter::RegisterWndClass() {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = CenterWindowProc;
  wc.lpszClassName = kClassName;
  if (!RegisterClass(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    CheckFilePath();
    return;
  }
  InitWndInstance();
  CheckFilePath();
}

void QuoteCenter::InitWndInstance() {
  hwnd_ = CreateWindowEx(0, kClassName, L"quotecenter", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

QuoteCenter::~QuoteCenter() {
  if (hwnd_ && IsWindow(hwnd_)) SendMessage(hwnd_, WM_CLOSE, 0, 0);
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  if (HqModule::IsInstanced()) HqModule::GetInstance()->RegisterMessageWnd(nullptr);
  MarketInfoV2::ReleaseInstance();
  markets_.clear();
  center::ReleaseRequestClasses();
  center::UninstallQuoteCenterHooks();
}

LRESULT QuoteCenter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUOTE_RECV) return QuoteRecvProc(static_cast<unsigned>(wParam), static_cast<long>(lParam));
  if (message == WM_QUOTE_RECV_ERROR)
    return QuoteRecvErrProc(static_cast<unsigned>(wParam), static_cast<long>(lParam));
  return DefWindowProc(hwnd_, message, wParam, lParam);
}

// ---- request ids ----

uint32_t QuoteCenter::GenReqID() {
  if (g_reqId < 1024) g_reqId = 1024;
  return ++g_reqId;
}

void QuoteCenter::SetReqIDCounter(uint32_t value) { g_reqId = value; }

// ---- delivery ----

HWND QuoteCenter::MainView() const {
  const auto& h = GetQuoteCenterNeighbours();
  if (h.mainViewWindow) return h.mainViewWindow();
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? env->m_hMainViewWnd : nullptr;
}

int QuoteCenter::PostMsgToWndOrContainer(long id, int message, unsigned wParam, long lParam) {
  HWND wnd = reinterpret_cast<HWND>(static_cast<intptr_t>(id));
  if (id && IsWindow(wnd)) {
    PostMessage(wnd, static_cast<UINT>(message), wParam, lParam);
    return 1;
  }
  HWND view = MainView();
  if (!view) return 0;
  const auto& post = GetQuoteCenterNeighbours().postExDataMessage;
  if (!post) {
    NoteMissingQuoteCenterNeighbour("view manager (CViewManager::PostExDataMessage)");
    return 1;
  }
  post(view, id, message, wParam, lParam);
  return 1;
}

int QuoteCenter::PostQuoteRecordMsgToWndOrContainer(const char*, uint16_t market, long id) {
  int number = 8111;
  if (GetServerType(market) == QUOTE_SERVER_NEIPAN) number = market == 8 ? 737 : 812;
  return PostMsgToWndOrContainer(id, number, 0, 0);
}

int QuoteCenter::PostBroadcastCommand(unsigned command, long param) {
  HWND view = MainView();
  if (!view) return 0;
  const auto& broadcast = GetQuoteCenterNeighbours().postViewBroadcast;
  if (!broadcast) {
    NoteMissingQuoteCenterNeighbour("view manager (CViewManager::PostBroadcastCommand)");
    return 0;
  }
  return broadcast(view, command, param);
}

void QuoteCenter::PostHotContractQuoteRecv(const std::vector<MarketCode>& codes) {
  std::set<int32_t> ids;
  for (const MarketCode& c : codes) {
    auto it = hotRegistrations_.find(c);
    if (it != hotRegistrations_.end()) ids.insert(it->second.begin(), it->second.end());
  }
  for (int32_t id : ids) PostMsgToWndOrContainer(id, WM_HOT_CONTRACT_QUOTE, 0, 0);
}

// ---- server clock ----

void QuoteCenter::SetServerDataTime(int date, int time) {
  serverDate_ = date;
  serverTime_ = time;
  tm parts{};
  parts.tm_year = date / 10000 - 1900;
  parts.tm_mon = date / 100 % 100 - 1;
  parts.tm_mday = date % 100;
  parts.tm_hour = time / 10000;
  parts.tm_min = time / 100 % 100;
  parts.tm_sec = time % 100;
  parts.tm_isdst = -1;
  clockBase_ = mktime(&parts);
  clockBaseTick_ = GetTickCount();
  timeReceived_ = true;
}

time_t QuoteCenter::GetServerDateTime() const {
  const uint32_t elapsed = static_cast<uint32_t>(GetTickCount() - clockBaseTick_);
  return clockBase_ + static_cast<time_t>(elapsed / 1000);
}

void QuoteCenter::GetServerDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  SplitLocal(GetServerDateTime(), year, month, day, hour, minute, second);
}

void QuoteCenter::GetServerDateTime(int& date, int& time) const {
  int y, mo, d, h, mi, s;
  GetServerDateTime(y, mo, d, h, mi, s);
  date = y * 10000 + mo * 100 + d;
  time = h * 10000 + mi * 100 + s;
}

int QuoteCenter::GetServerTime() const {
  int date = 0, time = 0;
  GetServerDateTime(date, time);
  return time;
}

// ---- logon, delay, decoder versions ----

void QuoteCenter::SetServerLogonStatus(char serverKind, bool logon) { logon_[static_cast<uint8_t>(serverKind)] = logon; }

bool QuoteCenter::IsServerLogon(char serverKind) const {
  auto it = logon_.find(static_cast<uint8_t>(serverKind));
  return it != logon_.end() && it->second;
}

bool QuoteCenter::IsDelayServer(int market) const {
  if (!OverseasMarketConfigMgr::GetInstance()->IsDelayMarket(market)) return false;
  const auto& delay = GetQuoteCenterNeighbours().isDelayServer;
  if (delay) return delay();
  return HqModule::IsInstanced() && HqModule::GetInstance()->IsDelayServer();
}

uint16_t QuoteCenter::GetZdxVersion(QUOTE_TRANS_SERVER_TYPE kind) const {
  switch (kind) {
    case QUOTE_SERVER_MDS: return zdxMarketData_;
    case QUOTE_SERVER_DERURIR: return zdxFutures_;
    case QUOTE_SERVER_DERURIR_LEVEL2: return zdxFutures2_;
    default: return 0;
  }
}

void QuoteCenter::SetZdxVersionFromConnect(int serverKind, uint16_t version) {
  (serverKind == QUOTE_SERVER_MDS ? zdxMarketData_ : zdxFutures_) = version;
}

void QuoteCenter::SetZdxVersionFromServerInfo(int serverKind, uint16_t version) {
  if (serverKind == QUOTE_SERVER_DERURIR) zdxFutures_ = version;
  if (serverKind == QUOTE_SERVER_DERURIR_LEVEL2) zdxFutures2_ = version;
}

// ---- call-auction setting ----

namespace {

std::wstring JhjjPath() { return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + kJhjjFile; }

// The settings file's folder, made when missing so the first write lands.
void MakeFolderOf(const std::wstring& file) {
  std::wstring folder = file;
  PathRemoveFileSpecW(folder.data());
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
}

}  // namespace

JhjjType QuoteCenter::GetJhjjType() {
  if (jhjjType_ != JHJJ_NONE) return static_cast<JhjjType>(jhjjType_);
  wchar_t text[1001] = {};
  GetPrivateProfileStringW(L"config", L"type", L"auto", text, 1000, JhjjPath().c_str());
  std::wstring t(text);
  std::transform(t.begin(), t.end(), t.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
  jhjjType_ = t == L"show" ? JHJJ_SHOW : t == L"hide" ? JHJJ_HIDE : JHJJ_AUTO;
  return static_cast<JhjjType>(jhjjType_);
}

void QuoteCenter::SetJhjjType(JhjjType type) {
  jhjjType_ = type;
  static const wchar_t* const kValues[] = {L"auto", L"show", L"hide"};
  static const wchar_t* const kEvents[] = {L"hq.jingjia.status.auto", L"hq.jingjia.status.open",
                                           L"hq.jingjia.status.close"};
  if (type < JHJJ_AUTO || type > JHJJ_HIDE) return;
  MakeFolderOf(JhjjPath());
  WritePrivateProfileStringW(L"config", L"type", kValues[type - 1], JhjjPath().c_str());
  const auto& record = GetQuoteCenterNeighbours().recordEvent;
  if (record)
    record(204, kEvents[type - 1]);
  else
    NoteMissingQuoteCenterNeighbour("monitoring (MonitorLog::RecordEventInfo)");
}

void QuoteCenter::CheckFilePath() {
  const std::wstring target = JhjjPath();
  wchar_t text[64] = {};
  GetPrivateProfileStringW(L"Check", L"pathCheck", L"0", text, 63, target.c_str());
  if (wcstol(text, nullptr, 10) != 0) return;
  wchar_t cwd[1024] = {};
  GetCurrentDirectoryW(1023, cwd);
  const std::wstring old = std::wstring(cwd) + kJhjjFile;
  MakeFolderOf(target);
  if (old != target && PathFileExistsW(old.c_str())) CopyFileW(old.c_str(), target.c_str(), FALSE);
  WritePrivateProfileStringW(L"Check", L"pathCheck", L"1", target.c_str());
}

// ---- click selection ----

void QuoteCenter::SetClickActionSelectedCode(const DERURIR::VZSelectParam& param) {
  selection_ = param;
  clickedCode_ = param.code;
  const MarketCode code(static_cast<uint16_t>(param.market), win::WideToMultiByte(param.code, 936));
  const auto& convert = GetQuoteCenterNeighbours().convertMainContinuousToMainContract;
  if (!convert) {
    NoteMissingQuoteCenterNeighbour("trade cooperation (ConvertMainContinuousToMainContract)");
    return;
  }
  MarketCode main;
  if (convert(code, main)) selection_.code = win::MultiByteToWide(main.code, 936);
}

// ---- registrations ----

bool QuoteCenter::Add2QuoteChoiceRequestQueue(long id, const MarketCode& code) {
  auto it = diyRegistrations_.find(code);
  if (it == diyRegistrations_.end()) {
    diyRegistrations_[code] = {static_cast<int32_t>(id)};
    return false;
  }
  if (std::find(it->second.begin(), it->second.end(), static_cast<int32_t>(id)) == it->second.end())
    it->second.push_back(static_cast<int32_t>(id));
  return true;
}

std::set<int32_t>& QuoteCenter::HeatmapRequesters(int kind) {
  static std::set<int32_t> sets[3];
  return sets[std::clamp(kind, 0, 2)];
}
