// The trade session core against the demo trade server: an account logs on through the verify answer and
// the investor, instrument, option and settlement-confirmation steps; re-logons skip what is still fresh; a
// second account becomes current; a refused password, a lost link with its token re-logon, and the trade
// receiving window's routing of message 1124.
#include <gtest/gtest.h>

#include "SessionFixture.h"

namespace {

using namespace sessiontest;

TEST_F(TradeSessionTest, AnAccountLogsOnThroughEveryStep) {
  // Subscribed after the module's own handler: run after it, oldest first.
  Listener a("A"), b("B");
  CTradeCoperationImpl* trade = CTradeCoperationImpl::GetInstance();
  Module();
  trade->RegistDataReceiveCallback(30013, TradeAnswerDelegate(&a, &Listener::Hear), false);
  trade->RegistDataReceiveCallback(30013, TradeAnswerDelegate(&b, &Listener::Hear), false);

  TradeUserInfo* u = LogOn(L"800001", L"demo800001");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(Module()->IsUserOnLine(L"800001"), 1);
  EXPECT_EQ(Module()->User(nullptr), u) << "the account that logged on is current";
  EXPECT_FALSE(Module()->IsInLogonProcess());

  EXPECT_EQ(Requests(), (std::vector<int>{10001, 30003, 30013, 30025, 30008, 30015}));
  EXPECT_EQ(window_.notices, (std::vector<int>{6, 7, 16, 8, 5}));
  EXPECT_EQ(window_.texts.back(), L"登录成功");
  EXPECT_EQ(window_.Count(WM_TRADE_LOGON_OK), 1u);
  EXPECT_EQ(window_.Count(WM_TRADE_LOGON_FAILED), 0u);

  // What the answers left on the account and in the customer-name store.
  EXPECT_EQ(u->frontId, 1);
  EXPECT_GT(u->sessionId, 0);
  EXPECT_EQ(u->maxOrderRef, 1);
  EXPECT_TRUE(u->password.empty()) << "the password is dropped once the log-in answered";
  EXPECT_EQ(u->brokerId, "9999");
  EXPECT_EQ(u->customerName, WideToGbk(L"演示800001"));
  EXPECT_EQ(TradeModule::ReadKHMCInLocalFile(L"800001"), WideToGbk(L"演示800001"));

  // The receiving window reacted to the logon (command 7): page broadcasts, trading rights, and every
  // logon notice went to the pages twice (the module's own broadcast and the window's code 15).
  EXPECT_EQ(CountBroadcasts(23, reinterpret_cast<LPARAM>(u)), 1u);
  EXPECT_EQ(CountBroadcasts(25, reinterpret_cast<LPARAM>(u)), 1u);
  EXPECT_EQ(std::count_if(broadcasts_.begin(), broadcasts_.end(), [](const Broadcast& x) { return x.command == 31; }),
            10);
  const auto has = [](const std::string& e) { return std::find(g_events.begin(), g_events.end(), e) != g_events.end(); };
  EXPECT_TRUE(has("right 800001"));
  EXPECT_TRUE(has("dialog 43"));
  EXPECT_TRUE(has("push-registration 800001"));
  const auto at = std::find(g_events.begin(), g_events.end(), "notice 16");
  ASSERT_NE(at, g_events.end());
  ASSERT_LE(at + 3, g_events.end());
  EXPECT_EQ(*(at + 1), "A");
  EXPECT_EQ(*(at + 2), "B");
}

TEST_F(TradeSessionTest, ARelogonSkipsFreshStepsAndASecondAccountBecomesCurrent) {
  TradeUserInfo* first = LogOn(L"800001", L"demo800001");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(Module()->IsUserOnLine(L"800001"), 1);
  const int firstTimer = first->relogonTimer;

  Module()->Logoff(L"800001");
  EXPECT_EQ(Module()->User(L"800001"), nullptr) << "a user log-off closes the account";
  EXPECT_EQ(Module()->User(nullptr), nullptr);
  EXPECT_EQ(CountBroadcasts(24, reinterpret_cast<LPARAM>(first)), 1u) << "command 12 reached the receiving window";
  EXPECT_EQ(window_.notices.back(), 9);
  EXPECT_EQ(window_.texts.back(), L"");

  // Name known, code tables fresh, settlement confirmed for the trading day in this process.
  const size_t sent = server_->Bodies().size();
  window_.notices.clear();
  TradeUserInfo* again = LogOn(L"800001", L"demo800001");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Module()->IsUserOnLine(L"800001"), 1);
  EXPECT_EQ(Requests(sent), std::vector<int>{10001});
  EXPECT_EQ(window_.notices, std::vector<int>{5});

