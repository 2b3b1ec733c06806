#include "Marketcore/QuoteRecords.h"

#include <cstring>

MarketCode StockInfo::Code() const { return MarketCode(market, std::string(code, strnlen(code, sizeof code))); }

void ConvertNpDetail2QuoteDealDetail(const DetailRecord& in, QuoteDealDetail& out) {
  out.date = 0;
  out.time = (in.hour * 100 + in.minute) * 100 + in.second;
  out.price = in.price;
  out.volume = in.volume;
  out.valueA = in.valueA;
  out.flag = in.flag;
}

void ConvertWpDetail2QuoteDealDetail(const QuoteDealDetailWp& in, QuoteDealDetail& out) {
  std::memcpy(&out, in.bytes, 32);
  out.last = 0;
}
