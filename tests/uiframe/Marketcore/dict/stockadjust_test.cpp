#include "ConfigFixture.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/StockAdjust.h"

namespace {

CQCXDataStock Event(uint64_t key, int32_t date, int32_t type, float r, float p, float c, float b, bool valid = true) {
  CQCXDataStock e;
  e.eventKey = key;
  e.valid = valid ? 1 : 0;
  e.exDate = date;
  e.eventType = type;
  e.rightsPer10 = r;
  e.rightsPrice = p;
  e.cashPer10 = c;
  e.bonusPer10 = b;
  e.head[0] = 0xAB;
  return e;
}

std::vector<tagQuoteKLine> Bars(std::initializer_list<std::pair<uint32_t, float>> list) {
  std::vector<tagQuoteKLine> bars;
  for (auto [date, price] : list) {
    tagQuoteKLine k;
    k.date = static_cast<int32_t>(date);  // intraday keys keep their unsigned bit pattern
    k.open = k.high = k.low = k.close = price;
    k.volume = 1000;
    bars.push_back(k);
  }
  return bars;
}

class StockAdjustTest : public ::testing::Test {
 protected:
  StockAdjustTest() {
    CStockAdjust::ReleaseInstance();
    CStockAdjust::ClearCaches();
    GetDictHooks().isStockFundsVariety = [](const MarketCode& c) { return c.code == "510300"; };
  }
  ~StockAdjustTest() override {
    CStockAdjust::ReleaseInstance();
    CStockAdjust::ClearCaches();
    GetDictHooks() = DictHooks{};
  }
  // Runs one mode over the four standard bars with the given events; returns (close, volume) per bar.
  std::vector<std::pair<float, uint64_t>> Run(FuquanCalcType mode, const std::vector<CQCXDataStock>& events,
                                            std::vector<tagQuoteKLine> bars) {
    CStockAdjust::ClearCaches();
    const MarketCode code(0, "000001");
    CStockAdjust::GetInstance()->ReadCQCXData(code) = events;
    CStockAdjust::GetInstance()->SetFuquanCalType(mode);
    CStockAdjust::GetInstance()->StockAdjustCQCX_H(code, bars);
    std::vector<std::pair<float, uint64_t>> out;
    for (const auto& b : bars) {
      EXPECT_EQ(b.open, b.close);
      out.emplace_back(b.close, b.volume);
    }
    return out;
  }
  static std::vector<tagQuoteKLine> Four() {
    return Bars({{20240102, 20}, {20240103, 20}, {20240105, 10}, {20240108, 10}});
  }

