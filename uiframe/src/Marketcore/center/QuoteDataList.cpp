// One market's quote records: creation from the code dictionary, lookups, and the common steps of every
// fill (market unit, change figures). The field copies of each raw kind are in QuoteDataListFill.cpp.
#include "Marketcore/QuoteDataList.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/dict/DictTypes.h"
#include "Marketcore/dict/ValueFormat.h"
#include "center/DataListInternal.h"

namespace datalist {

void CopyText(char* field, size_t size, const char* text, size_t maxLength) {
  const size_t n = std::min(strnlen(text, maxLength), size - 1);
  std::memcpy(field, text, n);
  std::memset(field + n, 0, size - n);
}

std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

bool LookupTradeCode(const std::string& code, int market, tagTradeStockName& out) {
  const auto& find = GetQuoteCenterNeighbours().findStockByCodeAndMarket;
  if (!find) {
    NoteMissingQuoteCenterNeighbour("trade code table (CTradeCoperation::FindStockByCodeAndMarket)");
    return false;
  }
  std::memset(&out, 0, sizeof out);
  return find(code, market, out) && out.code[0] != 0;
}

int PricePercentMode() {
  const auto& mode = GetQuoteCenterNeighbours().pricePercentMode;
  if (!mode) {
    NoteMissingQuoteCenterNeighbour("price-change base (CTradeCoperation::GetPricePercentMode)");
    return 0;
  }
  return mode();
}

void UnitOf(uint16_t market, const std::string& code, int32_t& floatBase, int32_t& decimals) {
  MarketUnitItem item;
  item.key.clear();
  item.reserved = -1;
  item.float_base = 2;
  item.share_board_lot = 100;
  item.decimal = 2;
  const int found = MarketInfoV2::GetInstance()->GetMarketInfo(item, MarketCode(market, code));
  floatBase = found ? item.float_base : 2;
  decimals = item.decimal;
}

}  // namespace datalist

namespace {

bool IsZero(double v) { return v > -0.00001 && v < 0.00001; }

std::atomic<uint64_t> g_recordGeneration{1};

}  // namespace

int64_t UnpackBitNumber(uint32_t raw) {
  const int exponent = static_cast<int>(raw >> 29);
  int64_t mantissa = raw & 0x1FFFFFFF;
  if (mantissa & 0x10000000) mantissa -= 0x20000000;
  return mantissa * (int64_t{1} << (4 * exponent));
}

bool QuoteBasePrice(const StockSnapshot& s, int mode, double& base) {
  switch (mode) {
    case 0:
      base = !IsZero(s.preSettlement) ? s.preSettlement : !IsZero(s.preClose) ? s.preClose : s.open;
      return true;
    case 1:
      base = !IsZero(s.preClose) ? s.preClose : s.open;
      return true;
    case 2:
      base = s.open;
      return true;
    default:
      return false;
  }
}

void UpdateChangeFigures(StockSnapshot& s, int mode) {
  double base = 0;
  if (!QuoteBasePrice(s, mode, base) || IsZero(base) || IsZero(s.last)) {
    s.change = 0;
    s.changePercent = 0;
    return;
  }
  const int d = s.decimals;
  const double last = SiSheWuRuFloatValue(s.last, d);
  const double b = SiSheWuRuFloatValue(base, d);
  s.change = last - b;
  s.changePercent = SiSheWuRuFloatValue((last - b) / std::fabs(b) * 100.0, 2);
}

QuoteDataList::QuoteDataList(uint16_t market) : market_(market) {}

QuoteDataList::~QuoteDataList() { g_recordGeneration.fetch_add(1, std::memory_order_relaxed); }

uint64_t QuoteDataList::RecordGeneration() { return g_recordGeneration.load(std::memory_order_relaxed); }

StockInfo* QuoteDataList::NewRecord() {
  auto record = std::make_unique<StockInfo>();
  record->snapshot = std::make_unique<StockSnapshot>();
  record->analytics = std::make_unique<StockAnalytics>();
  record->index = static_cast<int32_t>(records_.size());
  records_.push_back(std::move(record));
  return records_.back().get();
}

void QuoteDataList::SetUnit(StockInfo& s, bool floatBaseToo) {
  // A record filled from the dictionary keeps its unit figures until the units or the dictionary change.
  const uint32_t generation = MarketInfoV2::UnitGeneration();
  if (s.dictState != 0 || s.unitGeneration != generation) {
    datalist::UnitOf(s.market, datalist::FieldText(s.code, sizeof s.code), s.unitFloatBase, s.unitDecimals);
    s.unitGeneration = s.dictState == 0 ? generation : 0;
  }
  s.decimals = s.unitDecimals;
  if (floatBaseToo) s.floatBase = s.unitFloatBase;
}

