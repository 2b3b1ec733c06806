#include <gtest/gtest.h>

#include "../QuoteRecord.h"

#include <cstring>
#include <limits>

#include "QuoteFlashCache.h"
#include "win/clock.h"

namespace {

using tbtest::Record;

class FlashCacheTest : public ::testing::Test {
 protected:
  FlashCacheTest() { pf::SetClock(&clock_); }
  ~FlashCacheTest() override { pf::SetClock(nullptr); }

  // One refill: mark, then update each record given.
  void Refill(std::initializer_list<const StockInfo*> records) {
    cache_.MarkRefilled();
    for (const StockInfo* r : records) cache_.Update(*r);
  }

  pf::ManualClock clock_{50'000};
  QuoteFlashCache cache_;
};

TEST_F(FlashCacheTest, FirstUpdateGivesNoChangeAndUnknownContractsReadZero) {
  StockInfo a = Record(113, "rb2405", 0);
  a.snapshot->last = 3521;
  Refill({&a});
  for (int slot = 0; slot < QuoteFlashCache::kSlotCount; ++slot) EXPECT_EQ(cache_.GetChange(a, slot), 0.0) << slot;
  StockInfo other = Record(113, "rb2410", 0);
  EXPECT_EQ(cache_.GetChange(other, 1), 0.0);
}

// Price threshold by decimals and volume falls: (decimals, slot, before, after, expected change).
TEST_F(FlashCacheTest, ChangesFollowThePriceStepAndUnsignedVolumes) {
  struct Case {
    int decimals;
    int slot;
    double before, after, expected;
  } const cases[] = {
      {2, 1, 10.0, 10.0005, 0.0},    // below a tenth of the 0.01 step
      {2, 1, 10.0, 10.01, 0.01},
      {1, 1, 10.0, 10.005, 0.0},     // 1 decimal: threshold 0.01
      {1, 1, 10.0, 10.02, 0.02},
      {0, 2, 3500, 3500.05, 0.0},    // high, 0 decimals: threshold 0.1
      {0, 2, 3500, 3501, 1.0},
      {2, 17, 10, 7, -3.0},          // bid volume 1 falls
      {2, 7, 7, 10, 3.0},            // ask volume 1 rises
      {2, 26, 100, 40, -60.0},       // total volume falls
      {2, 28, 5, 4, -1.0},           // open interest
      {2, 29, 10.0, 10.5, 0.5},      // last price again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " decimals " << c.decimals << " after " << c.after);
    QuoteFlashCache cache;
    StockInfo s = Record(113, "rb2405", c.decimals);
    auto set = [&](double v) {
      StockSnapshot& q = *s.snapshot;
      q.last = c.slot == 1 || c.slot == 29 ? v : q.last;
      q.high = c.slot == 2 ? v : q.high;
      q.bidVolume[0] = c.slot == 17 ? static_cast<int32_t>(v) : q.bidVolume[0];
      q.askVolume[0] = c.slot == 7 ? static_cast<int32_t>(v) : q.askVolume[0];
      q.volume = c.slot == 26 ? static_cast<int64_t>(v) : q.volume;
      q.openInterest = c.slot == 28 ? static_cast<int32_t>(v) : q.openInterest;
    };
    set(c.before);
    cache.MarkRefilled();
    cache.Update(s);
    set(c.after);
    cache.MarkRefilled();
    cache.Update(s);
    EXPECT_NEAR(cache.GetChange(s, c.slot), c.expected, 1e-9);
  }
}

TEST_F(FlashCacheTest, EverySlotIsRewrittenSoAnUnchangedFieldSettles) {
  StockInfo s = Record(113, "rb2405", 0);
  s.snapshot->last = 100;
  Refill({&s});
  s.snapshot->last = 101;
  Refill({&s});
  EXPECT_EQ(cache_.GetChange(s, 1), 1.0);
  Refill({&s});  // nothing moved this time
  EXPECT_EQ(cache_.GetChange(s, 1), 0.0);
}

TEST_F(FlashCacheTest, AChangeShowsForOneSecondAfterTheRefillWithoutAnyNewPacket) {
  StockInfo s = Record(113, "rb2405", 0);
  s.snapshot->last = 100;
  s.snapshot->high = 100;
  Refill({&s});
  s.snapshot->last = 102;
  s.snapshot->high = 102;
  Refill({&s});
  EXPECT_EQ(cache_.GetFlashRemainingMs(), 1001u);
  clock_.Advance(500);
  EXPECT_EQ(cache_.GetFlashRemainingMs(), 501u);
  clock_.Advance(500);  // +1000 ms: still flashing
  EXPECT_EQ(cache_.GetChange(s, 1), 2.0);
  EXPECT_EQ(cache_.GetFlashRemainingMs(), 1u);
  clock_.Advance(1);  // +1001 ms
  EXPECT_EQ(cache_.GetFlashRemainingMs(), 0u);
  EXPECT_EQ(cache_.GetChange(s, 1), 0.0);
  EXPECT_EQ(cache_.GetChange(s, 2), 0.0);  // another slot settles as well
  // The window stays closed until the next refill, even if the clock wraps back.
  clock_.Set(50'000 + 10);
  EXPECT_EQ(cache_.GetChange(s, 2), 0.0);
  EXPECT_EQ(cache_.GetFlashRemainingMs(), 0u);
}

TEST_F(FlashCacheTest, TheWindowSurvivesTheTickCounterWrap) {
  clock_.Set(0xFFFFFF00ull);  // 256 ms before the 32-bit tick count wraps
  StockInfo s = Record(113, "rb2405", 0);
  s.snapshot->last = 100;
  Refill({&s});
  s.snapshot->last = 99;
  Refill({&s});
  clock_.Advance(900);  // past the wrap
  EXPECT_EQ(cache_.GetChange(s, 1), -1.0);
  clock_.Advance(101);
  EXPECT_EQ(cache_.GetChange(s, 1), 0.0);
}

TEST_F(FlashCacheTest, ClearForgetsEveryEntrySoTheNextRefillFlashesNothing) {
  StockInfo a = Record(113, "rb2405", 0), b = Record(114, "rb2405", 0);
  a.snapshot->last = 1;
  b.snapshot->last = 1;
  Refill({&a, &b});
  EXPECT_EQ(cache_.Size(), 2u);  // same code, two markets: two entries
  a.snapshot->last = 2;
  b.snapshot->last = 3;
  cache_.Clear();
  Refill({&a, &b});
  EXPECT_EQ(cache_.GetChange(a, 1), 0.0);
  EXPECT_EQ(cache_.GetChange(b, 1), 0.0);
}

// A list passes each row's position as the hint; rows that swap places, and a record replaced by a new
// one for the same contract, still find their own contract's entry.
TEST_F(FlashCacheTest, HintsFollowTheContractNotThePositionOrTheRecord) {
  StockInfo a = Record(113, "rb2405", 0), b = Record(113, "rb2410", 0);
  a.snapshot->last = 100;
  b.snapshot->last = 200;
  cache_.MarkRefilled();
  cache_.Update(a, 0);
  cache_.Update(b, 1);
  a.snapshot->last = 101;
  b.snapshot->last = 198;
  cache_.MarkRefilled();
  cache_.Update(b, 0);
  cache_.Update(a, 1);
  EXPECT_EQ(cache_.GetChange(a, 1, 0), 1.0);
  EXPECT_EQ(cache_.GetChange(b, 1, 0), -2.0);
  EXPECT_EQ(cache_.GetChange(a, 1), 1.0);
  StockInfo again = Record(113, "rb2405", 0);  // the center made a new record for the contract
  again.snapshot->last = 104;
  cache_.MarkRefilled();
  cache_.Update(again, 1);
  EXPECT_EQ(cache_.GetChange(again, 1, 1), 3.0);
  EXPECT_EQ(cache_.GetChange(b, 1, 1), -2.0) << "hint 1 now names rb2405; b keeps its own change";
  EXPECT_EQ(cache_.Size(), 2u);
}

TEST_F(FlashCacheTest, SlotsOutsideTheTableAndRecordsWithoutSnapshotAreHarmless) {
  StockInfo s = Record(113, "rb2405", 0);
  Refill({&s});
  EXPECT_EQ(cache_.GetChange(s, -1), 0.0);
  EXPECT_EQ(cache_.GetChange(s, 31), 0.0);
  StockInfo odd = Record(113, "odd", std::numeric_limits<int>::max());  // a damaged decimal count
  odd.snapshot->last = 1;
  Refill({&odd});
  odd.snapshot->last = 2;
  Refill({&odd});
  EXPECT_EQ(cache_.GetChange(odd, 1), 1.0);
  StockInfo bare;
  std::strcpy(bare.code, "x");
  cache_.Update(bare);
  EXPECT_EQ(cache_.GetChange(bare, 1), 0.0);
}

}  // namespace
