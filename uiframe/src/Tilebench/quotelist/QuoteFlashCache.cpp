#include "QuoteFlashCache.h"

#include <cmath>
#include <cstring>

#include "win/clock.h"

namespace {

enum SlotKind { kNone, kPrice, kVolume };

// Slot -> (kind, reader). Volumes read as unsigned so a fall subtracts to a negative double.
struct Slot {
  SlotKind kind;
  double (*read)(const StockSnapshot&);
};

template <int L>
double Ask(const StockSnapshot& q) { return q.askPrice[L]; }
template <int L>
double AskVol(const StockSnapshot& q) { return static_cast<uint32_t>(q.askVolume[L]); }
template <int L>
double Bid(const StockSnapshot& q) { return q.bidPrice[L]; }
template <int L>
double BidVol(const StockSnapshot& q) { return static_cast<uint32_t>(q.bidVolume[L]); }
double Last(const StockSnapshot& q) { return q.last; }

constexpr Slot kSlots[QuoteFlashCache::kSlotCount] = {
    {kNone, nullptr},
    {kPrice, Last},
    {kPrice, [](const StockSnapshot& q) { return q.high; }},
    {kPrice, [](const StockSnapshot& q) { return q.low; }},
    {kPrice, [](const StockSnapshot& q) { return q.change; }},
    {kPrice, [](const StockSnapshot& q) { return q.changePercent; }},
    {kPrice, Ask<0>}, {kVolume, AskVol<0>}, {kPrice, Ask<1>}, {kVolume, AskVol<1>},
    {kPrice, Ask<2>}, {kVolume, AskVol<2>}, {kPrice, Ask<3>}, {kVolume, AskVol<3>},
    {kPrice, Ask<4>}, {kVolume, AskVol<4>},
    {kPrice, Bid<0>}, {kVolume, BidVol<0>}, {kPrice, Bid<1>}, {kVolume, BidVol<1>},
    {kPrice, Bid<2>}, {kVolume, BidVol<2>}, {kPrice, Bid<3>}, {kVolume, BidVol<3>},
    {kPrice, Bid<4>}, {kVolume, BidVol<4>},
    {kVolume, [](const StockSnapshot& q) { return static_cast<double>(static_cast<uint64_t>(q.volume)); }},
    {kVolume, [](const StockSnapshot& q) { return static_cast<double>(static_cast<uint32_t>(q.currentVolume)); }},
    {kVolume, [](const StockSnapshot& q) { return static_cast<double>(static_cast<uint32_t>(q.openInterest)); }},
    {kPrice, Last},
    {kPrice, Last},
};

}  // namespace

void QuoteFlashCache::Clear() { entries_.clear(); }

void QuoteFlashCache::MarkRefilled() { refillTick_ = GetTickCount(); }

void QuoteFlashCache::Update(const StockInfo& info) {
  if (!info.snapshot) return;  // nothing to compare yet
  const StockSnapshot& now = *info.snapshot;
  auto [it, inserted] = entries_.try_emplace(Key{info.market, std::string(info.code, strnlen(info.code, sizeof info.code))});
  QuoteFlashEntry& e = it->second;
  if (!inserted) {
    // A move smaller than a tenth of the price step counts as none.
    const float t = static_cast<float>(std::pow(0.1, info.decimals + 1));
    const StockSnapshot& old = e.quote;
    for (int s = 1; s < kSlotCount; ++s) {
      const double d = kSlots[s].read(now) - kSlots[s].read(old);
      e.changes[s] = kSlots[s].kind == kPrice && std::fabs(d) < t ? 0.0 : d;
    }
  }
  e.quote = now;
}

double QuoteFlashCache::GetChange(const StockInfo& info, int slot) {
  if (slot < 0 || slot >= kSlotCount) return 0.0;
  const auto it = entries_.find(Key{info.market, std::string(info.code, strnlen(info.code, sizeof info.code))});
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
