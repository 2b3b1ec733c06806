// Option chains built from fixture instrument records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/QuoteCenter.h"

namespace {

CThostFtdcInstrumentField Record(const char* id, const char* exchange, const char* product, char cls,
                                 const char* underlying = "", double strike = 0, char type = 0,
                                 const char* expiry = "20230505") {
  CThostFtdcInstrumentField r{};
  std::strncpy(r.InstrumentID, id, sizeof(r.InstrumentID) - 1);
  std::strncpy(r.ExchangeID, exchange, sizeof(r.ExchangeID) - 1);
  std::strncpy(r.ProductID, product, sizeof(r.ProductID) - 1);
  std::strncpy(r.UnderlyingInstrID, underlying, sizeof(r.UnderlyingInstrID) - 1);
  std::strncpy(r.ExpireDate, expiry, sizeof(r.ExpireDate) - 1);
  r.ProductClass = cls;
  r.StrikePrice = strike;
  r.OptionsType = type;
  return r;
}

class CtpOptionChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto set = std::make_unique<std::map<std::string, CThostFtdcInstrumentField>>();
    auto add = [&](const CThostFtdcInstrumentField& r) { (*set)[r.InstrumentID] = r; };
    add(Record("m2305", "DCE", "m", '1'));
    add(Record("m2305-C-3000", "DCE", "m_o", '2', "m2305", 3000, '1'));
    add(Record("m2305-P-3000", "DCE", "m_o", '2', "m2305", 3000, '2'));
    add(Record("m2305-P-3100", "DCE", "m_o", '2', "m2305", 3100, '2'));  // put only
    add(Record("c2309", "DCE", "c", '1'));
    add(Record("c2309-C-10", "DCE", "c_o", '2', "c2309", 10, '1', "20230801"));
    add(Record("c2309-C-20", "DCE", "c_o", '2', "c2309", 20, '1', "20230801"));
    add(Record("c2309-C-10b", "DCE", "c_o", '2', "c2309", 10, '1', "20230901"));
    add(Record("IF2305", "CFFEX", "IF", '1'));
    add(Record("IO2305-C-4000", "CFFEX", "IO", '6', "IO2305", 4000, '1'));
    add(Record("x1", "XXX", "x", '1'));
    store = CtpTradeInterface::GetInstance();
    store->ProcessInstrument(std::move(set));
  }
  void TearDown() override {
    CtpTradeInterface::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
  }
  CtpTradeInterface* store = nullptr;
};

TEST_F(CtpOptionChainTest, CatalogueMarketsAndProducts) {
  EXPECT_TRUE(store->HasInstrumentData());
  EXPECT_EQ(CtpTradeInterface::CtpMarketNumber("DCE", false), 114);
  EXPECT_EQ(CtpTradeInterface::CtpMarketNumber("DCE", true), 140);
  EXPECT_EQ(CtpTradeInterface::CtpMarketNumber("NOPE", true), 0);
  EXPECT_EQ(store->GetProductIDByMarketCode(MarketCode(140, "m2305-C-3000")), "m_o");
  EXPECT_EQ(store->GetCodeListByProductID("m_o").size(), 3u);
  EXPECT_EQ(store->GetMarketProductIDSet(114), (std::set<std::string>{"c", "m"}));
  EXPECT_EQ(store->GetOptionProductFromUnderlyingProduct("m"), "m_o");
  EXPECT_EQ(store->GetUnderlyingProductFromOptionProduct("c_o"), "c");
  EXPECT_EQ(store->GetOptionProductFromUnderlyingProduct("zz"), "");
  EXPECT_EQ(store->GetMarketCodeListByUnderlyingProductIDOwnsOption("m"),
            (std::set<MarketCode>{MarketCode(114, "m2305")}));
  EXPECT_EQ(store->GetMarketCodeListByOptionProductIDOwnsOption("c_o"),
            (std::set<MarketCode>{MarketCode(114, "c2309")}));
  EXPECT_EQ(store->GetCodeListByProductIDOwnsOption("IF"), (std::set<std::string>{"IF2305"}));
}

