// The demo quote server on loopback, named by every server list, for end-to-end tests of the real quote
// connection module and quote center; the quote center and the K-line registry go at the end.
#pragma once

#include <memory>

#include "DemoServer.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteCenterKline.h"
#include "QuoteFixture.h"

namespace qtest {

class DemoLinkTest : public QuoteLinkTest {
 protected:
  void StartDemo(uint64_t seed, int32_t tradeDate, const std::string& varietiesPath = {}) {
    qpeer::DemoOptions options;
    options.seed = seed;
    options.tradeDate = tradeDate;
    options.varietiesPath = varietiesPath;
    options.pushMs = 100;
    demo = std::make_unique<qpeer::DemoServer>(options);
    std::vector<qpeer::SkeletonServer> servers;
    for (int kind : {1, 2, 3, 4, 5, 7, 8, 9, 10}) servers.push_back({kind, "demo", Addr(demo->Port())});
    WriteCloud(servers);
    WriteIpRange(demo->Port());
  }
  // Logged on to the futures link with the history link up: the quote center, or null after a failure.
  QuoteCenter* LogOn() {
    HqModule* hq = HqModule::GetInstance();
    QuoteCenter* center = QuoteCenter::GetInstance();
    hq->RegisterMessageWnd(center->GetHWnd());
    hq->SetLoginApp(1);
    hq->StartQuoteConnect(true);
    const bool up = PumpUntil([&] { return hq->IsLogin(QUOTE_SERVER_DERURIR) && hq->IsOnline(QUOTE_SERVER_HISTORY); }, 60000);
    EXPECT_TRUE(up) << DescribeLinks(hq);
    return up ? center : nullptr;
  }
  void TearDown() override {
    QuoteCenterKline::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
    QuoteLinkTest::TearDown();
    demo.reset();
  }

  std::unique_ptr<qpeer::DemoServer> demo;
};

}  // namespace qtest
