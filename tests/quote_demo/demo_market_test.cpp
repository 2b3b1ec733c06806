// The demo market: what it trades agrees with the shipped dictionary and variety file, and its walk is
// deterministic for a seed, stays on its price ticks and within its limits, and moves many contracts.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DemoMarket.h"

namespace {

using qpeer::DemoMarket;

std::vector<qpeer::DemoVariety> Shipped() {
  return qpeer::ParseDemoVarieties(qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/Data/Dict/varieties.csv"));
}

TEST(DemoMarket, ContractsAreTheShippedDictionarys) {
  const DemoMarket m(Shipped(), 1, 20261217);
  // The dictionary build makes twelve months per variety with the same code and name rule.
  ASSERT_EQ(m.Varieties().size(), 41u);
  ASSERT_EQ(m.Instruments().size(), 41u * 12);
  struct Case {
    uint16_t market;
    const char* code;
    const char* name;
    bool main;
  };
  const Case cases[] = {
      {113, "cu2501", "沪铜2501", false}, {113, "au2505", "沪金2505", true}, {114, "jm2512", "焦煤2512", false},
      {115, "SR505", "白糖505", true},    {115, "UR501", "尿素501", false}, {220, "IF2505", "沪深300股指2505", true},
      {220, "TS2509", "二年国债2509", false},
  };
  for (const Case& c : cases) {
    const int at = m.Find(c.market, c.code);
    ASSERT_GE(at, 0) << c.code;
    EXPECT_EQ(m.Instruments()[static_cast<size_t>(at)].name, c.name);
    EXPECT_EQ(m.Instruments()[static_cast<size_t>(at)].main, c.main) << c.code;
  }
  EXPECT_EQ(m.Find(113, "cu2513"), -1);
  EXPECT_EQ(m.Find(114, "cu2501"), -1);
  EXPECT_EQ(m.Markets(), (std::vector<uint16_t>{113, 114, 115, 220}));
}

TEST(DemoMarket, VarietyNumbersAgreeWithTheShippedVarietyFile) {
  // The terminal keys base information and trading periods by the variety number of its variety file.
  const std::string text = qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/trade/config/derurir_app_peizhi.txt");
  const std::string types = text.substr(0, text.find("\"sortIndex\""));
  // Entries read as "market": N, "type": N, "name": "...", "code": "..." in this order.
  auto value = [&](const std::string& key, size_t& at) {
    at = types.find("\"" + key + "\":", at);
    if (at == std::string::npos) return std::string();
    at = types.find_first_not_of(" \"", at + key.size() + 3);
    const size_t end = types.find_first_of(",\"\n}", at);
    std::string v = types.substr(at, end - at);
    at = end;
    return v;
  };
  std::map<std::pair<int, std::string>, std::pair<int, std::string>> file;
  for (size_t at = 0;;) {
    const std::string market = value("market", at);
    if (at == std::string::npos) break;
    const std::string type = value("type", at), name = value("name", at), code = value("code", at);
    if (at == std::string::npos) break;
    file[{std::stoi(market), code}] = {std::stoi(type), name};
  }
  const auto varieties = Shipped();
  ASSERT_EQ(file.size(), varieties.size());
  for (const auto& v : varieties) {
    const auto f = file.find({v.market, v.prefix});
    ASSERT_NE(f, file.end()) << v.prefix;
    EXPECT_EQ(f->second.first, v.kind) << v.prefix;
    EXPECT_EQ(f->second.second, v.name) << v.prefix;
  }
}

TEST(DemoMarket, EveryVarietyHasItsTickScaleAndSessions) {
  struct Case {
    const char* prefix;
    int floatBase;
    int32_t tick;
    size_t periods;
    uint16_t firstStart, firstEnd;
  };
  const Case cases[] = {
      {"cu", 0, 10, 4, 2100, 100}, {"au", 2, 2, 4, 2100, 230}, {"rb", 0, 1, 4, 2100, 2300},
      {"AP", 0, 1, 3, 900, 1015},  {"IF", 1, 2, 2, 930, 1130}, {"T", 3, 5, 2, 930, 1130},
  };
  const auto varieties = Shipped();
  for (const Case& c : cases) {
    const auto v = std::find_if(varieties.begin(), varieties.end(), [&](const auto& x) { return x.prefix == c.prefix; });
    ASSERT_NE(v, varieties.end()) << c.prefix;
    EXPECT_EQ(v->floatBase, c.floatBase) << c.prefix;
    EXPECT_EQ(v->tick, c.tick) << c.prefix;
    ASSERT_EQ(v->periods.size(), c.periods) << c.prefix;
    EXPECT_EQ(v->periods[0].start, c.firstStart) << c.prefix;
    EXPECT_EQ(v->periods[0].end, c.firstEnd) << c.prefix;
  }
  // Night sessions open the evening before the trade date.
  const auto cu = std::find_if(varieties.begin(), varieties.end(), [](const auto& x) { return x.prefix == "cu"; });
  EXPECT_EQ(cu->periods[0].startDayOffset, -1);
  EXPECT_EQ(cu->periods[0].endDayOffset, 0);
}

TEST(DemoMarket, SameSeedSameWalkOtherSeedAnother) {
  DemoMarket a(Shipped(), 42, 20261217), b(Shipped(), 42, 20261217), c(Shipped(), 43, 20261217);
  for (int step = 0; step < 20; ++step) {
    const int32_t t = 93000 + step;
    EXPECT_EQ(a.Step(t), b.Step(t));
    c.Step(t);
  }
  size_t differ = 0;
  for (size_t i = 0; i < a.Instruments().size(); ++i) {
    const auto &qa = a.Instruments()[i].quote, &qb = b.Instruments()[i].quote, &qc = c.Instruments()[i].quote;
    EXPECT_EQ(qa.last, qb.last);
    EXPECT_EQ(qa.volume, qb.volume);
    EXPECT_EQ(qa.openInterest, qb.openInterest);
    EXPECT_EQ(a.Instruments()[i].ticks.size(), b.Instruments()[i].ticks.size());
    differ += qa.last != qc.last || qa.volume != qc.volume;
  }
  EXPECT_GT(differ, a.Instruments().size() / 2);
}

TEST(DemoMarket, WalkStaysOnTicksWithinLimitsAndMovesManyContracts) {
  DemoMarket m(Shipped(), 7, 20261217);
  std::vector<int32_t> start;
  for (const auto& in : m.Instruments()) start.push_back(in.quote.last);
  // Six steps: three seconds at the demo run's default rate.
  for (int step = 0; step < 6; ++step) m.Step(93000 + step);
  size_t moved = 0;
  for (size_t i = 0; i < m.Instruments().size(); ++i) {
    const auto& in = m.Instruments()[i];
    const auto& q = in.quote;
    const int32_t tick = m.VarietyOf(in).tick;
    EXPECT_EQ(q.last % tick, 0) << in.code;
    EXPECT_LE(q.last, q.upperLimit) << in.code;
    EXPECT_GE(q.last, q.lowerLimit) << in.code;
    EXPECT_LE(q.low, q.last);
    EXPECT_GE(q.high, q.last);
    EXPECT_GT(q.ask[0], q.bid[0]) << in.code;
    moved += q.last != start[i];
    if (!in.ticks.empty()) {
      EXPECT_EQ(in.ticks.back().price, q.last);
    }
  }
  EXPECT_GE(moved, 100u);
}

TEST(DemoMarket, KeepsOnlyTheLatestTicksAndCountsTheDropped) {
  DemoMarket m(Shipped(), 3, 20261217);
  const int at = m.Find(113, "cu2505");
  uint64_t traded = 0;
  for (int step = 0; step < 1000; ++step) {
    const auto changed = m.Step(90000 + step % 6000);
    traded += std::count(changed.begin(), changed.end(), at);
  }
  const auto& in = m.Instruments()[static_cast<size_t>(at)];
  ASSERT_GT(traded, DemoMarket::kTicksKept);
  EXPECT_EQ(in.ticks.size(), DemoMarket::kTicksKept);
  EXPECT_EQ(in.firstTickIndex + in.ticks.size(), traded);
}

TEST(DemoMarket, ShortAndBadLinesAreSkipped) {
  const auto v = qpeer::ParseDemoVarieties(
      "# comment\n113,cu,沪铜,HT,4\r\n113,al\n,,,,\nx,zn,沪锌,HX,4\n113,zn,沪锌,HX,7\n114,newv,新品,XP,3\n");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].prefix, "cu");
  EXPECT_EQ(v[1].prefix, "newv");
  EXPECT_EQ(v[1].kind, 1);  // numbered within its own market
  EXPECT_GT(v[1].basePrice, 0);
  EXPECT_FALSE(v[1].periods.empty());
}

}  // namespace
