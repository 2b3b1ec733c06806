#include "Marketcore/TradeModule.h"

#include <algorithm>
#include <cwctype>

#include "Marketcore/ModuleEntry.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeHistoryInfo.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeRecData.h"
#include "Marketcore/TradeServerManager.h"
#include "dealwire/StkTransOper.h"
#include "win/message.h"
#include "win/timer.h"
#include "win/window.h"

// The module's hidden window: every message goes to the module, then to the default processing.
class TradeModuleWindow : public CMessageTarget {
 public:
  TradeModuleWindow() { pf::CreateTargetWindow(this); }
  ~TradeModuleWindow() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_DESTROY && message != WM_CLOSE) {
      if (TradeModule* module = TradeModule::Existing()) module->WindowProc(m_hWnd, message, wParam, lParam);
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
};

namespace {

TradeModule* g_module = nullptr;
int32_t g_nextTimerId = 1;

// Unloading the library releases a module nobody released.
struct ModuleHolder {
  ~ModuleHolder() { TradeModule::ReleaseInstance(); }
} g_holder;

bool SameAccount(const std::wstring& a, const wchar_t* b) {
  const size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// The answers the module handles itself, in the order they are registered.
const std::pair<int, void (TradeModule::*)(const RspInfo&)> kCallbacks[] = {
    {10001, &TradeModule::ReceiveF10001}, {20001, &TradeModule::ReceiveF20001}, {10003, &TradeModule::ReceiveF10003},
    {30003, &TradeModule::ReceiveF30003}, {30007, &TradeModule::ReceiveF30007}, {30008, &TradeModule::ReceiveF30008},
    {30013, &TradeModule::ReceiveF30013}, {30025, &TradeModule::ReceiveF30025}, {30015, &TradeModule::ReceiveF30015}};

void EraseAll(std::string& s, const std::string& what) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
}

}  // namespace

TradeProtocolHooks& GetTradeProtocolHooks() {
  static TradeProtocolHooks hooks;
  return hooks;
}
TradeDialogHooks& GetTradeDialogHooks() {
  static TradeDialogHooks hooks;
  return hooks;
}
TradeMachineHooks& GetTradeMachineHooks() {
  static TradeMachineHooks hooks;
  return hooks;
}

// ---- TradeUserInfo ----

TradeUserInfo::TradeUserInfo(const std::wstring& text) : account(std::make_shared<const std::wstring>(text)) {
  accountId = account->c_str();
  relogonTimer = g_nextTimerId++;
  timeoutTimer = g_nextTimerId++;
  stepTimer = g_nextTimerId++;
  Reset();
}

TradeUserInfo::TradeUserInfo(const TradeUserInfo& o)
    : accountId(o.account->c_str()),
      nextLogonStep(o.nextLogonStep),
      logonWindow(o.logonWindow),
      frontId(o.frontId),
      sessionId(o.sessionId),
      maxOrderRef(o.maxOrderRef),
      brokerId(o.brokerId),
      account(o.account),
      password(o.password),
      serverHost(o.serverHost),
      serverPort(o.serverPort),
      proxy(o.proxy),
      logonState(o.logonState),
      autoRelogon(o.autoRelogon),
      relogonCount(o.relogonCount),
      relogonTimer(o.relogonTimer),
      timeoutTimer(o.timeoutTimer),
      stepTimer(o.stepTimer),
      settlementConfirmDate(o.settlementConfirmDate),
      settlementConfirmTime(o.settlementConfirmTime),
      customerName(o.customerName) {}

TradeUserInfo::TradeUserInfo(TradeUserInfo&& o) noexcept : TradeUserInfo(static_cast<const TradeUserInfo&>(o)) {}

void TradeUserInfo::Clear(TRANS_PROXY_INFO& p) { p = TRANS_PROXY_INFO{}; }

void TradeUserInfo::Reset() {
  logonWindow = nullptr;
  serverHost.clear();
  serverPort = 0;
  Clear(proxy);
  logonState = 0;
  settlementConfirmDate.clear();
  settlementConfirmTime.clear();
}

// ---- life ----

