// The CTP store's frame on its own: the query queue and its bookkeeping, answer buffers, answer dispatch
// by function number, error texts, log lines, the statement and the logged-off reset.
#include <gtest/gtest.h>

#include "Marketcore/CtpTradeInterface.h"
#include "MessagePump.h"
#include "win/codepage.h"

namespace {

std::string Gbk(const char* utf8) { return win::WideToMultiByte(win::MultiByteToWide(utf8, CP_UTF8), 936); }

class CtpStoreTest : public ::testing::Test {
 protected:
  CtpStoreTest() { CtpTradeInterface::ReleaseInstance(); }
  ~CtpStoreTest() override { CtpTradeInterface::ReleaseInstance(); }
  static CtpTradeInterface* S() { return CtpTradeInterface::GetInstance(); }
};

TEST_F(CtpStoreTest, TheQueueSendsOneQueryAtATimeAndDropsDuplicatesByType) {
  S()->PushQryReqStruct(QRY_MARGIN_RATE, "rb2605", 0);
  S()->PushQryReqStruct(QRY_MARGIN_RATE, "cu2605", 0);  // same type waiting: dropped
  S()->PushQryReqStruct(QRY_ACCOUNT, "", 0);
  ASSERT_EQ(S()->QueueForTest().size(), 2u);
  QryStruct q;
  ASSERT_TRUE(S()->GetQueryReqDirty(q));
  EXPECT_EQ(q.type, QRY_MARGIN_RATE);
  EXPECT_EQ(q.argument, "rb2605");
  S()->SetQueryReqStart(QRY_MARGIN_RATE);
  EXPECT_FALSE(S()->GetQueryReqDirty(q)) << "one query in flight holds the queue";
  const int version = S()->GetTradeInfoVersion();
  S()->SetQueryReqFinish(QRY_MARGIN_RATE);
  EXPECT_EQ(S()->GetTradeInfoVersion(), version + 1);
  ASSERT_TRUE(S()->GetQueryReqDirty(q));
  EXPECT_EQ(q.type, QRY_ACCOUNT);
  // Finishing a type that is not queued still counts.
  S()->SetQueryReqFinish(QRY_TRADE);
  EXPECT_EQ(S()->GetTradeInfoVersion(), version + 2);
  // The entry form keeps what the caller gave, and is a duplicate the same way.
  QryStruct e;
  e.type = QRY_SETTLEMENT;
  e.argument = "20261217";
  e.requester = 77;
  e.notice = 5;
  S()->PushQryReqStruct(e);
  S()->PushQryReqStruct(e);
  const auto queue = S()->QueueForTest();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[1].requestId, 0);
  EXPECT_EQ(queue[1].notice, 5);
}

TEST_F(CtpStoreTest, RequestIdsRunFromOneToOneHundredThousand) {
  int first = S()->GenerateReqID();
  int previous = first;
  for (int i = 0; i < 100000; ++i) {
    const int id = S()->GenerateReqID();
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 100000);
    ASSERT_EQ(id, previous == 100000 ? 1 : previous + 1);
    previous = id;
  }
  EXPECT_EQ(previous, first);
}

TEST_F(CtpStoreTest, AnAnswerWithoutRecordsStillFinishesItsQuery) {
  S()->PushQryReqStruct(QRY_POSITION, "", 0);
  const int id = S()->QueueForTest()[0].requestId;
  S()->SetQueryReqStart(QRY_POSITION);
  S()->StoreRecvRspData(id, {}, true);
  S()->OnRecvRspData(id);
  EXPECT_TRUE(S()->QueueForTest().empty());
  EXPECT_EQ(S()->RecordBytesForTest(QRY_POSITION), 0u);
  // An answer under an id no query has is dropped; so is a buffer too short to name one.
  S()->PushQryReqStruct(QRY_ORDER, "", 0);
  S()->StoreRecvRspData(99999, {1, 2, 3}, true);
  S()->OnRecvRspData(99999);
  S()->DealRecvRspData({1, 0});
  EXPECT_EQ(S()->QueueForTest().size(), 1u);
}