TEST_F(CtpOptionChainTest, ChainsByUnderlyingAndExpiry) {
  const MarketCode m(114, "m2305");
  EXPECT_EQ(store->GetUnderlyingByOption(MarketCode(140, "m2305-P-3100")), m);
  EXPECT_EQ(store->GetOptionByUnderlying(m).size(), 3u);
  // One expiry: its pairs whatever expiry is asked for; a strike with only a put has an empty call.
  const std::vector<std::string> codes = store->GetUnderlyingOptionListInCode(m, 19990101);
  EXPECT_EQ(codes, (std::vector<std::string>{"m2305-C-3000", "m2305-P-3000", "", "m2305-P-3100"}));
  const MarketCode c(114, "c2309");
  EXPECT_EQ(store->GetOptionExpireDateByUnderlying(c), (std::vector<unsigned>{20230801, 20230901}));
  EXPECT_TRUE(store->GetUnderlyingCallAndPutOptionList(c, 20231001).empty()) << "several expiries, absent one";
  const std::vector<CallAndPutOption> aug = store->GetUnderlyingCallAndPutOptionList(c, 20230801);
  ASSERT_EQ(aug.size(), 2u);
  EXPECT_EQ(aug[0].index, 0);
  EXPECT_EQ(aug[1].index, 1);
  const std::vector<CallAndPutOption>& sep = store->GetUnderlyingCallAndPutOptionList(c, 20230901);
  ASSERT_EQ(sep.size(), 1u);
  EXPECT_EQ(sep[0].index, 2) << "strike index counts across expiries";
  EXPECT_EQ(sep[0].expireDate, 20230901);
  EXPECT_EQ(store->GetFutureOptionListInDifferentExpireDate(c),
            (std::vector<MarketCode>{MarketCode(140, "c2309-C-10"), MarketCode(140, "c2309-C-10b")}));
  // Index options name their futures product.
  EXPECT_EQ(store->GetUnderlyingByOption(MarketCode(221, "IO2305-C-4000")), MarketCode(220, "IF2305"));
  EXPECT_EQ(store->GetOptionExpireDate(MarketCode(140, "m2305-C-3000")), 20230505u);
  EXPECT_EQ(store->GetOptionExpireDate(MarketCode(140, "nope")), 0u);
  EXPECT_TRUE(store->GetUnderlyingCallAndPutOptionList(MarketCode(1, "none"), 0).empty());
}

TEST_F(CtpOptionChainTest, CodePatternAndStrikes) {
  struct Case {
    const char* code;
    bool match;
    const char* underlying;
    double strike;
    bool monthLetters;
    char kind;
  } cases[] = {
      {"m2305-C-3000", true, "m2305", 3000, false, '1'},
      {"SR305C5000", true, "SR305", 5000, false, '1'},
      {"m2305-P-3000", true, "m2305", 3000, false, '2'},
      {"m2305-C3000", true, "m2305", 3000, false, '2'},  // one hyphen: not a call token
      {"i2305MS-c-800", true, "i2305", 800, true, '1'},
      {"m2305", false, "", 0, false, 0},
      {"2305C10", false, "", 0, false, 0},
      {"m2305-C-", false, "", 0, false, 0},
  };
  for (const Case& c : cases) {
    CtpOptionCodeParts p;
    EXPECT_EQ(CtpTradeInterface::ParseOptionCode(c.code, p), c.match) << c.code;
    if (!c.match) continue;
    EXPECT_EQ(p.underlying, c.underlying) << c.code;
    EXPECT_EQ(p.strike, c.strike) << c.code;
    EXPECT_EQ(p.monthLetters, c.monthLetters) << c.code;
    EXPECT_EQ(p.kind, c.kind) << c.code;
  }
  EXPECT_TRUE(CtpTradeInterface::IsMSOption(MarketCode(0, "i2305MS-c-800")));
  EXPECT_FALSE(CtpTradeInterface::IsMSOption(MarketCode(0, "m2305-C-3000")));
  EXPECT_TRUE(CtpTradeInterface::IsCallCode("m2305-C-3000"));
  EXPECT_TRUE(CtpTradeInterface::IsCallCode("SR305C5000"));
  EXPECT_FALSE(CtpTradeInterface::IsCallCode("m2305-P-3000"));
  EXPECT_FALSE(CtpTradeInterface::IsCallCode("m2305C"));  // the last character is not examined
  // Outside the instrument table the code itself gives the strike and the underlying.
  EXPECT_EQ(store->GetOptionStrikePrice(MarketCode(140, "m2309-C-2900")), 2900);
  EXPECT_EQ(store->GetOptionStrikePrice(MarketCode(140, "junk")), 0);
  EXPECT_EQ(store->GetUnderlyingByOption(MarketCode(140, "c2309-P-30")), MarketCode(114, "c2309"));
  EXPECT_EQ(store->GetUnderlyingByOption(MarketCode(140, "q9999-P-30")), MarketCode());
}

