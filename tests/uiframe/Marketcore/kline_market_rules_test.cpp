#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketRules.h"

namespace {

// Every predicate is checked over all 256 market numbers against its list, so a stray number shows.
struct Group {
  const char* name;
  std::function<bool(int)> predicate;
  std::vector<std::pair<int, int>> ranges;
};

std::set<int> Expand(const std::vector<std::pair<int, int>>& ranges) {
  std::set<int> out;
  for (auto [from, to] : ranges) {
    for (int m = from; m <= to; ++m) out.insert(m);
  }
  return out;
}

TEST(MarketRules, GroupsHoldExactlyTheirMarkets) {
  const Group groups[] = {
      {"IsFutureVariety", [](int m) { return IsFutureVariety(m); }, {{113, 115}, {142, 142}, {220, 220}, {225, 225}}},
      {"IsFutureTradeMarket", [](int m) { return IsFutureTradeMarket(m); },
       {{113, 115}, {142, 142}, {220, 220}, {225, 225}}},
      {"IsDeruriRerverVariety", [](int m) { return IsDeruriRerverVariety(m); },
       {{113, 115}, {140, 142}, {151, 151}, {157, 157}, {159, 159}, {163, 163}, {220, 221}, {225, 226}}},
      {"IsDerurirOptionMarket", [](int m) { return IsDerurirOptionMarket(m); },
       {{140, 141}, {151, 151}, {163, 163}, {221, 221}, {226, 226}}},
      {"IsDerurirMarket", [](int m) { return IsDerurirMarket(m); },
       {{101, 104}, {108, 115}, {118, 118}, {130, 132}, {134, 134}, {140, 142}, {151, 151}, {159, 159}, {163, 163},
        {220, 221}, {225, 226}, {246, 246}}},
      {"IsSettlementPriceMarket", [](int m) { return IsSettlementPriceMarket(m); },
       {{101, 104}, {108, 115}, {118, 118}, {122, 123}, {130, 132}, {134, 134}, {139, 142}, {151, 151}, {159, 159},
        {163, 163}, {220, 221}, {225, 226}}},
      {"IsSupportMarket", [](int m) { return IsSupportMarket(m); },
       {{0, 2}, {10, 10}, {12, 12}, {47, 47}, {90, 90}, {100, 104}, {108, 115}, {118, 124}, {130, 134}, {139, 142},
        {151, 151}, {157, 157}, {159, 159}, {163, 163}, {220, 221}, {225, 226}, {246, 246}, {251, 251}}},
      {"IsNeipanVariety", [](int m) { return IsNeipanVariety(m); }, {{0, 2}, {8, 8}, {10, 12}, {47, 47}, {90, 90}}},
      {"IsGN_VZ", IsGN_VZ, {{113, 115}, {142, 142}, {159, 159}, {220, 220}, {225, 225}}},
      {"IsGW_VZ", IsGW_VZ, {{101, 104}, {108, 112}, {246, 246}}},
      {"IsCN_VZ", [](int m) { return IsCN_VZ(m); }, {{151, 153}}},
      {"IsCMEMarket", [](int m) { return IsCMEMarket(m); }, {{101, 103}}},
      {"IsTOCOMMarket", [](int m) { return IsTOCOMMarket(m); }, {{111, 111}}},
      {"IsTOCOMRealTimeMarket", [](int m) { return IsTOCOMRealTimeMarket(m); }, {{149, 149}}},
      {"IsHkDelayMarket", [](int m) { return IsHkDelayMarket(m); }, {{130, 132}, {134, 134}, {139, 139}}},
      {"IsETFOptionMarket", [](int m) { return IsETFOptionMarket(m); }, {{10, 10}, {12, 12}}},
      {"IsQQ", IsQQ, {{10, 12}}},
      {"IsProductIndexMarket", [](int m) { return IsProductIndexMarket(m); }, {{159, 159}}},
      {"IsMGu", IsMGu, {{105, 107}}},
      {"IsWaiHui", IsWaiHui, {{119, 121}, {133, 133}}},
      {"IsHK", IsHK, {{6, 6}, {116, 116}}},
      {"IsH", IsH, {{3, 3}, {6, 6}}},
      {"IsSP", IsSP, {{8, 8}, {101, 104}, {108, 115}, {118, 118}, {225, 225}, {246, 246}}},
      {"IsLevel2Market", IsLevel2Market, {{114, 115}, {220, 220}}},
      {"IsBigDateVariety", [](int m) { return IsBigDateVariety(m); },
       {{101, 103}, {108, 109}, {112, 112}, {119, 119}, {122, 122}, {133, 133}}},
      {"IsHideSettlementPrice", IsHideSettlementPrice, {{0, 1}, {100, 100}, {119, 121}, {133, 133}}},
      {"IsUsePreClosePrice", [](int m) { return IsUsePreClosePrice(m); }, {{0, 1}, {100, 100}, {119, 121}}},
      {"IsMarketClearCCL", IsMarketClearCCL, {{0, 1}, {100, 100}, {124, 124}, {251, 251}}},
      {"IsVolume100Market", IsVolume100Market, {{0, 2}, {47, 47}, {90, 90}}},
      {"IsStockAndFundsVariety", [](int m) { return IsStockAndFundsVariety(m, 0, 0); },
       {{0, 2}, {47, 47}, {90, 90}}},
      {"IsUsingCLoseDateVariety", IsUsingCLoseDateVariety,
       {{104, 104}, {110, 111}, {113, 115}, {118, 118}, {131, 132}, {134, 134}, {140, 142}, {151, 151}, {159, 159},
        {163, 163}, {220, 221}, {225, 226}, {246, 246}}},
      {"IsSupportDayNightMarket", [](int m) { return IsSupportDayNightMarket(m); },
       {{113, 115}, {118, 118}, {140, 142}, {151, 151}, {157, 159}, {163, 163}, {220, 221}, {225, 226}}},
      {"IsSupportPriceAlert", [](int m) { return IsSupportPriceAlert(MarketCode(m, "x")); },
       {{113, 115}, {140, 142}, {151, 151}, {159, 159}, {163, 163}, {220, 221}, {225, 226}}},
      {"IsSupprtReplay", [](int m) { return IsSupprtReplay(MarketCode(m, "x")); },
       {{113, 115}, {140, 142}, {151, 151}, {163, 163}, {220, 221}, {225, 226}}},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    const std::set<int> expected = Expand(g.ranges);
    std::set<int> got;
    for (int m = 0; m < 256; ++m) {
      if (g.predicate(m)) got.insert(m);
    }
    EXPECT_EQ(got, expected);
  }
  // The 8-bit forms see only the low byte of a 16-bit number.
  EXPECT_TRUE(IsCMEMarket(static_cast<uint8_t>(256 + 101)));
}

TEST(MarketRules, MarketSets) {
  EXPECT_EQ(GetSupportMarket(),
            Expand({{0, 2}, {10, 10}, {12, 12}, {47, 47}, {90, 90}, {100, 104}, {108, 115}, {118, 118}, {122, 124},
                    {130, 134}, {139, 142}, {151, 151}, {159, 159}, {163, 163}, {220, 221}, {225, 226}, {246, 246},
                    {251, 251}}));
  EXPECT_EQ(GetSupportNonTradeMarket(),
            Expand({{0, 2}, {10, 10}, {12, 12}, {47, 47}, {90, 90}, {100, 104}, {108, 112}, {118, 124}, {130, 134},
                    {139, 141}, {151, 151}, {159, 159}, {163, 163}, {221, 221}, {226, 226}, {246, 246}, {251, 251}}));
  EXPECT_EQ(GetSupportTradeMarket(), (std::set<int>{113, 114, 115, 142, 220, 225}));
  EXPECT_EQ(GetSupportTradeOptionMarket(), (std::set<int>{140, 141, 151, 163, 221, 226}));
  EXPECT_EQ(&GetSupportMarket(), &GetSupportMarket());
}

TEST(MarketRules, DelayedAndRealTimeMarkets) {
  const std::pair<uint16_t, uint16_t> hk[] = {{130, 242}, {131, 241}, {132, 243}, {134, 240}, {139, 245}};
  for (auto [real, delayed] : hk) {
    EXPECT_EQ(ConvertHkMarket2DelayMarket(real), delayed);
    EXPECT_EQ(ConvertHkDelayMarket2Market(delayed), real);
  }
  EXPECT_EQ(ConvertHkMarket2DelayMarket(133), 133);
  EXPECT_EQ(ConvertHkDelayMarket2Market(133), 133);
  EXPECT_EQ(ConvertHkMarket2DelayMarket(MarketCode(139, "00700")), MarketCode(245, "00700"));
  EXPECT_EQ(ConvertHkDelayMarket2Market(MarketCode(245, "00700")), MarketCode(139, "00700"));
  EXPECT_EQ(ConvertTOCOMMarket2RealTimeMarket(111), 149);
  EXPECT_EQ(ConvertTOCOMMarket2RealTimeMarket(149), 149);
  EXPECT_EQ(ConvertTOCOMRealTimeMarket2DelayMarket(149), 111);
  EXPECT_EQ(ConvertTOCOMRealTimeMarket2DelayMarket(MarketCode(149, "JAU")), MarketCode(111, "JAU"));
  EXPECT_EQ(ConvertTOCOMMarket2RealTimeMarket(MarketCode(113, "rb")), MarketCode(113, "rb"));
}

TEST(MarketRules, ExchangePrefixedCodes) {
  struct Case {
    uint16_t market;
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {116, "HSCCI", "HS|HSCCI"}, {116, "HSI", "QQZS|HSI"},   {116, "HSCEI", "QQZS|HSCEI"},
      {116, "SPX", "QQZS|SPX"},   {116, "00700", "HK|00700"}, {113, "rb2405", "SHFE|rb2405"},
      {114, "m2405", "DCE|m2405"}, {115, "SR405", "CZCE|SR405"}, {142, "sc2405", "INE|sc2405"},
      {225, "si2405", "GFEX|si2405"}, {1, "600000", "SH600000"}, {0, "000001", "SZ000001"},
      {8, "IF2405", "SFIF2405"},  {10, "10006", "SO10006"},   {12, "90001", "ZO90001"},
      {105, "AAPL", "NASDAQ|AAPL"}, {106, "IBM", "NYSE|IBM"}, {107, "X", "AMEX|X"},
      {220, "IF2405", "IF2405"},  {101, "CL", "CL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ConvertToMkCode(std::string(c.code), c.market), c.expected);
  }
  EXPECT_EQ(ConvertToMkCode(std::wstring(L"rb2405"), 113), "SHFE|rb2405");
}

TEST(MarketRules, ServerTypesAndTodayPeriods) {
  const std::pair<uint16_t, int> servers[] = {{0, 4}, {2, 4}, {8, 4},   {11, 4},  {47, 4}, {90, 4},  {113, 8},
                                              {142, 8}, {220, 8}, {225, 8}, {3, 5}, {101, 5}, {140, 5}, {221, 5}};
  for (auto [market, type] : servers) EXPECT_EQ(GetServerType(market), type) << market;

  const std::pair<int, int> periods[] = {
      {1005, 1}, {1001, 1}, {1999, 1}, {2002, 5}, {2999, 5}, {3001, 7}, {4999, 7}, {5000, 5000}, {100, 7},
      {0, 0},    {6, 6},    {7, 7},    {10, 7},   {12, 7},   {101, 8},  {102, 9},  {103, 10},   {501, 11},
      {502, 12}, {503, 13}, {504, 504}, {506, 14}, {600, 600}, {1000, 1000},
  };
  for (auto [period, today] : periods) EXPECT_EQ(GetTodayKLinePeriodType(period), today) << period;
}

TEST(MarketRules, OpenCloseFlags) {
  struct Case {
    uint16_t market;
    int64_t opened;
    int64_t closed;
    int side;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {8, 5, 5, 2, L"多换"}, {8, 5, 5, 1, L"空换"}, {8, 0, 5, 2, L"双平"}, {8, 0, 0, 1, L"双平"},
      {8, 5, 0, 2, L"双开"}, {8, 7, 5, 2, L"多开"}, {8, 7, 5, 1, L"空开"}, {8, 3, 5, 2, L"空平"},
      {8, 3, 5, 1, L"多平"}, {113, 5, 5, 2, L"--"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetOpenCloseFlag(MarketCode(c.market, "IF2405"), c.opened, c.closed, c.side), c.expected)
        << c.market << " " << c.opened << " " << c.closed << " " << c.side;
  }
}

TEST(MarketRules, CodeTextClassification) {
  struct Case {
    const char* name;
    bool (*predicate)(int, const wchar_t*);
    int market;
    const wchar_t* code;
    bool expected;
  };
  const Case cases[] = {
      {"HuiGou SZ 131", IsHuiGouType, 0, L"131810", true},  {"HuiGou SZ other", IsHuiGouType, 0, L"123456", false},
      {"HuiGou SH 204", IsHuiGouType, 1, L"204001", true},  {"HuiGou SH 201", IsHuiGouType, 1, L"201000", true},
      {"HuiGou SH 205", IsHuiGouType, 1, L"205001", false}, {"HuiGou SH short", IsHuiGouType, 1, L"20", false},
      {"HuiGou market 2", IsHuiGouType, 2, L"131810", false}, {"HuiGou null", IsHuiGouType, 0, nullptr, false},
      {"QuanZheng 6 chars", IsQuanZheng, 0, L"031005", true}, {"QuanZheng 5 chars", IsQuanZheng, 0, L"03100", false},
      {"QuanZheng 038", IsQuanZheng, 0, L"038001", true},   {"QuanZheng 0300", IsQuanZheng, 0, L"030001", true},
      {"QuanZheng 0301", IsQuanZheng, 0, L"030101", false}, {"QuanZheng SH 580", IsQuanZheng, 1, L"580001", true},
      {"QuanZheng SH 038", IsQuanZheng, 1, L"038001", false}, {"ZS_HK 124", IsZS_HK, 124, L"any", true},
      {"ZS_HK 125", IsZS_HK, 125, L"", true},                {"ZS_HK HSAHP", IsZS_HK, 100, L"HSAHP", true},
      {"ZS_HK DJIA", IsZS_HK, 100, L"DJIA", false},          {"ZS_HK null", IsZS_HK, 124, nullptr, false},
      {"ZS_MG NDX", IsZS_MG, 100, L"NDX", true},             {"ZS_MG other market", IsZS_MG, 101, L"NDX", false},
      {"CN_VZ text", IsCN_VZ, 151, L"x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.predicate(c.market, c.code), c.expected) << c.name;

  EXPECT_TRUE(IsStockFundsVariety(0, 10, 0));
  EXPECT_TRUE(IsStockFundsVariety(1, 9, 0));
  EXPECT_FALSE(IsStockFundsVariety(0, 9, 0));
  EXPECT_FALSE(IsStockFundsVariety(1, 10, 0));
  EXPECT_TRUE(IsStockChuangyeVariety(0, 80, 0));
  EXPECT_FALSE(IsStockChuangyeVariety(1, 80, 0));
  EXPECT_TRUE(IsGuestUser(nullptr));
  EXPECT_TRUE(IsGuestUser(L""));
  EXPECT_TRUE(IsGuestUser(L"GuEsT"));
  EXPECT_FALSE(IsGuestUser(L"guest1"));
  EXPECT_TRUE(IsMarketZJS_ContinuousVariety(MarketCode(220, "IFM0")));
  EXPECT_TRUE(IsMarketZJS_ContinuousVariety(MarketCode(220, "TS2")));
  EXPECT_FALSE(IsMarketZJS_ContinuousVariety(MarketCode(220, "ifm0")));
  EXPECT_FALSE(IsMarketZJS_ContinuousVariety(MarketCode(113, "IFM0")));
  EXPECT_TRUE(IsUseNewUniStockDict());
}

TEST(LeadingIndex, BuiltInTableMatchesMarketAndCodeExactly) {
  GetMarketRuleNeighbours() = MarketRuleNeighbours();
  EXPECT_EQ(BuiltInLeadingIndexCount(), 1097u);
  struct Case {
    uint16_t market;
    const char* code;
    bool expected;
  };
  const Case cases[] = {
      {0, "399001", true},  {1, "000001", true},  {1, "399001", false}, {4, "899050", true},
      {0, "899050", true},  {0, "899002", false}, {4, "899002", true},  {2, "CESA80", true},
      {2, "cesa80", false}, {2, "H30597", true},  {0, "399998", true},  {0, "399999", false},
      {3, "000001", false}, {0, "39900", false},  {0, "3990011", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLinXianZhishu(MarketCode(c.market, c.code)), c.expected) << c.market << " " << c.code;
  }
}

TEST(LeadingIndex, TheDownloadedListDecidesWhileItHoldsAnyCode) {
  std::set<MarketCode> downloaded;
  GetMarketRuleNeighbours().leadingListSize = [&] { return downloaded.size(); };
  GetMarketRuleNeighbours().leadingListHas = [&](const MarketCode& c) { return downloaded.count(c) != 0; };
  EXPECT_TRUE(IsLinXianZhishu(MarketCode(0, "399001")));  // empty list: the table answers
  downloaded.insert(MarketCode(2, "931000"));
  EXPECT_FALSE(IsLinXianZhishu(MarketCode(0, "399001")));
  EXPECT_TRUE(IsLinXianZhishu(MarketCode(2, "931000")));
  EXPECT_TRUE(IsBuiltInLeadingIndex(MarketCode(0, "399001")));
  GetMarketRuleNeighbours() = MarketRuleNeighbours();
}

}  // namespace
