// The request operations with logic of their own: watch-list style subscriptions shared under one tag,
// heat maps, and the routing of K-line, minute-line and trend requests; plus the logon and market
// information requests of the quote module.
#include <algorithm>
#include <ctime>

#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/RequestMarketEvent.h"
#include "center/CenterInternal.h"

uint32_t QuoteCenter::RequestOwnChoiceQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe) {
  const uint32_t fresh = GenReqID();
  std::vector<MarketCode> m47, m90, kind4, others;
  for (const MarketCode& c : codes) {
    if (c.market == 47)
      m47.push_back(c);
    else if (c.market == 90)
      m90.push_back(c);
    else if (GetServerType(c.market) == QUOTE_SERVER_NEIPAN)
      kind4.push_back(c);
    else
      others.push_back(c);
  }
  const uint8_t flag = subscribe ? 1 : 0;
  if (!subscribe || !kind4.empty()) RequestQuote720(id, flag, kind4);
  if (!subscribe || !m47.empty()) RequestQuote793(id, flag, m47);
  if (!subscribe || !m90.empty()) RequestQuote724(id, flag, m90);
  if (!subscribe || !others.empty()) RequestQuote8110_Favor(id, static_cast<char>(flag), others, 1);
  return subscribe ? fresh : 0;
}

void QuoteCenter::CancelRequestOwnChoice(long id) { RequestQuote8110_Favor(id, 0, {}, 1); }

// One subscription under `tag` carries the union of every requester's codes.
uint32_t QuoteCenter::RegisterAndRequest(std::map<MarketCode, std::vector<int32_t>>& registrations, int tag,
                                         unsigned broadcast, long id, const std::vector<MarketCode>& codes,
                                         uint8_t subscribe) {
  const auto all = [&registrations] {
    std::vector<MarketCode> out;
    for (const auto& [code, ids] : registrations) out.push_back(code);
    return out;
  };
  const int32_t requester = static_cast<int32_t>(id);
  if (subscribe) {
    bool allKnown = true;
    for (const MarketCode& c : codes) {
      auto it = registrations.find(c);
      if (it == registrations.end()) {
        registrations[c] = {requester};
        allKnown = false;
      } else if (std::find(it->second.begin(), it->second.end(), requester) == it->second.end()) {
        it->second.push_back(requester);
      }
    }
    if (allKnown) {
      PostBroadcastCommand(broadcast, 0);
      return GenReqID();
    }
    return RequestOwnChoiceQuote(tag, all(), 1);
  }
  std::vector<MarketCode> removed;
  for (const MarketCode& c : codes) {
    auto it = registrations.find(c);
    if (it == registrations.end()) continue;
    auto at = std::find(it->second.begin(), it->second.end(), requester);
    if (at != it->second.end()) it->second.erase(at);
    if (it->second.empty()) {
      removed.push_back(c);
      registrations.erase(it);
    }
  }
  if (!registrations.empty()) return RequestOwnChoiceQuote(tag, all(), 1);
  RequestOwnChoiceQuote(tag, removed, 0);
  return 0;
}
uint32_t QuoteCenter::RequestDIYOwnChoiceQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe) {
  return RegisterAndRequest(diyRegistrations_, 5120, 88, id, codes, subscribe);
}
uint32_t QuoteCenter::ForceRequestDIYOwnChoiceQuote() {
  std::vector<MarketCode> codes;
  for (const auto& [code, ids] : diyRegistrations_) codes.push_back(code);
  return RequestOwnChoiceQuote(5120, codes, 1);
}
uint32_t QuoteCenter::RequestHotContractQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe) {
  return RegisterAndRequest(hotRegistrations_, 1280, 45, id, codes, subscribe);
}
// ---- heat maps: one tagged list per kind, shared by all its requesters ----

namespace {
constexpr int kHeatmapTags[3] = {5376, 5632, 5888};
}  // namespace

