// The request operations with logic of their own: watch-list style subscriptions shared under one tag,
// heat maps, and the routing of K-line, minute-line and trend requests; plus the logon and market
// information requests of the quote module.
#include "Marketcore/QuoteRequests.h"
#include "center/CenterInternal.h"

namespace {
constexpr char kKLine[] = "K-line request class (CRequestKLineData)";
}  // namespace

uint32_t QuoteCenter::RequestOwnChoiceQuote(long, const std::vector<MarketCode>&, uint8_t) { return 0; }
void QuoteCenter::CancelRequestOwnChoice(long id) { RequestQuote8110_Favor(id, 0, {}, 1); }
uint32_t QuoteCenter::RegisterAndRequest(std::map<MarketCode, std::vector<int32_t>>&, int, unsigned, long,
                                         const std::vector<MarketCode>&, uint8_t) {
  return 0;
}
uint32_t QuoteCenter::RequestDIYOwnChoiceQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe) {
  return RegisterAndRequest(diyRegistrations_, 5120, 88, id, codes, subscribe);
}
uint32_t QuoteCenter::ForceRequestDIYOwnChoiceQuote() { return 0; }
uint32_t QuoteCenter::RequestHotContractQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe) {
  return RegisterAndRequest(hotRegistrations_, 1280, 45, id, codes, subscribe);
}
int QuoteCenter::RequestHeatmapIndustry(int id, bool force) { return RequestHeatmap(0, id, force); }
int QuoteCenter::RequestHeatmapVariety(int id, bool force) { return RequestHeatmap(1, id, force); }
int QuoteCenter::RequestHeatmapMain(int id, bool force) { return RequestHeatmap(2, id, force); }
void QuoteCenter::StopRequestHeatmapIndustry(int id) { StopRequestHeatmap(0, id); }
void QuoteCenter::StopRequestHeatmapVariety(int id) { StopRequestHeatmap(1, id); }
void QuoteCenter::StopRequestHeatmapMain(int id) { StopRequestHeatmap(2, id); }

void QuoteCenter::RequestQuoteKLine_H(long, const CodePeriod&, bool, unsigned) {
  NoteMissingQuoteCenterNeighbour(kKLine);
}
void QuoteCenter::RequestQuoteMt_H(long, const MarketCode&, int) { NoteMissingQuoteCenterNeighbour(kKLine); }
uint16_t QuoteCenter::RequestTrendLine(long, const MarketCode&, unsigned, int) {
  NoteMissingQuoteCenterNeighbour(kKLine);
  return 0;
}
void QuoteCenter::RequestQuoteAssistKLine(const std::vector<MarketCode>&) { NoteMissingQuoteCenterNeighbour(kKLine); }
void QuoteCenter::RequestQuoteAssistMLineNoPush(const std::vector<MarketCode>&) {
  NoteMissingQuoteCenterNeighbour(kKLine);
}
unsigned QuoteCenter::RequestQuote8537(long, const MarketCode&, unsigned, unsigned) {
  NoteMissingQuoteCenterNeighbour(kKLine);
  return 0;
}

void QuoteCenter::ResetKLineData(QUOTE_TRANS_SERVER_TYPE kind) {
  TradeLogF(L"QuoteCenter  Reset KLine Data :  %d", static_cast<int>(kind));
  NoteMissingQuoteCenterNeighbour(kKLine);
  if (kind == QUOTE_SERVER_NEIPAN || kind == QUOTE_SERVER_MDS || kind == QUOTE_SERVER_DERURIR)
    ResetCodeDetail(kind);
}

void QuoteCenter::SetTradeDayChange(QUOTE_TRANS_SERVER_TYPE kind) {
  TradeLogF(L"QuoteCenter  SetTradeDayChange :  %d", static_cast<int>(kind));
  NoteMissingQuoteCenterNeighbour(kKLine);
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
