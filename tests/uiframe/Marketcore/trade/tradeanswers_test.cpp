// Gateway answers on the UI thread: callbacks per function number (order, duplicates, removal, changes
// from inside a callback), the handling of one received packet, and the queue hand-over of queries.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GlobalContext.h"
#include "GlobalEnvLite.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/TradeLog.h"
#include "win/path.h"

// The environment's own release step (Contextor).
void SetProcessEnvironment(CGlobalEnv* env);

namespace {

std::string g_order;

struct Listener {
  explicit Listener(char n) : name(n) {}
  void Hear(const RspInfo& info) {
    g_order += name;
    last = info;
  }
  char name;
  RspInfo last;
};

void FreeHear(const RspInfo&) { g_order += 'F'; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A packet whose JSON is "<funcNo>"; the parser hook reads the number back and counts its calls.
struct Packet {
  explicit Packet(int funcNo) : text(std::to_string(funcNo)) {
    env.data = text.c_str();
    env.length = static_cast<uint32_t>(text.size());
    env.funcNo = static_cast<uint16_t>(funcNo);
    env.requestId = 77;
  }
  std::string text;
  tagTradeRequestResponse env;
};

struct Query : RequestBase {
  explicit Query(int* deaths) : deaths(deaths) {
    msgId = "30001";
    requestId = 9;
  }
  ~Query() override { ++*deaths; }
  int* deaths;
};

class TradeAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_order.clear();
    TradeAnswerHooks& h = GetTradeAnswerHooks();
    h = TradeAnswerHooks{};
    h.frameStanding = [this] { return standing; };
    h.parseDerurirData = [this](const tagTradeRequestResponse& env, RspInfo& info) {
      ++parsed;
      info.requestId = env.requestId;
      info.funcNo = std::atoi(std::string(env.data, env.length).c_str());
      info.message = L"ok";
      return parseResult;
    };
    h.pacedWindowExists = [this] { return windowExists; };
    h.dealWithResponse = [this](RspInfo info) { windowSaw.push_back(info.funcNo); };
  }
  void TearDown() override { GetTradeAnswerHooks() = TradeAnswerHooks{}; }

  TradeAnswerRegistry reg;
  int standing = 1;
  int parsed = 0;
  int parseResult = 1;
  bool windowExists = true;
  std::vector<int> windowSaw;
};

TEST_F(TradeAnswersTest, CallbacksRunOldestFirstAndDuplicatesRunTwice) {
  Listener a('A'), b('B'), c('C');
  reg.RegistDataReceiveCallback(30001, TradeAnswerDelegate(&a, &Listener::Hear), false);
  reg.RegistDataReceiveCallback(30001, TradeAnswerDelegate(&b, &Listener::Hear), false);
  reg.RegistDataReceiveCallback(30001, TradeAnswerDelegate(&a, &Listener::Hear), false);
  reg.RegistDataReceiveCallback(30002, TradeAnswerDelegate(&c, &Listener::Hear), false);
  reg.RegistDataReceiveCallback(30001, TradeAnswerDelegate(&FreeHear), false);

  Packet p(30001);
  reg.OnTradeRequestResponse(&p.env);
  reg.OnTradeRequestResponse(&p.env);
  EXPECT_EQ(g_order, "ABAFABAF");
  EXPECT_EQ(a.last.requestId, 77);
  EXPECT_EQ(a.last.message, L"ok");

  // One removal takes the newest equal subscription only: A still runs once, before B.
  g_order.clear();
  reg.RegistDataReceiveCallback(30001, TradeAnswerDelegate(&a, &Listener::Hear), true);
  reg.OnTradeRequestResponse(&p.env);
  EXPECT_EQ(g_order, "ABF");
  EXPECT_EQ(reg.SubscriptionCount(30001), 3u);
}

