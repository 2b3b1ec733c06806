// The account warnings service against the loopback peer: the daily check once per account and server
// date, the three status requests and their enciphered bodies, the answers kept for the dialog, the
// warnings shown in order through the dialog factory, the event requests, failures.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <map>

#include "ConfigFixture.h"
#include "DuidlgFactory.h"
#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "HttpFixture.h"
#include "Marketcore/AccountWarning.h"
#include "Marketcore/Digests.h"
#include "Marketcore/DuiDialogOps.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeSideHooks.h"
#include "FrameFixture.h"
#include "win/profile.h"

#include <rapidjson/document.h>

namespace {

using AccountWarning::AccountWarningInterface;


struct Shown {
  std::vector<int> kinds;
};

// Stands in for the DuiLib dialog layer: records the parameter each dialog gets and what it shows.
struct RecordingDialogs {
  static inline Shown* shown = nullptr;
  static inline std::map<DuiLib::CWindowWnd*, int> params;
  static void SetParam(DuiLib::CWindowWnd* dialog, IUnknown* param) {
    auto* kind = dynamic_cast<CPackager<int>*>(param);
    params[dialog] = kind ? kind->m_data : -1;
  }
  static int DoModal(DuiLib::CWindowWnd* dialog) {
    const auto it = params.find(dialog);
    shown->kinds.push_back(it == params.end() ? -2 : it->second);
    params.erase(dialog);
    return 1;
  }
};

class FakeFactory : public IDuidlgFactory {
 public:
  int CloseModalDialog(UINT, int) override { return 0; }
  int CloseModelessDialog(UINT, int) override { return 0; }
  int CloseSingleDialog(UINT, int) override { return 0; }
  DuiLib::CWindowWnd* GetModalDialog(UINT id, HWND, bool) override {
    ++asked;
    // Never dereferenced: only the recording operations see it.
    return id == 43 ? reinterpret_cast<DuiLib::CWindowWnd*>(&dummy_) : nullptr;
  }
  DuiLib::CWindowWnd* CreateModelessDialog(UINT, int, bool) override { return nullptr; }
  DuiLib::CWindowWnd* GetSingleDialog(UINT, int) override { return nullptr; }
  int DestroyModelessDialog(UINT, int) override { return 0; }
  DuiLib::CWindowWnd* FindSingleDialog(UINT, int) override { return nullptr; }
  int IsModalDialogAlive(UINT) override { return 0; }
  void NotifyClientSkinChange() override {}
  void HideAllDialogs() override {}
  void EnableAllDialogs(bool) override {}
  void ForgetDialog(DuiLib::CWindowWnd*) override {}

  int asked = 0;