TradeModule* TradeModule::GetInstance() {
  if (!g_module) {
    g_module = new TradeModule();
    g_module->Start();
  }
  return g_module;
}

TradeModule* TradeModule::Existing() { return g_module; }

void TradeModule::ReleaseInstance() {
  if (!g_module) return;
  TradeModule* m = g_module;
  m->Release();
  g_module = nullptr;
  delete m;
}

TradeModule::TradeModule() = default;

TradeModule::~TradeModule() {
  if (lastMsg_) lastMsg_->Release();
  CTransOperGetterImpl::ReleaseInstance();
}

void TradeModule::Start() {
  servers_ = CTradeServerManager::GetInstance();
  trans_ = CTransOperGetterImpl::StkTransOper();
  std::wstring ip, mac, disk, drives;
  const TradeMachineHooks& mh = GetTradeMachineHooks();
  if (!mh.machine)
    NoteMissingNeighbour("machine-information reader (monitoring records)");
  else
    mh.machine(ip, mac, disk, drives);
  computerInfo_ = BuildComputerInfo(ip, mac, disk, drives, &adapterAddress_);
  TradeLogF(L"[TradeModule]PCInfo: %s MACInfo: %s", GbkToWString(computerInfo_.c_str()).c_str(),
            GbkToWString(adapterAddress_.c_str()).c_str());
  wnd_ = std::make_unique<TradeModuleWindow>();
  window_ = wnd_->m_hWnd;
  TradeLogF(L"[TradeModule]InitWndInstance: %d-%s", static_cast<int>(reinterpret_cast<intptr_t>(window_)),
            L"TradeModuleWndClass");
  if (trans_) {
    trans_->SetNotifyWnd(window_);
    trans_->AddErrorNotifyWnd(window_);
  }
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::GetInstance()) {
    for (const auto& e : kCallbacks)
      trade->RegistDataReceiveCallback(e.first, TradeAnswerDelegate(this, e.second), false);
  }
}

void TradeModule::Release() {
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) {
    for (const auto& e : kCallbacks) trade->UnRegistDataReceiveCallback(e.first, TradeAnswerDelegate(this, e.second));
  }
  if (trans_ && window_) trans_->RemoveErrorNotifyWnd(window_);
  // Accounts still connected are cut off so no engine posts to a window that is gone.
  for (TradeUserInfo* u : users_) {
    if (trans_ && u->logonState != 0) trans_->DisconnectTradeServer(WideToGbk(u->accountId));
    delete u;
  }
  users_.clear();
  current_ = nullptr;
  wnd_.reset();
  window_ = nullptr;
  trans_ = nullptr;
  servers_ = nullptr;
}

// ---- accounts ----

TradeUserInfo* TradeModule::Find(const wchar_t* account, bool create) {
  if (!account) return nullptr;
  for (TradeUserInfo* u : users_)
    if (SameAccount(*u->account, account)) return u;
  if (!create) return nullptr;
  users_.push_back(new TradeUserInfo(account));
  return users_.back();
}

TradeUserInfo* TradeModule::FindByNarrow(const std::string& account) {
  return Find(GbkToWString(account.c_str()).c_str(), false);
}

TradeUserInfo* TradeModule::User(const wchar_t* account) {
  if (!account) return current_;
  return Find(account, false);
}

int TradeModule::IsUserOnLine(const wchar_t* account) {
  TradeUserInfo* u = User(account);
  return u != nullptr && u->logonState == kTradeUserOnLine ? 1 : 0;
}

int TradeModule::GetAllUser(std::vector<TradeUserInfo*>& out) {
  out = users_;
  return 1;
}

bool TradeModule::IsAutoRelogon(TradeUserInfo* user, int* count) {
  if (!user) return false;
  if (count) *count = user->relogonCount;
  return user->autoRelogon;
}

void TradeModule::SetAutoRelogon(TradeUserInfo* user, bool on, int count) {
  if (!user) return;
  user->autoRelogon = on;
  user->relogonCount = count;
}

