// Headless end to end: the real quote center against the demo quote server, with the trade code table
// filled from the shipped dictionary files as the terminal fills it. The client scales each contract's
// prices by the market unit of the contract's kind number, so whole-yuan varieties must come out whole
// (thousands), gold with its two decimals, and the bond and iron-ore futures with theirs: in the quote
// record, the chart history, today's bars and the minute line alike.
#include "DemoLinkTest.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "DemoBars.h"
#include "DemoServer.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/dict/DictTypes.h"
#include "Marketcore/dict/StockDictList.h"

namespace {

constexpr uint64_t kSeed = 31;
constexpr int32_t kTradeDate = 20261217;

struct Case {
  uint16_t market;
  const char* code;
  int decimals;  // the demo's own figure, repeated here so a change to it shows
};
const Case kCases[] = {
    {113, "rb2505", 0}, {113, "cu2505", 0}, {113, "au2505", 2}, {114, "i2505", 1}, {220, "T2505", 3},
};

class MarketcoreDemoScaleTest : public qtest::DemoLinkTest {
 protected:
  void SetUp() override {
    DemoLinkTest::SetUp();
    LoadTradeCodes();
    StartDemo(kSeed, kTradeDate);
  }
  void TearDown() override {
    DemoLinkTest::TearDown();
    MarketInfoV2::ReleaseInstance();
    GetQuoteCenterNeighbours() = {};
  }

  // The trade code table as the dictionary hands it over: code, market and the entry's kind number.
  void LoadTradeCodes() {
    for (int market : {113, 114, 115, 220}) {
      const std::string path = std::string(VZ_BIN_DIR) + "/Data/Dict/" + std::to_string(market) + ".dat";
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in) << path;
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      StockDictFileHeader header;
      std::vector<StockDictFileItem> items;
      ASSERT_TRUE(InternalDetails::CStockDictList::DecodeFile(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                              bytes.size(), header, items)) << path;
      for (const StockDictFileItem& item : items) {
        tagTradeStockName n;
        std::memset(&n, 0, sizeof n);
        const std::string code(item.Code());
        std::memcpy(n.code, code.data(), std::min(code.size(), sizeof n.code - 1));
        n.market = static_cast<int16_t>(item.market);
        n.shortType = item.type;
        tradeCodes[MarketCode(item.market, code)] = n;
      }
    }
    GetQuoteCenterNeighbours().findStockByCodeAndMarket = [this](const std::string& code, int market,
                                                                  tagTradeStockName& out) {
      const auto it = tradeCodes.find(MarketCode(static_cast<uint16_t>(market), code));
      if (it == tradeCodes.end()) return false;
      out = it->second;
      return true;
    };
  }

  // Logged on, with the futures market unit: the quote center, or null after a failure.
  QuoteCenter* LogOnWithUnit() {
    QuoteCenter* center = LogOn();
    if (!center) return nullptr;
    // The futures link refuses the market unit request until it is logged on; the terminal's trade window
    // asks again once the link reports its logon, which this test does in its place.
    MarketInfoV2* info = MarketInfoV2::GetInstance();
    std::string md5;  // hexadecimal text
    for (wchar_t ch : info->GetBaseInfoMd5Fut()) md5 += static_cast<char>(ch);
    center->RequestQuote8109(QUOTE_SERVER_DERURIR, md5.c_str(), 1);
    const bool up = PumpUntil([&] { return !info->GetBaseInfoMd5Fut().empty(); }, 60000);
    EXPECT_TRUE(up) << "no futures market unit";
    return up ? center : nullptr;
  }

  static const qpeer::DemoMarket& Reference() {
    static const qpeer::DemoMarket m(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(qpeer::DefaultVarietiesPath())),
                                     kSeed, kTradeDate);
    return m;
  }

  static const qpeer::DemoInstrument& Instrument(const Case& c) {
    const int at = Reference().Find(c.market, c.code);
    EXPECT_GE(at, 0) << c.code;
    return Reference().Instruments()[static_cast<size_t>(std::max(at, 0))];
  }

  // The walk never leaves the limits, so every price the client shows lies between them.
  static void ExpectWithinLimits(double price, const Case& c) {
    const qpeer::DemoQuote& q = Instrument(c).quote;
    const double scale = std::pow(10.0, c.decimals);
    EXPECT_GE(price, q.lowerLimit / scale - 1e-6) << c.code;
    EXPECT_LE(price, q.upperLimit / scale + 1e-6) << c.code;
  }

  std::map<MarketCode, tagTradeStockName> tradeCodes;
};

TEST_F(MarketcoreDemoScaleTest, EveryDictionaryContractCarriesTheKindOfItsDemoVariety) {
  // The kind number is the key the client finds the variety's market unit and periods by.
  size_t checked = 0;
  std::string wrong;
  for (const qpeer::DemoInstrument& in : Reference().Instruments()) {
    const auto it = tradeCodes.find(MarketCode(in.market, in.code));
    ASSERT_NE(it, tradeCodes.end()) << in.code;
    const int kind = it->second.shortType;  // a packed record: read the field by value
    if (kind != Reference().VarietyOf(in).kind) wrong += in.code + ":" + std::to_string(kind) + " ";
    ++checked;
  }
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(checked, tradeCodes.size());
  for (const Case& c : kCases) EXPECT_EQ(Reference().VarietyOf(Instrument(c)).floatBase, c.decimals) << c.code;
}