void QuoteDataList::FillFromDictionary(StockInfo& s, const tagTradeStockName& e) {
  const std::string code = datalist::FieldText(e.code, sizeof e.code);
  int32_t floatBase = 2, decimals = 2;
  datalist::UnitOf(static_cast<uint16_t>(e.market), code, floatBase, decimals);
  s.decimals = s.unitDecimals = decimals;
  s.floatBase = s.unitFloatBase = floatBase;
  s.unitGeneration = MarketInfoV2::UnitGeneration();
  datalist::CopyText(s.pinyin, sizeof s.pinyin, e.pinyin, sizeof e.pinyin);
  datalist::CopyText(s.name, sizeof s.name, e.name, sizeof e.name);
  datalist::CopyText(s.code, sizeof s.code, e.code, sizeof e.code);
  s.market = static_cast<uint16_t>(e.market);
  // The dictionary's type is the kind number the market units and periods are keyed by; its extended
  // type the variety; its flag byte the sub-type.
  s.kind = static_cast<int16_t>(e.shortType);
  s.variety = static_cast<int16_t>(e.bigType);
  s.subType = static_cast<int8_t>(e.flag);
  s.dictValue = e.status;
  s.dictState = 0;
}

StockInfo* QuoteDataList::AddStockItem(const MarketCode& code) {
  if (code.code.empty()) return nullptr;
  tagTradeStockName entry;
  if (datalist::LookupTradeCode(code.code, code.market, entry)) return AddStockItem(&entry);
  StockInfo* s = nullptr;
  auto it = index_.find(code.code);
  if (it != index_.end() && it->second >= 0 && it->second < Count() && records_[it->second])
    s = records_[it->second].get();
  if (!s) {
    s = NewRecord();
    index_[code.code] = s->index;
  }
  datalist::CopyText(s->code, sizeof s->code, code.code.c_str(), 31);
  s->market = code.market;
  SetUnit(*s, true);
  s->snapshot->market = code.market;
  s->subType = 0;
  s->dictState = -1;
  return s;
}

StockInfo* QuoteDataList::AddStockItem(const tagTradeStockName* e) {
  if (!e) return nullptr;
  const std::string code = datalist::FieldText(e->code, 31);
  StockInfo* s = nullptr;
  auto it = index_.find(code);
  if (it != index_.end() && it->second >= 0 && it->second < Count() && records_[it->second])
    s = records_[it->second].get();
  if (!s) {
    s = NewRecord();
    index_[code] = s->index;
  }
  FillFromDictionary(*s, *e);
  return s;
}

StockInfo* QuoteDataList::GetStockInfo(const MarketCode& code) {
  StockInfo* s = nullptr;
  auto it = index_.find(code.code);
  if (it == index_.end()) {
    s = AddStockItem(code);
    if (!s) return nullptr;
  } else {
    if (it->second < 0 || it->second >= Count()) return nullptr;
    s = records_[it->second].get();
    if (!s) return nullptr;
  }
  CompleteFromDictionary(*s);
  return s;
}

void QuoteDataList::CompleteFromDictionary(StockInfo& s) {
  if (s.dictState != -1 && s.variety != -999) return;
  tagTradeStockName entry;
  if (datalist::LookupTradeCode(datalist::FieldText(s.code, sizeof s.code), s.market, entry))
    FillFromDictionary(s, entry);
}

StockInfo* QuoteDataList::GetStockInfo(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return records_[index].get();
}

int QuoteDataList::FindStockIndex(const std::string& code) const {
  auto it = index_.find(code);
  return it == index_.end() ? -1 : it->second;
}

void QuoteDataList::ClearData() {
  g_recordGeneration.fetch_add(1, std::memory_order_relaxed);
  records_.clear();
  index_.clear();
}

void QuoteDataList::Reset2UpdateStockDict() {
  for (auto& s : records_)
    if (s) s->dictState = -1;
}

void QuoteDataList::UpdatePercentChange() {
  const int mode = datalist::PricePercentMode();
  for (auto& s : records_)
    if (s && s->snapshot) UpdateChangeFigures(*s->snapshot, mode);
}

StockInfo* QuoteDataList::RecordFor(const MarketCode& code) {
  StockInfo* s = AddStockItem(code);
  if (s && !s->snapshot) s->snapshot = std::make_unique<StockSnapshot>();
  return s;
}