TradeUserInfo* TradeModule::SelectUser(const wchar_t* account, int* changed) {
  TradeUserInfo* u = User(account);
  const bool differs = u != current_;
  current_ = u;
  if (changed) *changed = differs ? 1 : 0;
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(differs ? 7 : 18, reinterpret_cast<long>(u), true);
  return u;
}

// ---- logon ----

TradeUserInfo* TradeModule::Logon(HWND window, const wchar_t* account, const wchar_t* password) {
  if (!window || !account) return nullptr;
  TradeUserInfo* u = Find(account, true);
  if (servers_) u->brokerId = servers_->GetBrokerID();
  if (u->logonState != 0) {
    if (u->logonWindow && IsWindow(u->logonWindow)) PostMessage(u->logonWindow, WM_TRADE_LOGON_OK, 0, 0);
    return u;
  }
  u->Reset();
  u->logonWindow = window;
  u->password = password ? password : L"";
  u->logonState = 1;
  InternalLogon(u);
  return u;
}

void TradeModule::InternalLogon(TradeUserInfo* u) {
  logonInProgress_ = true;
  SetTimer(window_, static_cast<UINT_PTR>(u->timeoutTimer), 15000, nullptr);
  if (servers_) {
    servers_->LoadLoginInfo();
    servers_->GetProxyInfo(u->proxy, true);
    const int index =
        servers_->GetLogonType() == 1 ? servers_->GetGreenChannelTargetIndex() : servers_->GetSelectServerIndex();
    servers_->GetDerurirServer(WideToGbk(u->accountId), index, u->serverHost, u->serverPort);
  }
  TradeLogF(L"[TradeModule]GetLogonInfo: DerurirServer[%s:%d] ProxyInfo:[%d-%s:%d]", u->serverHost.c_str(),
            u->serverPort, u->proxy.nProxyType, u->proxy.szHost, u->proxy.nPort);
  TradeLogF(L"[TradeModule]Connect Server: %s:%d", u->serverHost.c_str(), u->serverPort);
  u->logonState = 1;
  if (!trans_) {
    NoteMissingNeighbour("trade transport object (CTransOperGetter::StkTransOper)");
    return;
  }
  trans_->ConnectTradeServer(WideToGbk(u->accountId), window_, u->serverHost, u->serverPort, &u->proxy,
                             static_cast<int32_t>(reinterpret_cast<intptr_t>(u)));
}

CUnknown* TradeModule::GetMsgData(int32_t id) {
  if (id != lastMsgId_) {
    lastMsgId_ = id;
    CUnknown* fresh = trans_ ? trans_->GetMsgData(id) : nullptr;
    if (lastMsg_) lastMsg_->Release();
    lastMsg_ = fresh;
  }
  if (lastMsg_) lastMsg_->AddRef();
  return lastMsg_;
}

TradeUserInfo* TradeModule::OnConnectSuccess(LPARAM id) {
  CUnknown* rec = GetMsgData(static_cast<int32_t>(id));
  if (!rec) return nullptr;
  TradeUserInfo* u = nullptr;
  if (auto* shake = dynamic_cast<RET_SHAKEHAND_INFO*>(rec)) {
    u = FindByNarrow(shake->account);
    if (u) {
      CTradeLog::GetInstance()->TradeLog(L"[TradeModule]Connect Trade Server Success.");
      KillTimer(window_, static_cast<UINT_PTR>(u->timeoutTimer));
      if (shake->success == 1) {
        CTradeLog::GetInstance()->TradeLog(L"[TradeModule]Verify User");
        const TradeProtocolHooks& p = GetTradeProtocolHooks();
        if (p.requestFT10001)
          p.requestFT10001(window_, u->accountId, u->password, u->autoRelogon);
        else
          NoteMissingNeighbour("futures trading protocol (DerurirInterface::Request_FT10001)");
      }
    }
  }
  rec->Release();
  return u;
}