  // Names are matched without regard to case; a logon of an account on line only repeats 1617.
  const size_t oks = window_.Count(WM_TRADE_LOGON_OK);
  EXPECT_EQ(Module()->Logon(window_.m_hWnd, L"800001", L"x"), again);
  ASSERT_TRUE(PumpUntil([&] { return window_.Count(WM_TRADE_LOGON_OK) > oks; }, kWaitMs));
  EXPECT_EQ(Module()->Logon(nullptr, L"800003", L"x"), nullptr);
  EXPECT_EQ(Module()->User(L"800003"), nullptr);

  const size_t sent2 = server_->Bodies().size();
  TradeUserInfo* second = LogOn(L"800002", L"demo800002");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Module()->IsUserOnLine(L"800002"), 1);
  EXPECT_EQ(Requests(sent2), (std::vector<int>{10001, 30003, 30013, 30025, 30008, 30015}));
  EXPECT_EQ(Module()->User(nullptr), second);
  EXPECT_EQ(CountBroadcasts(23, reinterpret_cast<LPARAM>(second)), 1u);
  std::vector<TradeUserInfo*> all;
  Module()->GetAllUser(all);
  EXPECT_EQ(all, (std::vector<TradeUserInfo*>{again, second}));
  EXPECT_GT(second->relogonTimer, firstTimer) << "timer ids are never reused";
  EXPECT_EQ(second->stepTimer, second->relogonTimer + 2) << "three consecutive timer ids per account";

  // Closing any account leaves no current account.
  Module()->Close(L"800001");
  EXPECT_EQ(Module()->User(nullptr), nullptr);
  EXPECT_EQ(Module()->IsUserOnLine(L"800002"), 1);
}

TEST_F(TradeSessionTest, ARefusedPasswordEndsTheLogon) {
  TradeUserInfo* u = LogOn(L"800001", L"wrong");
  EXPECT_EQ(u, nullptr) << "the account is closed";
  EXPECT_EQ(window_.notices, std::vector<int>{9});
  EXPECT_EQ(window_.texts.back(), L"登录失败");
  EXPECT_EQ(window_.posted, (std::vector<UINT>{WM_TRADE_LOGON_CODE3, WM_TRADE_LOGON_FAILED}));
  EXPECT_EQ(std::count_if(g_events.begin(), g_events.end(), [](const std::string& e) { return e.rfind("box", 0) == 0; }),
            0)
      << "code 3 shows no message box";
  EXPECT_EQ(Requests(), std::vector<int>{10001});
}

TEST_F(TradeSessionTest, ALostLinkLogsOnAgainWithTheSessionToken) {
  TradeUserInfo* u = LogOn(L"800001", L"demo800001");
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(Module()->IsUserOnLine(L"800001"), 1);
  const size_t sent = server_->Bodies().size();
  broadcasts_.clear();
  g_events.clear();

  server_->LastSession()->Close();
  // Error kind 1, log-off, then the re-logon timer's first attempt after 3 seconds. The re-logon is the
  // module's own: its notices reach the pages, not the login dialog.
  ASSERT_TRUE(PumpUntil([&] { return window_.Count(WM_TRADE_LOGON_FAILED) > 0; }, kWaitMs));
  const auto noticeKinds = [&] {
    std::vector<int> kinds;
    for (const Broadcast& b : broadcasts_)
      if (b.command == 31) kinds.push_back(b.noticeKind);
    return kinds;
  };
  ASSERT_TRUE(PumpUntil(
      [&] {
        const std::vector<int> k = noticeKinds();
        return std::find(k.begin(), k.end(), 5) != k.end();
      },
      kWaitMs));
  EXPECT_EQ(Module()->User(L"800001"), u) << "the account record survives the re-logon";
  EXPECT_EQ(Module()->IsUserOnLine(L"800001"), 1);
  EXPECT_EQ(u->relogonCount, 0);
  EXPECT_TRUE(u->autoRelogon);
  EXPECT_EQ(Requests(sent), std::vector<int>{10001});
  rapidjson::Document d;
  d.Parse(server_->Bodies().back().c_str());
  EXPECT_EQ(Text(d, "Password"), "");
  EXPECT_FALSE(Text(d, "Token").empty());
  // No notice 9: a re-logon was due. The lost link was told as an offline notice (kind 3), the automatic
  // success as kind 4.
  EXPECT_EQ(noticeKinds(), (std::vector<int>{4, 4, 5, 5}));
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "offline 3"), g_events.end());
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "offline 4"), g_events.end());
}

