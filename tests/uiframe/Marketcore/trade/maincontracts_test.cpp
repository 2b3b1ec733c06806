// The trade code table's lookups, the main-contract registry and the contract code conversions, over
// quote records made from a table-backed dictionary.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "CenterFixture.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TradeComCodes.h"
#include "Marketcore/TradeCoperation.h"

namespace {

class MainContractsTest : public ctest::CenterTest {
 protected:
  MainContractsTest() {
    // Variety 5 (rebar) in market 113, variety 7 (copper) beside it.
    AddCode(113, "rb2405", 1, "螺纹2405", "LW", 0, 5);
    AddCode(113, "rb2409", 1, "螺纹2409", "LW", 0, 5);
    AddCode(113, "rbm", 1, "螺纹主连", "LW", 0, 5);
    AddCode(113, "rb2305", 1, "螺纹2305", "LW", 0, 5);
    table_[MarketCode(113, "rb2305")].status = 2;  // expired
    AddCode(113, "cu2405", 1, "沪铜2405", "HT", 0, 7);
    AddCode(113, "rb2105", 1, "螺纹2105", "LW", 0, -999);
    AddCode(115, "SR105", 1, "白糖105", "BT", 0, -999);
    AddCode(220, "IF2105", 1, "沪深2105", "HS", 0, -999);
    AddCode(1, "600000", 1, "浦发", "PF", 0, -999);
    trade_ = CTradeCoperationImpl::GetInstance();
  }
  ~MainContractsTest() override { CTradeCoperationImpl::ReleaseInstance(); }
  static tagTradeStockName Entry(uint16_t market, const char* code, int8_t status, int type) {
    tagTradeStockName e;
    std::memset(&e, 0, sizeof e);
    e.market = static_cast<int16_t>(market);
    std::strncpy(e.code, code, sizeof e.code - 1);
    e.status = status;
    e.shortType = 1;
    e.bigType = type;
    return e;
  }
  CTradeCoperationImpl* trade_ = nullptr;
};

TEST_F(MainContractsTest, TheRegistryMarksRecordsAndAnswersPerVariety) {
  const MarketCode rb2405(113, "rb2405"), rb2409(113, "rb2409"), rbm(113, "rbm"), cu(113, "cu2405");
  trade_->UpdateMainContract(std::vector<MarketCode>{rb2409}, std::vector<MarketCode>{rb2405});
  trade_->UpdateMainContinuousContract(std::vector<MarketCode>{rbm}, std::vector<MarketCode>{});
  EXPECT_EQ(trade_->GetMainContract(MarketType(113, 5)), rb2409);
  EXPECT_EQ(trade_->GetSubMainContract(MarketType(113, 5)), rb2405);
  EXPECT_EQ(trade_->GetMainContract(MarketType(113, 7)), MarketCode()) << "no main contract for copper";
  EXPECT_TRUE(TradeCom::IsCodeMainContract(rb2409));
  EXPECT_TRUE(TradeCom::IsCodeSubMainContract(rb2405));
  EXPECT_TRUE(TradeCom::IsCodeMainOrSubMainContract(rb2405));
  EXPECT_TRUE(TradeCom::IsCodeMainContinuous(rbm));
  EXPECT_FALSE(TradeCom::IsCodeMainContinuous(MarketCode(113, "")));

  // Conversions of a real contract of the variety.
  EXPECT_EQ(TradeCom::ConvertCode2MainContract(rb2405), rb2409);
  EXPECT_EQ(TradeCom::ConvertCode2MainContinuous(rb2405), rbm);
  EXPECT_EQ(TradeCom::ConvertCode2MainContract(cu), MarketCode());
  MarketCode real = rbm;
  TradeCom::ConvertConvertMainContract2RealContract(real);
  EXPECT_EQ(real, rb2409);
  MarketCode ordinary = cu;
  TradeCom::ConvertConvertMainContract2RealContract(ordinary);
  EXPECT_EQ(ordinary, cu);
  std::vector<MarketCode> list;
  trade_->GetMainContractList(list);
  EXPECT_EQ(list, std::vector<MarketCode>{rb2409});

  // Empty sets clear both sets and the marks of their former contracts.
  trade_->UpdateMainContract(std::vector<MarketCode>{}, std::vector<MarketCode>{});
  EXPECT_FALSE(TradeCom::IsCodeMainContract(rb2409));
  EXPECT_FALSE(TradeCom::IsCodeSubMainContract(rb2405));
  EXPECT_EQ(trade_->GetMainContract(MarketType(113, 5)), MarketCode());
}

TEST_F(MainContractsTest, ExpiredCodesFollowTheirVarietysMainContract) {
  trade_->UpdateMainContract(std::vector<MarketCode>{MarketCode(113, "rb2409")}, std::vector<MarketCode>{});
  trade_->UpdateMainContinuousContract(std::vector<MarketCode>{MarketCode(113, "rbm")}, std::vector<MarketCode>{});
  struct Case {
    MarketCode in, out;
  };
  const Case cases[] = {
      {MarketCode(113, "rb2105"), MarketCode(113, "rbm")},   // no variety: digits removed, "m"
      {MarketCode(115, "SR105"), MarketCode(115, "SRM")},    // capital in 115
      {MarketCode(220, "IF2105"), MarketCode(220, "IFM")},   // and in 220
      {MarketCode(113, "rb2305"), MarketCode(113, "rbm")},   // the variety's main-continuous code
      {MarketCode(113, "rbm"), MarketCode(113, "rbm")},      // itself
      {MarketCode(1, "600000"), MarketCode()},               // not a futures market
      {MarketCode(113, ""), MarketCode()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TradeCom::ConvertExpiredCode2MainContinuousContract(c.in), c.out) << c.in.code;
  EXPECT_EQ(TradeCom::ConvertExpiredCode2MainContract(MarketCode(113, "rb2305")), MarketCode(113, "rb2409"));
  EXPECT_EQ(TradeCom::GetExpiredCodeName(MarketCode(113, "rb2305")), std::string("螺纹2305"));
  EXPECT_EQ(TradeCom::GetExpiredCodeName(MarketCode(113, "rb2405")), std::string("螺纹2405")) << "listed";
  EXPECT_EQ(TradeCom::GetExpiredCodeName(MarketCode(113, "cu2405")), std::string("沪铜2405"));
  EXPECT_EQ(TradeCom::CheckCodeValid(113, L"rb2405", nullptr), 1);
  // The quote center makes a record for any non-empty code, so only an empty one is refused.
  EXPECT_EQ(TradeCom::CheckCodeValid(113, L"", nullptr), 0);
}

TEST_F(MainContractsTest, CodeTableLookups) {
  std::vector<tagTradeStockName> list = {Entry(113, "a1", 1, 5), Entry(113, "a2", 1, 5), Entry(113, "a3", 0, 7),
                                         Entry(113, "a4", 1, 5), Entry(47, "800000", 1, 0), Entry(47, "x", 1, 0)};
  EXPECT_EQ(trade_->UpdateStockDict(list), 6);
  std::vector<tagTradeStockName> out(5);
  EXPECT_EQ(trade_->GetStockByMarket(out, 113), 9) << "appended to what the vector held";
  std::vector<tagTradeStockName> m47;
  EXPECT_EQ(trade_->GetStockByMarket(m47, 47), 1);

  std::vector<MarketCode> codes;
  EXPECT_EQ(trade_->GetStockListByMarketType(codes, MarketType(113, 5)), 3);
  struct Near {
    const char* from;
    bool lower;
    const char* to;
  };
  const Near nears[] = {
      {"a2", true, "a2"},   // the first entry is never chosen
      {"a4", true, "a2"},   // a3 is not trading
      {"a2", false, "a4"},
      {"a4", false, "a4"},  // nothing after the last
      {"zz", false, "zz"},
  };
  for (const Near& n : nears)
    EXPECT_EQ(trade_->GetNearStockByMarket(MarketCode(113, n.from), 113, n.lower).code, n.to) << n.from;
  EXPECT_EQ(trade_->GetNearStockByMarket(MarketCode(113, "a1"), 47, false).code, "a1") << "fewer than two entries";
}

}  // namespace
