// Tick-detail requests and reads, forwarded to the code-detail request classes of the quote module.
// Until those classes are built each call notes them once and gives its failure value.
#include "center/CenterInternal.h"

namespace {
constexpr char kDetail[] = "code-detail request class (CRequestCodeDetail)";
constexpr char kDetailNew[] = "code-detail request class (CRequestCodeDetailNew)";
}  // namespace

void QuoteCenter::CancelRequestCodeDetails(long) { NoteMissingQuoteCenterNeighbour(kDetail); }

void QuoteCenter::ForceRefreshCodeDetails() { NoteMissingQuoteCenterNeighbour(kDetail); }

uint32_t QuoteCenter::RequestCodeDetailsTick(long, const MarketCode&, int) {
  NoteMissingQuoteCenterNeighbour(kDetail);
  return 0;
}

uint32_t QuoteCenter::RequestCustomCodeDetailsNew(long, const MarketCode&, int) {
  NoteMissingQuoteCenterNeighbour(kDetail);
  return 0;
}

std::vector<QuoteDealDetail>& QuoteCenter::GetCurQuoteDetail(const MarketCode&, int) {
  static std::vector<QuoteDealDetail> none;
  NoteMissingQuoteCenterNeighbour(kDetail);
  none.clear();
  return none;
}

bool QuoteCenter::GetQuoteDetailNum(int& count, const MarketCode&, int) {
  NoteMissingQuoteCenterNeighbour(kDetail);
  count = 0;
  return false;
}

void QuoteCenter::ResetCodeDetail(QUOTE_TRANS_SERVER_TYPE kind) {
  TradeLogF(L"QuoteCenter  Reset Code Detail :  %d", static_cast<int>(kind));
  if (kind == QUOTE_SERVER_MDS || kind == QUOTE_SERVER_DERURIR) NoteMissingQuoteCenterNeighbour(kDetail);
}

uint32_t QuoteCenter::RequestCodeDetails1(long, const char*, uint8_t, int) {
  NoteMissingQuoteCenterNeighbour(kDetailNew);
  return 0;
}

uint32_t QuoteCenter::RequestCodeDetailsNew1(long, char, const char*, uint8_t, uint8_t, uint64_t, int) {
  NoteMissingQuoteCenterNeighbour(kDetailNew);
  return 0;
}

uint32_t QuoteCenter::RequestCodeDetailsNew1(long, char, const char*, uint8_t, int) {
  NoteMissingQuoteCenterNeighbour(kDetailNew);
  return 0;
}

uint32_t QuoteCenter::RequestCodeDetailsLargeNew(long, char, const char*, uint8_t, int) {
  NoteMissingQuoteCenterNeighbour(kDetailNew);
  return 0;
}
