// The trade history service on a loopback web peer, for an account logged on at the demo trade server:
// the enciphered requests, the pool of request objects, the dispatch of answers by status, and the
// records its parsers store and replace.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "HttpPeer.h"
#include "Marketcore/Digests.h"
#include "Marketcore/TradeHistoryInfo.h"
#include "SessionFixture.h"

namespace {

using DERURIR::TradeHistoryInfoInterface;

const std::string kBase = "/hist/tradeCenter/investorActual/";
const std::string kDeals = kBase + "tradeInfoController/listTradeInfo";
const std::string kOrders = kBase + "orderInfoController/listOrderInfo";
const std::string kSomeDays = kBase + "tradeInfoController/listSomeDaysTradeInfo";
const std::string kByDay = kBase + "tradeInfoController/listTradeInfoByTradingDay";
const std::string kMerged = kBase + "tradeInfoController/listTradeInfoMergeDate";

struct Heard {
  void On(const RspInfo& info) { got.push_back(info); }
  std::vector<RspInfo> got;
};

class TradeHistoryTest : public sessiontest::TradeSessionTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(web_.Start());
    extraSkeleton_ = "<trade_history_order_host><host name=\"h\" root=\"" + web_.Url("") +
                     "\" locate=\"/hist\"/></trade_history_order_host>\n";
    sessiontest::TradeSessionTest::SetUp();
    TradeHistoryInfoInterface::ReleaseInstance();
    GetTradeHistoryHooks().tradeMarketFromExchangeId = [](const std::string& ex, int) {
      return ex == "SHFE" ? 113 : ex == "DCE" ? 114 : -1;
    };
    GetTradeHistoryHooks().knownInstrument = [](const MarketCode& c) { return c.market == 113; };
    GetTradeHistoryHooks().marketNameByMarketId = [](int) { return std::wstring(L"上期所"); };
    ASSERT_NE(LogOn(L"800001", L"demo800001"), nullptr);
    H()->RegistDataReceiveCallback(1001, TradeHistoryInfoInterface::Callback(&deals_, &Heard::On), false);
    H()->RegistDataReceiveCallback(1002, TradeHistoryInfoInterface::Callback(&days_, &Heard::On), false);
  }
  void TearDown() override {
    TradeHistoryInfoInterface::ReleaseInstance();
    GetTradeHistoryHooks() = {};
    sessiontest::TradeSessionTest::TearDown();
  }
  static TradeHistoryInfoInterface* H() { return TradeHistoryInfoInterface::GetInstance(); }
  void Answer(const std::string& path, const std::string& body) {
    peers::ScriptedAnswer a;
    a.body = body;
    web_.Script(path, a);
  }
  static bool Wait(Heard& h, size_t n) { return PumpUntil([&] { return h.got.size() >= n; }, 60000); }

  peers::HttpPeer web_;
  Heard deals_, days_;
};

std::string Deal(const char* code, const char* direction, const char* offset, const char* time) {
  return std::string("{\"instrumentId\":\"") + code + "\",\"exchangeId\":\"SHFE\",\"direction\":\"" + direction +
         "\",\"offsetFlag\":\"" + offset + "\",\"price\":\"70000\",\"volume\":\"2\",\"tradeDateTime\":\"" + time +
         "\",\"userForceClose\":1,\"instrumentName\":\"沪铜\"}";
}

