// Which values of a quote list's rows have just changed: per instrument the previous real-time quote and
// the change of thirty fields against it at the last refill. A change is handed out only during the first
// second after the last refill, so a cell flashes once per update and then settles.
//
// Thread affinity: UI thread only; not locked.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "Marketcore/QuoteRecords.h"
#include "ModuleProtocol.h"

// The quote values a flash compares, kept apart from the rest of the snapshot so a refill of a long list
// reads and writes little memory.
struct QuoteFlashValues {
  double last = 0, high = 0, low = 0, change = 0, changePercent = 0;
  double askPrice[5] = {}, bidPrice[5] = {};
  int32_t askVolume[5] = {}, bidVolume[5] = {};
  int64_t volume = 0;
  int32_t currentVolume = 0, openInterest = 0;
};

struct QuoteFlashEntry {
  uint16_t market = 0;
  bool settled = true;                     // every change is +0.0
  char code[sizeof StockInfo::code] = {};  // zero-padded
  QuoteFlashValues quote;                  // the values at the previous Update
  std::array<double, 31> changes{};        // slot 0 is always 0
};

class FRAME_EXPORT QuoteFlashCache {
 public:
  static constexpr int kSlotCount = 31;
  // How long after a refill a change is handed out.
  static constexpr uint32_t kFlashMs = 1000;
  // No hint: the entry is found through the contract alone.
  static constexpr size_t kNoHint = std::numeric_limits<size_t>::max();

  void Clear();
  // A list calls it at the start of every refill.
  void MarkRefilled();
  // `hint`: a small number the caller keeps stable for the contract (a list passes the row's position in
  // its contract list); the entry is then found without a search as long as the same contract stands there.
  void Update(const StockInfo& info, size_t hint = kNoHint);
  // The change of one slot (0-30; any other slot reads 0); 0 for an instrument without an entry and
  // once the flash second has passed, which also zeroes the slot read.
  double GetChange(const StockInfo& info, int slot, size_t hint = kNoHint);
  // Milliseconds until the flash window closes (a read then gives 0), 0 when no flash is showing: the
  // list arms a one-shot timer with it, so a flash clears even when no new packet arrives.
  uint32_t GetFlashRemainingMs() const;

  size_t Size() const { return entries_.size(); }

 private:
  struct Key {
    uint16_t market;
    std::string code;
    bool operator==(const Key& o) const { return market == o.market && code == o.code; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<std::string>()(k.code) * 31 + k.market; }
  };
  static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

  // The position of a record's entry in entries_, kNone when it has none (and `create` is false).
  uint32_t Find(const StockInfo& info, bool create, size_t hint);

  std::vector<QuoteFlashEntry> entries_;
  std::unordered_map<Key, uint32_t, KeyHash> index_;
  std::vector<uint32_t> hints_;  // hint -> position in entries_, kNone unknown
  uint32_t refillTick_ = 0;      // 0: none
  int thresholdDecimals_ = -1000;
  float threshold_ = 0;
};
