// Answer bodies of the demo market, encoded with our own codecs: the multi-field packer for the futures
// lists (8110), snapshots (8111) and ticks (8544), the list codec's encoders for the code sets (720/724),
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

}  // namespace qpeer