TEST_F(CtpOptionChainTest, MoneynessFromTheUnderlyingPrice) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  StockInfo* u = center->MarketList(114)->AddStockItem(MarketCode(114, "m2305"));
  u->snapshot = std::make_unique<StockSnapshot>();
  for (const char* id : {"m2305-C-3000", "m2305-P-3000"})
    center->MarketList(140)->AddStockItem(MarketCode(140, id))->snapshot = std::make_unique<StockSnapshot>();
  const MarketCode call(140, "m2305-C-3000"), put(140, "m2305-P-3000");
  EXPECT_EQ(store->CalcOptionValueTypeCTP(call), -1) << "no price at all";
  u->snapshot->preSettlement = 2950;
  EXPECT_EQ(store->CalcOptionValueTypeCTP(call), 2) << "pre-settlement stands in for the last price";
  u->snapshot->last = 3050;
  EXPECT_EQ(store->CalcOptionValueTypeCTP(call), 1);
  EXPECT_EQ(store->CalcOptionValueTypeCTP(put), 2);
  u->snapshot->last = 3000;
  EXPECT_EQ(store->CalcOptionValueTypeCTP(put), 0);
  EXPECT_EQ(store->CalcOptionValueTypeCTP(MarketCode(114, "m2305")), -1) << "not an option";
}

}  // namespace

namespace {

TEST_F(CtpOptionChainTest, QueryFiguresRaiseTheTradeInformationVersion) {
  const int version = store->GetTradeInfoVersion();
  store->SetMarginRate("m2305", nullptr);
  store->SetOptionInstrTradeCost(nullptr);
  EXPECT_EQ(store->GetTradeInfoVersion(), version) << "null records are ignored";
  CThostFtdcInstrumentMarginRateField rate{};
  rate.LongMarginRatioByMoney = 0.12;
  store->SetMarginRate("m2305", &rate);
  CThostFtdcOptionInstrTradeCostField cost{};
  std::strcpy(cost.InstrumentID, "m2305-C-3000");
  cost.FixedMargin = 1500;
  store->SetOptionInstrTradeCost(&cost);
  store->SetMaxOrderVolume("m2305", 300);
  EXPECT_EQ(store->GetTradeInfoVersion(), version + 3);
  double ratio = 0;
  EXPECT_TRUE(store->GetMarginRate("m2305", ratio));
  EXPECT_EQ(ratio, 0.12);
  EXPECT_FALSE(store->HasMarginRage("c2309"));
  EXPECT_EQ(store->GetMaxOrderVolume("m2305"), 300);
  EXPECT_EQ(store->GetMaxOrderVolume("c2309"), 0);
  CThostFtdcOptionInstrTradeCostField out{};
  EXPECT_TRUE(store->GetOptionTradeCost("m2305-C-3000", out));
  EXPECT_EQ(out.FixedMargin, 1500);
  EXPECT_FALSE(store->HasOptionInstrTradeCost("m2305-P-3000"));
}

}  // namespace
