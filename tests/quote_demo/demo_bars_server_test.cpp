// The demo quote server's K-line answers on loopback, read field by field and with our own decoder: the
// history's day records of 1072, today's bars of 8542 answered whole and then from the newest bar sent or
// from a reference time, minute lines of 8103 resumed at the client's index, and an unsubscribe.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DemoBars.h"
#include "DemoClient.h"
#include "DemoDecoders.h"
#include "DemoQuiet.h"
#include "DemoServer.h"
#include "MultiCompressIf.h"

namespace {

using demotest::DemoClient;
using demotest::Get32;
using demotest::Zdx;

constexpr int32_t kTradeDate = 20261217;

qpeer::DemoServer Server() {
  qpeer::DemoOptions o;
  o.seed = 31;
  o.tradeDate = kTradeDate;
  o.pushMs = 40;
  return qpeer::DemoServer(o);
}

const qpeer::DemoMarket& Reference() {
  static const qpeer::DemoMarket m(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(qpeer::DefaultVarietiesPath())), 31,
                                   kTradeDate);
  return m;
}

std::string History(uint8_t period, uint32_t end, int32_t count, const std::string& code) {
  std::string b;
  demotest::Put16(b, 1);
  demotest::Put8(b, 1);
  demotest::Put32(b, 1);
  demotest::Put8(b, 0);
  demotest::Put8(b, period);
  demotest::Put8(b, end ? 5 : 2);
  demotest::Put32(b, 0);
  demotest::Put32(b, end);
  demotest::Put32(b, static_cast<uint32_t>(count));
  demotest::Put32(b, 113);
  demotest::Put16(b, 16);
  demotest::PutCode16(b, code);
  return b;
}

std::string Today(uint8_t flag, uint8_t period, uint8_t refer, uint64_t time, uint32_t number) {
  std::string b;
  demotest::Put8(b, flag);
  demotest::Put32(b, 1);
  demotest::Put32(b, 1);
  demotest::Put32(b, 3001);
  demotest::Put32(b, 1);
  demotest::Put8(b, 113);
  demotest::PutCode16(b, "rb2505");
  demotest::Put8(b, period);
  demotest::Put8(b, refer);
  demotest::Put32(b, static_cast<uint32_t>(time));
  demotest::Put32(b, static_cast<uint32_t>(time >> 32));
  demotest::Put32(b, number);
  return b;
}

std::string Line(uint8_t flag, int32_t series, int32_t index) {
  std::string b;
  demotest::Put8(b, flag);
  demotest::Put32(b, 1);
  demotest::Put32(b, 1);
  demotest::Put32(b, 3002);
  demotest::Put32(b, 1);
  demotest::Put8(b, 113);
  demotest::PutCode16(b, "rb2505");
  demotest::Put32(b, static_cast<uint32_t>(series));
  demotest::Put32(b, static_cast<uint32_t>(index));
  return b;
}

struct Item {
  int32_t series = 0, index = 0;
  uint8_t period = 0, replace = 0;
  std::vector<domestic_derurir::SRawMultiRtMin> bars;
};

// The first item of an 8542 (today) or 8103 answer, its bars decoded.
Item FirstItem(const demotest::Answer& a, bool today) {
  Item it;
  const size_t head = today ? 31 : 29;
  EXPECT_GE(a.body.size(), 4 + head);
  if (a.body.size() < 4 + head) return it;
  EXPECT_GE(Get32(a.body, 0), 1u);
  const size_t at = 4;
  it.series = static_cast<int32_t>(Get32(a.body, at + 17));
  if (today) {
    it.period = static_cast<uint8_t>(a.body[at + 21]);
    it.replace = static_cast<uint8_t>(a.body[at + 22]);
  }
  it.index = static_cast<int32_t>(Get32(a.body, at + (today ? 23 : 21)));
  const uint32_t length = Get32(a.body, at + (today ? 27 : 25));
  EXPECT_LE(at + head + length, a.body.size());
  Zdx zdx;
  domestic_derurir::SRawMultiRtMin* records = nullptr;
  int count = 0;
  EXPECT_TRUE(zdx->UncompressSRawMultiRtMinArray(a.body.data() + at + head, static_cast<int>(length), &records, &count));
  it.bars.assign(records, records + count);
  return it;
}

