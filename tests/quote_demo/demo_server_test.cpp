// The demo quote server on loopback: reference answers, lists, code sets, snapshots and ticks answered
// whole and then pushed, decoded with our own decoders; cancels, a new logon and hostile requests.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <map>
#include <set>
#include <vector>

#include "DemoClient.h"
#include "DemoDecoders.h"
#include "DemoPackets.h"
#include "DemoQuiet.h"
#include "DemoServer.h"
#include "ListCompressIf.h"
#include "MultiCompressIf.h"

namespace {

using demotest::DemoClient;
using demotest::ExpectNoMorePushes;
using demotest::Get32;
using demotest::V;
using demotest::Vrq;
using demotest::Zdx;

qpeer::DemoOptions Options(int pushMs) {
  qpeer::DemoOptions o;
  o.seed = 11;
  o.tradeDate = 20261217;
  o.pushMs = pushMs;
  return o;
}

std::string List8110(uint8_t push, int32_t id, uint8_t kind, const std::string& payload) {
  std::string b;
  demotest::Put8(b, push);
  demotest::Put32(b, 1);
  demotest::Put32(b, static_cast<uint32_t>(id));
  demotest::Put8(b, kind);
  return b + payload;
}

std::string Codes8111(uint8_t flag, int32_t id, const std::vector<std::pair<uint8_t, std::string>>& codes) {
  std::string b;
  demotest::Put8(b, flag);
  demotest::Put32(b, 1);
  demotest::Put32(b, static_cast<uint32_t>(codes.size()));
  for (const auto& [market, code] : codes) {
    demotest::Put32(b, static_cast<uint32_t>(id));
    demotest::Put32(b, 1);
    demotest::Put8(b, market);
    demotest::PutCode16(b, code);
  }
  return b;
}

std::string Ticks8544(uint8_t flag, uint8_t market, const std::string& code, int64_t count) {
  std::string b;
  demotest::Put8(b, flag);
  demotest::Put32(b, 1);
  demotest::Put32(b, 1);
  demotest::Put32(b, 20001);
  demotest::Put32(b, 1);
  demotest::Put8(b, market);
  demotest::PutCode16(b, code);
  demotest::Put8(b, 0);
  demotest::Put32(b, static_cast<uint32_t>(count));
  demotest::Put32(b, static_cast<uint32_t>(count >> 32));
  demotest::Put32(b, 0);
  return b;
}

// Decodes one 8110 answer with the stream's decoder; the decoded records by code.
std::map<std::string, domestic_derurir::CRawMultiQt> Decode8110(Zdx& zdx, const demotest::Answer& a, bool* full) {
  std::map<std::string, domestic_derurir::CRawMultiQt> out;
  EXPECT_GE(a.body.size(), 7u);
  if (a.body.size() < 7) return out;
  const uint32_t n = Get32(a.body, 3);
  EXPECT_EQ(n, a.body.size() - 7);
  domestic_derurir::CRawMultiQt* items = nullptr;
  int count = 0;
  EXPECT_TRUE(zdx->UncompressCRawMultiQtArray(a.body.data() + 7, static_cast<int>(n), &items, &count, full));
  for (int i = 0; i < count; ++i) out[items[i].szCode] = items[i];
  return out;
}

TEST(DemoServer, TheShippedServerListsNameTheDemoRunsPort) {
  // The run command starts the demo server on 127.0.0.1:17400; the lists the terminal reads must name it
  // for every quote link it connects, the futures link above all.
  const std::string cloud = qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/Template/free/skeleton_cloud.xml");
  for (const char* kind : {"1", "2", "3", "4", "5", "7", "8", "9", "10"}) {
    const size_t at = cloud.find(std::string("<server type=\"") + kind + "\"");
    ASSERT_NE(at, std::string::npos) << kind;
    const size_t end = cloud.find("</server>", at);
    EXPECT_NE(cloud.substr(at, end - at).find("addrs=\"1:127.0.0.1:17400;\""), std::string::npos) << kind;
  }
  const std::string range = qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/pc-iprange-skeleton.xml");
  EXPECT_NE(range.find("ip=\"1:127.0.0.1;\" port=\"17400\""), std::string::npos);
}

TEST(DemoServer, AnswersTheLogonAndReferenceRequests) {
  qpeer::DemoServer server(Options(1000));
  ASSERT_EQ(server.InstrumentCount(), 492u);
  DemoClient c(server.Port());
  ASSERT_TRUE(c.Connected());
  c.Send(8001, 0x1234, 0, std::string(85, '\0'));
  auto logon = c.NextOf(8001);
  ASSERT_TRUE(logon);
  // The full answer: decoder version at byte 3, the server's inner address complemented at byte 34.
  ASSERT_EQ(logon->body.size(), 38u);
  EXPECT_EQ(static_cast<uint8_t>(logon->body[3]) | static_cast<uint8_t>(logon->body[4]) << 8, qpeer::kDemoZdxVersion);
  EXPECT_EQ(~Get32(logon->body, 34), 0x7F000001u);

  c.Send(8109, 0x1234, 7, std::string(40, '\0'));
  auto info = c.NextOf(8109);
  ASSERT_TRUE(info);
  // Count, then the MD5 text and the compressed unit.
  ASSERT_GT(info->body.size(), 48u);
  const uint32_t raw = Get32(info->body, 40), packed = Get32(info->body, 44);
  ASSERT_EQ(info->body.size(), 48u + packed);
  std::string unit(raw, '\0');
  uLongf len = raw;
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unit.data()), &len, reinterpret_cast<const Bytef*>(info->body.data() + 48), packed), Z_OK);
  EXPECT_NE(unit.find("<root md5_key=\"" + std::string(info->body.data() + 7, 32) + "\">"), std::string::npos);
  for (const char* market : {"<id>113</id>", "<id>114</id>", "<id>115</id>", "<id>220</id>"})
    EXPECT_NE(unit.find(market), std::string::npos) << market;

  // The futures heartbeat answer tells the server's date and time, and no switch.
  c.Send(8002, 0, 0);
  auto beat = c.NextOf(8002);
  ASSERT_TRUE(beat);
  ASSERT_EQ(beat->body.size(), 12u);
  EXPECT_GT(Get32(beat->body, 0), 20260000u);
  EXPECT_LT(Get32(beat->body, 4), 240000u);
  EXPECT_EQ(beat->body[8], 0);

  c.Send(8130, 0x1234, 8, "");
  auto periods = c.NextOf(8130);
  ASSERT_TRUE(periods);
  EXPECT_EQ(Get32(periods->body, 0), 4u);
  EXPECT_EQ(static_cast<uint8_t>(periods->body[4]), 113);
  EXPECT_EQ(Get32(periods->body, 5), 20261217u);
}

