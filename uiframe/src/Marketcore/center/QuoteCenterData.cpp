// The market stores of the quote center: record lookups and the quote-list updates through which the
// answer handlers write raw records into the list of each record's market.
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketRules.h"
#include "ListCompressIf.h"
#include "RawRecords.h"
#include "center/CenterInternal.h"

QuoteDataList* QuoteCenter::MarketList(uint16_t market) {
  auto& slot = markets_[market];
  if (!slot) slot = std::make_unique<QuoteDataList>(market);
  return slot.get();
}

QuoteDataList* QuoteCenter::FindMarketList(uint16_t market) const {
  auto it = markets_.find(market);
  return it == markets_.end() ? nullptr : it->second.get();
}

StockInfo* QuoteCenter::GetStock(const MarketCode& code) {
  if (code.code.empty()) return nullptr;
  return MarketList(code.market)->GetStockInfo(code);
}

StockInfo* QuoteCenter::GetStock(const MarketSerialNo& serial) {
  return MarketList(serial.market)->GetStockInfo(serial.serial);
}

std::vector<StockInfo*> QuoteCenter::GetStockInfoList(const QuoteListReqItem& item) {
  std::vector<StockInfo*> out;
  for (const MarketCode& c : GetMarketCodeList(item)) out.push_back(GetStock(c));
  return out;
}

std::vector<StockInfo*> QuoteCenter::GetRelatedStockInfoList(const MarketType& type) {
  std::vector<StockInfo*> out;
  for (const MarketCode& c : GetRelatedMarketCodeList(type)) out.push_back(GetStock(c));
  return out;
}

void QuoteCenter::ClearMarketData(uint8_t market) {
  if (QuoteDataList* list = FindMarketList(market)) list->ClearData();
}

void QuoteCenter::ResetStockInfo2ReloadStockDict() {
  for (auto& [market, list] : markets_) list->Reset2UpdateStockDict();
}

void QuoteCenter::UpdatePercentChange() {
  for (auto& [market, list] : markets_) list->UpdatePercentChange();
}

// ---- quote-list updates: one record at a time into its market's list ----

namespace {

// The market of a record with a numeric code id; false for an unknown id.
bool MarketOfCodeId(int32_t id, uint16_t& market) {
  char code[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(static_cast<uint32_t>(id), code, kind) == -1) return false;
  market = static_cast<uint8_t>(kind);
  return true;
}

}  // namespace

void QuoteCenter::UpdateQuoteList(std::vector<MarketCode>& codes, const SRawBlockQtRec* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) {
    uint16_t market = 0;
    if (!MarketOfCodeId(records[i].m_nKey, market)) continue;
    MarketList(market)->SetQuoteRecordList(&records[i], 1, codes);
  }
}

void QuoteCenter::UpdateQuoteList(std::vector<MarketCode>& codes, const SRawStockQtRec* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) {
    uint16_t market = 0;
    if (!MarketOfCodeId(records[i].m_nKey, market)) continue;
    MarketList(market)->SetQuoteRecordList(&records[i], 1, codes);
  }
}

void QuoteCenter::UpdateQuoteList(const QUOTERECBIT* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) MarketList(records[i].market)->SetQuoteRecordList(&records[i], 1);
}

void QuoteCenter::UpdateQuoteList(const QuoteRecord* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) MarketList(records[i].market)->SetQuoteRecordList(&records[i], 1);
}

void QuoteCenter::UpdateQuoteList(const _QUOTEREC_OPTION* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) {
    char code[32] = {};
    char kind = 0;
    CCovertMarket::ConvertMarketToChar(static_cast<uint32_t>(records[i].codeId), code, kind);
    MarketList(static_cast<uint8_t>(kind))->SetQuoteRecordList(&records[i], 1);
  }
}

void QuoteCenter::UpdateGZVZQuoteList(const QuoteRecord_VZ* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) MarketList(8)->SetGZVZQuoteRecordList(&records[i], 1);
}

void QuoteCenter::UpdateWpQuoteList(std::vector<MarketCode>& codes, const CRawMultiQt* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i)
    MarketList(ConvertTOCOMRealTimeMarket2DelayMarket(records[i].market))->SetWpQuoteRecordList(&records[i], 1, codes);
}

void QuoteCenter::UpdateWpQuoteList(std::vector<MarketCode>& codes, const domestic_derurir::CRawMultiQt* records,
                                    int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) MarketList(records[i].byMarket)->SetQuoteRecordListFut(&records[i], 1, codes);
}

void QuoteCenter::UpdateWpQuoteList(const CRawMultiQtS* record, const MarketCode& code) {
  if (!record || code.code.empty()) return;
  MarketList(ConvertTOCOMRealTimeMarket2DelayMarket(code.market))->SetWpQuoteRecordList(*record, code);
}

void QuoteCenter::UpdateWpQuoteList(const CRawMultiQtS* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) MarketList(records[i].market)->SetWpQuoteRecordList(&records[i], 1);
}

void QuoteCenter::UpdateWpQuoteList(const domestic_derurir::CRawMultiQtS* record, const MarketCode& code) {
  if (!record || code.code.empty()) return;
  MarketList(code.market)->SetQuoteRecordListFut(*record, code);
}

void QuoteCenter::UpdateWpQuoteList(const domestic_derurir::CRawMultiQtS* records, int count) {
  if (!records || count < 1) return;
  for (int i = 0; i < count; ++i) MarketList(records[i].byMarket)->SetQuoteRecordListFut(&records[i], 1);
}
