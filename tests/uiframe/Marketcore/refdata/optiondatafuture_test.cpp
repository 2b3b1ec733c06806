// The futures-option store: type-list change detection and commit, underlyings (market 221's rules),
// and the call/put pairs of an underlying by expiry and strike.
#include <gtest/gtest.h>

#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/RefDataHooks.h"

namespace {

class OptionStoreTest : public ::testing::Test {
 protected:
  OptionStoreTest() {
    COptionDataFuture::ReleaseInstance();
    GetRefDataHooks() = RefDataHooks{};
    GetRefDataHooks().isDerurirOptionMarket = [](int m) { return m == 151 || m == 221 || m == 226; };
  }
  ~OptionStoreTest() override {
    COptionDataFuture::ReleaseInstance();
    GetRefDataHooks() = RefDataHooks{};
  }
  static COptionDataFuture* S() { return COptionDataFuture::GetInstance(); }
};

TEST_F(OptionStoreTest, TypeListChangesAreDetectedAndCommitted) {
  EXPECT_TRUE(S()->IsMarketVarietyChanged());
  S()->UpdateMarketVariety2NewData();
  EXPECT_FALSE(S()->IsMarketVarietyChanged());
  const std::vector<DerurirOptionType> a = {{1, "cu"}, {2, "al"}};
  const std::vector<DerurirOptionType> b = {{2, "al"}, {1, "cu"}};
  S()->SetMarketOptionTypeList(151, a);  // the first list of a market never signals
  EXPECT_FALSE(S()->IsMarketVarietyChanged());
  S()->SetMarketOptionTypeList(151, a);
  EXPECT_FALSE(S()->IsMarketVarietyChanged());
  S()->SetMarketOptionTypeList(151, b);  // same entries, other order
  EXPECT_TRUE(S()->IsMarketVarietyChanged());
  S()->UpdateMarketVariety2NewData();
  EXPECT_FALSE(S()->IsMarketVarietyChanged());
  S()->SetMarketOptionTypeList(151, b);
  EXPECT_FALSE(S()->IsMarketVarietyChanged());  // b was committed

  EXPECT_TRUE(S()->GetMarketOptionTypeList(151).empty());  // no market information yet
  GetRefDataHooks().marketVarietyList = [](uint16_t m) {
    return m == 151 ? std::vector<std::pair<uint16_t, std::string>>{{3, "cu"}} : std::vector<std::pair<uint16_t, std::string>>{};
  };
  EXPECT_EQ(S()->GetMarketOptionTypeList(151), (std::vector<DerurirOptionType>{{3, "cu"}}));
  EXPECT_EQ(S()->GetMarketOptionList({140, 151}).size(), 1u);
}

TEST_F(OptionStoreTest, Underlyings) {
  const MarketVariety v226{226, 5}, v221{221, 9};
  std::vector<OptionUnderlyingInfo> list = {{"u1", {226, "m2509"}, {}, 20250808, 0, false},
                                            {"u2", {226, "m2505"}, {}, 20250407, 0, false},
                                            {"u3", {226, "m2509"}, {}, 20250908, 0, false}};
  S()->SetOptionUnderlyingList(v226, list);
  EXPECT_TRUE(list.empty());  // takes over the content
  EXPECT_EQ(S()->GetOptionUnderlyingMarketCodeList(v226), (std::vector<MarketCode>{{226, "m2505"}, {226, "m2509"}}));
  EXPECT_EQ(S()->GetOptionUnderlyingInfo({226, "m2509"}, v226).uniqueId, "u1");
  EXPECT_EQ(S()->GetOptionUnderlyingInfo({226, "m2509"}, v226, 20250908).uniqueId, "u3");
  EXPECT_EQ(S()->GetOptionUnderlyingInfo({226, "none"}, v226).uniqueId, "");
  std::vector<OptionUnderlyingInfo> more = {{"u1", {226, "m2509"}, {}, 20250808, 0, true}};
  S()->UpdateOptionUnderlyingList(v226, more);
  EXPECT_EQ(S()->GetOptionUnderlyingList(v226).size(), 4u);  // appended, duplicates kept
  EXPECT_EQ(more.size(), 1u);

  std::vector<OptionUnderlyingInfo> l221 = {{"a", {220, "IF2506"}, {159, ""}, 1, 0, false},
                                            {"b", {220, "IF2509"}, {159, "IFFI"}, 2, 0, false},
                                            {"c", {220, "IF2512"}, {159, "IHFI"}, 3, 0, false}};
  S()->UpdateOptionUnderlyingList(v221, l221);
  EXPECT_EQ(S()->GetOptionUnderlyingMarketCodeList(v221), (std::vector<MarketCode>{{159, "IFFI"}}));
  EXPECT_EQ(S()->GetOptionUnderlyingInfo({220, "nope"}, v221, 99).uniqueId, "a");  // the first record
  EXPECT_EQ(S()->GetOptionUnderlyingInfo({220, "IF2512"}, MarketVariety{113, 9}).uniqueId, "");  // no option market
}

TEST_F(OptionStoreTest, CallPutPairsByExpiryAndStrike) {
  const MarketCode u(226, "m2509");
  const OptionQuoteRecord records[] = {
      {"m2509-C-3000", 226, 3000, 20250808, 1}, {"m2509-P-3000", 226, 3000, 20250808, 0},
      {"m2509-C-2900", 226, 2900, 20250808, 1}, {"m2512-C-2.6", 226, 2.6000000001, 20251107, 1},
      {"m2509-C-2900b", 226, 2900, 20250808, 1},  // the later record of a side wins
  };
  S()->SetOptionUnderlying2MarketCodeList(u, records, 5);
  const auto& pairs = S()->GetUnderlyingCallAndPutOptionList(u);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].call.code, "m2509-C-2900b");
  EXPECT_TRUE(pairs[0].put.code.empty());
  EXPECT_EQ(pairs[1].call.code, "m2509-C-3000");
  EXPECT_EQ(pairs[1].put.code, "m2509-P-3000");
  EXPECT_EQ(pairs[2].expireDate, 20251107);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pairs[i].index, i);
  EXPECT_EQ(S()->GetUnderlyingMarketCodeList(u).size(), 5u);  // record order, duplicates kept
  EXPECT_EQ(S()->FindUnderlyingCallAndPutOptionByStrikePrice(u, 20250808, 3000).put.code, "m2509-P-3000");
  EXPECT_TRUE(S()->FindUnderlyingCallAndPutOptionByStrikePrice(u, 20251107, 2.6).call.code.empty());
  EXPECT_EQ(S()->FindUnderlyingCallAndPutOptionByStrikePrice(u, 20251107, 2.6000000001).call.code, "m2512-C-2.6");

  S()->SetOptionUnderlying2MarketCodeList(u, records, 0);
  EXPECT_TRUE(S()->GetUnderlyingCallAndPutOptionList(u).empty());
  EXPECT_TRUE(S()->GetUnderlyingMap2Expiration2StrikePrice2OptionCodeMap().at(u).empty());

  S()->SetVarietyList({226, 5}, "u1", {{226, "a"}});
  EXPECT_EQ(S()->GetMarketCodeList({226, 5}, "u1").size(), 1u);
  EXPECT_TRUE(S()->GetMarketCodeList({226, 5}, "u2").empty());
}

}  // namespace
