#include <algorithm>

#include "Marketcore/CodeDetailPackets.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestCodeDetail.h"
#include "quote/SubscriptionSend.h"

namespace {

CRequestCodeDetailNew* g_instance = nullptr;
int32_t g_last8544 = 0;

int32_t Next8544Id() {
  g_last8544 = std::max(g_last8544, 3000) + 1;
  return g_last8544;
}

}  // namespace

CRequestCodeDetailNew* CRequestCodeDetailNew::GetInstance() {
  if (!g_instance) g_instance = new CRequestCodeDetailNew();
  return g_instance;
}

void CRequestCodeDetailNew::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CodeDetailCache& CRequestCodeDetailNew::Cache(const MarketCode& code) { return code_detail::CacheIn(caches_, code); }

std::vector<QuoteDealDetail>& CRequestCodeDetailNew::GetCodeDetail(const MarketCode& code) {
  static std::vector<QuoteDealDetail> empty;
  if (!IsHaveCMEMarketRight(static_cast<uint8_t>(code.market))) {
    empty.clear();
    return empty;
  }
  return Cache(code).ticks;
}

void CRequestCodeDetailNew::SetCurrentCode(const MarketCode& code, int32_t subscriber) {
  current_ = code;
  Cache(code).owner = subscriber;
}

void CRequestCodeDetailNew::Send8115(int32_t requestId, const MarketCode& code, uint8_t subscribe,
                                     uint8_t incremental, int32_t startDate, int32_t startTime, int32_t count) {
  code_detail::Record8115 r;
  r.first = 1;
  r.code = MarketCode(code_detail::MarketFor8115(code.market), code.code);
  r.tradeDate = MarketInfoV2::GetMarketCodeTradeDate(code);
  r.incremental = incremental;
  r.startDate = startDate;
  r.startTime = startTime;
  r.count = count;
  subscription::Send(code_detail::Build8115(subscription::CenterWindow(), requestId, subscribe, {r}), 8115, requestId,
                     code_detail::ServerOf8115(code.market));
}

int32_t CRequestCodeDetailNew::RequestCodeDetails1(int32_t subscriber, const char* code, uint8_t market,
                                                   int32_t more) {
  if (!current_.code.empty()) {
    if (GetServerType(current_.market) == QUOTE_SERVER_NEIPAN) {
      subscription::Send(code_detail::Build901(518, subscription::CenterWindow(), 0, current_, 0, 0), 518, 0,
                         QUOTE_SERVER_NEIPAN);
    } else {
      Send8115(0, current_, 0, 0, 0, 0, 0);
    }
  }
  const MarketCode next(market, code ? code : "");
  SetCurrentCode(next, subscriber);
  if (!IsHaveCMEMarketRight(market)) {
    subscription::Notify(subscriber, 8115, 0);
    return 0;
  }
  CodeDetailCache& cache = Cache(next);
  if (GetServerType(market) == QUOTE_SERVER_NEIPAN) {
    cache.ticks.clear();
    cache.received = false;
    subscription::Send(code_detail::Build901(518, subscription::CenterWindow(), subscriber, next, more ? 2 : 1, more),
                       518, subscriber, QUOTE_SERVER_NEIPAN);
    return subscriber;
  }
  uint8_t incremental = 1;
  if (more != 0 && !cache.ticks.empty() &&
      static_cast<int64_t>(cache.ticks.size()) == int64_t(cache.last) - cache.first + 1) {
    Send8115(subscriber, next, 1, 1, cache.ticks.back().date, cache.ticks.back().time, 0);
    return subscriber;
  }
  cache.ticks.clear();
  if (more != 0) {
    incremental = 2;
  } else {
    cache.first = 0;
  }
  cache.tradeDate = 0;
  cache.last = 0;
  cache.received = false;
  Send8115(subscriber, next, 1, incremental, 0, 0, more);
  return subscriber;
}

int32_t CRequestCodeDetailNew::RequestCodeDetailsNew(int32_t subscriber, uint8_t tagByte, const char* code,
                                                     uint8_t market, uint8_t startFlag, int64_t start, int32_t count) {
  if (!code) return 0;
  const MarketCode next(market, code);
  SetCurrentCode(next, subscriber);
  code_detail::Record8544 r;
  r.owner = subscriber;
  r.code = next;
  r.startFlag = startFlag;
  if (startFlag) {
    r.startOrCount = start;
    r.count = count;
  } else {
    r.startOrCount = count;
  }
  subscription::Send(code_detail::Build8544(subscription::CenterWindow(), Next8544Id(), tagByte, {r}), 8544,
                     subscriber, subscription::FuturesServer(market));
  return subscriber;
}
