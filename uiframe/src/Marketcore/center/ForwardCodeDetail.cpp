// Tick-detail requests and reads, forwarded to the code-detail request classes of the quote module.
#include <cstdlib>

#include "Marketcore/RequestCodeDetail.h"
#include "center/CenterInternal.h"

namespace {

// The start stamp of the first tick the single-code class holds, 0 when none.
int64_t FirstHeldStamp(const MarketCode& code, size_t& held) {
  const std::vector<QuoteDealDetail>& ticks = CRequestCodeDetailNew::GetInstance()->GetCodeDetail(code);
  held = ticks.size();
  if (ticks.empty()) return 0;
  return static_cast<int64_t>(ticks.front().date) * 1000000 + ticks.front().time;
}

// |magnitude| at least 250, the sign of `count` kept.
int AtLeast250(int count, int64_t magnitude) {
  const int m = static_cast<int>(std::max<int64_t>(magnitude, 250));
  return count < 0 ? -m : m;
}

}  // namespace

void QuoteCenter::CancelRequestCodeDetails(long id) {
  CRequestCodeDetail::GetInstance()->CancelRequestCodeDetails(static_cast<int32_t>(id));
}

void QuoteCenter::ForceRefreshCodeDetails() { CRequestCodeDetail::GetInstance()->ForceRefreshCodeDetails(); }

uint32_t QuoteCenter::RequestCodeDetailsTick(long id, const MarketCode& code, int) {
  // The tick subscription of a chart asks for no backlog: the count is not passed on.
  return static_cast<uint32_t>(CRequestCodeDetail::GetInstance()->RequestCodeDetails(static_cast<int32_t>(id), code, 0));
}

uint32_t QuoteCenter::RequestCustomCodeDetailsNew(long id, const MarketCode& code, int count) {
  return static_cast<uint32_t>(CRequestCodeDetail::GetInstance()->RequestCodeDetails(static_cast<int32_t>(id), code, count));
}

std::vector<QuoteDealDetail>& QuoteCenter::GetCurQuoteDetail(const MarketCode& code, int id) {
  return CRequestCodeDetail::GetInstance()->GetCurQuoteDetail(code, id);
}

bool QuoteCenter::GetQuoteDetailNum(int& count, const MarketCode& code, int id) {
  return CRequestCodeDetail::GetInstance()->GetQuoteDetailNum(count, code, id);
}

void QuoteCenter::ResetCodeDetail(QUOTE_TRANS_SERVER_TYPE kind) {
  TradeLogF(L"QuoteCenter  Reset Code Detail :  %d", static_cast<int>(kind));
  if (kind == QUOTE_SERVER_MDS || kind == QUOTE_SERVER_DERURIR) CRequestCodeDetail::GetInstance()->ResetCodeDetail(kind);
}

uint32_t QuoteCenter::RequestCodeDetails1(long id, const char* code, uint8_t market, int count) {
  return static_cast<uint32_t>(
      CRequestCodeDetailNew::GetInstance()->RequestCodeDetails1(static_cast<int32_t>(id), code, market, count));
}

uint32_t QuoteCenter::RequestCodeDetailsNew1(long id, char c, const char* code, uint8_t market, uint8_t flag,
                                             uint64_t from, int count) {
  return static_cast<uint32_t>(CRequestCodeDetailNew::GetInstance()->RequestCodeDetailsNew(
      static_cast<int32_t>(id), static_cast<uint8_t>(c), code, market, flag, static_cast<int64_t>(from), count));
}

uint32_t QuoteCenter::RequestCodeDetailsNew1(long id, char c, const char* code, uint8_t market, int count) {
  if (!code) return 0;
  size_t held = 0;
  const int64_t start = FirstHeldStamp(MarketCode(market, code), held);
  const int64_t magnitude = std::llabs(static_cast<int64_t>(count)) - static_cast<int64_t>(held);
  return static_cast<uint32_t>(CRequestCodeDetailNew::GetInstance()->RequestCodeDetailsNew(
      static_cast<int32_t>(id), static_cast<uint8_t>(c), code, market, 1, start, AtLeast250(count, magnitude)));
}

uint32_t QuoteCenter::RequestCodeDetailsLargeNew(long id, char c, const char* code, uint8_t market, int count) {
  if (!code) return 0;
  size_t held = 0;
  const int64_t start = FirstHeldStamp(MarketCode(market, code), held);
  return static_cast<uint32_t>(CRequestCodeDetailNew::GetInstance()->RequestCodeDetailsNew(
      static_cast<int32_t>(id), static_cast<uint8_t>(c), code, market, 1, start,
      AtLeast250(count, std::llabs(static_cast<int64_t>(count)))));
}