TEST(DemoServer, TheFirstAnswersAreTheSameForASeed) {
  auto firstList = [](uint64_t seed) {
    qpeer::DemoOptions o = Options(60000);
    o.seed = seed;
    qpeer::DemoServer server(o);
    DemoClient c(server.Port());
    c.Send(8110, 0x5000, 10000, List8110(1, 10000, 0, std::string(1, static_cast<char>(115))));
    auto a = c.NextOf(8110);
    return a ? a->body : std::string();
  };
  const std::string a = firstList(5), b = firstList(5), other = firstList(6);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);
}

TEST(DemoServer, AListIsAnsweredWholeThenPushedAsChangesUntilCancelled) {
  qpeer::DemoServer server(Options(100));
  DemoClient c(server.Port());
  c.Send(8110, 0x5000, 10000, List8110(1, 10000, 0, std::string(1, static_cast<char>(113))));
  auto first = c.NextOf(8110);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->answerId, 10000);
  EXPECT_EQ(first->word6, 0x5000);
  EXPECT_EQ(first->body[0], 1);  // reset: a new stream
  EXPECT_EQ(first->body[1], 0);
  EXPECT_EQ(static_cast<uint8_t>(first->body[2]), 113);
  Zdx zdx;
  bool full = false;
  auto held = Decode8110(zdx, *first, &full);
  EXPECT_TRUE(full);
  ASSERT_EQ(held.size(), 12u * 12);
  EXPECT_TRUE(held.count("cu2505") && held.count("sp2512"));

  int pushes = 0;
  std::set<std::string> moved;
  while (pushes < 5) {
    auto a = c.NextOf(8110);
    ASSERT_TRUE(a) << "after " << pushes << " pushes";
    EXPECT_EQ(a->answerId, 10000);
    EXPECT_EQ(a->body[0], 0);
    auto changes = Decode8110(zdx, *a, &full);
    EXPECT_FALSE(full);
    EXPECT_FALSE(changes.empty());
    for (auto& [code, r] : changes) {
      ASSERT_TRUE(held.count(code)) << code;
      if (V(r.nLast) != V(held[code].nLast)) moved.insert(code);
      EXPECT_GE(V(r.llNum1), V(held[code].llNum1)) << "volume only grows";
      held[code] = r;
    }
    ++pushes;
  }
  EXPECT_GT(moved.size(), 10u);

  c.Send(8110, 0x5000, 10000, List8110(0, 10000, 0, std::string(1, static_cast<char>(113))));
  ExpectNoMorePushes(c, server, 8110);
}