 private:
  int dummy_ = 0;
};

time_t LocalTime(int date, int hour) {
  tm t{};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::string Answer(const std::string& result, int status = 1) {
  return "{\"msg\":\"ok\",\"status\":" + std::to_string(status) + ",\"result\":{" + result + "}}";
}

class AccountWarningTest : public mctest::HttpPeerTest {
 protected:
  AccountWarningTest() {
    env_ = frametest::StartEnvironment();
    factory_ = new FakeFactory;
    env_->m_pDuidlgFactory = factory_;
    RecordingDialogs::shown = &shown_;
    RecordingDialogs::params.clear();
    SetDuiDialogOps({&RecordingDialogs::SetParam, &RecordingDialogs::DoModal});

    AccountWarningInterface::ReleaseInstance();
    GetAccountServiceSettings() = AccountServiceSettings{};
    MarketcoreHooks& h = GetMarketcoreHooks();
    h.getTradeServerAddr = [this](int type) {
      return type == 43 ? Url("/acct") : type == 44 ? Url("/card") : type == 45 ? eventUrl_ : std::wstring();
    };
    h.getHttpCommonHeader = [] { return std::wstring(L"platForm: pc\r\n"); };
    TradeSideHooks& t = GetTradeSideHooks();
    t = TradeSideHooks{};
    t.currentTradeLogin = [this](TradeLoginInfo& login) {
      login.account = account_;
      return !account_.empty();
    };
    t.serverDateTime = [this] { return now_; };
    t.token = [] { return std::string("tok-1"); };
    t.deviceId = [] { return std::string("install-1"); };
    t.tradeSessionId = [] { return std::string("sess-9"); };
    t.tradeVersion = [](bool) { return std::wstring(L"5.2.118"); };
    t.platformName = [] { return std::wstring(L"WINDOWS_10_64"); };
    t.recordUserEvent = [this](int event, const std::wstring& text) { events_.push_back(std::to_wstring(event) + L" " + text); };
    eventUrl_ = Url("/dot");
    std::filesystem::create_directories(root_.root() / "data" / "config");
  }
  ~AccountWarningTest() override {
    AccountWarningInterface::ReleaseInstance();
    SetDuiDialogOps({});
    RecordingDialogs::shown = nullptr;
    if (env_) env_->ReleaseObject();
  }
  static std::wstring Url(const std::string& path) { return mctest::Wide(peer->Url(path)); }

  template <class Pred>
  static bool PumpFor(Pred done, int ms = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (!done() && std::chrono::steady_clock::now() < end) {
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // The JSON inside {"RequestBody": "<Base64 of the AES text>"}.
  static std::string Body(const peers::RecordedRequest& request, const std::string& key) {
    rapidjson::Document doc;
    doc.Parse(request.body.c_str());
    if (!doc.IsObject() || !doc.HasMember("RequestBody") || !doc["RequestBody"].IsString()) return "<not wrapped>";
    return AESEncrypt::DecryptJsonData(doc["RequestBody"].GetString(), key);
  }

  mctest::UserRoot root_;
  CComPtr<CGlobalEnv> env_;
  CComPtr<FakeFactory> factory_;
  Shown shown_;
  std::wstring account_ = L"8801234";
  time_t now_ = LocalTime(20240310, 10);
  std::wstring eventUrl_;
  std::vector<std::wstring> events_;
};

TEST_F(AccountWarningTest, ADailyCheckAsksThreeQuestionsAndShowsTheWarningsInOrder) {
  peer->Script("/acct", {200, Answer("\"primaryStatus\":\"1\",\"willBeFreezeDate\":\"20240315\",\"thresholdDays\":\"10\""), "application/json", {}});
  peer->Script("/card", {200, Answer("\"remindDays\":\"30\",\"idCardValidityEnd\":\"20240330\","
                                     "\"lostContactStatus\":\"-1\",\"mobileInfo\":\"****1234\""), "application/json", {}});
  const size_t accountBefore = peer->RequestCount("/acct"), cardBefore = peer->RequestCount("/card");
  AccountWarningInterface* service = AccountWarningInterface::GetInstance();
  EXPECT_EQ(service->RequestAccountWarningInfo(77), 0);
  ASSERT_TRUE(PumpFor([&] { return shown_.kinds.size() == 3; }));
  EXPECT_EQ(shown_.kinds, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(service->WarningsToShow().empty());
  EXPECT_EQ(service->primaryStatus, 1);
  EXPECT_EQ(service->willBeFreezeDate, 20240315);
  EXPECT_EQ(service->thresholdDays, 10);
  EXPECT_EQ(service->daysToFreeze, 5);
  EXPECT_EQ(service->idCardValidityEnd, 20240330);
  EXPECT_EQ(service->daysToCardEnd, 20);
  EXPECT_TRUE(service->lostContact);
  EXPECT_EQ(service->mobileTail, L"1234");
  EXPECT_EQ(events_, (std::vector<std::wstring>{L"221 contact.popup"}));
  EXPECT_EQ(service->LastRequestId(), 3);

  ASSERT_EQ(peer->RequestCount("/acct"), accountBefore + 1);
  ASSERT_EQ(peer->RequestCount("/card"), cardBefore + 2);
  const std::string body = Body(peer->Recorded("/acct").back(), "7305918264730591");
  EXPECT_EQ(body, "{\"account\":\"8801234\",\"token\":\"tok-1\",\"deviceId\":\"install-1\","
                  "\"sessionId\":\"sess-9\",\"brokerId\":\"7070\"}");
  EXPECT_EQ(Body(peer->Recorded("/card").back(), "7305918264730591"), body);

  // The date is remembered first; the same account on the same date asks nothing more.
  wchar_t stored[32] = {};
  GetPrivateProfileStringW(L"CheckTime", L"8801234", L"", stored, 32,
                           (root_.root() / "data/config/accountWarrning.ini").wstring().c_str());
  EXPECT_STREQ(stored, L"20240310");
  service->RequestAccountWarningInfo(77);
  mctest::Drain();
  EXPECT_EQ(peer->RequestCount("/acct"), accountBefore + 1);
}

TEST_F(AccountWarningTest, CardAndAccountRulesDecideWhatIsQueued) {
  struct Case {
    std::string account;
    std::string card;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"\"primaryStatus\":\"1\",\"willBeFreezeDate\":\"0\"", "\"remindDays\":\"30\",\"idCardValidityEnd\":\"20240410\"", {}},  // 31 days ahead
      {"\"primaryStatus\":\"0\"", "\"remindDays\":\"30\",\"idCardValidityEnd\":\"20240301\"", {0, 1}},
      {"", "\"remindDays\":\"30\",\"idCardValidityEnd\":\"20240408\"", {0, 1}},  // no primaryStatus counts as 0
      {"\"primaryStatus\":\"2\"", "\"remindDays\":\"30\"", {}},                    // no card end: no warning
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    account_ = L"acct" + std::to_wstring(++n);
    shown_.kinds.clear();
    peer->Script("/acct", {200, Answer(c.account), "application/json", {}});
    peer->Script("/card", {200, Answer(c.card + ",\"lostContactStatus\":\"0\",\"mobileInfo\":\"138****1234\""),
                           "application/json", {}});
    AccountWarningInterface* service = AccountWarningInterface::GetInstance();
    const size_t logged = peer->RequestCount("/card");
    service->RequestAccountWarningInfo(0);
    ASSERT_TRUE(peer->WaitForRequests("/card", logged + 2, std::chrono::seconds(60)));
    ASSERT_TRUE(PumpFor([&] { return service->PendingAnswers() <= 0; }, 60000));  // all three answers in
    EXPECT_EQ(shown_.kinds, c.shown);
    EXPECT_EQ(service->mobileTail, L"");  // seven digits left: no tail
    EXPECT_FALSE(service->lostContact);
  }
}

TEST_F(AccountWarningTest, FailuresCountAsAnswersAndMissingFactoryOrDialogOpsStopShowing) {
  peer->Script("/acct", {500, "oops", "text/plain", {}});
  peer->Script("/card", {200, Answer("\"remindDays\":\"30\",\"idCardValidityEnd\":\"20240311\",\"lostContactStatus\":\"-1\""),
                         "application/json", {}});
  env_->m_pDuidlgFactory = nullptr;
  AccountWarningInterface* service = AccountWarningInterface::GetInstance();
  service->RequestAccountWarningInfo(0);
  ASSERT_TRUE(PumpFor([&] { return service->PendingAnswers() <= 0; }, 60000));
  EXPECT_TRUE(shown_.kinds.empty());
  EXPECT_EQ(service->WarningsToShow(), (std::vector<int32_t>{1, 2}));  // kept when showing stops

  // A factory but no dialog operations yet: nothing is made or shown, the warnings stay queued.
  env_->m_pDuidlgFactory = factory_;
  SetDuiDialogOps({});
  account_ = L"acct-nohooks";
  service->RequestAccountWarningInfo(0);
  ASSERT_TRUE(PumpFor([&] { return service->PendingAnswers() <= 0; }, 60000));
  EXPECT_TRUE(shown_.kinds.empty());
  EXPECT_EQ(factory_->asked, 0);
  EXPECT_EQ(service->WarningsToShow(), (std::vector<int32_t>{1, 2}));

  account_.clear();  // nobody logged in: no check at all
  const size_t before = peer->RequestCount("/acct");
  service->RequestAccountWarningInfo(0);
  mctest::Drain();
  EXPECT_EQ(peer->RequestCount("/acct"), before);
}

TEST_F(AccountWarningTest, EventRequests) {
  peer->Script("/dot", {200, "{\"msg\":\"ok\",\"status\":1}", "application/json", {}});
  AccountWarningInterface* service = AccountWarningInterface::GetInstance();
  service->ReqAccountDot("warning.close", "1", "");
  ASSERT_TRUE(peer->WaitForRequests("/dot", 1, std::chrono::seconds(60)));
  std::string body = Body(peer->Recorded("/dot").back(), "Hq8rWx2LmT5vNc7K");
  EXPECT_NE(body.find("\"account\":\"8801234\""), std::string::npos);
  EXPECT_NE(body.find("\"token\":\"tok-1\""), std::string::npos);
  EXPECT_NE(body.find("\"eventTime\":\"2024-03-10 10:00:00\""), std::string::npos);
  EXPECT_NE(body.find("\"platFormVersion\":\"WINDOWS_10_64\""), std::string::npos);

  account_.clear();
  service->ReqAccountDot("ignored", "0", "");  // no account: nothing sent
  service->ReqDataLog("risk.confirm", "1", "2024-03-10 09:00:00");
  ASSERT_TRUE(peer->WaitForRequests("/dot", 2, std::chrono::seconds(60)));
  body = Body(peer->Recorded("/dot").back(), "Hq8rWx2LmT5vNc7K");
  EXPECT_EQ(body,
            "{\"account\":\"\",\"userId\":\"\",\"deviceId\":\"install-1\",\"appVersion\":\"5.2.118\","
            "\"appVersionCode\":\"\",\"platForm\":\"pc\",\"products\":\"vz\",\"platFormVersion\":\"WINDOWS_10_64\","
            "\"device\":\"\",\"deviceVersion\":\"\",\"eventType\":\"risk.confirm\",\"eventStatus\":\"1\","
            "\"eventTime\":\"2024-03-10 09:00:00\"}");
  PumpFor([] { return false; }, 200);
  EXPECT_EQ(peer->RequestCount("/dot"), 2u);

  // Without a configured entry the request fails and is only logged.
  eventUrl_.clear();
  service->ReqDataLog("x", "y", "z");
  PumpFor([] { return false; }, 200);
}

// The event time is the server clock in local time, whatever year that clock reads.
TEST_F(AccountWarningTest, TheEventTimeOfTheLastYearTheClockCanHoldIsWrittenWhole) {
  peer->Script("/dot", {200, "{\"msg\":\"ok\",\"status\":1}", "application/json", {}});
  tm last{};
  last.tm_year = INT_MAX;  // year 2147485547
  last.tm_mon = 6;
  last.tm_mday = 1;
  last.tm_hour = 12;
  last.tm_isdst = -1;
  now_ = mktime(&last);
  ASSERT_NE(now_, time_t(-1));
  const size_t before = peer->RequestCount("/dot");  // the server is shared by the tests
  AccountWarningInterface::GetInstance()->ReqAccountDot("warning.close", "1", "");
  ASSERT_TRUE(peer->WaitForRequests("/dot", before + 1, std::chrono::seconds(10)));
  const std::string body = Body(peer->Recorded("/dot").back(), "Hq8rWx2LmT5vNc7K");
  EXPECT_NE(body.find("\"eventTime\":\"2147485547-07-01 12:00:00\""), std::string::npos) << body;
}

TEST(DaysBetween, Dates) {
  struct Case {
    int32_t from, to, days;
  };
  const Case cases[] = {{20240229, 20240301, 1}, {20240301, 20240229, -1}, {20240310, 20240310, 0},
                        {20231231, 20240101, 1}, {20240101, 20250101, 366}, {20240310, 20240315, 5}};
  for (const Case& c : cases) EXPECT_EQ(AccountWarning::DaysBetween(c.from, c.to), c.days) << c.from << "->" << c.to;
}

}  // namespace