TradeUserInfo* TradeModule::OnTransErrorRecord(LPARAM id) {
  CUnknown* rec = GetMsgData(static_cast<int32_t>(id));
  if (!rec) return nullptr;
  auto* err = dynamic_cast<RET_TRANS_ERROR_INFO*>(rec);
  if (!err) {
    rec->Release();
    return nullptr;
  }
  TradeUserInfo* u = FindByNarrow(err->account);
  if (!u) {
    rec->Release();
    CloseSettlementConfirmDlg();
    return nullptr;
  }
  const std::wstring account = u->accountId;
  switch (err->kind) {
    case CONNECT_ERROR_TYPE:
      SendNotice(3, u->accountId, L"登录已超时，请检查网络状况");
      if (u->logonWindow && IsWindow(u->logonWindow)) PostMessage(u->logonWindow, WM_TRADE_LOGON_FAILED, 0, 0);
      KillTimer(window_, static_cast<UINT_PTR>(u->timeoutTimer));
      break;
    case SERVER_EXCEPTION_ERROR_TYPE:
      TradeLogF(L"[TradeModule]Server exception: %d", 1);
      SendNotice(3, u->accountId, L"与服务器的连接已断开，请重新登录");
      if (u->logonWindow && IsWindow(u->logonWindow))
        PostMessage(u->logonWindow, WM_TRADE_LOGON_FAILED, static_cast<WPARAM>(err->requestId),
                    reinterpret_cast<LPARAM>(u));
      break;
    case NOT_LOGIN_ERROR_TYPE:
      TradeLogF(L"%s: NOT_LOGIN_ERROR_TYPE", account.c_str());
      break;
    case RECV_PACK_TIMEOUT_ERROR_TYPE:
      TradeLogF(L"对话框%s 接收包超时: RECV_PACK_TIMEOUT_ERROR_TYPE", account.c_str());
      if (u->logonWindow && IsWindow(u->logonWindow))
        PostMessage(u->logonWindow, WM_TRADE_REQUEST_TIMEOUT, static_cast<WPARAM>(err->requestId),
                    reinterpret_cast<LPARAM>(u));
      break;
    default:
      break;
  }
  rec->Release();
  if (servers_ && servers_->IsTradeProbeOpen())
    NoteMissingNeighbour("monitoring reporter of TCP failures (trade probe)");
  CloseSettlementConfirmDlg();
  InternalLogoff(u);
  return u;
}

int TradeModule::OnTransError(WPARAM wParam, LPARAM lParam, const wchar_t* dialogName) {
  const wchar_t* name = dialogName ? dialogName : L"";
  CUnknown* rec = GetMsgData(static_cast<int32_t>(lParam));
  if (auto* err = dynamic_cast<RET_TRANS_ERROR_INFO*>(rec)) {
    if (err->kind == SERVER_EXCEPTION_ERROR_TYPE) {
      TradeLogF(L"%s: COM_EXCEPTION_ERROR_TYPE", name);
      TradeLogF(L" spPstr->strUserAccount:%s", GbkToWString(err->account.c_str()).c_str());
    } else if (err->kind == NOT_LOGIN_ERROR_TYPE) {
      TradeLogF(L"%s: NOT_LOGIN_ERROR_TYPE", name);
    } else if (err->kind == RECV_PACK_TIMEOUT_ERROR_TYPE) {
      TradeLogF(L"对话框%s 接收包超时: RECV_PACK_TIMEOUT_ERROR_TYPE", name);
    }
  }
  if (rec) rec->Release();
  (void)wParam;
  OnTransErrorRecord(lParam);
  return 1;
}

// ---- log-off and closing ----

void TradeModule::Logoff(const wchar_t* account) {
  TradeUserInfo* u = User(account);
  if (!u) return;
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  if (p.resetData)
    p.resetData();
  else
    NoteMissingNeighbour("futures trading protocol (DerurirInterface::ResetData)");
  DERURIR::TradeHistoryInfoInterface::GetInstance()->ResetData();
  u->autoRelogon = false;
  u->relogonCount = 0;
  InternalLogoff(u);
}

void TradeModule::LogoffAll() {
  const std::vector<TradeUserInfo*> copy = users_;
  for (TradeUserInfo* u : copy) {
    if (std::find(users_.begin(), users_.end(), u) == users_.end()) continue;
    u->autoRelogon = false;
    u->relogonCount = 0;
    InternalLogoff(u);
  }
}