TEST(DemoBarsServer, HistoryDayRecordsOf1072AreTheHistorysBars) {
  auto demo = Server();
  DemoClient c(demo.Port());
  c.Send(1072, 0x5000, 1100, History(8, 0, 10, "au2505"));
  const auto a = c.NextOf(1072);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->answerId, 1100);
  ASSERT_EQ(a->body.size(), 52u + 10 * 84);
  EXPECT_EQ(static_cast<uint8_t>(a->body[1]), 8);
  EXPECT_EQ(qpeer::wire::Get16(a->body.data() + 3), 10);
  EXPECT_EQ(static_cast<uint8_t>(a->body[29]), 2);  // au prices carry two decimals
  EXPECT_EQ(a->body.substr(36, 7), std::string("au2505\0", 7));
  const int at = Reference().Find(113, "au2505");
  const std::vector<qpeer::DemoBar> want = qpeer::DemoHistory(Reference(), at, 8, 0, 10);
  for (size_t i = 0; i < want.size(); ++i) {
    const size_t r = 52 + i * 84;
    EXPECT_EQ(Get32(a->body, r), want[i].time);
    EXPECT_EQ(Get32(a->body, r + 4), want[i].time);
    EXPECT_EQ(static_cast<int32_t>(Get32(a->body, r + 16)), want[i].open);
    EXPECT_EQ(static_cast<int32_t>(Get32(a->body, r + 28)), want[i].close);
    EXPECT_EQ(static_cast<int32_t>(Get32(a->body, r + 80)), want[i].settle);
    if (i > 0) {
      EXPECT_EQ(static_cast<int32_t>(Get32(a->body, r + 12)), want[i - 1].close);
    }
  }
  // A date end (kind 5) takes the bars up to that day; an unknown code gets an empty answer.
  c.Send(1072, 0x5000, 1101, History(7, 20261211, 3, "au2505"));
  const auto upTo = c.NextOf(1072);
  ASSERT_TRUE(upTo);
  ASSERT_EQ(upTo->body.size(), 52u + 3 * 84);
  EXPECT_EQ(Get32(upTo->body, 52 + 2 * 84), 20261211u);
  c.Send(1065, 0x5000, 1102, History(7, 0, 3, "zz9999"));
  const auto none = c.NextOf(1065);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->body.size(), 52u);
}

TEST(DemoBarsServer, TodaysBarsComeWholeThenFromTheNewestOrTheReferenceTime) {
  auto demo = Server();
  DemoClient c(demo.Port());
  // Let the walk make a few trades first.
  while (demo.Rounds() < 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  c.Send(8542, 0x5000, 1200, Today(1, 1, 0, 100000, 0));
  const auto whole = c.NextOf(8542);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->answerId, 1200);
  const Item first = FirstItem(*whole, true);
  EXPECT_EQ(first.period, 1);
  EXPECT_EQ(first.replace, 1);
  EXPECT_EQ(first.series, kTradeDate);
  ASSERT_FALSE(first.bars.empty());
  EXPECT_EQ(first.bars.back().nTime / 10000, static_cast<uint32_t>(kTradeDate % 1000000));
  // Pushes start at the newest bar sent and never replace.
  const auto push = c.NextOf(8542);
  ASSERT_TRUE(push);
  const Item next = FirstItem(*push, true);
  EXPECT_EQ(next.replace, 0);
  ASSERT_FALSE(next.bars.empty());
  EXPECT_GE(next.bars.front().nTime, first.bars.back().nTime);
  // A client holding bars asks from a reference time (yyMMddHHmmss) and gets the bars from it on.
  c.Send(8542, 0x5000, 1201, Today(1, 1, 1, uint64_t{first.bars.front().nTime} * 100, 100000));
  std::optional<demotest::Answer> again;
  do again = c.NextOf(8542);
  while (again && again->answerId != 1201);
  ASSERT_TRUE(again);
  const Item resumed = FirstItem(*again, true);
  EXPECT_EQ(resumed.replace, 0);
  ASSERT_FALSE(resumed.bars.empty());
  EXPECT_EQ(resumed.bars.front().nTime, first.bars.front().nTime);
  // Unsubscribed: the pushes stop.
  c.Send(8542, 0x5000, 0, Today(0, 1, 0, 0, 0));
  demotest::ExpectNoMorePushes(c, demo, 8542);
}

TEST(DemoBarsServer, MinuteLinesResumeAtTheClientsIndex) {
  auto demo = Server();
  DemoClient c(demo.Port());
  while (demo.Rounds() < 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  c.Send(8103, 0x5000, 1300, Line(1, 0, 0));
  const auto whole = c.NextOf(8103);
  ASSERT_TRUE(whole);
  const Item first = FirstItem(*whole, false);
  EXPECT_EQ(first.series, kTradeDate);
  EXPECT_EQ(first.index, 0);
  ASSERT_FALSE(first.bars.empty());
  // A client of this day's series that holds the bars up to index n - 1 gets them from there.
  const int32_t held = static_cast<int32_t>(first.bars.size()) - 1;
  if (held > 0) {
    c.Send(8103, 0x5000, 1301, Line(1, kTradeDate, held));
    std::optional<demotest::Answer> again;
    do again = c.NextOf(8103);
    while (again && again->answerId != 1301);
    ASSERT_TRUE(again);
    EXPECT_EQ(FirstItem(*again, false).index, held);
  }
  // Another series, or an index past the server's bars, starts over at index 0.
  struct Case {
    int32_t series, index, answerId;
  };
  for (const Case& k : {Case{20261216, 1, 1302}, Case{kTradeDate, held + 1000, 1303}}) {
    c.Send(8103, 0x5000, k.answerId, Line(1, k.series, k.index));
    std::optional<demotest::Answer> other;
    do other = c.NextOf(8103);
    while (other && other->answerId != k.answerId);
    ASSERT_TRUE(other);
    EXPECT_EQ(FirstItem(*other, false).index, 0);
  }
}

}  // namespace
