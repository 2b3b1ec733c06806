// The demo market's packets decode, with our own decoders, back to the random walk's values.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "DemoClient.h"
#include "DemoDecoders.h"
#include "DemoMarket.h"
#include "DemoPackets.h"
#include "ListCompressIf.h"
#include "MultiCompressIf.h"
#include "VrqEncoders.h"

namespace {

using demotest::V;
using demotest::Vrq;
using demotest::Zdx;
using qpeer::DemoMarket;

DemoMarket Market(uint64_t seed = 5) {
  return DemoMarket(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/Data/Dict/varieties.csv")),
                    seed, 20261217);
}

template <class Raw>
void ExpectQuote(const Raw& r, const DemoMarket& m, int index, bool withCode = true) {
  const auto& in = m.Instruments()[static_cast<size_t>(index)];
  const auto& q = in.quote;
  // A snapshot's code travels beside it in the 8111 record, a list entry's inside the entry.
  if (withCode) {
    EXPECT_STREQ(r.szCode, in.code.c_str());
  }
  EXPECT_EQ(V(r.byMarket), static_cast<uint8_t>(in.market));
  EXPECT_EQ(V(r.nDate), m.TradeDate());
  EXPECT_EQ(V(r.nTime), q.time);
  EXPECT_EQ(V(r.nRefPrice), q.preClose);
  EXPECT_EQ(V(r.nOpen), q.open);
  EXPECT_EQ(V(r.nHigh), q.high);
  EXPECT_EQ(V(r.nLow), q.low);
  EXPECT_EQ(V(r.nLast), q.last) << in.code;
  EXPECT_EQ(V(r.nPriceA), q.average);
  EXPECT_EQ(V(r.nPriceB1), q.preSettle);
  EXPECT_EQ(V(r.nPriceB2), q.upperLimit);
  EXPECT_EQ(V(r.nPriceB3), q.lowerLimit);
  EXPECT_EQ(V(r.llNum1), q.volume);
  EXPECT_EQ(V(r.llNum2), q.amount);
  EXPECT_EQ(V(r.llNum3), q.outerVolume);
  EXPECT_EQ(V(r.llNum4), q.lastVolume);
  EXPECT_EQ(V(r.llNum5), q.openInterest);
  EXPECT_EQ(V(r.llNum6), q.preOpenInterest);
}

TEST(DemoPackets, QuoteListFullThenChangesDecodeToTheWalk) {
  DemoMarket m = Market();
  std::vector<int> members;
  for (size_t i = 0; i < m.Instruments().size(); ++i)
    if (m.Instruments()[i].market == 114) members.push_back(static_cast<int>(i));
  std::vector<domestic_derurir::CStdCacheQt> sent;
  for (int i : members) sent.push_back(qpeer::DemoRecord(m, i));
  Zdx zdx;
  const std::string full = qpeer::PackQuoteList(sent);
  ASSERT_FALSE(full.empty());
  domestic_derurir::CRawMultiQt* items = nullptr;
  int count = 0;
  bool isFull = false;
  ASSERT_TRUE(zdx->UncompressCRawMultiQtArray(full.data(), static_cast<int>(full.size()), &items, &count, &isFull));
  ASSERT_EQ(count, static_cast<int>(members.size()));
  EXPECT_TRUE(isFull);
  for (int k = 0; k < count; ++k) ExpectQuote(items[k], m, members[static_cast<size_t>(k)]);
  // The book: ask 5 down to ask 1, then bid 1 up to bid 5.
  const auto& q0 = m.Instruments()[static_cast<size_t>(members[0])].quote;
  EXPECT_EQ(V(items[0].nBook5Price[4]), q0.ask[0]);
  EXPECT_EQ(V(items[0].nBook5Price[5]), q0.bid[0]);
  EXPECT_EQ(V(items[0].llBook5Vol[9]), q0.bidVolume[4]);

  for (int round = 0; round < 5; ++round) {
    const std::vector<int> changed = m.Step(93000 + round * 3);
    std::vector<domestic_derurir::CStdCacheQt> now = sent;
    std::vector<int> index, expect;
    for (size_t k = 0; k < members.size(); ++k)
      if (std::count(changed.begin(), changed.end(), members[k])) {
        now[k] = qpeer::DemoRecord(m, members[k]);
        index.push_back(static_cast<int>(k));
        expect.push_back(members[k]);
      }
    ASSERT_FALSE(index.empty());
    const std::string diff = qpeer::PackQuoteChanges(now, sent, index);
    ASSERT_FALSE(diff.empty());
    EXPECT_LT(diff.size(), full.size());
    sent = now;
    ASSERT_TRUE(zdx->UncompressCRawMultiQtArray(diff.data(), static_cast<int>(diff.size()), &items, &count, &isFull));
    EXPECT_FALSE(isFull);
    ASSERT_EQ(count, static_cast<int>(expect.size()));
    for (int k = 0; k < count; ++k) ExpectQuote(items[k], m, expect[static_cast<size_t>(k)]);
  }
}

TEST(DemoPackets, SnapshotsDecodePerCodeWithTheirTenLevelRow) {
  DemoMarket m = Market();
  const int at = m.Find(220, "IF2505");
  ASSERT_GE(at, 0);
  Zdx zdx;  // one decoder per code, as the terminal keeps them
  for (int round = 0; round < 4; ++round) {
    const std::string packed = qpeer::PackSnapshot(qpeer::DemoSnapshot(m, at));
    ASSERT_FALSE(packed.empty());
    domestic_derurir::CRawMultiQtS r{};
    ASSERT_TRUE(zdx->UncompressCRawMultiQtS(packed.data(), static_cast<int>(packed.size()), &r));
    ExpectQuote(r, m, at, false);
    const auto& q = m.Instruments()[static_cast<size_t>(at)].quote;
    EXPECT_EQ(V(r.nBook10Price[9]), q.ask[0]);
    EXPECT_EQ(V(r.nBook10Price[5]), q.ask[4]);
    EXPECT_EQ(V(r.nBook10Price[10]), q.bid[0]);
    EXPECT_EQ(V(r.llBook10Vol[14]), q.bidVolume[4]);
    m.Step(100000 + round);
  }
}

TEST(DemoPackets, TicksDecodeWithTheirServerIndices) {
  DemoMarket m = Market();
  const int at = m.Find(115, "SR505");
  for (int step = 0; step < 30; ++step) m.Step(140000 + step);
  const auto& in = m.Instruments()[static_cast<size_t>(at)];
  ASSERT_GT(in.ticks.size(), 5u);
  const std::string packed = qpeer::PackTicks(in, 2);
  const std::string body = qpeer::Body8544({{115, in.code, m.TradeDate(), in.firstTickIndex + 2, packed}});
  // Body: count, then market, code, trade date, a spare byte, first index, length, ticks.
  ASSERT_EQ(demotest::Get32(body, 0), 1u);
  EXPECT_EQ(static_cast<uint8_t>(body[4]), 115);
  EXPECT_STREQ(body.c_str() + 5, "SR505");
  EXPECT_EQ(demotest::Get32(body, 21), 20261217u);
  EXPECT_EQ(demotest::Get32(body, 26), 2u);
  ASSERT_EQ(demotest::Get32(body, 30), packed.size());
  Zdx zdx;
  domestic_derurir::SRawMultiMx* ticks = nullptr;
  int count = 0;
  ASSERT_TRUE(zdx->UncompressSRawMultiMxArrayEnhance(body.data() + 34, static_cast<int>(packed.size()), &ticks, &count));
  ASSERT_EQ(count, static_cast<int>(in.ticks.size()) - 2);
  for (int k = 0; k < count; ++k) {
    const auto& t = in.ticks[static_cast<size_t>(k) + 2];
    EXPECT_EQ(V(ticks[k].nDate), t.date);
    EXPECT_EQ(V(ticks[k].nTime), t.time);
    EXPECT_EQ(V(ticks[k].nPrice), t.price);
    EXPECT_EQ(V(ticks[k].llVolume), t.volume);
    EXPECT_EQ(V(ticks[k].nNum1), t.openInterest);
    EXPECT_EQ(V(ticks[k].nNum2), t.interestChange);
    EXPECT_EQ(V(ticks[k].nNum3), t.side);
  }
}

TEST(DemoPackets, CodeSetListsDecodeThroughTheListCodec) {
  const std::vector<uint32_t> keys = {0x0123456u, 0x0600001u, 0x4000321u};
  for (int packId : {720, 724}) {
    Vrq vrq;
    std::vector<uint8_t> packet;
    std::vector<vrq::StockQtItem> stocks;
    std::vector<vrq::BlockQtItem> blocks;
    for (uint32_t k : keys) {
      stocks.push_back(qpeer::DemoStockItem(k, 0));
      blocks.push_back(qpeer::DemoBlockItem(k, 0));
    }
    packet = packId == 720 ? vrq_enc::Frame(vrq_enc::StockQtFull(stocks), false)
                           : vrq_enc::Frame(vrq_enc::BlockQtFull(blocks), false);
    std::string body = qpeer::Body720(77, 1, packet);
    ASSERT_EQ(demotest::Get32(body, 0), 77u);
    EXPECT_EQ(body[4], 1);
    ASSERT_EQ(demotest::Get32(body, 5), packet.size());
    for (uint32_t step = 1; step <= 3; ++step) {
      int count = 0;
      uint8_t full = 0;
      if (packId == 720) {
        SRawStockQtRec* out = nullptr;
        ASSERT_TRUE(vrq->UncompressStockQtList(body.data() + 9, static_cast<int>(packet.size()), &out, &count, &full));
        ASSERT_EQ(count, 3);
        for (int i = 0; i < count; ++i) {
          EXPECT_EQ(static_cast<uint32_t>(V(out[i].m_nKey)), keys[static_cast<size_t>(i)]);
          EXPECT_FLOAT_EQ(V(out[i].m_fPrice1[4]), static_cast<float>(stocks[static_cast<size_t>(i)].U32(29)) / 1000.0f);
        }
        std::vector<std::pair<vrq::StockQtItem, vrq::StockQtItem>> changes;
        for (auto& s : stocks) {
          const auto now = qpeer::DemoStockItem(s.U32(0), step);
          changes.push_back({s, now});
          s = now;
        }
        packet = vrq_enc::Frame(vrq_enc::StockQtChanges(changes), false);
      } else {
        SRawBlockQtRec* out = nullptr;
        ASSERT_TRUE(vrq->UncompressBlockQtList(body.data() + 9, static_cast<int>(packet.size()), &out, &count, &full));
        ASSERT_EQ(count, 3);
        for (int i = 0; i < count; ++i) {
          EXPECT_EQ(static_cast<uint32_t>(V(out[i].m_nKey)), keys[static_cast<size_t>(i)]);
          EXPECT_FLOAT_EQ(V(out[i].m_fPrice1[4]), static_cast<float>(blocks[static_cast<size_t>(i)].U32(22)) / 1000.0f);
        }
        std::vector<std::pair<vrq::BlockQtItem, vrq::BlockQtItem>> changes;
        for (auto& b : blocks) {
          const auto now = qpeer::DemoBlockItem(b.U32(0), step);
          changes.push_back({b, now});
          b = now;
        }
        packet = vrq_enc::Frame(vrq_enc::BlockQtChanges(changes), false);
      }
      EXPECT_EQ(full, step == 1 ? 1 : 0);
      body = qpeer::Body720(77, 0, packet);
    }
  }
}

TEST(DemoPackets, BaseInformationAndPeriodsNameEveryVariety) {
  const DemoMarket m = Market();
  const std::string xml = qpeer::DemoUnitXml(m, "abc");
  EXPECT_NE(xml.find("<root md5_key=\"abc\">"), std::string::npos);
  // Gold: variety 5 of market 113, prices in hundredths, 1000 grams a lot.
  EXPECT_NE(xml.find("<id>5</id>\n      <float_base>2</float_base>\n      <share_board_lot>1000</share_board_lot>\n"
                     "      <decimal>2</decimal>"),
            std::string::npos);
  const auto periods = qpeer::DemoPeriods8130(m);
  ASSERT_EQ(periods.size(), 4u);
  EXPECT_EQ(periods[0].market, 113);
  EXPECT_EQ(periods[0].tradeDate, 20261217u);
  ASSERT_EQ(periods[0].varieties.size(), 12u);
  // Copper trades from 21:00 the evening before to 01:00, then the day sessions.
  const auto& cu = periods[0].varieties[0];
  EXPECT_EQ(cu.number, 1);
  ASSERT_EQ(cu.periods.size(), 4u);
  EXPECT_EQ(cu.periods[0].start, 2612162100u);
  EXPECT_EQ(cu.periods[0].end, 2612170100u);
  EXPECT_EQ(cu.periods[3].end, 2612171500u);
  // A trade date on the first of a month reaches back into the month before.
  const DemoMarket jan(qpeer::ParseDemoVarieties("113,cu,沪铜,HT,4\n"), 1, 20270101);
  EXPECT_EQ(qpeer::DemoPeriods8130(jan)[0].varieties[0].periods[0].start, 2612312100u);
}

}  // namespace
