#include "Marketcore/RequestCodeDetail.h"

#include <algorithm>

#include "Marketcore/CodeDetailPackets.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "quote/SubscriptionSend.h"
#include "win/codepage.h"

namespace {

CRequestCodeDetail* g_instance = nullptr;
int32_t g_lastId = 0;

int32_t NewRequestId() {
  g_lastId = std::max(g_lastId, 20000) + 1;
  return g_lastId;
}

std::vector<QuoteDealDetail>& NoTicks() {
  static std::vector<QuoteDealDetail> empty;
  empty.clear();
  return empty;
}

enum class CodeClass { Domestic, Futures, Other };

// The subscribe path tests domestic first.
CodeClass ClassOf(uint16_t market) {
  if (IsNeipanVariety(market)) return CodeClass::Domestic;
  if (IsDeruriRerverVariety(market)) return CodeClass::Futures;
  return CodeClass::Other;
}

// The reset path tests futures first.
int ResetServerOf(uint16_t market) {
  if (IsDeruriRerverVariety(market)) return 8;
  if (IsNeipanVariety(market)) return 4;
  return 5;
}

void LogRequest(const char* what, int32_t id, const MarketCode& code) {
  TradeLogF(what[0] == 's' ? L"[CodeDetail req start] uid: %d;  market: %d, code: %s"
                           : L"[CodeDetail req stop] uid: %d;  market: %d, code: %s",
            id, code.market, win::MultiByteToWide(code.code, CP_UTF8).c_str());
}

}  // namespace

namespace code_detail {

int ServerOf8115(uint16_t market) {
  return IsDeruriRerverVariety(market) ? subscription::FuturesServer(market) : QUOTE_SERVER_MDS;
}

uint16_t MarketFor8115(uint16_t market) {
  if (IsUseTOCOMMarketRealTimeQuote() && IsTOCOMMarket(market)) return ConvertTOCOMMarket2RealTimeMarket(market);
  if (IsUseHkMarketDelayQuote()) return ConvertHkMarket2DelayMarket(market);
  return market;
}

CodeDetailCache& CacheIn(std::map<MarketCode, std::unique_ptr<CodeDetailCache>>& caches, const MarketCode& code) {
  std::unique_ptr<CodeDetailCache>& cache = caches[code];
  if (!cache) {
    cache = std::make_unique<CodeDetailCache>();
    cache->code = code;
  }
  return *cache;
}

}  // namespace code_detail

CRequestCodeDetail* CRequestCodeDetail::GetInstance() {
  if (!g_instance) g_instance = new CRequestCodeDetail();
  return g_instance;
}

void CRequestCodeDetail::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

// ---- subscriptions ----

int32_t CRequestCodeDetail::RequestCodeDetails(int32_t subscriber, MarketCode code, int32_t count) {
  if (code.code.empty()) return 0;
  if (count >= 1 && count <= 99) count = 100;

  for (auto& [other, list] : subscribers_) {
    if (other == code) continue;
    const auto it = std::find(list.begin(), list.end(), subscriber);
    if (it == list.end()) continue;
    list.erase(it);
    if (list.empty()) ReleaseRequestId(other);
  }

  std::vector<int32_t>& list = subscribers_[code];
  bool needed = false;
  int32_t id = 0;
  if (list.empty()) {
    list.push_back(subscriber);
    needed = true;
  } else {
    if (std::find(list.begin(), list.end(), subscriber) == list.end()) list.push_back(subscriber);
    if (ClassOf(code.market) != CodeClass::Domestic) {
      const int32_t wanted = GetDetailCache(code).wanted;
      needed = wanted < 0 || (wanted >= 1 && (wanted < count || count == 0));
      if (needed) id = CodeRequestId(code);
    }
  }

  StopSweep();

  if (!needed) {
    NotifyCodeContainers(code, 10000);
    return 0;
  }
  if (id < 1) id = TakeRequestId();
  idInUse_[id] = 1;
  codeIds_[code] = id;
  SendByClass(code, id, count);
  LogRequest("start", id, code);
  return 0;
}

int32_t CRequestCodeDetail::TakeRequestId() {
  for (const auto& [id, inUse] : idInUse_)
    if (inUse == 0 && id > 0) return id;
  return NewRequestId();
}

void CRequestCodeDetail::ReleaseRequestId(const MarketCode& code) {
  const auto it = codeIds_.find(code);
  if (it == codeIds_.end()) return;
  const auto used = idInUse_.find(it->second);
  if (used != idInUse_.end()) used->second = 0;
}