TEST_F(TradeSessionTest, TheReceivingWindowRoutesEveryCommand) {
  CTradeCoperationImpl* trade = CTradeCoperationImpl::GetInstance();
  ASSERT_NE(trade->GetTradeRecDataHwnd(), nullptr);
  struct Case {
    int command;
    int kind;  // notice kind for 9 and 15; -1 for none
    std::vector<std::string> events;
    std::vector<unsigned> broadcasts;
  };
  const std::vector<Case> cases = {
      {9, 1, {"push 1"}, {}},
      {9, 3, {"offline 3"}, {}},
      {9, 4, {"offline 4"}, {}},
      {9, 13, {"offline 13"}, {}},
      {9, 14, {"offline 14"}, {}},
      {9, 15, {"offline 15"}, {}},
      {9, 12, {"cloud"}, {}},
      {9, 2, {}, {}},
      {15, 4, {"offline 4"}, {31}},
      {15, 6, {}, {31}},
      {6, -1, {}, {20}},
      {22, -1, {"password -215"}, {}},
      {20, -1, {"password -215"}, {}},
      {23, -1, {}, {}},  // no account current: no rights request
      {1, -1, {}, {}},  {2, -1, {}, {}},  {3, -1, {}, {}},  {5, -1, {}, {}},  {11, -1, {}, {}},
      {14, -1, {}, {}}, {24, -1, {}, {}}, {25, -1, {}, {}}, {26, -1, {}, {}}, {27, -1, {}, {}},
  };
  for (const Case& c : cases) {
    g_events.clear();
    broadcasts_.clear();
    tagTradeMsgPushInfo notice;
    notice.kind = c.kind;
    notice.title = L"提示";
    notice.content = L"x";
    notice.lead = L"";
    const long arg = c.kind >= 0 ? reinterpret_cast<long>(&notice) : (c.command == 20 || c.command == 22 ? -215 : 0);
    trade->SendMsgToShell(c.command, arg, true);
    EXPECT_EQ(g_events, c.events) << "command " << c.command << " kind " << c.kind;
    std::vector<unsigned> seen;
    for (const Broadcast& b : broadcasts_) seen.push_back(b.command);
    EXPECT_EQ(seen, c.broadcasts) << "command " << c.command << " kind " << c.kind;
  }
  // Posted commands are handled in turn, too: command 10 hands a packet to the answer road.
  Listener l("answer");
  trade->RegistDataReceiveCallback(30013, TradeAnswerDelegate(&l, &Listener::Hear), false);
  g_events.clear();
  const std::string json = "{\"messageID\":30013,\"resultCode\":0,\"Message\":\"\",\"data\":[]}";
  tagTradeRequestResponse env;
  TradeUserInfo user(L"800009");
  env.user = &user;
  env.data = json.c_str();
  env.length = static_cast<uint32_t>(json.size());
  env.funcNo = 30013;
  trade->SendMsgToShell(10, reinterpret_cast<long>(&env), true);
  EXPECT_EQ(g_events, std::vector<std::string>{"answer"});
}

TEST(TradeModuleText, TheComputerInformationHoldsNoUnsafeCharacters) {
  struct Case {
    std::wstring ip, mac, disk, drives;
    std::string text, adapter;
  };
  const Case cases[] = {
      {L"10.1.2.3", L"AA-BB-CC-DD-EE-FF", L"WD 1234'5\"6+7", L"CD", "1@10.1.2.3@AA-BB-CC-DD-EE-FF@WD1234567@CD", "10.1.2.3"},
      {L"", L"", L"", L"", "1@@00-00-00-00-00-00@@", "0.0.0.0"},
      {L"1.1.1.1", L"M", L"a--b/*c*/d\\;e", L"C", "1@1.1.1.1@M@abcde@C", "1.1.1.1"},
      {L"1.1.1.1", L"M", L"123456789012345678901234", L"", "1@1.1.1.1@M@12345678901234567890@", "1.1.1.1"},
  };
  for (const Case& c : cases) {
    std::string adapter;
    EXPECT_EQ(TradeModule::BuildComputerInfo(c.ip, c.mac, c.disk, c.drives, &adapter), c.text);
    EXPECT_EQ(adapter, c.adapter);
  }
}

}  // namespace
