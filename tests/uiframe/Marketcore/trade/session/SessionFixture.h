// The session core's fixture: the demo trade server with two accounts, a stand-in for the futures trading
// protocol (its log-on requests and the stores its answers fill), a login dialog window, and recorders for
// the page broadcasts and the neighbours' hooks.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoTrade.h"
#include "MessagePump.h"
#include "TradeFixture.h"
#include "TradeServer.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeRecData.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/window.h"

namespace sessiontest {

inline constexpr int kWaitMs = 60000;

inline std::wstring Utf8ToWide(const std::string& s) { return win::MultiByteToWide(s, 65001); }
inline std::string WideToUtf8(const std::wstring& s) { return win::WideToMultiByte(s, 65001); }

inline std::string Text(const rapidjson::Value& v, const char* key) {
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}
inline int Int(const rapidjson::Value& v, const char* key) {
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

// Plays the futures trading protocol for the session core: writes the log-on requests the demo server
// reads and keeps what their answers carry, as the protocol's stores would.
struct ProtocolStandIn {
  struct Account {
    DerurirLogonAnswer logon;
    std::string token, investor, confirmDate, confirmTime;
  };
  std::map<std::wstring, Account> accounts;
  int serverType = 1;
  unsigned nextId = 1;

  int Send(HWND window, const std::wstring& account, int fn, std::map<std::string, std::string> fields) {
    TradeModule* module = TradeModule::Existing();
    TradeUserInfo* user = module ? module->User(account.c_str()) : nullptr;
    if (!user) return 0;
    fields["MessageID"] = std::to_string(fn);
    fields["UserID"] = WideToUtf8(account);
    fields["BrokerID"] = user->brokerId;
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartObject();
    for (const auto& [k, v] : fields) {
      w.Key(k.c_str());
      w.String(v.c_str());
    }
    w.EndObject();
    // The log-in goes out first on a link, under pack id 0.
    const unsigned id = fn == 10001 ? 0 : nextId++;
    return module->SendTradeRequest(user, window, sb.GetString(), static_cast<unsigned>(sb.GetSize()), fn, id, 2) ? 1
                                                                                                              : 0;
  }

  void Install() {
    TradeProtocolHooks& p = GetTradeProtocolHooks();
    p.requestFT10001 = [this](HWND w, const std::wstring& a, const std::wstring& pw, bool) {
      return Send(w, a, 10001, {{"Password", WideToUtf8(pw)}, {"Token", pw.empty() ? accounts[a].token : ""}});
    };
    p.requestFT30003 = [this](HWND w, const std::wstring& a) { return Send(w, a, 30003, {}); };
    p.requestFT30013 = [this](HWND w, const std::wstring& a, int) { return Send(w, a, 30013, {}); };
    p.requestFT30025 = [this](HWND w, const std::wstring& a, int) { return Send(w, a, 30025, {}); };
    p.requestFT30008 = [this](HWND w, const std::wstring& a, const char*) { return Send(w, a, 30008, {}); };
    p.getTradeServerType = [this] { return serverType; };
    p.logonAnswer = [this](const std::wstring& a, DerurirLogonAnswer& out) {
      out = accounts[a].logon;
      return true;
    };
    p.investorName = [this](const std::wstring& a) { return WideToGbk(Utf8ToWide(accounts[a].investor).c_str()); };
    p.settlementConfirm = [this](const std::wstring& a, std::string& date, std::string& time) {
      date = accounts[a].confirmDate;
      time = accounts[a].confirmTime;
      return true;
    };
    GetTradeAnswerHooks().parseDerurirData = [this](const tagTradeRequestResponse& env, RspInfo& info) {
      rapidjson::Document d;
      d.Parse(env.data, env.length);
      if (d.HasParseError() || !d.IsObject() || !env.user) return 0;
      const std::wstring account = env.user->accountId;
      info.account = account.c_str();
      info.requestId = env.requestId;
      info.funcNo = Int(d, "messageID");
      info.resultCode = Int(d, "resultCode");
      info.message = Utf8ToWide(Text(d, "Message")).c_str();
      auto data = d.FindMember("data");
      if (data == d.MemberEnd() || !data->value.IsArray() || data->value.Empty()) {
        if (info.funcNo == 30008) accounts[account].confirmDate.clear();
        return 1;
      }
      const rapidjson::Value& rec = data->value[0];
      Account& acc = accounts[account];
      switch (info.funcNo) {
        case 10001:
          acc.logon.frontId = Int(rec, "FrontID");
          acc.logon.sessionId = Int(rec, "SessionID");
          acc.logon.maxOrderRef = Text(rec, "MaxOrderRef");
          acc.logon.tradingDay = Text(rec, "TradingDay");
          acc.logon.loginTime = Text(rec, "LoginTime");
          acc.token = Text(rec, "Token");
          break;
        case 30003:
          acc.investor = Text(rec, "InvestorName");
          break;
        case 30008:
        case 30015:
          acc.confirmDate = Text(rec, "ConfirmDate");
          acc.confirmTime = Text(rec, "ConfirmTime");
          break;
        default:
          break;
      }
      return 1;
    };
  }
};

// Everything the session tells the outside, in order.
inline std::vector<std::string> g_events;

// A fund-account login dialog: the logon window.
class LogonWindow : public CMessageTarget {
 public:
  LogonWindow() { pf::CreateTargetWindow(this); }
  ~LogonWindow() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHELL_NOTIFY && wParam == 15) {
      const auto* n = reinterpret_cast<const tagTradeMsgPushInfo*>(lParam);
      notices.push_back(n->kind);
      texts.push_back(n->content);
      g_events.push_back("notice " + std::to_string(n->kind));
      return 0;
    }
    if (message == WM_TRADE_LOGON_OK || message == WM_TRADE_LOGON_FAILED || message == WM_TRADE_LOGON_CODE3 ||
        message == 30015) {
      if (message == 30015) delete[] reinterpret_cast<wchar_t*>(wParam);
      posted.push_back(message);
      g_events.push_back(std::to_string(message));
      return 0;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  size_t Count(UINT m) const { return static_cast<size_t>(std::count(posted.begin(), posted.end(), m)); }
  std::vector<int> notices;
  std::vector<std::wstring> texts;
  std::vector<UINT> posted;
};

struct Broadcast {
  unsigned command;
  LPARAM argument;
  bool send;
  int noticeKind;
};

class TradeSessionTest : public tradetest::TradeServerTest {
 protected:
  void SetUp() override {
    g_events.clear();
    demo_.AddAccount("800001", "demo800001");
    demo_.AddAccount("800002", "demo800002");
    demo_.SetInstruments({{"cu2505", "SHFE", "cu", "copper 2505", 5, true}, {"cu2506", "SHFE", "cu", "copper 2506", 6, false}});
    server_ = std::make_unique<tpeer::TradeServer>();
    server_->OnBusiness([this](tpeer::TradeSession&, int32_t, const std::string& body) { return demo_.Answer(body); });
    Write(CTradeServerManager::UserSkeletonPath(),
          tradetest::Skeleton("<derurir_trade_host><host name=\"demo\" ip=\"127.0.0.1\" port=\"" +
                              std::to_string(server_->Port()) + "\"/></derurir_trade_host>\n" + extraSkeleton_));
    M()->SetBrokerID("9999");
    GetTradeAnswerHooks().frameStanding = [] { return 1; };
    protocol_.Install();
    TradeFrameHooks& f = GetTradeFrameHooks();
    f.broadcast = [this](unsigned command, LPARAM arg, bool send) {
      const int kind = command == 31 && arg ? reinterpret_cast<const tagTradeMsgPushInfo*>(arg)->kind : -1;
      broadcasts_.push_back({command, arg, send, kind});
      return 1;
    };
    f.pushOfflineMsg = [](const tagTradeMsgPushInfo& n) { g_events.push_back("offline " + std::to_string(n.kind)); };
    f.pushMsg = [](const tagTradeMsgPushInfo& n) { g_events.push_back("push " + std::to_string(n.kind)); };
    f.updateCloudOrderList = [](const tagTradeMsgPushInfo&) { g_events.push_back("cloud"); };
    f.requestTradeRight = [](const std::string& a) { g_events.push_back("right " + a); };
    f.passwordDialog = [](int code) { g_events.push_back("password " + std::to_string(code)); };
    TradeDialogHooks& d = GetTradeDialogHooks();
    d.messageBox = [](const std::wstring& text, const std::wstring& title, int, int, int, const wchar_t*) {
      g_events.push_back("box " + WideToUtf8(title) + ": " + WideToUtf8(text));
      return 0;
    };
    // The settlement dialog confirms through the protocol and waits for the answer it is posted.
    d.settlementConfirmDialog = [this](HWND moduleWnd, const std::wstring& account, HWND& held) {
      g_events.push_back("dialog 43");
      held = dialog_.m_hWnd;
      const size_t before = dialog_.Count(30015);
      protocol_.Send(moduleWnd, account, 30015, {});
      EXPECT_TRUE(PumpUntil([&] { return dialog_.Count(30015) > before; }, kWaitMs));
      return confirm_;
    };
    GetTradeMachineHooks().registPushMsg = [](const std::wstring& a) {
      g_events.push_back("push-registration " + WideToUtf8(a));
      return 1;
    };
  }
  void TearDown() override {
    CTradeCoperationImpl::ReleaseInstance();
    GetTradeProtocolHooks() = {};
    GetTradeDialogHooks() = {};
    GetTradeMachineHooks() = {};
    GetTradeFrameHooks() = {};
    GetTradeAnswerHooks() = {};
    server_.reset();
  }

  TradeModule* Module() { return TradeModule::GetInstance(); }

  // Logs `account` on and waits until it is on line (or its logon ended).
  TradeUserInfo* LogOn(const wchar_t* account, const wchar_t* password) {
    const size_t ok = window_.Count(WM_TRADE_LOGON_OK), failed = window_.Count(WM_TRADE_LOGON_FAILED);
    TradeUserInfo* u = Module()->Logon(window_.m_hWnd, account, password);
    EXPECT_NE(u, nullptr);
    EXPECT_TRUE(PumpUntil(
        [&] { return window_.Count(WM_TRADE_LOGON_OK) > ok || window_.Count(WM_TRADE_LOGON_FAILED) > failed; },
        kWaitMs));
    return Module()->User(account);
  }

  // The function numbers the server received from `from` on.
  std::vector<int> Requests(size_t from = 0) {
    std::vector<int> ids;
    const std::vector<std::string> bodies = server_->Bodies();
    for (size_t i = from; i < bodies.size(); ++i) {
      rapidjson::Document d;
      d.Parse(bodies[i].c_str());
      ids.push_back(std::atoi(Text(d, "MessageID").c_str()));
    }
    return ids;
  }
  size_t CountBroadcasts(unsigned command, LPARAM arg) const {
    return static_cast<size_t>(std::count_if(broadcasts_.begin(), broadcasts_.end(), [&](const Broadcast& b) {
      return b.command == command && b.argument == arg;
    }));
  }

  tpeer::DemoTrade demo_;
  std::unique_ptr<tpeer::TradeServer> server_;
  ProtocolStandIn protocol_;
  LogonWindow window_;
  LogonWindow dialog_;
  std::vector<Broadcast> broadcasts_;
  int confirm_ = 1;
  std::string extraSkeleton_;  // further server lists, set before SetUp
};

struct Listener {
  explicit Listener(std::string n) : name(std::move(n)) {}
  void Hear(const RspInfo&) { g_events.push_back(name); }
  std::string name;
};

}  // namespace sessiontest
