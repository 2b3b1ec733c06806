// Answer bodies of the demo market, encoded with our own codecs: the multi-field packer for the futures
// lists (8110), snapshots (8111), ticks (8544) and bars (8542, 8103), fixed records for the history
// (1065, 1072) and trend lines (1061), the list codec's encoders for the code sets (720/724),
// zlib for the base-information unit (8109). Pure functions over the market's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DemoMarket.h"
#include "KeyedCoders.h"
#include "QuoteScript.h"
#include "ZdxRecords.h"
#include "CacheRecords.h"

namespace qpeer {

// The decoder version the demo's 8001 answer announces and its packers write.
inline constexpr uint16_t kDemoZdxVersion = 513;

// Base information of the futures side (8109): one market per exchange, one item per variety
// (float base = decimals of the price integers, board lot = multiplier, decimals shown).
std::string DemoUnitXml(const DemoMarket& m, const std::string& md5);
// Trading periods of every variety (8130) and the variety table with periods (8108).
std::vector<Market8130> DemoPeriods8130(const DemoMarket& m);
std::vector<std::pair<uint8_t, std::vector<Variety8108>>> DemoVarieties8108(const DemoMarket& m);

// The contract's quote as the packer's records. Prices scaled as the market says; the book as five levels.
domestic_derurir::CStdCacheQt DemoRecord(const DemoMarket& m, int index);
domestic_derurir::CStdCacheQtS DemoSnapshot(const DemoMarket& m, int index);

// Packed quote lists (slot 16): the whole list, or the entries at `changed` against the bases the
// receiver holds (same order as `recs`). Empty on a packer failure.
std::string PackQuoteList(const std::vector<domestic_derurir::CStdCacheQt>& recs);
std::string PackQuoteChanges(const std::vector<domestic_derurir::CStdCacheQt>& recs,
                             const std::vector<domestic_derurir::CStdCacheQt>& bases, const std::vector<int>& changed);
// One packed snapshot (slot 20), whole.
std::string PackSnapshot(const domestic_derurir::CStdCacheQtS& rec);
// Ticks from index `from` of the contract's kept ticks (slot 22).
std::string PackTicks(const DemoInstrument& in, size_t from);

// 8110 answer: reset flag, kind, market byte, packed length, packed list.
std::string Body8110(uint8_t reset, uint8_t kind, uint8_t market, const std::string& packed);
// 8110 answer of kind 2: the block code in place of the market.
std::string Body8110Block(uint8_t reset, const std::string& block, const std::string& packed);

struct Quote8111 {
  uint8_t market;
  std::string code;
  std::string packed;
};
std::string Body8111(const std::vector<Quote8111>& quotes);

struct Ticks8544 {
  uint8_t market;
  std::string code;
  int32_t tradeDate;
  uint32_t firstIndex;
  std::string packed;
};
std::string Body8544(const std::vector<Ticks8544>& runs);

// Code-set answers (720, 724/793): stream key, reset flag, packed length, the list codec's packet.
std::string Body720(int32_t streamKey, uint8_t reset, const std::vector<uint8_t>& packet);
// A stock-list record keyed by a code number, its prices derived from the number and moved by `step`.
vrq::StockQtItem DemoStockItem(uint32_t key, uint32_t step);
vrq::BlockQtItem DemoBlockItem(uint32_t key, uint32_t step);

// History answer 1065 or 1072: the 52-byte head (period, count, the three reference values, precision,
// market, code) and 84-byte day records (1072, and 1065 for periods 7 to 12) or 76-byte minute records.
// Each record's previous close and settlement are the bar before it (the first bar's: `prevClose` and
// `prevSettle`).
struct HistoryAnswer {
  int packetType = 1065;
  uint8_t period = 0;
  uint8_t precision = 0;
  uint8_t market = 0;
  std::string code;
  int32_t prevClose = 0, prevSettle = 0;
  std::vector<DemoBar> bars;
};
std::string Body106x(const HistoryAnswer& a);

// Bars packed by the multi-field packer's minute-bar list (what slot 18 decodes into 92-byte records):
// the average in the second price, the open interest in the fifth quantity, `reference` as each bar's
// reference price. Empty on a packer failure.
std::string PackBars(const std::vector<DemoBar>& bars, int32_t reference);

struct BarsItem {
  uint8_t market = 0;
  std::string code;
  int32_t series = 0;
  uint8_t period = 0;    // 8542 only
  uint8_t replace = 0;   // 8542 only
  int32_t index = 0;
  std::string packed;
};
// 8542 answer (count, items with period and replace flag) and 8103 answer (count, items without them).
std::string Body8542(const std::vector<BarsItem>& items);
std::string Body8103(const std::vector<BarsItem>& items);

// 1061 answer: 0, date, count, decimals, reference prices, market, counted code, 80-byte records.
std::string Body1061(uint32_t date, uint8_t decimals, int32_t prevClose, int32_t prevSettle, uint8_t market,
                     const std::string& code, const std::vector<DemoBar>& bars);

}  // namespace qpeer
