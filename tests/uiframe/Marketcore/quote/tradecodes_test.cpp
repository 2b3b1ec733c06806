// The trade code table kept by the trade cooperation object: which dictionary entries it keeps, and what
// the quote center reads from it.
#include <gtest/gtest.h>

#include <cstring>

#include "Marketcore/TradeCoperation.h"

namespace {

tagTradeStockName Entry(int market, const char* code, int type, const char* name = "") {
  tagTradeStockName e;
  std::memset(&e, 0, sizeof e);
  e.market = static_cast<int16_t>(market);
  std::strncpy(e.code, code, sizeof e.code - 1);
  std::strncpy(e.name, name, sizeof e.name - 1);
  e.shortType = type;
  e.status = 1;
  return e;
}

class TradeCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    CTradeCoperationImpl::SetInitDLLNeeded(false);
    trade_ = CTradeCoperationImpl::GetInstance();
  }
  void TearDown() override {
    CTradeCoperationImpl::ReleaseInstance();
    CTradeCoperationImpl::SetInitDLLNeeded(true);
  }
  CTradeCoperationImpl* trade_ = nullptr;
};

TEST_F(TradeCodes, KeepsTradableEntriesAndAnswersLookups) {
  const std::vector<tagTradeStockName> list = {
      Entry(113, "cu2505", 3, "first"), Entry(113, "al2505", 4), Entry(113, "cu2505", 3, "second"),
      Entry(47, "800000", 1),           Entry(47, "800001", 1), Entry(47, "430001", 1),
      Entry(1, "600000", 2),            Entry(1, "000300", 4),  Entry(0, "000001", 81)};
  EXPECT_EQ(trade_->UpdateStockDict(list), static_cast<int>(list.size()));  // the list's size, not what was kept

  struct Case {
    const char* code;
    unsigned short market;
    bool found;
  };
  const Case cases[] = {
      {"cu2505", 113, true},  {"al2505", 113, true}, {"cu2505", 114, false}, {"800000", 47, false},
      {"800001", 47, false},  {"430001", 47, true},  {"600000", 1, true},    {"000300", 1, false},  // type 4 not kept
      {"000001", 0, true},    {"", 113, false}};
  for (const Case& c : cases) {
    const tagTradeStockName e = trade_->FindStockByCodeAndMarket(c.code, c.market);
    EXPECT_EQ(e.code[0] != 0, c.found) << c.code << " " << c.market;
    if (!c.found) {
      EXPECT_EQ(e.market, 0) << "an absent code reads as an all-zero entry";
    }
  }
  EXPECT_STREQ(trade_->FindStockByCodeAndMarket("cu2505", 113).name, "first");  // a repeated code keeps its first

  std::vector<tagTradeStockName> out = {Entry(9, "held", 1)};
  EXPECT_EQ(trade_->GetStockByMarket(out, 113), 3);  // what it held plus the market's entries, in code order
  ASSERT_EQ(out.size(), 3u);
  EXPECT_STREQ(out[1].code, "al2505");
  EXPECT_STREQ(out[2].code, "cu2505");
  EXPECT_EQ(trade_->GetStockByMarket(out, 200), 0);

  // A rebuild replaces the whole table; clearing empties it.
  trade_->UpdateStockDict({Entry(114, "SR505", 5)});
  EXPECT_EQ(trade_->FindStockByCodeAndMarket("cu2505", 113).code[0], 0);
  EXPECT_STREQ(trade_->FindStockByCodeAndMarket("SR505", 114).code, "SR505");
  trade_->ClearAllDict();
  EXPECT_EQ(trade_->FindStockByCodeAndMarket("SR505", 114).code[0], 0);
}

}  // namespace