TEST_F(MarketcoreDemoScaleTest, QuoteRecordsShowPricesInTheirOwnMagnitude) {
  QuoteCenter* center = LogOnWithUnit();
  ASSERT_TRUE(center);
  std::vector<MarketCode> codes;
  for (const Case& c : kCases) codes.push_back(MarketCode(c.market, c.code));
  const long container = 0x30000600;
  const uint32_t request = center->RequestCodeRecord(container, codes);
  ASSERT_TRUE(PumpUntil([&] {
    for (const MarketCode& m : codes) {
      StockInfo* s = center->GetStock(m);
      if (!s || !s->snapshot || s->snapshot->last <= 0) return false;
    }
    return true;
  }, 60000));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    const StockInfo* s = center->GetStock(MarketCode(c.market, c.code));
    const qpeer::DemoQuote& q = Instrument(c).quote;
    const double scale = std::pow(10.0, c.decimals);
    EXPECT_EQ(s->floatBase, c.decimals);
    EXPECT_EQ(s->decimals, c.decimals);
    ExpectWithinLimits(s->snapshot->last, c);
    ExpectWithinLimits(s->snapshot->high, c);
    ExpectWithinLimits(s->snapshot->low, c);
    ExpectWithinLimits(s->snapshot->bidPrice[0], c);
    EXPECT_NEAR(s->snapshot->preSettlement, q.preSettle / 10 / scale, 1e-6);
    EXPECT_NEAR(s->snapshot->preClose, q.preClose / scale, 1e-6);
  }
  // The magnitudes themselves: thread and copper in thousands and tens of thousands of yuan a ton.
  EXPECT_GT(center->GetStock(MarketCode(113, "rb2505"))->snapshot->last, 1000.0);
  EXPECT_GT(center->GetStock(MarketCode(113, "cu2505"))->snapshot->last, 10000.0);
  EXPECT_LT(center->GetStock(MarketCode(113, "au2505"))->snapshot->last, 1000.0);
  center->CancelRequestQuoteRecord(request, container);
}

TEST_F(MarketcoreDemoScaleTest, ChartBarsShowPricesInTheirOwnMagnitude) {
  QuoteCenter* center = LogOnWithUnit();
  ASSERT_TRUE(center);
  long requester = 0x30000700;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    const int at = Reference().Find(c.market, c.code);
    ASSERT_GE(at, 0);
    const double scale = std::pow(10.0, c.decimals);
    // Day history (its own precision on the wire), then today's hour bars and the minute line (the unit's).
    const CodePeriod days(c.market, 7, c.code);
    QuoteCenterKline::GetInstance()->RequestKlineData(++requester, days, 20);
    const std::vector<qpeer::DemoBar> want = qpeer::DemoHistory(Reference(), at, 7, 0, 20);
    std::vector<tagQuoteKLine> bars;
    ASSERT_TRUE(PumpUntil([&] { return center->GetKLineData(bars, days) && bars.size() >= want.size(); }, 60000))
        << bars.size() << " bars";
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_FLOAT_EQ(bars[i].close, static_cast<float>(want[i].close / scale)) << i;
      EXPECT_FLOAT_EQ(bars[i].high, static_cast<float>(want[i].high / scale)) << i;
    }

    const CodePeriod hours(c.market, 5, c.code);
    QuoteCenterKline::GetInstance()->RequestKlineData(++requester, hours, 50);
    std::vector<tagQuoteKLine> today;
    ASSERT_TRUE(PumpUntil([&] { return center->GetKLineData_T(today, hours) && !today.empty(); }, 60000));
    for (const tagQuoteKLine& b : today) {
      if (b.volume == 0) continue;
      ExpectWithinLimits(b.close, c);
      ExpectWithinLimits(b.low, c);
    }

    const MarketCode code(c.market, c.code);
    QuoteCenterKline::GetInstance()->RequestKlineData(++requester, CodePeriod(c.market, 0, c.code), 0);
    std::vector<tagQuoteKLine> minutes;
    ASSERT_TRUE(PumpUntil([&] { return center->GetMLineData(minutes, code) && !minutes.empty(); }, 60000));
    for (const tagQuoteKLine& b : minutes) {
      if (b.volume == 0) continue;
      ExpectWithinLimits(b.close, c);
      ExpectWithinLimits(b.high, c);
    }

    // A past day's trend line carries its own decimals.
    ASSERT_NE(center->RequestTrendLine(++requester, code, 20261215, 0), 0u);
    std::vector<tagQuoteKLine> trend;
    ASSERT_TRUE(PumpUntil([&] { return center->GetTrendLine(trend, code, 20261215) && !trend.empty(); }, 60000));
    int32_t prevClose = 0, prevSettle = 0;
    const std::vector<qpeer::DemoBar> line = qpeer::DemoTrendBars(Reference(), at, 20261215, prevClose, prevSettle);
    ASSERT_EQ(trend.size(), line.size());
    for (size_t i = 0; i < line.size(); i += 53) EXPECT_FLOAT_EQ(trend[i].close, static_cast<float>(line[i].close / scale)) << i;
    tagQuoteKLine day;
    ASSERT_TRUE(center->GetTrendDayInfo(code, 20261215, day));
    EXPECT_FLOAT_EQ(day.prevClose, static_cast<float>(prevClose / scale));
  }
}

}  // namespace