void CRequestCodeDetail::SendByClass(const MarketCode& code, int32_t id, int32_t count) {
  switch (ClassOf(code.market)) {
    case CodeClass::Domestic: RequestQuote901(id, code, true); break;
    case CodeClass::Futures: RequestQuote8544(id, code, 1, count); break;
    case CodeClass::Other: RequestQuote8115(id, {code}, 1, count); break;
  }
}

void CRequestCodeDetail::CancelRequestCodeDetails(int32_t subscriber) {
  for (auto& [code, list] : subscribers_) {
    const auto it = std::find(list.begin(), list.end(), subscriber);
    if (it == list.end()) continue;
    list.erase(it);
    if (list.empty()) ReleaseRequestId(code);
  }
  StopSweep();
}

void CRequestCodeDetail::StopSweep() {
  std::vector<MarketCode> stopped;
  for (const auto& [code, list] : subscribers_)
    if (list.empty()) stopped.push_back(code);
  for (const MarketCode& code : stopped) {
    subscribers_.erase(code);
    const int32_t id = CodeRequestId(code);
    switch (ClassOf(code.market)) {
      case CodeClass::Domestic: RequestQuote901(id, code, false); break;
      case CodeClass::Futures: RequestQuote8544(id, code, 0, 0); break;
      case CodeClass::Other: RequestQuote8115(id, {code}, 0, 0); break;
    }
    LogRequest("stop", id, code);
    // The id was freed; a stopped code keeps no entry, so the map lives only as long as its subscriptions.
    codeIds_.erase(code);
  }
}

void CRequestCodeDetail::ForceRefreshCodeDetails() {
  for (auto& [code, cache] : caches_) cache.reset();
  for (auto& [code, view] : views_) *view = DetailVolumeView{};
  for (const auto& [code, list] : subscribers_) {
    const auto id = codeIds_.find(code);
    if (id != codeIds_.end()) SendByClass(code, id->second, 0);
  }
}

void CRequestCodeDetail::ResetCodeDetail(int32_t serverType) {
  for (auto& [code, cache] : caches_)
    if (ResetServerOf(code.market) == serverType) cache.reset();
  for (auto& [code, view] : views_)
    if (ResetServerOf(code.market) == serverType) *view = DetailVolumeView{};
  for (const auto& [code, list] : subscribers_) {
    const auto id = codeIds_.find(code);
    if (id == codeIds_.end()) continue;
    const CodeClass cls = ClassOf(code.market);
    if (serverType == 8 && IsDeruriRerverVariety(code.market)) RequestQuote8544(id->second, code, 1, 0);
    else if (serverType == 5 && cls == CodeClass::Other) RequestQuote8115(id->second, {code}, 1, 0);
    else if (serverType == 4 && cls == CodeClass::Domestic) RequestQuote901(id->second, code, true);
  }
}

// ---- caches and views ----

CodeDetailCache& CRequestCodeDetail::GetDetailCache(const MarketCode& code) {
  return code_detail::CacheIn(caches_, code);
}

DetailVolumeView& CRequestCodeDetail::View(const MarketCode& code) {
  std::unique_ptr<DetailVolumeView>& view = views_[code];
  if (!view) view = std::make_unique<DetailVolumeView>();
  return *view;
}

std::vector<QuoteDealDetail>& CRequestCodeDetail::GetCurQuoteDetail(const MarketCode& code, int32_t threshold) {
  if (!IsHaveCMEMarketRight(static_cast<uint8_t>(code.market))) return NoTicks();
  if (threshold > 1) return FilteredView(code, threshold);
  return GetDetailCache(code).ticks;
}

std::vector<QuoteDealDetail>& CRequestCodeDetail::FilteredView(const MarketCode& code, int32_t n) {
  CodeDetailCache& cache = GetDetailCache(code);
  if (n <= 0) return cache.ticks;
  DetailVolumeView& view = View(code);
  auto qualifies = [n](const QuoteDealDetail& t) { return t.volume >= n; };
  auto rebuild = [&] {
    view.threshold = n;
    view.ticks.clear();
    std::copy_if(cache.ticks.begin(), cache.ticks.end(), std::back_inserter(view.ticks), qualifies);
    view.first = cache.first;
    view.last = cache.last;
  };
  if (view.threshold != n || view.first == view.last) {
    rebuild();
  } else if (view.first == cache.first && view.last == cache.last) {
    // unchanged
  } else if (cache.first > view.first || cache.last < view.last) {
    rebuild();
  } else {
    // The cache grew at one or both ends. Positions come from server indices: clamp them to the ticks held.
    const int64_t size = static_cast<int64_t>(cache.ticks.size());
    const int64_t front = std::clamp<int64_t>(int64_t(view.first) - cache.first, 0, size);
    const int64_t back = std::clamp<int64_t>(int64_t(view.last) - cache.first + 1, front, size);
    std::vector<QuoteDealDetail> head;
    std::copy_if(cache.ticks.begin(), cache.ticks.begin() + front, std::back_inserter(head), qualifies);
    view.ticks.insert(view.ticks.begin(), head.begin(), head.end());
    std::copy_if(cache.ticks.begin() + back, cache.ticks.end(), std::back_inserter(view.ticks), qualifies);
    view.first = cache.first;
    view.last = cache.last;
  }
  return view.ticks;
}