  mctest::UserRoot root_;
};

using Row = std::vector<std::pair<float, uint64_t>>;

TEST_F(StockAdjustTest, ForwardAndBackwardTables) {
  struct Case {
    const char* what;
    std::vector<CQCXDataStock> events;
    Row forward;
    Row backward;
  };
  const float rights = static_cast<float>((20.0 + 8.0 * 0.3) / 1.3);
  const float combined = static_cast<float>((20.0 - 0.5 + 2.4) / 2.3);
  const Case cases[] = {
      {"10-for-10 bonus",
       {Event(1, 20240105, 3, 0, 0, 0, 10)},
       {{10, 2000}, {10, 2000}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {20, 1000}, {20, 500}, {20, 500}}},
      {"cash 5 per 10",
       {Event(1, 20240105, 3, 0, 0, 5, 0)},
       {{19.5f, 1000}, {19.5f, 1000}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {20, 1000}, {10.5f, 1000}, {10.5f, 1000}}},
      {"rights 3 per 10 at 8",
       {Event(1, 20240105, 2, 3, 8, 0, 0)},
       {{rights, 1300}, {rights, 1300}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {20, 1000}, {10.6f, 769}, {10.6f, 769}}},
      {"split 20 per 10",
       {Event(1, 20240105, 4, 0, 0, 20, 0)},
       {{10, 2000}, {10, 2000}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {20, 1000}, {20, 500}, {20, 500}}},
      {"rights and dividend on one day act as one",
       {Event(1, 20240105, 2, 3, 8, 0, 0), Event(2, 20240105, 3, 0, 0, 5, 10)},
       {{combined, 2600}, {combined, 2600}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {20, 1000}, {21.1f, 385}, {21.1f, 385}}},
      {"after the last bar: forward stops, backward skips only it",
       {Event(1, 20240103, 3, 0, 0, 10, 0), Event(2, 20240110, 3, 0, 0, 0, 10)},
       {{19, 1000}, {20, 1000}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {21, 1000}, {11, 1000}, {11, 1000}}},
      {"on the first bar: forward nothing, backward every bar",
       {Event(1, 20240102, 3, 0, 0, 0, 10)},
       {{20, 1000}, {20, 1000}, {10, 1000}, {10, 1000}},
       {{40, 500}, {40, 500}, {20, 500}, {20, 500}}},
      {"unknown type", {Event(1, 20240105, 9, 3, 8, 5, 10)}, {{20, 1000}, {20, 1000}, {10, 1000}, {10, 1000}},
       {{20, 1000}, {20, 1000}, {10, 1000}, {10, 1000}}}};
  for (const Case& c : cases) {
    const Row f = Run(kFuquanForward, c.events, Four());
    const Row b = Run(kFuquanBackward, c.events, Four());
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(f[i].first, c.forward[i].first) << c.what << " forward bar " << i;
      EXPECT_EQ(f[i].second, c.forward[i].second) << c.what << " forward bar " << i;
      EXPECT_FLOAT_EQ(b[i].first, c.backward[i].first) << c.what << " backward bar " << i;
      EXPECT_EQ(b[i].second, c.backward[i].second) << c.what << " backward bar " << i;
    }
  }
  const Row none = Run(kFuquanNone, {Event(1, 20240105, 3, 0, 0, 0, 10)}, Four());
  EXPECT_FLOAT_EQ(none[0].first, 20);
}

TEST_F(StockAdjustTest, IntradayBarsCountByTheirDay) {
  const auto bars = Bars({{2401041500u, 20}, {2401050930u, 10}, {2401051000u, 10}});
  const std::vector<CQCXDataStock> ev{Event(1, 20240105, 3, 0, 0, 0, 10)};
  const Row f = Run(kFuquanForward, ev, bars);
  EXPECT_FLOAT_EQ(f[0].first, 10);
  EXPECT_FLOAT_EQ(f[1].first, 10);
  const Row b = Run(kFuquanBackward, ev, bars);
  EXPECT_FLOAT_EQ(b[0].first, 20);
  EXPECT_FLOAT_EQ(b[1].first, 20);
  EXPECT_FLOAT_EQ(b[2].first, 20);
}

TEST_F(StockAdjustTest, FundEventsAreDerived) {
  CQCXDataFund cash;
  cash.eventKey = 1, cash.valid = 1, cash.fundEventType = 1, cash.exDate = 20240105, cash.cashPer10 = 5;
  CQCXDataFund split;
  split.eventKey = 2, split.valid = 1, split.fundEventType = 2, split.exDate = 20240108, split.splitRatio = 20;
  const MarketCode fund(1, "510300");
  CStockAdjust::GetInstance()->ReadCQCXDataFund(fund) = {cash, split};
  CStockAdjust::GetInstance()->SetFuquanCalType(kFuquanForward);
  auto bars = Four();
  CStockAdjust::GetInstance()->StockAdjustCQCX_H(fund, bars);
  EXPECT_FLOAT_EQ(bars[0].close, 9.75f);  // (20 - 0.5) then halved by the split
  EXPECT_FLOAT_EQ(bars[2].close, 5);
  EXPECT_FLOAT_EQ(bars[3].close, 10);
}