std::vector<MarketCode> QuoteCenter::HeatmapCodes(int kind) const {
  const auto& codes = GetQuoteCenterNeighbours().heatmapCodes;
  if (!codes) {
    NoteMissingQuoteCenterNeighbour("heat-map code lists (MainPageData, CTradeCoperation::GetMainContractList)");
    return {};
  }
  std::vector<MarketCode> out = codes(kind);
  if (kind != 2) {
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  return out;
}

int QuoteCenter::RequestHeatmap(int kind, int id, bool force) {
  std::set<int32_t>& requesters = HeatmapRequesters(kind);
  if (!requesters.empty())
    PostMsgToWndOrContainer(id, WM_QUOTE_NOTIFY, 8110, kHeatmapTags[kind]);
  else
    force = true;
  requesters.insert(id);
  if (!force) return 0;
  return SendCodeListRequest8110(QUOTE_SERVER_DERURIR, kHeatmapTags[kind], HeatmapCodes(kind), 1);
}

void QuoteCenter::StopRequestHeatmap(int kind, int id) {
  std::set<int32_t>& requesters = HeatmapRequesters(kind);
  if (!requesters.erase(id) || !requesters.empty()) return;
  SendCodeListRequest8110(QUOTE_SERVER_DERURIR, kHeatmapTags[kind], HeatmapCodes(kind), 0);
}

int QuoteCenter::RequestHeatmapIndustry(int id, bool force) { return RequestHeatmap(0, id, force); }
int QuoteCenter::RequestHeatmapVariety(int id, bool force) { return RequestHeatmap(1, id, force); }
int QuoteCenter::RequestHeatmapMain(int id, bool force) { return RequestHeatmap(2, id, force); }
void QuoteCenter::StopRequestHeatmapIndustry(int id) { StopRequestHeatmap(0, id); }
void QuoteCenter::StopRequestHeatmapVariety(int id) { StopRequestHeatmap(1, id); }
void QuoteCenter::StopRequestHeatmapMain(int id) { StopRequestHeatmap(2, id); }

void QuoteCenter::RequestQuoteKLine_H(long id, const CodePeriod& cp, bool, unsigned count) {
  const MarketCode code(cp.market, cp.code);
  // Ticks drawn as K-lines come from the tick subscription, for futures only.
  if (cp.period == 600) {
    if (IsFutureTradeMarket(cp.market)) RequestCodeDetailsTick(id, code, static_cast<int>(count));
    return;
  }
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  switch (cp.market) {
    case 0: case 1: case 2: case 8: case 10: case 11: case 12:
      k->RequestHisKLineStock(id, cp, static_cast<int>(count));
      return;
    default:
      break;
  }
  if ((cp.period >= 501 && cp.period <= 506) || (cp.period >= 1000 && cp.period <= 4999))
    return k->RequestCustomPeriodKLine(cp, count);
  const auto& continues = GetRequestKLineNeighbours().supportHistoryContinue;
  if (continues && continues() && k->Need1070Info(code)) k->SendRequest1070(id, cp);
  k->RequestHisKLine(id, cp, static_cast<int>(count), QUOTE_SERVER_HISTORY);
}

void QuoteCenter::RequestQuoteMt_H(long id, const MarketCode& code, int days) {
  if (!GetStock(code)) return;
  MarketPeriodInfo info;
  MarketInfoV2* market = MarketInfoV2::GetInstance();
  uint32_t tradeDate = 0;
  if (market->GetMarketPeriod(info, code) && !info.periods.empty()) {
    if (IsNeipanVariety(code.market)) tradeDate = market->GetMarketTradeDate(code.market);
    else if (IsFutureVariety(code.market)) tradeDate = static_cast<uint32_t>(info.periods.back().endDate);
    else tradeDate = static_cast<uint32_t>(info.periods.front().startDate);
  }
  if (tradeDate == 0) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    tradeDate = static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  }
  CRequestKLineData::GetInstance()->RequestQuoteMt_H(id, code, tradeDate, days);
}
uint16_t QuoteCenter::RequestTrendLine(long id, const MarketCode& code, unsigned date, int days) {
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  return IsNeipanVariety(code.market) ? k->SendRequest1115(id, code, date, days)
                                      : k->SendRequest1061(id, code, date, days);
}
void QuoteCenter::RequestQuoteAssistKLine(const std::vector<MarketCode>& codes) {
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  std::vector<MarketCode> batch;
  for (const MarketCode& c : codes) {
    if (!k->NeedAssistKLine(c)) continue;
    batch.push_back(c);
    if (batch.size() == 30) {
      k->SendRequest1081(batch);
      batch.clear();
    }
  }
  if (!batch.empty()) k->SendRequest1081(batch);
}
void QuoteCenter::RequestQuoteAssistMLineNoPush(const std::vector<MarketCode>& codes) {
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  std::vector<MarketCode> decimals, values;
  for (const MarketCode& c : codes) {
    if (!k->HasAssistMLineDecimal(c)) decimals.push_back(c);
    if (k->AllowAssistMLineRequest(c)) values.push_back(c);
  }
  k->SendRequest5312(0, decimals);
  k->SendRequest5315(0, values, 2);
}
unsigned QuoteCenter::RequestQuote8537(long requester, const MarketCode& code, unsigned value1, unsigned value2) {
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  if (!k->NeedCrossPeriodList(code)) return 0;
  return k->SendRequest8537(requester, code, value1, value2);
}

