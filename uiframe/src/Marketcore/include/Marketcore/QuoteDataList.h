// The quote records of one market: every raw record kind of the quote answers is turned into the one
// common StockInfo shape, prices scaled by the market unit. Records are only appended and keep their
// address and position until ClearData or the destructor, so callers may hold StockInfo pointers.
//
// Thread affinity: UI thread only (the quote center and its dispatch); no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteRecords.h"

struct SRawStockQtRec;
struct SRawBlockQtRec;
struct tagTradeStockName;
namespace domestic_derurir {
struct CRawMultiQt;
struct CRawMultiQtS;
}  // namespace domestic_derurir

class QuoteDataList {
 public:
  explicit QuoteDataList(uint16_t market);
  ~QuoteDataList();
  QuoteDataList(const QuoteDataList&) = delete;
  QuoteDataList& operator=(const QuoteDataList&) = delete;

  uint16_t Market() const { return market_; }
  int Count() const { return static_cast<int>(records_.size()); }

  StockInfo* AddStockItem(const MarketCode& code);
  StockInfo* AddStockItem(const tagTradeStockName* entry);
  StockInfo* GetStockInfo(const MarketCode& code);
  StockInfo* GetStockInfo(int index);
  int FindStockIndex(const std::string& code) const;
  void ClearData();
  // Changes whenever records of any list may have been freed (ClearData, a list destroyed): a holder of
  // record pointers that saw the same value since its lookups may keep using them.
  static uint64_t RecordGeneration();
  // The dictionary fill every GetStockInfo gives a record still waiting for its entry, for a record in hand.
  static void CompleteFromDictionary(StockInfo& s);
  void Reset2UpdateStockDict();
  void UpdatePercentChange();

  // One fill operation per raw kind; `n` records laid end to end. The forms with `out` append the code
  // of every record they stored.
  void SetQuoteRecordList(const SRawStockQtRec* records, int n, std::vector<MarketCode>& out);
  void SetQuoteRecordList(const SRawBlockQtRec* records, int n, std::vector<MarketCode>& out);
  void SetQuoteRecordList(const QUOTERECBIT* records, int n);
  void SetQuoteRecordList(const QuoteRecord* records, int n);
  void SetQuoteRecordList(const _QUOTEREC_OPTION* records, int n);
  void SetGZVZQuoteRecordList(const QuoteRecord_VZ* records, int n);
  void SetQuoteRecordListFut(const domestic_derurir::CRawMultiQt* records, int n, std::vector<MarketCode>& out);
  void SetQuoteRecordListFut(const domestic_derurir::CRawMultiQtS& record, const MarketCode& code);
  void SetQuoteRecordListFut(const domestic_derurir::CRawMultiQtS* records, int n);
  void SetWpQuoteRecordList(const CRawMultiQt* records, int n, std::vector<MarketCode>& out);
  void SetWpQuoteRecordList(const CRawMultiQtS& record, const MarketCode& code);
  void SetWpQuoteRecordList(const CRawMultiQtS* records, int n);
  void AddQuoteRecordListWithUpdate(const SRawStockQtRec* records, int n);
  void AddQuoteRecordListWithUpdateFut(const domestic_derurir::CRawMultiQt* records, int n);
  void AddWpQuoteRecordListWithUpdate(const CRawMultiQt* records, int n);

 private:
  StockInfo* NewRecord();
  // The record a fill writes: the held one (one index lookup), else AddStockItem.
  StockInfo* RecordFor(const MarketCode& code);
  StockInfo* KeyedListRecord(int32_t id, MarketCode& mc);
  static void FillFromDictionary(StockInfo& s, const tagTradeStockName& e);
  void SetUnit(StockInfo& s, bool floatBaseToo);

  uint16_t market_;
  std::vector<std::unique_ptr<StockInfo>> records_;
  // Code -> position in records_; hashed, as every list cell and sort key looks a record up by code.
  std::unordered_map<std::string, int32_t> index_;
};

// Base price of the change figures by the price-percent mode; false when there is none.
bool QuoteBasePrice(const StockSnapshot& s, int mode, double& base);
// Change and change percent of a snapshot from its last price and base (the price-percent mode).
void UpdateChangeFigures(StockSnapshot& s, int mode);
// The value of a packed 32-bit number: low 29 bits a signed mantissa, top 3 bits an exponent of 16.
int64_t UnpackBitNumber(uint32_t raw);