TEST_F(TradeAnswersTest, RemovalNeedsAnEqualSubscription) {
  Listener a('A'), other('O'), b('B');
  reg.RegistDataReceiveCallback(10001, TradeAnswerDelegate(&a, &Listener::Hear), false);
  TradeAnswerDelegate pair(&a, &Listener::Hear);
  pair += TradeAnswerDelegate(&b, &Listener::Hear);
  reg.RegistDataReceiveCallback(10001, pair, false);

  struct Case {
    const char* what;
    int funcNo;
    TradeAnswerDelegate callback;
    size_t left;
  };
  TradeAnswerDelegate reversed(&b, &Listener::Hear);
  reversed += TradeAnswerDelegate(&a, &Listener::Hear);
  const std::vector<Case> cases = {
      {"same member of another object", 10001, TradeAnswerDelegate(&other, &Listener::Hear), 2},
      {"a free function never registered", 10001, TradeAnswerDelegate(&FreeHear), 2},
      {"a number never registered", 20001, TradeAnswerDelegate(&a, &Listener::Hear), 2},
      {"one part of a two-callback subscription", 10001, TradeAnswerDelegate(&b, &Listener::Hear), 2},
      {"the two callbacks in the other order", 10001, reversed, 2},
      {"the whole two-callback subscription", 10001, pair, 1},
      {"the single subscription", 10001, TradeAnswerDelegate(&a, &Listener::Hear), 0},
  };
  for (const Case& c : cases) {
    reg.UnRegistDataReceiveCallback(c.funcNo, c.callback);
    EXPECT_EQ(reg.SubscriptionCount(10001), c.left) << c.what;
  }
  EXPECT_FALSE(reg.HasEntry(20001)) << "removal makes no entry";
  EXPECT_TRUE(reg.HasEntry(10001)) << "an emptied entry stays";
}

TEST_F(TradeAnswersTest, CallbacksMayChangeTheirOwnNumbersList) {
  struct SelfRemover {
    TradeAnswerRegistry* reg;
    Listener* later;
    void Hear(const RspInfo&) {
      g_order += 'S';
      reg->UnRegistDataReceiveCallback(40001, TradeAnswerDelegate(this, &SelfRemover::Hear));
      reg->UnRegistDataReceiveCallback(40001, TradeAnswerDelegate(later, &Listener::Hear));
      reg->RegistDataReceiveCallback(40001, TradeAnswerDelegate(&FreeHear), false);
    }
  };
  Listener first('A'), later('L');
  SelfRemover s{&reg, &later};
  reg.RegistDataReceiveCallback(40001, TradeAnswerDelegate(&first, &Listener::Hear), false);
  reg.RegistDataReceiveCallback(40001, TradeAnswerDelegate(&s, &SelfRemover::Hear), false);
  reg.RegistDataReceiveCallback(40001, TradeAnswerDelegate(&later, &Listener::Hear), false);
  Packet p(40001);
  reg.OnTradeRequestResponse(&p.env);
  EXPECT_EQ(g_order, "AS") << "a removed subscription that has not run yet is skipped; an added one waits";
  g_order.clear();
  reg.OnTradeRequestResponse(&p.env);
  EXPECT_EQ(g_order, "AF");
}

TEST_F(TradeAnswersTest, PacketsThatAreNotHandled) {
  Listener a('A');
  reg.RegistDataReceiveCallback(30001, TradeAnswerDelegate(&a, &Listener::Hear), false);
  Packet p(30001);
  tagTradeRequestResponse empty = p.env;
  empty.length = 0;
  tagTradeRequestResponse noData = p.env;
  noData.data = nullptr;
  for (const tagTradeRequestResponse* env : {static_cast<const tagTradeRequestResponse*>(nullptr),
                                             static_cast<const tagTradeRequestResponse*>(&empty),
                                             static_cast<const tagTradeRequestResponse*>(&noData)})
    reg.OnTradeRequestResponse(env);
  standing = 0;  // the frame is being released
  reg.OnTradeRequestResponse(&p.env);
  EXPECT_EQ(parsed, 0);
  EXPECT_TRUE(windowSaw.empty());
  EXPECT_EQ(g_order, "");
}

TEST_F(TradeAnswersTest, FailedParsesStillReachTheWindowAndTheCallbacks) {
  Listener a('A');
  reg.RegistDataReceiveCallback(30003, TradeAnswerDelegate(&a, &Listener::Hear), false);
  parseResult = 0;
  Packet p(30003), nobody(30004);
  reg.OnTradeRequestResponse(&p.env);
  reg.OnTradeRequestResponse(&nobody.env);
  EXPECT_EQ(parsed, 2) << "an answer nobody subscribed to still updates the protocol's stores";
  EXPECT_EQ(windowSaw, (std::vector<int>{30003, 30004}));
  EXPECT_EQ(g_order, "A");
  windowExists = false;
  reg.OnTradeRequestResponse(&p.env);
  EXPECT_EQ(g_order, "AA") << "answers reach the callbacks without the paced query window";
  EXPECT_EQ(windowSaw.size(), 2u);
}