TEST_F(CtpStoreTest, OrderAndTradeReturnsQueuePositionsAndFundsOncePerBatch) {
  S()->StoreRecvRtnData(CTP_RTN_ORDER, {1});
  S()->StoreRecvRtnData(CTP_RTN_TRADE, {2});
  S()->OnRecvRtnData();
  S()->OnRecvRtnData();  // the queue is empty now: nothing more
  EXPECT_EQ(S()->ReturnsForTest(CTP_RTN_ORDER), 1u);
  EXPECT_EQ(S()->ReturnsForTest(CTP_RTN_TRADE), 1u);
  const auto queue = S()->QueueForTest();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].type, QRY_POSITION);
  EXPECT_EQ(queue[1].type, QRY_ACCOUNT);
}

int g_calls = 0;
void CountCall(const RspInfo& r) { g_calls += r.funcNo == 10004 ? 1 : 100; }
void OtherCall(const RspInfo&) { g_calls += 1000; }

TEST_F(CtpStoreTest, AnswersReachTheCallbacksOfTheirFunctionNumber) {
  g_calls = 0;
  const vex::delegate<void(const RspInfo&)> count(&CountCall);
  S()->RegistDataReceiveCallback(10004, count, true);
  S()->RegistDataReceiveCallback(10004, count, false);  // twice: runs twice
  S()->RegistDataReceiveCallback(10005, vex::delegate<void(const RspInfo&)>(&OtherCall), true);
  S()->PushRspMsg(10004, 0, Gbk("转账成功"));
  S()->PushRspMsg(10006, 0, "");  // no callbacks: dropped
  S()->DealWithResponse();
  EXPECT_EQ(g_calls, 2);
  S()->UnRegistDataReceiveCallback(10004, count);
  S()->PushRspMsg(10004, 0, "");
  S()->DealWithResponse();
  EXPECT_EQ(g_calls, 3);
  std::vector<RspInfo> left;
  S()->GetRspMsg(left);
  EXPECT_TRUE(left.empty());
}

TEST_F(CtpStoreTest, ErrorCodesWithFixedTextsReplaceTheFrontsText) {
  CtpTradeInterface::ServicePhone() = "400-123";
  struct Case {
    int code;
    const char* given;
    const char* stored;
  } cases[] = {
      {30, "CTP:x", "平仓量超过持仓量"},
      {75, "CTP:x", "账号连续登录失败次数超过限制，登录被禁止，如需帮助，请联系客服：400-123"},
      {2001, "", "资金密码错误，忘记密码请联系客服：400-123"},
      {31, "CTP:资金不足", "CTP:资金不足"},
  };
  for (const Case& c : cases) {
    S()->SetErrorMsg(c.code, Gbk(c.given));
    int code = 0;
    std::string text;
    S()->GetErrorMsg(code, text);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(text, Gbk(c.stored)) << c.code;
  }
}

TEST_F(CtpStoreTest, LogLinesStatementsAndTheLoggedOffReset) {
  EXPECT_EQ(S()->GetLogMsg(), "");
  S()->PushLogMsg("a");
  S()->PushLogMsg("b");
  S()->PushLogMsg("c");
  EXPECT_EQ(S()->GetLogMsg(), "a\nb\nc");
  std::string text;
  EXPECT_EQ(S()->GetModifyPasswordSuccess(text), -1);
  // A statement in two pieces for one day; then one answer without records.
  S()->SetSettlementContent("20261217", "part1 ", false);
  EXPECT_FALSE(S()->IsSettlementContent());
  S()->SetSettlementContent("20261217", "part2", true);
  EXPECT_EQ(S()->GetSettlementContent(), "part1 part2");
  EXPECT_EQ(S()->GetSettlementContent("20261217"), "part1 part2");
  S()->SetSettlementContent("", "", true);
  EXPECT_TRUE(S()->IsSettlementContent());
  EXPECT_EQ(S()->GetSettlementContent(), "");
  EXPECT_EQ(S()->GetSettlementContent("20261216"), "");
  // Logging off clears the statement and both settlement flags; the investor stays.
  CThostFtdcInvestorField investor{};
  CtpSetText(investor.InvestorName, Gbk("演示"));
  S()->SetInvestor(investor);
  EXPECT_TRUE(S()->IsLogon());
  S()->SetQrySettlementConfirmed(true);
  S()->SetSettlementConfirmed(true);
  S()->SetLogon(false);
  EXPECT_FALSE(S()->IsSettlementContent());
  EXPECT_FALSE(S()->IsSettlementConfirmed());
  EXPECT_FALSE(S()->IsQrySettlementConfirmed());
  EXPECT_EQ(std::wstring(S()->GetInvestorName().GetString()), L"演示");
}

}  // namespace