bool CRequestCodeDetail::GetQuoteDetailNum(int32_t& count, const MarketCode& code, int32_t threshold) {
  if (code.code.empty()) return false;
  const auto it = caches_.find(code);
  if (it == caches_.end() || !it->second || !it->second->received) return false;
  count = static_cast<int32_t>(FilteredView(code, threshold).size());
  return true;
}

void CRequestCodeDetail::NotifyCodeContainers(const MarketCode& code, int32_t wparam) {
  const auto it = subscribers_.find(code);
  if (it == subscribers_.end()) return;
  for (int32_t s : it->second) subscription::Notify(s, static_cast<unsigned>(wparam), 0);
}

void CRequestCodeDetail::NotifyByAnswerId(int32_t answerId, int32_t wparam) {
  for (const auto& [code, id] : codeIds_)
    if (id == answerId) NotifyCodeContainers(code, wparam);
}

int32_t CRequestCodeDetail::CodeRequestId(const MarketCode& code) const {
  const auto it = codeIds_.find(code);
  return it == codeIds_.end() ? 0 : it->second;
}

const std::vector<int32_t>* CRequestCodeDetail::Subscribers(const MarketCode& code) const {
  const auto it = subscribers_.find(code);
  return it == subscribers_.end() ? nullptr : &it->second;
}

// ---- request builders ----

int32_t CRequestCodeDetail::RequestQuote901(int32_t requestId, const MarketCode& code, bool subscribe) {
  int32_t since = 0;
  if (subscribe) {
    const CodeDetailCache& cache = GetDetailCache(code);
    if (!cache.ticks.empty()) since = cache.ticks.back().time;
  }
  subscription::Send(code_detail::Build901(901, subscription::CenterWindow(), requestId, code, subscribe ? 1 : 0, since),
                     901, requestId, QUOTE_SERVER_NEIPAN);
  return requestId;
}

int32_t CRequestCodeDetail::RequestQuote8115(int32_t requestId, const std::vector<MarketCode>& codes,
                                             uint8_t subscribe, int32_t count) {
  if (codes.size() != 1) return 0;
  const MarketCode& code = codes.front();
  CodeDetailCache& cache = GetDetailCache(code);
  cache.wanted = count;
  code_detail::Record8115 r;
  r.first = requestId;
  r.code = MarketCode(code_detail::MarketFor8115(code.market), code.code);
  r.tradeDate = MarketInfoV2::GetMarketCodeTradeDate(code);
  if (count > 0 && cache.first == 0 && cache.last > 0 && !cache.ticks.empty()) {
    r.incremental = 1;
    r.startDate = cache.ticks.back().date;
    r.startTime = cache.ticks.back().time;
    r.count = 0;
  } else {
    r.count = count;
  }
  subscription::Send(code_detail::Build8115(subscription::CenterWindow(), requestId, subscribe, {r}), 8115, requestId,
                     code_detail::ServerOf8115(code.market));
  return requestId;
}

int32_t CRequestCodeDetail::RequestQuote8544(int32_t requestId, const MarketCode& code, uint8_t subscribe,
                                             int32_t count) {
  if (code.code.empty()) return requestId;
  CodeDetailCache& cache = GetDetailCache(code);
  cache.wanted = count;
  code_detail::Record8544 r;
  r.owner = requestId;
  r.code = code;
  if (cache.first == 0 && cache.last > 0 && !cache.ticks.empty()) {
    r.startFlag = 1;
    r.startOrCount = static_cast<int64_t>(cache.ticks.back().date) * 1000000 + cache.ticks.back().time;
    r.count = 999999;
  } else {
    r.startOrCount = count;
  }
  // The header carries the code's request id too, so an answer without records still finds its code.
  subscription::Send(code_detail::Build8544(subscription::CenterWindow(), requestId, subscribe, {r}), 8544, requestId,
                     subscription::FuturesServer(code.market));
  return requestId;
}
