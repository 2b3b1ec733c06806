// Which values of a quote list's rows have just changed: per instrument the previous real-time quote and
// the change of thirty fields against it at the last refill. A change is handed out only during the first
// second after the last refill, so a cell flashes once per update and then settles.
//
// Thread affinity: UI thread only; not locked.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "Marketcore/QuoteRecords.h"
#include "ModuleProtocol.h"

struct QuoteFlashEntry {
  StockSnapshot quote;                // the values at the previous Update
  std::array<double, 31> changes{};  // slot 0 is always 0
};

class FRAME_EXPORT QuoteFlashCache {
 public:
  static constexpr int kSlotCount = 31;
  // How long after a refill a change is handed out.
  static constexpr uint32_t kFlashMs = 1000;

  void Clear();
  // A list calls it at the start of every refill.
  void MarkRefilled();
  void Update(const StockInfo& info);
  // The change of one slot (0-30; any other slot reads 0); 0 for an instrument without an entry and
  // once the flash second has passed, which also zeroes the slot read.
  double GetChange(const StockInfo& info, int slot);
  // Milliseconds until the flash window closes (a read then gives 0), 0 when no flash is showing: the
  // list arms a one-shot timer with it, so a flash clears even when no new packet arrives.
  uint32_t GetFlashRemainingMs() const;

  size_t Size() const { return entries_.size(); }

 private:
  struct Key {
    uint16_t market;
    std::string code;
    bool operator<(const Key& o) const { return market != o.market ? market < o.market : code < o.code; }
  };
  using Entries = std::map<Key, QuoteFlashEntry>;
  // The entry of a record: through the record's address when it still names the same contract (a list
  // updates the same records on every refill), else through the ordered map.
  Entries::iterator Find(const StockInfo& info, bool create);

  Entries entries_;
  std::unordered_map<const StockInfo*, Entries::iterator> byRecord_;
  uint32_t refillTick_ = 0;  // 0: none
  int thresholdDecimals_ = -1000;
  float threshold_ = 0;
};