void TradeModule::InternalLogoff(TradeUserInfo* u) {
  if (trans_) trans_->DisconnectTradeServer(WideToGbk(u->accountId));
  u->logonState = 0;
  LogoffFollowUp(u);
}

void TradeModule::LogoffFollowUp(TradeUserInfo* u) {
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(12, reinterpret_cast<long>(u), true);
  if (u->autoRelogon && u->relogonCount <= 2) {
    SetTimer(window_, static_cast<UINT_PTR>(u->relogonTimer), static_cast<UINT>((u->relogonCount + 1) * 3000), nullptr);
    return;
  }
  SendLogonNotifyMsg(9, u->accountId, L"");
  CloseUser(u);
}

void TradeModule::Close(const wchar_t* account) {
  logonInProgress_ = false;
  if (TradeUserInfo* u = User(account)) CloseUser(u);
}

void TradeModule::CloseAll() {
  const std::vector<TradeUserInfo*> copy = users_;
  for (TradeUserInfo* u : copy)
    if (std::find(users_.begin(), users_.end(), u) != users_.end()) CloseUser(u);
}

void TradeModule::CloseUser(TradeUserInfo* u) {
  auto it = std::find(users_.begin(), users_.end(), u);
  if (it == users_.end()) return;
  if (u->logonState != 0) {
    // Closed here, so the follow-up must not close it again.
    if (trans_) trans_->DisconnectTradeServer(WideToGbk(u->accountId));
    u->logonState = 0;
    if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
      trade->SendMsgToShell(12, reinterpret_cast<long>(u), true);
  }
  for (int32_t id : {u->relogonTimer, u->timeoutTimer, u->stepTimer}) KillTimer(window_, static_cast<UINT_PTR>(id));
  current_ = nullptr;
  users_.erase(std::find(users_.begin(), users_.end(), u));
  delete u;
}

void TradeModule::OnLogon(TradeUserInfo* u) {
  logonInProgress_ = false;
  TradeUserInfo* found = Find(u->accountId, false);
  const bool differs = found != current_;
  current_ = found;
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(differs ? 7 : 18, reinterpret_cast<long>(found), true);
  if (u->logonWindow && IsWindow(u->logonWindow))
    PostMessage(u->logonWindow, WM_TRADE_LOGON_OK, 0, 0);
  else if (u->logonWindow)
    NoteMissingNeighbour("element containers (CTradeCoperation::SendMessageToContainer)");
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  if (p.getTradeServerType && p.getTradeServerType() == 0)
    SendNotice(13, u->accountId, L"当前非交易时间，数据更新可能滞后，准确数据请以交易日对应的期货公司结算单数据为准");
}

// ---- notices and requests ----

void TradeModule::SendNotice(int kind, const wchar_t* account, const wchar_t* content) {
  tagTradeMsgPushInfo notice;
  notice.kind = kind;
  notice.account = account;
  notice.title = L"提示";
  notice.content = content;
  notice.lead = L"";
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(9, reinterpret_cast<long>(&notice), true);
}

void TradeModule::SendLogonNotifyMsg(int code, const wchar_t* account, const wchar_t* text) {
  TradeUserInfo* u = Find(account, false);
  if (!u) return;
  tagTradeMsgPushInfo notice;
  notice.kind = code;
  notice.account = u->accountId;
  notice.title = L"提示";
  notice.content = text ? text : L"";
  notice.lead = L"";
  if (u->logonWindow && IsWindow(u->logonWindow))
    SendMessage(u->logonWindow, WM_SHELL_NOTIFY, 15, reinterpret_cast<LPARAM>(&notice));
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(15, reinterpret_cast<long>(&notice), true);
  TradeBroadcast(31, reinterpret_cast<LPARAM>(&notice), true);
}