TEST_F(TradeAnswersTest, QueuedQueriesAreAlwaysTakenOver) {
  TradeAnswerHooks& h = GetTradeAnswerHooks();
  int deaths = 0;
  bool online = false;
  std::vector<std::pair<int, RequestBase*>> queued;
  h.anyUserOnLine = [&] { return online; };
  h.pushMessageQueue = [&](int tag, RequestBase* r) {
    queued.emplace_back(tag, r);
    return 5;
  };
  int cleared = 0;
  h.clearMessageQueue = [&] { ++cleared; };

  // The log lives beside the program and grows across runs: only this call's lines count.
  const std::string logPath = win::ToNativePath(CTradeLog::GetInstance()->CurrentPath());
  const std::string before = ReadAll(logPath);
  EXPECT_EQ(reg.PushRequestMsg(3, new Query(&deaths)), 0);
  EXPECT_EQ(deaths, 1) << "offline: freed";
  const std::string all = ReadAll(logPath);
  ASSERT_GE(all.size(), before.size());
  const std::string text = all.substr(before.size());
  EXPECT_NE(text.find("PushRequestMsg msgid: 30001, requestid : 9"), std::string::npos);
  EXPECT_NE(text.find("PushRequestMsg error , offline"), std::string::npos);

  online = true;
  EXPECT_EQ(reg.PushRequestMsg(3, new Query(&deaths)), 5);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].first, 3);
  EXPECT_EQ(deaths, 1) << "queued: the window owns it";
  delete queued[0].second;

  windowExists = false;
  EXPECT_EQ(reg.PushRequestMsg(3, new Query(&deaths)), 0);
  EXPECT_EQ(deaths, 3) << "no window: freed";
  reg.ClearSendingTradeMessage();
  EXPECT_EQ(cleared, 0);
  windowExists = true;
  reg.ClearSendingTradeMessage();
  EXPECT_EQ(cleared, 1);
}

// Without a frame check installed, the environment's release flag decides: only 1 means the frame stands.
TEST(TradeAnswersFrameTest, AnswersNeedTheFrameReleaseFlagSetToOne) {
  GetTradeAnswerHooks() = TradeAnswerHooks{};
  int parsed = 0;
  GetTradeAnswerHooks().parseDerurirData = [&](const tagTradeRequestResponse&, RspInfo& info) {
    ++parsed;
    info.funcNo = 10001;
    return 1;
  };
  EXPECT_EQ(CheckFrameStanding(), 0) << "no environment";
  CComPtr<CGlobalEnv> env(static_cast<CGlobalEnv*>(new CGlobalEnvLite));
  EXPECT_EQ(CheckFrameStanding(), 0) << "no flag";
  const auto setFlag = [&](int value) {
    CComPtr<CPackager<int>> flag(new CPackager<int>);
    flag->m_data = value;
    env->AccessContext(CONTEXT_FRAME_RELEASE_FLAG, CONTEXT_FRAME_RELEASE_FLAG, __FILE__, __LINE__, flag);
  };
  TradeAnswerRegistry reg;
  Listener a('A');
  reg.RegistDataReceiveCallback(10001, TradeAnswerDelegate(&a, &Listener::Hear), false);
  Packet p(10001);
  g_order.clear();
  struct Step {
    int flag;
    int standing;
    const char* order;
  };
  for (const Step& s : std::vector<Step>{{1, 1, "A"}, {0, 0, "A"}, {2, 0, "A"}, {1, 1, "AA"}}) {
    setFlag(s.flag);
    EXPECT_EQ(CheckFrameStanding(), s.standing) << s.flag;
    reg.OnTradeRequestResponse(&p.env);
    EXPECT_EQ(g_order, s.order) << s.flag;
  }
  EXPECT_EQ(parsed, 2);
  env.Release();
  SetProcessEnvironment(nullptr);
  GetTradeAnswerHooks() = TradeAnswerHooks{};
}

}  // namespace
