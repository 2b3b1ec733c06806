// The quote center's forwards to the code dictionary's request class and the K-line store's bookkeeping.
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/dict/RequestStockDict.h"

uint32_t QuoteCenter::RequestQuote101(long id, uint8_t) {
  return CRequestStockDict::GetInstance()->RequestQuote101(static_cast<int32_t>(id));
}

uint32_t QuoteCenter::RequestQuote102(long id, const std::string& token, uint8_t flag) {
  return CRequestStockDict::GetInstance()->RequestQuote102(static_cast<int32_t>(id), token, flag);
}

uint32_t QuoteCenter::RequestQuote104_106(long id, const std::vector<MarketDictCheckInfo>& checks,
                                          const std::vector<uint32_t>& fields, uint8_t flag) {
  return CRequestStockDict::GetInstance()->RequestQuote104_106(static_cast<int32_t>(id), checks, fields, flag);
}

uint32_t QuoteCenter::RequestQuote104_106_Auto(long id) {
  return CRequestStockDict::GetInstance()->RequestStoredDict(static_cast<int32_t>(id), false);
}

uint32_t QuoteCenter::RequestQuote104_106_Full(long id) {
  CRequestStockDict* dict = CRequestStockDict::GetInstance();
  dict->RequestResetDict(static_cast<int32_t>(id), true);
  return dict->RequestResetDict(static_cast<int32_t>(id), false);
}

uint32_t QuoteCenter::RequestQuote188(long id, const std::string& token, const char* user, const char* second,
                                      uint8_t flag) {
  return CRequestStockDict::GetInstance()->RequestQuote188(static_cast<int32_t>(id), token, user ? user : "",
                                                           second ? second : "", flag);
}

uint16_t QuoteCenter::RequestQuote719(long id, const std::vector<dictpkt::Md5Item719>& items) {
  return static_cast<uint16_t>(CRequestStockDict::GetInstance()->RequestQuote719(static_cast<int32_t>(id), items));
}

uint32_t QuoteCenter::RequestQuote8100(long, bool, uint8_t) { return 0; }

void QuoteCenter::RequestStockDict(long) {}

void QuoteCenter::SetMainKLineContainerID(long id) { CRequestKLineData::GetInstance()->SetMainKLineContainerID(id); }

bool QuoteCenter::DeleteKLineData(const MarketCode& code) { return CRequestKLineData::GetInstance()->DeleteKLineData(code); }
