// Where the trading protocol meets the rest of Marketcore at start-up: the paced query window, the answer
// road's parser, the quote center's quotes and requests, and the releases at the end.
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"
#include "win/message.h"
#include "win/window.h"

namespace DERURIR {

namespace {

// A hidden window of the UI thread that runs the steps timer threads hand over (the chase delay).
class UiStepWindow final : public CMessageTarget {
 public:
  static constexpr UINT kRunStep = WM_APP + 0x137;

  UiStepWindow() { pf::CreateTargetWindow(this); }
  ~UiStepWindow() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunStep) return DefWindowProc(m_hWnd, message, wParam, lParam);
    std::unique_ptr<std::function<void()>> step(reinterpret_cast<std::function<void()>*>(lParam));
    (*step)();
    return 0;
  }
  // Any thread.
  void Post(std::function<void()> step) {
    auto* held = new std::function<void()>(std::move(step));
    if (m_hWnd == nullptr || !PostMessage(m_hWnd, kRunStep, 0, reinterpret_cast<LPARAM>(held))) delete held;
  }
};

// Made on the UI thread with the paced query window, gone after the engine (whose timers post to it).
std::unique_ptr<UiStepWindow>& UiSteps() {
  static std::unique_ptr<UiStepWindow> window;
  return window;
}

}  // namespace