int TradeModule::SendTradeRequest(TradeUserInfo* u, HWND reply, const char* data, unsigned length, int funcNo,
                                  unsigned requestId, int mode) {
  if (!u) return 0;
  TradeLogF(L"功能号%d数据包大小%d，保留字段unReserveVal: %d", funcNo, static_cast<int>(length),
            static_cast<int>(requestId));
  if (!trans_) return 0;
  return trans_->RequestTradeServer(reply, WideToGbk(u->accountId), data, length, static_cast<unsigned>(funcNo), mode,
                                    requestId)
             ? 1
             : 0;
}

int TradeModule::SendTradeRequestDerurir(HWND reply, const char* data, unsigned length, int funcNo, unsigned requestId,
                                         int mode) {
  return SendTradeRequest(current_, reply, data, length, funcNo, requestId, mode);
}

bool TradeModule::PreRequest(TradeUserInfo* u, HWND, int funcNo, int requestId, int) {
  if (u && u->logonState == kTradeUserOnLine) return false;
  TradeLogF(L"连接已断开，功能号%d，保留字段unReserveVal: %d", funcNo, requestId);
  SendNotice(3, u ? u->accountId : nullptr, L"与服务器的连接已断开，请重新登录");
  return true;
}

void TradeModule::TestServerSpeed(HWND window, const wchar_t* host, int port, const TRANS_PROXY_INFO* proxy,
                                  int32_t context) {
  if (!window || !host || !servers_ || !trans_) return;
  trans_->TestServerSpeed(window, host, port, proxy, context);
}

void TradeModule::OnTestSpeedProc(TRANS_SPEED_RESULT* r, int32_t answerTime) {
  if (!r) return;
  HWND target = reinterpret_cast<HWND>(static_cast<intptr_t>(r->spare));
  r->spare = 0;
  r->answerTime = answerTime;
  if (target && IsWindow(target)) PostMessage(target, WM_TRADE_TRANS_SPEED, 0, reinterpret_cast<LPARAM>(r));
}

// ---- machine identity ----

std::string TradeModule::BuildComputerInfo(const std::wstring& ip, const std::wstring& mac, const std::wstring& disk,
                                           const std::wstring& drives, std::string* adapter) {
  std::string text = "1@";
  if (!ip.empty() || !mac.empty()) {
    if (adapter) *adapter = WideToGbk(ip.c_str());
    text += WideToGbk(ip.c_str()) + "@" + WideToGbk(mac.c_str());
  } else {
    if (adapter) *adapter = "0.0.0.0";
    text += "@00-00-00-00-00-00";
  }
  text += "@" + WideToGbk(disk.substr(0, 20).c_str()) + "@" + WideToGbk(drives.c_str());
  for (const char* bad : {"'", "\"", " ", "\\;", "+", "--", "*/", "/*"}) EraseAll(text, bad);
  return text;
}

std::string TradeModule::GetPCInfo() {
  if (pcInfo_.empty()) {
    const TradeMachineHooks& mh = GetTradeMachineHooks();
    std::string id = mh.installId ? mh.installId() : std::string();
    pcInfo_ = id.empty() ? computerInfo_ : id;
  }
  return pcInfo_;
}

// ---- the window ----

LRESULT TradeModule::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window_ || !IsWindow(window_)) return 0;
  const bool own = window == window_;
  switch (message) {
    case WM_TRADE_TRANS_DATA:
      return reinterpret_cast<LRESULT>(OnRecvData(wParam, lParam));
    case WM_TRADE_TRANS_ERROR:
      return reinterpret_cast<LRESULT>(OnTransErrorRecord(lParam));
    case WM_TRADE_TRANS_CONNECTED:
      return reinterpret_cast<LRESULT>(OnConnectSuccess(lParam));
    case WM_TRADE_MSGCENTER_PUSH:
      if (own) OnMsgCenterPush(wParam, lParam);
      return 0;
    case WM_TIMER:
      return own ? reinterpret_cast<LRESULT>(OnTimer(wParam)) : 0;
    case WM_POWERBROADCAST:
      if (!own && wParam == 4) {
        CTradeLog::GetInstance()->TradeLog(L"POWER APMSUSPEND");
        LogoffAll();
      }
      return 0;
    default:
      return 0;
  }
}
