// Quote-record and snapshot subscriptions and the common-data requests, forwarded to the code-record request
// class of the quote module.
#include "Marketcore/RequestCodeRecord.h"
#include "center/CenterInternal.h"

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

uint16_t QuoteCenter::RequestQuote734(long id, const char* code, uint8_t market) {
  return CRequestCodeRecord::GetInstance()->RequestQuote734(static_cast<int32_t>(id), code, market);
}

int QuoteCenter::RequestCodeCommonData745(long id, const MarketCode& code, int value, signed char flag) {
  return CRequestCodeRecord::GetInstance()->RequestCodeCommonData745(static_cast<int32_t>(id), code, value, flag);
}

void QuoteCenter::RefreshCodeRecordWhenQuoteConnnected(int kind) {
  CRequestCodeRecord::GetInstance()->RefreshCodeRecordWhenQuoteConnnected(kind);
}