void QuoteCenter::ResetKLineData(QUOTE_TRANS_SERVER_TYPE kind) {
  TradeLogF(L"QuoteCenter  Reset KLine Data :  %d", static_cast<int>(kind));
  CRequestKLineData::GetInstance()->ResetKLineData(kind);
  if (kind == QUOTE_SERVER_NEIPAN || kind == QUOTE_SERVER_MDS || kind == QUOTE_SERVER_DERURIR)
    CRequestCodeDetail::GetInstance()->ResetCodeDetail(kind);
}

void QuoteCenter::SetTradeDayChange(QUOTE_TRANS_SERVER_TYPE kind) {
  TradeLogF(L"QuoteCenter  SetTradeDayChange :  %d", static_cast<int>(kind));
  CRequestKLineData::GetInstance()->SetTradeDayChange(kind);
}

// ---- logon and market information ----

uint16_t QuoteCenter::RequestQuote8108(uint8_t flag) { return CRequestMarketPeriod::GetInstance()->RequestQuote8108(flag); }

uint16_t QuoteCenter::RequestQuote8109(QUOTE_TRANS_SERVER_TYPE kind, const char* md5, uint8_t flag) {
  return static_cast<uint16_t>(CRequestMarketPeriod::GetInstance()->RequestQuote8109(kind, md5, flag));
}

uint16_t QuoteCenter::RequestGssMarketInfo(QUOTE_TRANS_SERVER_TYPE kind, const std::vector<uint8_t>& markets,
                                           char flag) {
  return CRequestMarketPeriod::GetInstance()->RequestGssMarketInfo(kind, markets, flag);
}

uint16_t QuoteCenter::RequestQuote8534(long id, const std::string& user, const std::string& account2,
                                       const std::string& account3, QUOTE_TRANS_SERVER_TYPE kind) {
  return CRequestFutLevel2::GetInstance()->RequestQuote8534(id, user, account2, account3, kind);
}

uint16_t QuoteCenter::RequestQuote8535(long id, const std::string& user, const std::string& account2,
                                       const std::string& account3, QUOTE_TRANS_SERVER_TYPE kind) {
  return CRequestFutLevel2::GetInstance()->RequestQuote8535(id, user, account2, account3, kind);
}

uint32_t QuoteCenter::RequestGuestLogonMds(long id, QUOTE_TRANS_SERVER_TYPE kind) {
  return CRequestFutLevel2::GetInstance()->RequestGuestLogonMds(id, kind);
}

uint16_t QuoteCenter::RequestQuote8536(unsigned requester, const std::vector<uint8_t>& markets,
                                       const std::vector<uint8_t>& kinds, signed char select, unsigned start,
                                       int count, uint8_t reqKind, unsigned generation) {
  return CRequestMarketEvent::GetInstance()->RequestQuote8536(requester, markets, kinds, select, start, count,
                                                              reqKind, generation);
}