TEST(DemoServer, PricesOfAtLeastAHundredContractsChangeWithinAFewSeconds) {
  // The test paces the walk: eight rounds are four seconds at the demo run's rate.
  qpeer::DemoServer server(Options(3600 * 1000));
  DemoClient c(server.Port());
  int32_t id = 10000;
  for (uint8_t market : {113, 114, 115, 220}) {
    c.Send(8110, 0x5000, id, List8110(1, id, 0, std::string(1, static_cast<char>(market))));
    ++id;
  }
  auto whole = c.ReadToMarker();  // the four whole lists
  ASSERT_TRUE(whole);
  for (int i = 0; i < 8; ++i) server.PushNow();
  auto pushed = c.ReadToMarker();
  ASSERT_TRUE(pushed);
  std::vector<demotest::Answer> answers = std::move(*whole);
  answers.insert(answers.end(), pushed->begin(), pushed->end());
  std::map<int32_t, std::unique_ptr<Zdx>> decoders;
  std::map<std::string, int32_t> firstLast;
  std::set<std::string> moved;
  for (const auto& a : answers) {
    if (a.packId != 8110) continue;
    auto& zdx = decoders[a.answerId];
    if (!zdx) zdx = std::make_unique<Zdx>();
    bool full = false;
    for (auto& [code, r] : Decode8110(*zdx, a, &full)) {
      auto [it, fresh] = firstLast.emplace(code, V(r.nLast));
      if (!fresh && it->second != V(r.nLast)) moved.insert(code);
    }
  }
  EXPECT_EQ(firstLast.size(), 492u);
  EXPECT_GE(moved.size(), 100u);
}

TEST(DemoServer, SnapshotsAndCodeSetsArePushedWithTheirAnswerIds) {
  qpeer::DemoServer server(Options(100));
  DemoClient c(server.Port());
  // Snapshot: the snapshot id in the window field, 1 as the request id.
  c.Send(8111, 10000, 1, Codes8111(1, 10000, {{113, "cu2505"}}));
  // Code set of the futures link: request id 0.
  c.Send(8111, 0x5000, 0, Codes8111(1, 1, {{114, "m2505"}, {220, "IF2505"}, {115, "XX999"}}));
  std::set<std::string> snapCodes, setCodes;
  std::map<std::string, std::unique_ptr<Zdx>> decoders;
  for (int i = 0; i < 20; ++i) {
    auto a = c.NextOf(8111);
    ASSERT_TRUE(a);
    ASSERT_GE(a->body.size(), 4u);
    size_t at = 4;
    for (uint32_t k = 0; k < Get32(a->body, 0); ++k) {
      ASSERT_LE(at + 21, a->body.size());
      const std::string code(a->body.data() + at + 1);
      const uint32_t len = Get32(a->body, at + 17);
      ASSERT_LE(at + 21 + len, a->body.size());
      auto& zdx = decoders[code];
      if (!zdx) zdx = std::make_unique<Zdx>();
      domestic_derurir::CRawMultiQtS r{};
      EXPECT_TRUE((*zdx)->UncompressCRawMultiQtS(a->body.data() + at + 21, static_cast<int>(len), &r));
      EXPECT_GT(V(r.nLast), 0);
      (a->answerId == 1 ? snapCodes : setCodes).insert(code);
      at += 21 + len;
    }
  }
  EXPECT_EQ(snapCodes, (std::set<std::string>{"cu2505"}));
  EXPECT_EQ(setCodes, (std::set<std::string>{"IF2505", "m2505"}));

  // Unsubscribing the snapshot and sending an empty set end both.
  c.Send(8111, 10000, 1, Codes8111(0, 10000, {{113, "cu2505"}}));
  c.Send(8111, 0x5000, 0, Codes8111(0, 1, {}));
  ExpectNoMorePushes(c, server, 8111);
}

TEST(DemoServer, TicksContinueFromTheLastIndexSent) {
  qpeer::DemoServer server(Options(100));
  DemoClient c(server.Port());
  c.Send(8544, 0x5000, 20001, Ticks8544(1, 113, "cu2505", 50));
  uint64_t expectFirst = 0;
  int runs = 0;
  Zdx zdx;
  while (runs < 6) {
    auto a = c.NextOf(8544);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->answerId, 20001);
    ASSERT_EQ(Get32(a->body, 0), 1u);
    ASSERT_GE(a->body.size(), 34u);
    const uint32_t first = Get32(a->body, 26), len = Get32(a->body, 30);
    ASSERT_EQ(a->body.size(), 34u + len);
    domestic_derurir::SRawMultiMx* ticks = nullptr;
    int count = 0;
    ASSERT_TRUE(zdx->UncompressSRawMultiMxArrayEnhance(a->body.data() + 34, static_cast<int>(len), &ticks, &count));
    if (runs > 0) {
      EXPECT_EQ(first, expectFirst) << "no tick skipped or sent twice";
      EXPECT_GT(count, 0);
    }
    for (int k = 0; k < count; ++k) EXPECT_EQ(V(ticks[k].nDate), 20261217);
    expectFirst = first + static_cast<uint32_t>(count);
    ++runs;
  }
}