void InstallDerurirStartup() {
  TradeStartupHooks& t = GetTradeStartupHooks();
  if (!t.createPacedQueryWindow)
    t.createPacedQueryWindow = [] {
      CMessageControlWnd::InstallPacedSender();
      DerurirInterface::InstallAnswerHook();
      if (!UiSteps()) UiSteps() = std::make_unique<UiStepWindow>();
      DerurirHooks& hooks = GetDerurirHooks();
      if (!hooks.postToUiThread)
        hooks.postToUiThread = [window = UiSteps().get()](std::function<void()> step) { window->Post(std::move(step)); };
      return true;
    };
  t.releaseOthers.push_back([] {
    CMessageControlWnd::UninstallPacedSender();
    DerurirInterface::ReleaseInstance();
    FutProductInfo::ReleaseInstance();
    CDerurirContract::ReleaseInstance();
    GetDerurirHooks().postToUiThread = nullptr;
    UiSteps().reset();
  });
  DerurirHooks& h = GetDerurirHooks();
  // The trade session: account records and the hand-over of requests.
  if (!h.findUser)
    h.findUser = [](const wchar_t* account, DerurirUser& out) {
      TradeModule* module = TradeModule::Existing();
      TradeUserInfo* u = module ? module->User(account) : nullptr;
      if (u == nullptr) return false;
      out.session = u;
      out.account = u->account ? *u->account : std::wstring();
      out.brokerId = u->brokerId;
      out.password = u->password;
      out.autoRelogon = u->autoRelogon;
      out.frontId = u->frontId;
      out.sessionId = u->sessionId;
      out.maxOrderRef = u->maxOrderRef;
      return true;
    };
  if (!h.sessionAccount)
    h.sessionAccount = [](const TradeUserInfo* u) {
      return u != nullptr && u->account ? *u->account : std::wstring();
    };
  if (!h.sendTradeRequest)
    h.sendTradeRequest = [](const DerurirUser& user, uintptr_t window, const std::string& bytes, uint16_t funcNo,
                            int requestId, int kind) {
      TradeModule* module = TradeModule::Existing();
      if (module == nullptr || user.session == nullptr) return 0;
      return module->SendTradeRequest(static_cast<TradeUserInfo*>(user.session), reinterpret_cast<HWND>(window),
                                      bytes.data(), static_cast<unsigned>(bytes.size()), funcNo,
                                      static_cast<unsigned>(requestId), kind);
    };
  if (!h.anyUserOnLine)
    h.anyUserOnLine = [] {
      TradeModule* module = TradeModule::Existing();
      return module != nullptr && module->IsUserOnLine(nullptr) != 0;
    };
  if (!h.tradeVersion)
    h.tradeVersion = [](bool shortForm) {
      CString version;
      CTradeCoperationImpl::GetTradeVersion(version, shortForm);
      return std::wstring(static_cast<const wchar_t*>(version));
    };
  if (!h.deviceId) h.deviceId = [] { return std::wstring(static_cast<const wchar_t*>(CTradeCoperationImpl::GetDeviceID())); };
  if (!h.pcInfo)
    h.pcInfo = [] {
      TradeModule* module = TradeModule::Existing();
      return module ? module->GetPCInfo() : std::string();
    };
  // What the trade session asks of the protocol during the log-on.
  TradeProtocolHooks& p = GetTradeProtocolHooks();
  auto engine = [] { return DerurirInterface::GetInstance(); };
  auto win = [](HWND w) { return reinterpret_cast<uintptr_t>(w); };
  if (!p.requestFT10001)
    p.requestFT10001 = [=](HWND w, const std::wstring& account, const std::wstring& password, bool relogon) {
      return engine()->Request_FT10001(win(w), WStringToGbk(account), WStringToGbk(password), relogon);
    };
  if (!p.requestFT30003)
    p.requestFT30003 = [=](HWND w, const std::wstring& account) {
      return engine()->Request_FT30003(win(w), WStringToGbk(account));
    };
  if (!p.requestFT30013)
    p.requestFT30013 = [=](HWND w, const std::wstring& account, int n) {
      return engine()->Request_FT30013(win(w), account, n);
    };
  if (!p.requestFT30025)
    p.requestFT30025 = [=](HWND w, const std::wstring& account, int n) {
      return engine()->Request_FT30025(win(w), account, n);
    };
  if (!p.requestFT30008)
    p.requestFT30008 = [=](HWND w, const std::wstring& account, const char*) {
      return engine()->Request_FT30008(win(w), account);
    };
  if (!p.getTradeServerType) p.getTradeServerType = [=] { return engine()->GetTradeServerType(); };
  if (!p.logonAnswer)
    p.logonAnswer = [=](const std::wstring&, DerurirLogonAnswer& out) {
      const LoginAnswer& a = engine()->m_loginAnswer;
      out.frontId = a.FrontID;
      out.sessionId = a.SessionID;
      out.maxOrderRef = a.MaxOrderRef;
      out.tradingDay = a.TradingDay;
      out.loginTime = a.LoginTime;
      return true;
    };
  if (!p.investorName)
    p.investorName = [=](const std::wstring&) { return std::string(engine()->m_investor.InvestorName); };
  if (!p.settlementConfirm)
    p.settlementConfirm = [=](const std::wstring&, std::string& date, std::string& time) {
      date = engine()->m_confirmQuery.ConfirmDate;
      time = engine()->m_confirmQuery.ConfirmTime;
      return true;
    };
  if (!p.resetData) p.resetData = [=] { engine()->ResetData(); };
  if (!p.resetMarginRatio) p.resetMarginRatio = [=] { engine()->ResetMarginRatio(); };
  if (!h.pushRequestMsg)
    h.pushRequestMsg = [](int owner, RequestBase* record) {
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) return trade->PushRequestMsg(owner, record);
      delete record;
      return 0;
    };
  if (!h.quote)
    h.quote = [](const MarketCode& code, QuoteData& out) {
      if (!QuoteCenter::IsInstanced() || code.code.empty()) return false;
      StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      if (s == nullptr || !s->snapshot) return false;
      const StockSnapshot& q = *s->snapshot;
      out = QuoteData{};
      out.market = s->market;
      const std::wstring wide = GbkToWString(code.code.c_str());
      wcsncpy(out.code, wide.c_str(), 31);
      out.lastPrice = q.last;
      out.bidPrice = q.bidPrice[0];
      out.askPrice = q.askPrice[0];
      out.limitUp = q.limitUp;
      out.limitDown = q.limitDown;
      out.preSettlement = q.preSettlement;
      out.decimals = s->decimals;
      return true;
    };
  if (!h.stockDecimals)
    h.stockDecimals = [](const MarketCode& code, int& decimals) {
      if (!QuoteCenter::IsInstanced() || code.code.empty()) return false;
      StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      if (s == nullptr) return false;
      decimals = s->decimals;
      return true;
    };
  if (!h.stockMarket)
    h.stockMarket = [](const MarketCode& code) -> int {
      if (!QuoteCenter::IsInstanced() || code.code.empty()) return -1;
      StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      return s == nullptr ? -1 : s->market;
    };
  if (!h.serverTime)
    h.serverTime = [] { return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetServerTime() : 0; };
  if (!h.requestQuote8110)
    h.requestQuote8110 = [](long tag, char kind, const std::vector<MarketCode>& codes, int flag) -> unsigned {
      return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->RequestQuote8110_Favor(tag, kind, codes, flag) : 0;
    };
  if (!h.requestQuote720)
    h.requestQuote720 = [](long tag, char kind, const std::vector<MarketCode>& codes) -> unsigned {
      return QuoteCenter::IsInstanced()
                 ? QuoteCenter::GetInstance()->RequestQuote720(tag, static_cast<uint8_t>(kind), codes)
                 : 0;
    };
}

}  // namespace DERURIR
