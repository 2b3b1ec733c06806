// The first byte picks the parser; the rest is a received market unit, a stock-market period text, or
// the bytes of raw quote records of one kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ListCompressIf.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteDataList.h"
#include "RawRecords.h"
#include "markup/Markup.h"
#include "win/codepage.h"

namespace {

// Lays the bytes out as whole records of type T (the rest zero) and hands them to `fill`.
template <class T, class F>
void AsRecords(const std::string& bytes, F fill) {
  const size_t n = bytes.size() / sizeof(T) + 1;
  std::vector<T> records(n);
  std::memset(static_cast<void*>(records.data()), 0, n * sizeof(T));
  std::memcpy(static_cast<void*>(records.data()), bytes.data(), bytes.size());
  fill(records.data(), static_cast<int>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  QuoteDataList list(static_cast<uint16_t>(data[0] >> 4 ? 113 : 100));
  std::vector<MarketCode> codes;
  switch (data[0] % 10) {
    case 0: {  // a market unit as the server sends it (UTF-8 XML)
      CMarkup doc;
      if (doc.SetDoc(win::MultiByteToWide(bytes, CP_UTF8).c_str())) info->LoadMarketUnit(data[0] & 16 ? 8 : 5, doc);
      break;
    }
    case 1:  // the stock-market period text
      info->AnalysisHsPeriod(win::MultiByteToWide(bytes, 936));
      break;
    case 2: AsRecords<SRawStockQtRec>(bytes, [&](auto* r, int n) { list.SetQuoteRecordList(r, n, codes); }); break;
    case 3: AsRecords<SRawBlockQtRec>(bytes, [&](auto* r, int n) { list.SetQuoteRecordList(r, n, codes); }); break;
    case 4: AsRecords<QUOTERECBIT>(bytes, [&](auto* r, int n) { list.SetQuoteRecordList(r, n); }); break;
    case 5: AsRecords<QuoteRecord>(bytes, [&](auto* r, int n) { list.SetQuoteRecordList(r, n); }); break;
    case 6: AsRecords<_QUOTEREC_OPTION>(bytes, [&](auto* r, int n) { list.SetQuoteRecordList(r, n); }); break;
    case 7: AsRecords<QuoteRecord_VZ>(bytes, [&](auto* r, int n) { list.SetGZVZQuoteRecordList(r, n); }); break;
    case 8:
      AsRecords<domestic_derurir::CRawMultiQt>(bytes, [&](auto* r, int n) { list.SetQuoteRecordListFut(r, n, codes); });
      AsRecords<domestic_derurir::CRawMultiQtS>(bytes, [&](auto* r, int n) { list.SetQuoteRecordListFut(r, n); });
      break;
    default:
      AsRecords<CRawMultiQt>(bytes, [&](auto* r, int n) { list.SetWpQuoteRecordList(r, n, codes); });
      AsRecords<CRawMultiQtS>(bytes, [&](auto* r, int n) { list.SetWpQuoteRecordList(r, n); });
      break;
  }
  list.UpdatePercentChange();
  MarketInfoV2::ClearMarketCodeTimes();
  return 0;
}
