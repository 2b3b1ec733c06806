#include "Marketcore/QuoteDataList.h"

QuoteDataList::QuoteDataList(uint16_t market) : market_(market) {}
QuoteDataList::~QuoteDataList() = default;
StockInfo* QuoteDataList::NewRecord() { return nullptr; }
void QuoteDataList::FillFromDictionary(StockInfo&, const tagTradeStockName&) {}
void QuoteDataList::SetUnit(StockInfo&, bool) {}
StockInfo* QuoteDataList::AddStockItem(const MarketCode&) { return nullptr; }
StockInfo* QuoteDataList::AddStockItem(const tagTradeStockName*) { return nullptr; }
StockInfo* QuoteDataList::GetStockInfo(const MarketCode&) { return nullptr; }
StockInfo* QuoteDataList::GetStockInfo(int) { return nullptr; }
int QuoteDataList::FindStockIndex(const std::string&) const { return -1; }
void QuoteDataList::ClearData() {}
void QuoteDataList::Reset2UpdateStockDict() {}
void QuoteDataList::UpdatePercentChange() {}
void QuoteDataList::SetQuoteRecordList(const SRawStockQtRec*, int, std::vector<MarketCode>&) {}
void QuoteDataList::SetQuoteRecordList(const SRawBlockQtRec*, int, std::vector<MarketCode>&) {}
void QuoteDataList::SetQuoteRecordList(const QUOTERECBIT*, int) {}
void QuoteDataList::SetQuoteRecordList(const QuoteRecord*, int) {}
void QuoteDataList::SetQuoteRecordList(const _QUOTEREC_OPTION*, int) {}
void QuoteDataList::SetGZVZQuoteRecordList(const QuoteRecord_VZ*, int) {}
void QuoteDataList::SetQuoteRecordListFut(const domestic_derurir::CRawMultiQt*, int, std::vector<MarketCode>&) {}
void QuoteDataList::SetQuoteRecordListFut(const domestic_derurir::CRawMultiQtS&, const MarketCode&) {}
void QuoteDataList::SetQuoteRecordListFut(const domestic_derurir::CRawMultiQtS*, int) {}
void QuoteDataList::SetWpQuoteRecordList(const CRawMultiQt*, int, std::vector<MarketCode>&) {}
void QuoteDataList::SetWpQuoteRecordList(const CRawMultiQtS&, const MarketCode&) {}
void QuoteDataList::SetWpQuoteRecordList(const CRawMultiQtS*, int) {}
void QuoteDataList::AddQuoteRecordListWithUpdate(const SRawStockQtRec*, int) {}
void QuoteDataList::AddQuoteRecordListWithUpdateFut(const domestic_derurir::CRawMultiQt*, int) {}
void QuoteDataList::AddWpQuoteRecordListWithUpdate(const CRawMultiQt*, int) {}
bool QuoteBasePrice(const StockSnapshot&, int, double&) { return false; }
void UpdateChangeFigures(StockSnapshot&, int) {}
int64_t UnpackBitNumber(uint32_t) { return 0; }
