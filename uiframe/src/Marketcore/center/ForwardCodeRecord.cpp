// Quote-record and snapshot subscriptions, forwarded to the code-record request class of the quote
// module. Until that class is built each call notes it once and gives its failure value.
#include "center/CenterInternal.h"

namespace {
constexpr char kRecord[] = "code-record request class (CRequestCodeRecord)";
}  // namespace

int QuoteCenter::RequestSnapshot(long, const MarketCode&) {
  NoteMissingQuoteCenterNeighbour(kRecord);
  return 0;
}

int QuoteCenter::StopRequestSnapshot(long) {
  NoteMissingQuoteCenterNeighbour(kRecord);
  return 0;
}

void QuoteCenter::ClearAllSnapShotRequest() { NoteMissingQuoteCenterNeighbour(kRecord); }

void QuoteCenter::ForceRequestAllSnapShot() { NoteMissingQuoteCenterNeighbour(kRecord); }

uint32_t QuoteCenter::RequestCodeRecord(long, const std::vector<MarketCode>&) {
  NoteMissingQuoteCenterNeighbour(kRecord);
  return 0;
}

uint32_t QuoteCenter::RequestCodeRecord(long, const char*, uint8_t) {
  NoteMissingQuoteCenterNeighbour(kRecord);
  return 0;
}

void QuoteCenter::CancelRequestQuoteRecord(unsigned, int) { NoteMissingQuoteCenterNeighbour(kRecord); }

uint16_t QuoteCenter::RequestQuote734(long, const char*, uint8_t) {
  NoteMissingQuoteCenterNeighbour(kRecord);
  return 0;
}

int QuoteCenter::RequestCodeCommonData745(long, const MarketCode&, int, signed char) {
  NoteMissingQuoteCenterNeighbour(kRecord);
  return 0;
}

void QuoteCenter::RefreshCodeRecordWhenQuoteConnnected(int) { NoteMissingQuoteCenterNeighbour(kRecord); }