TEST_F(TradeHistoryTest, DealsAndOrdersAreFetchedAndKeptUntilTheNextSuccessfulAnswer) {
  Answer(kDeals, "{\"status\":1,\"msg\":\"ok\",\"result\":[" + Deal("cu2505", "1", "3", "20240105 09:31:02") + "," +
                     Deal("zz", "0", "9", "20240105") + "]}");
  EXPECT_EQ(H()->HistoryDeal("20240101", "20240105", 0, 9999), 1);
  ASSERT_TRUE(Wait(deals_, 1));
  EXPECT_EQ(deals_.got[0].resultCode, 1);
  EXPECT_EQ(deals_.got[0].requestId, 1);
  EXPECT_EQ(deals_.got[0].message, L"ok");

  const std::vector<peers::RecordedRequest> sent = web_.Recorded(kDeals);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Header("platform"), "pc");
  EXPECT_EQ(sent[0].Header("channelid"), "1");
  EXPECT_EQ(sent[0].Header("products"), "vz");
  rapidjson::Document wrapper;
  wrapper.Parse(sent[0].body.c_str());
  ASSERT_TRUE(wrapper.IsObject() && wrapper.HasMember("RequestBody"));
  EXPECT_EQ(AESEncrypt::DecryptJsonData(wrapper["RequestBody"].GetString(), GetTradeHistorySettings().bodyKey),
            R"({"token":"","deviceId":"","sessionId":"","brokerId":"9999","startDate":"20240101",)"
            R"("endDate":"20240105","investorId":"800001","pageNo":"0","pageSize":"9999"})");

  const auto& list = H()->GetTradeHistoryDealList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].directionOffsetText, L"卖出平今");
  EXPECT_EQ(list[0].tradeTimeText, L"2024-01-05 09:31:02");
  EXPECT_EQ(list[0].marketName, L"上期所");
  EXPECT_EQ(list[0].marketCode, MarketCode(113, "cu2505"));
  EXPECT_TRUE(list[0].tradeType.empty()) << "only the per-instrument lists derive a trade type";
  EXPECT_TRUE(DERURIR::IsTradeHistoryForceCloseOrder(list[0]));
  EXPECT_EQ(list[1].directionOffsetText, L"买入");
  EXPECT_EQ(list[1].tradeTimeText, L"20240105");

  // A server failure reaches the subscribers and keeps the list.
  Answer(kDeals, R"({"status":0,"msg":"busy","result":[]})");
  EXPECT_EQ(H()->HistoryDeal("20240101", "20240105", 0, 9999), 2);
  ASSERT_TRUE(Wait(deals_, 2));
  EXPECT_EQ(deals_.got[1].resultCode, 0);
  EXPECT_EQ(H()->GetTradeHistoryDealList().size(), 2u);

  Answer(kOrders, R"({"status":1,"msg":"","result":[{"instrumentId":"cu2505","exchangeId":"SHFE","direction":"0",
      "combOffsetFlag":"0","orderStatus":"5","orderSubmitStatus":"4","orderDateTime":"20240105 21:00:00"},
      {"orderStatus":"5","orderSubmitStatus":"3"},{"orderStatus":"b"}]})");
  EXPECT_EQ(H()->HistoryEntrust("20240101", "20240105", 0, 9999), 3);
  ASSERT_TRUE(PumpUntil([] { return H()->GetTradeHistoryEntrustList().size() == 3; }, 60000));
  const auto& orders = H()->GetTradeHistoryEntrustList();
  EXPECT_EQ(orders[0].statusText, L"废单");
  EXPECT_EQ(orders[0].directionOffsetText, L"买入开仓");
  EXPECT_EQ(orders[1].statusText, L"撤单");
  EXPECT_EQ(orders[2].statusText, L"未触发");

  // Objects are pooled: all three requests ran one after another on one object.
  EXPECT_EQ(H()->IdleObjects(), 1u);
  EXPECT_EQ(H()->BusyObjects(), 0u);
}

