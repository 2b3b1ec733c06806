// The paced query sender on the hand-moved clock: one query per 1,050 ms tick at most, the head kept
// until answered, retried on flow-control answers, given up at its sixth tick, duplicates folded.
#include <mutex>

#include "DerurirHarness.h"
#include "ManualClockTest.h"

using namespace DERURIR;

namespace {

::testing::Environment* const kClock = ::testing::AddGlobalTestEnvironment(new ManualClockEnvironment);

class PacedSender : public DerurirHarness {
 protected:
  void SetUp() override {
    DerurirHarness::SetUp();
    GetDerurirHooks().sendTradeRequest = [this](const DerurirUser&, uintptr_t, const std::string&, uint16_t funcNo,
                                                int requestId, int) {
      std::lock_guard lock(m);
      wire.emplace_back(funcNo, requestId);
      return 1;
    };
    GetDerurirHooks().postFundRefreshGuidance = [this](int l) {
      std::lock_guard lock(m);
      guidance.push_back(l);
    };
    CMessageControlWnd::InstallPacedSender();
    q = CMessageControlWnd::Instance();
  }
  void TearDown() override {
    CMessageControlWnd::UninstallPacedSender();
    DerurirHarness::TearDown();
  }

  std::vector<std::pair<int, int>> Wire() {
    std::lock_guard lock(m);
    return wire;
  }
  // One tick of the running timer; false when none came (the timer is not running).
  bool Tick() {
    const uint64_t before = CMessageControlWnd::TicksHandled();
    TestClock().Advance(CMessageControlWnd::kTickMs);
    return PollUntil([&] { return CMessageControlWnd::TicksHandled() > before; }, 60000);
  }
  void Answer(int funcNo, int requestId, int result) {
    RspInfo r;
    r.funcNo = funcNo;
    r.requestId = requestId;
    r.resultCode = result;
    q->DealWithResponse(r);
  }

  std::mutex m;
  std::vector<std::pair<int, int>> wire;  // function number, request id
  std::vector<int> guidance;
  CMessageControlWnd* q = nullptr;
};

}  // namespace

TEST_F(PacedSender, FirstQueryGoesAtOnceTheNextAtTheTickAfterItsAnswer) {
  auto* a = new RequestFT30001(1, {});
  auto* b = new RequestFT30009(1, {});
  const int ida = a->requestId, idb = b->requestId;
  EXPECT_EQ(q->PushMessageQueue(1, a), 1);
  EXPECT_EQ(q->PushMessageQueue(1, b), 1);
  EXPECT_EQ(Wire(), (std::vector<std::pair<int, int>>{{30001, ida}}));
  ASSERT_TRUE(Tick());  // not answered yet: nothing new goes out
  EXPECT_EQ(Wire().size(), 1u);
  Answer(30001, ida, 0);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Wire(), (std::vector<std::pair<int, int>>{{30001, ida}, {30009, idb}}));
  Answer(30009, idb, 0);
  ASSERT_TRUE(Tick());  // the queue empties: the timer stops
  EXPECT_EQ(q->QueueSize(), 0u);
  // Idle again: the next query goes at once.
  auto* c = new RequestFT30014(1, {});
  q->PushMessageQueue(1, c);
  EXPECT_EQ(Wire().size(), 3u);
  Answer(30014, c->requestId, 0);
  ASSERT_TRUE(Tick());
}

TEST_F(PacedSender, NeverTwoInOneTickNeverLostAndAnUnansweredHeadLeavesAtItsSixthTick) {
  std::vector<int> ids;
  for (RequestBase* r : std::initializer_list<RequestBase*>{new RequestFT30001(1, {}), new RequestFT30002(1, {}),
                                                            new RequestFT30011(1, {}), new RequestFT30013(1)}) {
    ids.push_back(r->requestId);
    q->PushMessageQueue(1, r);
  }
  size_t sends = Wire().size();
  for (int tick = 1; tick <= 5; ++tick) {
    ASSERT_TRUE(Tick());
    EXPECT_EQ(Wire().size(), sends) << "tick " << tick;
  }
  ASSERT_TRUE(Tick());  // sixth: given up, the next one goes
  EXPECT_EQ(Wire().size(), sends + 1);
  // The rest, answered at once: exactly one per tick, in order, none lost.
  for (size_t k = 1; k < ids.size(); ++k) {
    const auto w = Wire();
    ASSERT_EQ(w.size(), k + 1);
    EXPECT_EQ(w.back().second, ids[k]);
    Answer(w.back().first, ids[k], 0);
    sends = w.size();
    ASSERT_TRUE(Tick());
    EXPECT_LE(Wire().size(), sends + 1);
  }
  EXPECT_EQ(Wire().size(), ids.size());
}