TEST(DemoServer, StockCodeSetsAreAnsweredThroughTheListCodecAndFreedWhenEmptied) {
  qpeer::DemoServer server(Options(100));
  DemoClient c(server.Port());
  std::string body;
  demotest::Put8(body, 1);
  demotest::Put32(body, 2);
  demotest::Put32(body, 0x0600001);
  demotest::Put32(body, 0x0123456);
  c.Send(720, 0x5000, 256, body);
  Vrq vrq;
  int full = 0, changes = 0;
  for (int i = 0; i < 4; ++i) {
    auto a = c.NextOf(720);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->answerId, 256);
    ASSERT_GE(a->body.size(), 9u);
    EXPECT_EQ(Get32(a->body, 0), 256u);  // the stream key
    const uint32_t len = Get32(a->body, 5);
    ASSERT_EQ(a->body.size(), 9u + len);
    SRawStockQtRec* out = nullptr;
    int count = 0;
    uint8_t isFull = 0;
    ASSERT_TRUE(vrq->UncompressStockQtList(a->body.data() + 9, static_cast<int>(len), &out, &count, &isFull));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(V(out[0].m_nKey), 0x0600001);
    (isFull ? full : changes) += 1;
    EXPECT_EQ(a->body[4], isFull ? 1 : 0);
  }
  EXPECT_EQ(full, 1);
  EXPECT_EQ(changes, 3);

  std::string empty;
  demotest::Put8(empty, 0);
  demotest::Put32(empty, 0);
  c.Send(720, 0x5000, 256, empty);
  std::optional<demotest::Answer> a;
  while ((a = c.NextOf(720)) && a->body[4] != 2) {
  }
  ASSERT_TRUE(a) << "the stream is freed with reset flag 2";
  EXPECT_EQ(Get32(a->body, 0), 256u);
  ExpectNoMorePushes(c, server, 720);
}

TEST(DemoServer, ANewLogonDropsTheConnectionsSubscriptions) {
  qpeer::DemoServer server(Options(100));
  DemoClient c(server.Port());
  c.Send(8110, 0x5000, 10000, List8110(1, 10000, 0, std::string(1, static_cast<char>(220))));
  ASSERT_TRUE(c.NextOf(8110));
  c.Send(8001, 0x1234, 0, std::string(85, '\0'));
  ASSERT_TRUE(c.NextOf(8001));
  ExpectNoMorePushes(c, server, 8110);
}

TEST(DemoServer, HostileRequestsAreIgnoredAndTheServerGoesOn) {
  qpeer::DemoServer server(Options(100));
  DemoClient c(server.Port());
  const std::string bigCount = [] {
    std::string b = List8110(1, 10000, 1, "");
    demotest::Put32(b, 0x7FFFFFFF);  // far more codes than follow
    demotest::Put8(b, 113);
    return b;
  }();
  const struct {
    int packId;
    std::string body;
  } cases[] = {
      {8110, ""}, {8110, std::string(5, '\1')}, {8110, List8110(1, 10000, 0, "")}, {8110, bigCount},
      {8111, std::string(3, '\1')}, {8111, Codes8111(1, 1, {{113, "cu2505"}}).substr(0, 20)},
      {8544, Ticks8544(1, 113, "cu2505", 5).substr(0, 30)}, {720, std::string(2, '\1')},
      {724, "\x01\xFF\xFF\xFF\x7F"}, {8110, List8110(1, 10001, 77, "whatever")},
  };
  for (const auto& k : cases) c.Send(k.packId, 1, 1, k.body);
  // A kind-1 list with a code that runs to the field's end without a zero finds nothing.
  std::string unterminated = List8110(1, 10002, 1, "");
  demotest::Put32(unterminated, 1);
  demotest::Put8(unterminated, 113);
  unterminated += "cu2505cu2505cu25";
  c.Send(8110, 1, 10002, unterminated);
  c.Send(8130, 1, 9, "");
  auto a = c.Next();
  // The market-0 request with no market byte and the big-count list answer nothing; the first answer is an
  // empty kind-1 list for the unterminated code or the periods.
  while (a && a->packId == 8110) {
    bool full = false;
    Zdx zdx;
    EXPECT_TRUE(Decode8110(zdx, *a, &full).empty());
    a = c.Next();
  }
  ASSERT_TRUE(a);
  EXPECT_EQ(a->packId, 8130);
}

}  // namespace
