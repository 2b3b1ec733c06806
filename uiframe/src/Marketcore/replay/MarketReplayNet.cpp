// Replay day downloads: requests, the capped downloader pool, decoding and completion.
#include "Marketcore/MarketReplayNet.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "Marketcore/MarketReplayMgr.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeLog.h"
#include "win/window.h"

namespace {

MarketReplayNet* g_instance = nullptr;
std::atomic<int> g_nextRequestId{1024};
constexpr int kTimeoutMs = 15000;
constexpr int kServiceType = 58;
constexpr const wchar_t* kLogName = L"[MarketReplayNet]";

void NoteMissing(const char* what) {
  static std::mutex lock;
  static std::set<std::string> noted;
  std::lock_guard guard(lock);
  if (!noted.insert(what).second) return;
  TradeLogF(L"[MarketReplayNet] %S is not available", what);
}

// Unreserved characters stay; every other byte of the code is percent-encoded.
std::wstring EncodePathSegment(const std::string& text) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<wchar_t>(c);
    } else {
      out += L'%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

ReplayNetNeighbours& GetReplayNetNeighbours() {
  static ReplayNetNeighbours neighbours;
  return neighbours;
}

// ---- downloader ----

MarketReplayFileDownloader::MarketReplayFileDownloader() { m_bRequireSuccessStatus = true; }

MarketReplayFileDownloader::~MarketReplayFileDownloader() = default;

void MarketReplayFileDownloader::InitDataBeforeStart() { SetTimeout(kTimeoutMs); }

CString MarketReplayFileDownloader::BuildResult(const char* data, unsigned length) {
  m_header = ReplayFileHeader{};
  m_details.clear();
  if (!data) {
    m_result = MarketReplayFile::Result::kNoData;
    return CString(L"[StockInfoDownload]辅表接收网络数据错误！");
  }
  // Whatever the body holds, it arrived: the records before a fault are delivered.
  m_result = MarketReplayFile::ReadFileContent(reinterpret_cast<const uint8_t*>(data), length, m_header, m_details);
  return CString();
}

// ---- the service ----

MarketReplayNet* MarketReplayNet::GetInstance() {
  if (!g_instance) g_instance = new MarketReplayNet();
  return g_instance;
}

void MarketReplayNet::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool MarketReplayNet::IsInstanced() { return g_instance != nullptr; }

MarketReplayNet::MarketReplayNet() { InitAllParser(); }

MarketReplayNet::~MarketReplayNet() {
  // Busy downloaders are ours too: their destructors stop the transfer without calling us back.
  for (MarketReplayFileDownloader* d : m_idle) delete d;
  for (MarketReplayFileDownloader* d : m_busy) delete d;
}

int MarketReplayNet::GenReqUniqueID() { return g_nextRequestId++; }

bool MarketReplayNet::AddParser(ParserTable& table, int32_t id, std::function<void(const MarketDataRspInfo&)> callback) {
  table[id] = std::move(callback);
  return true;
}

void MarketReplayNet::InitAllParser() {
  AddParser(m_parsers, 0, [this](const MarketDataRspInfo& info) { ParseGetMarketReplayFile(info); });
}

std::wstring MarketReplayNet::GetServerAddr() const {
  std::wstring address;
  const auto& entry = GetMarketcoreHooks().getHttpServerByIdx;
  if (entry) address = entry(kServiceType, 0);
  else NoteMissing("replay service entry (CTradeServerManager::GetHttpServerByIdx)");
  return address.empty() ? GetReplaySettings().defaultBaseAddress : address;
}

std::wstring MarketReplayNet::BuildRequestUrl(const MarketCode& code, uint64_t date) const {
  return GetServerAddr() + std::to_wstring(date) + L"/" + EncodePathSegment(code.code) + L"_" +
         std::to_wstring(code.market) + L".dat";
}

MarketReplayFileDownloader* MarketReplayNet::GetHttpObj() {
  for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
    MarketReplayFileDownloader* d = *it;
    if (d->IsRunning()) continue;
    m_idle.erase(it);
    // Kept in the busy list while it works, so it is never lost.
    m_busy.push_back(d);
    return d;
  }
  if (m_idle.size() + m_busy.size() >= GetReplaySettings().maxDownloaders) return nullptr;
  auto* d = new MarketReplayFileDownloader();
  d->OnWorkEnd += vex::delegate<void(int)>(this, &MarketReplayNet::OnHttpWorkEnd);
  m_busy.push_back(d);
  return d;
}

void MarketReplayNet::ReleaseHttpObj(MarketReplayFileDownloader* d) {
  std::erase(m_busy, d);
  d->m_details.clear();
  d->m_details.shrink_to_fit();
  d->m_header = ReplayFileHeader{};
  m_idle.push_back(d);
}

int MarketReplayNet::RequestGetMarketReplayFile(long wnd, const MarketCode& code, uint64_t date) {
  if (code.code.empty()) return 0;
  MarketReplayFileDownloader* d = GetHttpObj();
  if (!d) return 0;
  const int id = GenReqUniqueID();
  m_requests[id] = RequestRecord{d, 0, wnd, code, date};
  d->m_header = ReplayFileHeader{};
  d->m_details.clear();
  const std::wstring url = BuildRequestUrl(code, date);
  if (!d->Start(url.c_str(), id)) {
    m_requests.erase(id);
    ReleaseHttpObj(d);
    return 0;
  }
  return id;
}

bool MarketReplayNet::IsConnect() const {
  const auto& connected = GetReplayNetNeighbours().isConnectedToInternet;
  if (!connected) {
    NoteMissing("network list manager (INetworkListManager::IsConnectedToInternet)");
    return true;
  }
  return connected();
}

void MarketReplayNet::Notify(long wnd, unsigned wParam, long lParam) const {
  // A request without a requester (a refresh) is answered nowhere.
  if (wnd <= 0 && !IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(wnd)))) return;
  const auto& post = GetReplayNetNeighbours().postMsgToWndOrContainer;
  if (post) {
    post(wnd, WM_MARKET_REPLAY_NOTIFY, wParam, lParam);
    return;
  }
  QuoteCenter::GetInstance()->PostMsgToWndOrContainer(wnd, WM_MARKET_REPLAY_NOTIFY, wParam, lParam);
}

void MarketReplayNet::OnHttpWorkEnd(int id) {
  auto found = m_requests.find(id);
  if (found == m_requests.end() || !found->second.downloader) return;
  if (!m_parsers.count(found->second.parserId)) return;
  const RequestRecord request = found->second;
  MarketReplayFileDownloader* d = request.downloader;
  const CString error = d->GetErrorMessage();
  if (!error.IsEmpty()) {
    Notify(request.wnd, IsConnect() ? 1u : 0u, 0);
    WriteServiceLog(kLogName, std::wstring(error.GetString()), 20000);
  } else {
    QuoteCenter* center = QuoteCenter::GetInstance();
    const int serverDate = center->GetServerDate();
    const int serverTime = center->GetServerTime();
    const bool any = !d->m_details.empty();
    MarketReplayMgr* player = MarketReplayMgr::GetInstance();
    player->SetCodeAndDateReplayQuoteData(request.code, request.date, d->m_header, d->m_details);
    player->SetCodeAndDateRequestDateTime(request.code, request.date, serverDate, serverTime);
    if (any) Notify(request.wnd, static_cast<unsigned>(request.parserId), 1);
    else Notify(request.wnd, 1, 0);
  }
  ReleaseHttpObj(d);
  m_requests.erase(id);
}
