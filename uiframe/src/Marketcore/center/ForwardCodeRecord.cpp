// Quote-record and snapshot subscriptions, forwarded to the code-record request class of the quote module.
// The common-data requests 734 and 745 note their missing class once and give their failure value.
#include "Marketcore/RequestCodeRecord.h"
#include "center/CenterInternal.h"

namespace {
constexpr char kCommonData[] = "common-data requests (734, 745)";
}  // namespace

int QuoteCenter::RequestSnapshot(long id, const MarketCode& code) {
  return CRequestCodeRecord::GetInstance()->RequestSnapshot(static_cast<int32_t>(id), code);
}

int QuoteCenter::StopRequestSnapshot(long id) {
  return CRequestCodeRecord::GetInstance()->StopRequestSnapshot(static_cast<int32_t>(id));
}

void QuoteCenter::ClearAllSnapShotRequest() { CRequestCodeRecord::GetInstance()->ClearAllSnapShotRequest(); }

void QuoteCenter::ForceRequestAllSnapShot() { CRequestCodeRecord::GetInstance()->ForceRequestAllSnapShot(); }

uint32_t QuoteCenter::RequestCodeRecord(long id, const std::vector<MarketCode>& codes) {
  return CRequestCodeRecord::GetInstance()->RequestCodeRecord(static_cast<int32_t>(id), codes);
}

uint32_t QuoteCenter::RequestCodeRecord(long id, const char* code, uint8_t market) {
  return CRequestCodeRecord::GetInstance()->RequestCodeRecord(static_cast<int32_t>(id), code, market);
}

void QuoteCenter::CancelRequestQuoteRecord(unsigned id, int container) {
  CRequestCodeRecord::GetInstance()->CancelRequestQuoteRecord(id, container);
}

uint16_t QuoteCenter::RequestQuote734(long, const char*, uint8_t) {
  NoteMissingQuoteCenterNeighbour(kCommonData);
  return 0;
}

int QuoteCenter::RequestCodeCommonData745(long, const MarketCode&, int, signed char) {
  NoteMissingQuoteCenterNeighbour(kCommonData);
  return 0;
}

void QuoteCenter::RefreshCodeRecordWhenQuoteConnnected(int kind) {
  CRequestCodeRecord::GetInstance()->RefreshCodeRecordWhenQuoteConnnected(kind);
}