TEST_F(StockAdjustTest, StoredEventsMergeAndSurviveReload) {
  const MarketCode code(0, "000002");
  CStockAdjust* adjust = CStockAdjust::GetInstance();
  adjust->UpdateCodeCQCXData(code, {Event(7, 20240301, 3, 0, 0, 1, 0), Event(5, 20230101, 3, 0, 0, 2, 0)});
  adjust->UpdateCodeCQCXData(code, {Event(7, 20240301, 3, 0, 0, 99, 0), Event(9, 20240401, 3, 0, 0, 3, 0, false)});
  ASSERT_EQ(adjust->ReadCQCXData(code).size(), 2u);
  EXPECT_EQ(adjust->ReadCQCXData(code)[0].eventKey, 5u);  // by date
  EXPECT_FLOAT_EQ(adjust->ReadCQCXData(code)[1].cashPer10, 1);  // the stored event is kept
  CStockAdjust::ClearCaches();
  ASSERT_EQ(adjust->ReadCQCXData(code).size(), 2u);
  EXPECT_EQ(adjust->ReadCQCXData(code)[1].head[0], 0xAB);

  std::ifstream in(CStockAdjust::GetMarketCodeFileName(code), std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(before.size(), 38u + 2u * 70u);
  adjust->UpdateCodeCQCXData({2, "x"}, {Event(1, 1, 3, 0, 0, 1, 0)});  // other markets are ignored
  EXPECT_TRUE(root_.Read("Data/CQCX/2/x.dat").empty());
  EXPECT_TRUE(CStockAdjust::GetMarketCodeFileName({0, "../../evil"}).empty());

  std::string shortFile = before;
  shortFile.pop_back();
  std::ofstream(CStockAdjust::GetMarketCodeFileName({0, "000003"}), std::ios::binary) << shortFile;
  EXPECT_TRUE(adjust->ReadCQCXData({0, "000003"}).empty());
}

TEST_F(StockAdjustTest, SettingsAreReadWithoutCase) {
  struct Case {
    const char* type;
    FuquanCalcType want;
  };
  const Case cases[] = {{"FORWARD", kFuquanForward}, {"Back", kFuquanBackward}, {"none", kFuquanNone},
                        {"front", kFuquanForward},   {"sideways", kFuquanForward}};
  for (const Case& c : cases) {
    root_.Write("data/config/fuquan.ini", std::string("[config]\ntype=") + c.type + "\nvol=maybe\n");
    CStockAdjust::ReleaseInstance();
    EXPECT_EQ(CStockAdjust::GetInstance()->GetFuquanCalType(), c.want) << c.type;
    EXPECT_TRUE(CStockAdjust::GetInstance()->GetFuquanVol());
  }
  std::vector<std::wstring> events;
  GetDictHooks().recordEvent = [&](int n, const std::wstring& t) {
    EXPECT_EQ(n, 204);
    events.push_back(t);
  };
  CStockAdjust::GetInstance()->SetFuquanCalType(kFuquanBackward);
  CStockAdjust::GetInstance()->SetFuquanVol(false);
  CStockAdjust::ReleaseInstance();
  EXPECT_EQ(CStockAdjust::GetInstance()->GetFuquanCalType(), kFuquanBackward);
  EXPECT_FALSE(CStockAdjust::GetInstance()->GetFuquanVol());
  EXPECT_EQ(CStockAdjust::GetInstance()->GetFuquanString(), L"后复权");
  EXPECT_EQ(events, (std::vector<std::wstring>{L"hq.Kline.fuquan.status.houfuquan",
                                               L"hq.Kline.fuquan.status.VOLfuquan.off"}));
}

TEST_F(StockAdjustTest, ConvertingOnePrice) {
  const MarketCode code(0, "000001");
  CStockAdjust::GetInstance()->ReadCQCXData(code) = {Event(1, 20240105, 3, 0, 0, 0, 10)};
  CStockAdjust::GetInstance()->SetFuquanCalType(kFuquanForward);
  EXPECT_DOUBLE_EQ(CStockAdjust::GetInstance()->ConvertOriginPriceToFuquan(code, {}, 12.5), 12.5);
  EXPECT_DOUBLE_EQ(CStockAdjust::GetInstance()->ConvertOriginPriceToFuquan(code, Four(), 30), 15);
  CStockAdjust::GetInstance()->SetFuquanCalType(kFuquanNone);
  EXPECT_DOUBLE_EQ(CStockAdjust::GetInstance()->ConvertOriginPriceToFuquan(code, Four(), 30), 30);
}

}  // namespace
