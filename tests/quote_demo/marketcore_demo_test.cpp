// Headless end to end: the real quote connection module and quote center, connected over loopback to the
// demo quote server, log on, subscribe the quotes of every contract of the demo dictionary and see their
// prices move.
#include "QuoteFixture.h"

#include <map>
#include <set>

#include "DemoServer.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteRecords.h"

namespace {

using qtest::Addr;

class MarketcoreDemoTest : public qtest::QuoteLinkTest {
 protected:
  void TearDown() override {
    QuoteCenter::ReleaseInstance();
    QuoteLinkTest::TearDown();
  }

  // Every server list names the demo server, as the shipped lists do for 127.0.0.1:17400; the real quote
  // center is the module's message window.
  HqModule* ConnectTo(qpeer::DemoServer& demo) {
    std::vector<qpeer::SkeletonServer> servers;
    for (int kind : {1, 2, 3, 4, 5, 7, 8, 9, 10}) servers.push_back({kind, "demo", Addr(demo.Port())});
    WriteCloud(servers);
    WriteIpRange(demo.Port());
    HqModule* hq = HqModule::GetInstance();
    hq->RegisterMessageWnd(QuoteCenter::GetInstance()->GetHWnd());
    hq->SetLoginApp(1);
    hq->StartQuoteConnect(true);
    return hq;
  }
};

TEST_F(MarketcoreDemoTest, PricesOfAtLeastAHundredInstrumentsChangeWithinAFewSeconds) {
  qpeer::DemoOptions options;
  options.seed = 17;
  options.pushMs = 3600 * 1000;  // the test paces the walk
  qpeer::DemoServer demo(options);
  ASSERT_EQ(demo.InstrumentCount(), 492u);
  HqModule* hq = ConnectTo(demo);
  QuoteCenter* center = QuoteCenter::GetInstance();
  ASSERT_TRUE(PumpUntil([&] { return hq->IsLogin(QUOTE_SERVER_DERURIR); }, 60000)) << DescribeLinks(hq);

  // The quotes of every contract the demo dictionary lists, as a quote view asks for them.
  const qpeer::DemoMarket names(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(qpeer::DefaultVarietiesPath())), 1,
                                20261217);
  std::vector<MarketCode> codes;
  for (const auto& in : names.Instruments()) codes.push_back(MarketCode(in.market, in.code));
  const long container = 0x30000100;
  const uint32_t request = center->RequestCodeRecord(container, codes);

  std::map<std::string, double> first;
  std::set<std::string> moved;
  auto look = [&] {
    for (const MarketCode& c : codes) {
      StockInfo* s = center->GetStock(c);
      if (!s || !s->snapshot || s->snapshot->last <= 0) continue;
      const auto [it, fresh] = first.emplace(c.code, s->snapshot->last);
      if (!fresh && it->second != s->snapshot->last) moved.insert(c.code);
    }
    return moved.size() >= 100;
  };
  // The whole answer brings each contract's price; then eight rounds, four seconds at the demo run's rate of
  // 500 ms, move them.
  ASSERT_TRUE(PumpUntil([&] {
    look();
    return first.size() >= 400;
  }, 60000)) << first.size() << " contracts priced";
  for (int i = 0; i < 8; ++i) demo.PushNow();
  EXPECT_TRUE(PumpUntil(look, 60000)) << moved.size() << " of " << first.size() << " contracts moved";
  center->CancelRequestQuoteRecord(request, container);
}

// The history link logs on with 1006 and carries requests, but has no logged-on state: its logon answer
// only names the server's inner address, so IsLogin stays false for it while the futures link reports true.
TEST_F(MarketcoreDemoTest, TheHistoryLinkIsAnsweredWithoutALoggedOnState) {
  qpeer::DemoServer demo(qpeer::DemoOptions{});
  HqModule* hq = ConnectTo(demo);
  const auto logText = [&] { return TradeLogText(); };
  const auto logons = [&] {
    size_t n = 0;
    for (const qpeer::Request& r : demo.Requests()) n += r.packId == 1006;
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] {
    return hq->IsLogin(QUOTE_SERVER_DERURIR) && hq->IsOnline(QUOTE_SERVER_HISTORY) &&
           logText().find("history inner ip 127.0.0.1") != std::string::npos;
  }, 60000)) << DescribeLinks(hq);
  EXPECT_EQ(logons(), 1u);
  EXPECT_FALSE(hq->IsLogin(QUOTE_SERVER_HISTORY));

  // Another packet on the link goes out and is answered all the same.
  QuotePacketWriter w;
  w.Zeros(150);
  const auto packet = w.Finish(1006, 0, 1);
  tagSendQuoteRequest2 r{packet.data(), static_cast<uint16_t>(packet.size()), 1006, 1006, QUOTE_SERVER_HISTORY};
  EXPECT_TRUE(hq->RequestQuote(&r));
  EXPECT_TRUE(PumpUntil([&] {
    const std::string text = logText();
    const size_t first = text.find("history inner ip 127.0.0.1");
    return text.find("history inner ip 127.0.0.1", first + 1) != std::string::npos;
  }, 60000));
  EXPECT_EQ(logons(), 2u);
  EXPECT_FALSE(hq->IsLogin(QUOTE_SERVER_HISTORY));
}

}  // namespace
