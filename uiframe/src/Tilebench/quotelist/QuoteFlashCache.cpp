#include "QuoteFlashCache.h"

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

void Changes(const StockSnapshot& n, const StockSnapshot& o, float t, std::array<double, 31>& c) {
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

size_t CodeLength(const StockInfo& info) { return strnlen(info.code, sizeof info.code); }

}  // namespace

void QuoteFlashCache::Clear() {
  entries_.clear();
  byRecord_.clear();
}

QuoteFlashCache::Entries::iterator QuoteFlashCache::Find(const StockInfo& info, bool create) {
  const size_t n = CodeLength(info);
  const auto cached = byRecord_.find(&info);
  if (cached != byRecord_.end()) {
    const Key& k = cached->second->first;
    if (k.market == info.market && k.code.size() == n && std::memcmp(k.code.data(), info.code, n) == 0)
      return cached->second;
  }
  Key key{info.market, std::string(info.code, n)};
  Entries::iterator it = create ? entries_.try_emplace(std::move(key)).first : entries_.find(key);
  if (it != entries_.end()) byRecord_[&info] = it;
  return it;
}

void QuoteFlashCache::MarkRefilled() { refillTick_ = GetTickCount(); }

void QuoteFlashCache::Update(const StockInfo& info) {
  if (!info.snapshot) return;  // nothing to compare yet
  const size_t before = entries_.size();
  QuoteFlashEntry& e = Find(info, true)->second;
  if (entries_.size() != before) {
    e.quote = *info.snapshot;  // first sight: no change
    return;
  }
  if (info.decimals != thresholdDecimals_) {
    // A move smaller than a tenth of the price step counts as none.
    thresholdDecimals_ = info.decimals;
    threshold_ = static_cast<float>(std::pow(0.1, static_cast<double>(info.decimals) + 1));
  }
  Changes(*info.snapshot, e.quote, threshold_, e.changes);
  e.quote = *info.snapshot;
}

double QuoteFlashCache::GetChange(const StockInfo& info, int slot) {
  if (slot < 0 || slot >= kSlotCount) return 0.0;
  const auto it = Find(info, false);
  if (it == entries_.end()) return 0.0;
  if (refillTick_ != 0 && GetTickCount() - refillTick_ <= kFlashMs) return it->second.changes[slot];
  refillTick_ = 0;
  it->second.changes[slot] = 0.0;
  return 0.0;
}

uint32_t QuoteFlashCache::GetFlashRemainingMs() const {
  if (refillTick_ == 0) return 0;
  const uint32_t elapsed = GetTickCount() - refillTick_;
  return elapsed > kFlashMs ? 0 : kFlashMs + 1 - elapsed;
}