TEST_F(TradeHistoryTest, PerInstrumentListsAreReplacedPerInstrumentAndReset) {
  const auto day = [](const char* date, const std::string& deals) {
    return std::string("{\"tradeDate\":\"") + date + "\",\"detailNum\":1,\"data\":[" + deals + "]}";
  };
  Answer(kSomeDays, "{\"status\":0,\"msg\":\"\",\"result\":[" + day("20240104", Deal("cu2505", "0", "0", "x")) + "," +
                        day("20240105", Deal("cu2505", "1", "3", "y")) + "]}");
  EXPECT_GT(H()->ListSomeDaysTradeInfo("20240101", "20240105", "cu2505", "5"), 0);
  ASSERT_TRUE(Wait(days_, 1));
  const MarketCode cu(113, "cu2505");
  const auto& list = H()->GetDailyTradeHistoryInfoList(cu);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].data[0].tradeType, "1") << "buy open";
  EXPECT_EQ(list[1].data[0].tradeType, "3") << "sell close";

  // Days without deals change nothing; a day without a data array drops the whole answer.
  Answer(kSomeDays, "{\"status\":0,\"msg\":\"\",\"result\":[" + day("20240106", "") + "]}");
  H()->ListSomeDaysTradeInfo("20240101", "20240106", "cu2505", "5");
  ASSERT_TRUE(Wait(days_, 2));
  EXPECT_EQ(H()->GetDailyTradeHistoryInfoList(cu).size(), 2u);
  Answer(kSomeDays, R"({"status":0,"msg":"","result":[{"tradeDate":"20240106"}]})");
  H()->ListSomeDaysTradeInfo("20240101", "20240106", "cu2505", "5");
  ASSERT_TRUE(Wait(days_, 3));
  EXPECT_EQ(H()->GetDailyTradeHistoryInfoList(cu).size(), 2u);

  // By trading day: the later of two equal days stays.
  Answer(kByDay, "{\"status\":0,\"msg\":\"\",\"result\":[" + day("20240105", Deal("cu2505", "0", "0", "a")) + "," +
                     day("20240105", Deal("cu2505", "1", "1", "b")) + "]}");
  H()->ListTradeInfoByTradingDay("20240105", "cu2505");
  ASSERT_TRUE(PumpUntil([&] { return !H()->GetTradeHistoryDealListByTradeDay(cu, 20240105).data.empty(); }, 60000));
  EXPECT_EQ(H()->GetTradeHistoryDealListByTradeDay(cu, 20240105).data[0].tradeDateTime, "b");
  EXPECT_TRUE(H()->GetTradeHistoryDealListByTradeDay(cu, 20240104).tradeDate.empty());

  Answer(kMerged, R"({"status":0,"msg":"","result":[{"investroId":"800001","instrumentId":"cu2505",
      "exchangeId":"SHFE","tradeDate":"20240105","tradeType":"1"}]})");
  H()->ListTradeInfoMergeDate("cu2505");
  ASSERT_TRUE(PumpUntil([&] { return !H()->GetTradeHistoryDealInfoList(cu).empty(); }, 60000));
  EXPECT_EQ(H()->GetTradeHistoryDealInfoList(cu)[0].investorId, "800001");

  H()->ResetData();
  EXPECT_TRUE(H()->GetDailyTradeHistoryInfoList(cu).empty());
  EXPECT_TRUE(H()->GetTradeHistoryDealInfoList(cu).empty());
  EXPECT_EQ(H()->GetTradeHistoryDealList().size(), 0u);
}

TEST_F(TradeHistoryTest, AFailedTransferReachesTheSubscribersWithItsRequestId) {
  web_.Stop();
  const int id = H()->HistoryDeal("20240101", "20240105", 0, 9999);
  ASSERT_TRUE(Wait(deals_, 1));
  EXPECT_EQ(deals_.got[0].resultCode, -1);
  EXPECT_EQ(deals_.got[0].requestId, id);
  EXPECT_FALSE(deals_.got[0].message.IsEmpty());

  // Unregistering one of two equal subscriptions leaves the other.
  H()->RegistDataReceiveCallback(1001, TradeHistoryInfoInterface::Callback(&deals_, &Heard::On), false);
  H()->RegistDataReceiveCallback(1001, TradeHistoryInfoInterface::Callback(&deals_, &Heard::On), true);
  H()->HistoryDeal("20240101", "20240105", 0, 9999);
  ASSERT_TRUE(Wait(deals_, 2));
  PumpPending();
  EXPECT_EQ(deals_.got.size(), 2u);

  // Without a logged-on account nothing is sent.
  Module()->CloseAll();
  EXPECT_EQ(H()->HistoryDeal("20240101", "20240105", 0, 9999), 0);
}

}  // namespace