TEST_F(PacedSender, WaitingDuplicatesAreFoldedAndMarginQueriesTakeTheNewestInstrument) {
  auto* head = new RequestFT30001(1, {});
  q->PushMessageQueue(1, head);
  auto* waiting = new RequestFT30002(1, {});
  const int waitingId = waiting->requestId;
  EXPECT_EQ(q->PushMessageQueue(1, waiting), 1);
  EXPECT_EQ(q->PushMessageQueue(2, new RequestFT30002(2, {})), 0);  // folded into the waiting one
  EXPECT_EQ(q->PushMessageQueue(1, new RequestFT30001(1, {})), 1);   // the sent one does not fold
  auto* m1 = new RequestFT30020(7, "m2505");
  EXPECT_EQ(q->PushMessageQueue(7, m1), 1);
  auto* m2 = new RequestFT30020(7, "rb2505");
  const int m2id = m2->requestId;
  EXPECT_EQ(q->PushMessageQueue(7, m2), 0);  // same window: takes the instrument and id
  EXPECT_EQ(m1->instrumentId, "rb2505");
  EXPECT_EQ(m1->requestId, m2id);
  EXPECT_EQ(q->PushMessageQueue(8, new RequestFT30020(8, "cu2505")), 1);  // another window and instrument
  EXPECT_EQ(q->QueueSize(), 5u);
  Answer(30001, head->requestId, 0);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Wire().back(), std::make_pair(30002, waitingId));
}

TEST_F(PacedSender, FlowControlAnswersResendUpToThreeTimesThenPointToTheGuidance) {
  auto* funds = new RequestFT30009(1, {});
  const int id = funds->requestId;
  q->PushMessageQueue(1, funds);
  for (int send = 1; send <= 3; ++send) {
    ASSERT_EQ(Wire().size(), static_cast<size_t>(send));
    EXPECT_EQ(Wire().back(), std::make_pair(30009, id));
    Answer(30009, id, send == 2 ? -3 : -2);
    ASSERT_TRUE(Tick());
  }
  EXPECT_EQ(Wire().size(), 3u);  // the third flow-control answer ends it
  {
    std::lock_guard lock(m);
    EXPECT_EQ(guidance, std::vector<int>{1});
  }
  EXPECT_EQ(q->QueueSize(), 0u);
  // An answer that matches no queued record changes nothing.
  Answer(30009, id + 1000, 0);
}

TEST_F(PacedSender, AfterAClearTheNextQueryWaitsForTheFirstTick) {
  q->PushMessageQueue(1, new RequestFT30001(1, {}));
  EXPECT_EQ(q->OnClearMessageQueue(), 1);
  EXPECT_EQ(q->QueueSize(), 0u);
  auto* next = new RequestFT30014(1, {});
  q->PushMessageQueue(1, next);
  EXPECT_EQ(Wire().size(), 1u);  // the cleared one only
  ASSERT_TRUE(Tick());
  ASSERT_EQ(Wire().size(), 2u);
  EXPECT_EQ(Wire().back(), std::make_pair(30014, next->requestId));
  Answer(30014, next->requestId, 0);
  ASSERT_TRUE(Tick());
}

TEST_F(PacedSender, NobodyOnLineQueuesNothingAndTheCallerStillGetsAnId) {
  TradeAnswerRegistry registry;
  auto& h = GetTradeAnswerHooks();
  h.anyUserOnLine = [this] { return online; };
  GetDerurirHooks().pushRequestMsg = [&](int owner, RequestBase* r) { return registry.PushRequestMsg(owner, r); };
  online = false;
  const int id = engine->Request_FT30001(1);
  EXPECT_GT(id, 0);
  EXPECT_EQ(q->QueueSize(), 0u);
  online = true;
  engine->Request_FT30001(1);
  EXPECT_EQ(q->QueueSize(), 1u);
  h.anyUserOnLine = nullptr;
  q->OnClearMessageQueue();
}
