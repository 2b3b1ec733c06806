#include "QuoteFlashCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "win/clock.h"

namespace {

// Change of one slot; volumes read as unsigned so a fall subtracts to a negative double.
inline double Price(double now, double old, float t) {
  const double d = now - old;
  return std::fabs(d) < t ? 0.0 : d;
}
inline double Volume(int32_t now, int32_t old) {
  return static_cast<double>(static_cast<uint32_t>(now)) - static_cast<double>(static_cast<uint32_t>(old));
}

QuoteFlashValues ValuesOf(const StockSnapshot& s) {
  QuoteFlashValues v;
  v.last = s.last;
  v.high = s.high;
  v.low = s.low;
  v.change = s.change;
  v.changePercent = s.changePercent;
  std::memcpy(v.askPrice, s.askPrice, sizeof v.askPrice);
  std::memcpy(v.bidPrice, s.bidPrice, sizeof v.bidPrice);
  std::memcpy(v.askVolume, s.askVolume, sizeof v.askVolume);
  std::memcpy(v.bidVolume, s.bidVolume, sizeof v.bidVolume);
  v.volume = s.volume;
  v.currentVolume = s.currentVolume;
  v.openInterest = s.openInterest;
  return v;
}

void Changes(const QuoteFlashValues& n, const QuoteFlashValues& o, float t, std::array<double, 31>& c) {
  c[1] = Price(n.last, o.last, t);
  c[2] = Price(n.high, o.high, t);
  c[3] = Price(n.low, o.low, t);
  c[4] = Price(n.change, o.change, t);
  c[5] = Price(n.changePercent, o.changePercent, t);
  for (int l = 0; l < 5; ++l) {
    c[6 + 2 * l] = Price(n.askPrice[l], o.askPrice[l], t);
    c[7 + 2 * l] = Volume(n.askVolume[l], o.askVolume[l]);
    c[16 + 2 * l] = Price(n.bidPrice[l], o.bidPrice[l], t);
    c[17 + 2 * l] = Volume(n.bidVolume[l], o.bidVolume[l]);
  }
  c[26] = static_cast<double>(static_cast<uint64_t>(n.volume)) - static_cast<double>(static_cast<uint64_t>(o.volume));
  c[27] = Volume(n.currentVolume, o.currentVolume);
  c[28] = Volume(n.openInterest, o.openInterest);
  c[29] = c[1];
  c[30] = c[1];
}

bool SameContract(const QuoteFlashEntry& e, const StockInfo& info) {
  return e.market == info.market && std::strncmp(e.code, info.code, sizeof e.code) == 0;
}

}  // namespace

void QuoteFlashCache::Clear() {
  entries_.clear();
  index_.clear();
  hints_.clear();
}

uint32_t QuoteFlashCache::Find(const StockInfo& info, bool create, size_t hint) {
  if (hint < hints_.size()) {
    const uint32_t at = hints_[hint];
    if (at != kNone && SameContract(entries_[at], info)) return at;
  }
  Key key{info.market, std::string(info.code, strnlen(info.code, sizeof info.code))};
  uint32_t at = kNone;
  if (const auto it = index_.find(key); it != index_.end()) {
    at = it->second;
  } else if (create) {
    at = static_cast<uint32_t>(entries_.size());
    QuoteFlashEntry& e = entries_.emplace_back();
    e.market = info.market;
    std::memcpy(e.code, key.code.data(), key.code.size());
    index_.emplace(std::move(key), at);
  }
  if (at != kNone && hint != kNoHint) {
    // Hints are row positions of one list: bounded by its length.
    if (hint >= hints_.size()) hints_.resize(hint + 1, kNone);
    hints_[hint] = at;
  }
  return at;
}

void QuoteFlashCache::MarkRefilled() { refillTick_ = GetTickCount(); }

void QuoteFlashCache::Update(const StockInfo& info, size_t hint) {
  if (!info.snapshot) return;  // nothing to compare yet
  const size_t before = entries_.size();
  QuoteFlashEntry& e = entries_[Find(info, true, hint)];
  const QuoteFlashValues now = ValuesOf(*info.snapshot);
  if (entries_.size() != before) {
    e.quote = now;  // first sight: no change
    return;
  }
  if (info.decimals != thresholdDecimals_) {
    // A move smaller than a tenth of the price step counts as none.
    thresholdDecimals_ = info.decimals;
    threshold_ = static_cast<float>(std::pow(0.1, static_cast<double>(info.decimals) + 1));
  }
  // Most rows of a long list have not moved: their entry is only read, not written.
  std::array<double, kSlotCount> changes;  // every slot written below
  changes[0] = 0.0;
  Changes(now, e.quote, threshold_, changes);
  const bool settled =
      std::all_of(changes.begin(), changes.end(), [](double c) { return std::bit_cast<uint64_t>(c) == 0; });
  if (!settled || !e.settled) {
    e.changes = changes;
    e.settled = settled;
  }
  if (std::memcmp(&e.quote, &now, sizeof now) != 0) e.quote = now;
}

double QuoteFlashCache::GetChange(const StockInfo& info, int slot, size_t hint) {
  if (slot < 0 || slot >= kSlotCount) return 0.0;
  const uint32_t at = Find(info, false, hint);
  if (at == kNone) return 0.0;
  if (refillTick_ != 0 && GetTickCount() - refillTick_ <= kFlashMs) return entries_[at].changes[slot];
  refillTick_ = 0;
  entries_[at].changes[slot] = 0.0;
  return 0.0;
}

uint32_t QuoteFlashCache::GetFlashRemainingMs() const {
  if (refillTick_ == 0) return 0;
  const uint32_t elapsed = GetTickCount() - refillTick_;
  return elapsed > kFlashMs ? 0 : kFlashMs + 1 - elapsed;
}
