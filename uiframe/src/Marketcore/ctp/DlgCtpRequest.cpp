#include "Marketcore/DlgCtpRequest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeCoperation.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/timer.h"

namespace {

constexpr wchar_t kClassName[] = L"CtpRequestWindow";
constexpr UINT_PTR kPacingTimer = 11, kQuoteTimer = 12, kTradeTimer = 13;

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"CDlgCtpRequest", what); }

LRESULT RequestWindowProc(HWND h, UINT message, WPARAM w, LPARAM l) {
  CDlgCtpRequest& d = CDlgCtpRequest::GetInstance();
  switch (message) {
    case WM_CTP_DATA_RECV:
      return d.OnDataRecv(w, l);
    case WM_TIMER:
      d.OnTimer(static_cast<UINT_PTR>(w));
      return 0;
    case 1341:  // quote notices are not for this window
      return 0;
    default:
      return DefWindowProc(h, message, w, l);
  }
}

std::string Narrow(const std::wstring& w) { return win::WideToMultiByte(w, 936); }

}  // namespace

CDlgCtpRequest& CDlgCtpRequest::GetInstance() {
  static CDlgCtpRequest instance;
  return instance;
}

void CDlgCtpRequest::CreateDlg() {
  if (hwnd_ && IsWindow(hwnd_)) return;
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RequestWindowProc;
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  (void)registered;
  hwnd_ = CreateWindowEx(0, kClassName, L"ctprequest", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  CtpTradeInterface::GetInstance()->SetRequestDialogHwnd(hwnd_);
  CtpTradeInterface::GetInstance()->SetMdFrontHook([this](bool connected) {
    if (connected) OnMdFrontConnect();
    else OnMdFrontDisconnect();
  });
  GetCtpClientSettings().passwordUpdate = [this] { ReqUserPasswordUpdate(); };
  OnInitDialog();
}

int CDlgCtpRequest::OnInitDialog() {
  InitMdApi();
  InitTradeApi();
  SetTimer(hwnd_, kPacingTimer, 1100, nullptr);
  SetTimer(hwnd_, kQuoteTimer, 500, nullptr);
  SetTimer(hwnd_, kTradeTimer, 300, nullptr);
  return 1;
}

void CDlgCtpRequest::Destroy() {
  Release();
  if (hwnd_ && IsWindow(hwnd_)) {
    KillTimer(hwnd_, kPacingTimer);
    KillTimer(hwnd_, kQuoteTimer);
    KillTimer(hwnd_, kTradeTimer);
    DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
  if (CtpTradeInterface* s = CtpTradeInterface::GetInstance()) {
    s->SetRequestDialogHwnd(nullptr);
    s->SetMdFrontHook({});
  }
  std::lock_guard g(subscriptionMutex_);
  subscriptions_.clear();
  lastQuoteVersion_ = lastTradeVersion_ = -1;
}

int CDlgCtpRequest::ClientKind(bool md) const {
  int type = 0;
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) {
    CComPtr<IUnknown> held = env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, nullptr, 0, nullptr);
    if (auto* p = dynamic_cast<CPackager<ContextClientType>*>(held.p)) type = p->m_data.m_nClientType;
  }
  if (type == 1) return md ? CTradeServerManager::CTP_QUOTE_HOST : CTradeServerManager::CTP_TRADE_HOST;
  return md ? CTradeServerManager::CTP_SIM_QUOTE_HOST : CTradeServerManager::CTP_SIM_TRADE_HOST;
}

int CDlgCtpRequest::GetServerList(std::vector<SERVER_HOST_INFO>& out) {
  out.clear();
  CTradeServerManager::GetInstance()->GetTcpServerList(ClientKind(false), out);
  return 1;
}

std::string CDlgCtpRequest::FrontAddress(int kind) {
  std::vector<SERVER_HOST_INFO> list;
  CTradeServerManager::GetInstance()->GetTcpServerList(kind, list);
  if (list.empty()) return {};
  const int selected = CtpTradeInterface::GetInstance()->GetSelctNetIndex();
  const SERVER_HOST_INFO& s = static_cast<unsigned>(selected) < list.size() ? list[static_cast<size_t>(selected)] : list.front();
  char text[300];
  std::snprintf(text, sizeof text, "tcp://%s:%d", Narrow(s.ip).c_str(), s.port);
  return text;
}

void CDlgCtpRequest::InitTradeApi() {
  if (trader_) {
    trader_->Release();
    trader_.reset();
    traderSpi_.reset();
    tradeFront_.clear();
  }
  if (tradeFront_.empty()) tradeFront_ = FrontAddress(ClientKind(false));
  if (tradeFront_.empty()) return;
  trader_ = std::make_unique<CTraderApi>();
  traderSpi_ = std::make_unique<CTraderSpi>(trader_.get());
  const auto& versionOf = GetQuoteNeighbourHooks().version;
  const std::string version = versionOf ? versionOf() : std::string();
  trader_->SetProductInfo("QVQ " + (version.empty() ? std::string("1.0.0") : version));
  const std::string flow = Narrow(ConfigCopyHelper::GetInstance()->GetModuleDir(true) + L"\\flow");
  trader_->CreateFtdcTraderApi(flow.c_str());
  trader_->RegisterSpi(traderSpi_.get());
  trader_->SubscribePrivateTopic(THOST_TERT_QUICK);
  trader_->SubscribePublicTopic(THOST_TERT_QUICK);
  trader_->RegisterFront(tradeFront_);
  trader_->Init();
}

void CDlgCtpRequest::InitMdApi() {
  if (md_) {
    md_->Release();
    md_.reset();
    mdSpi_.reset();
    mdFront_.clear();
  }
  if (mdFront_.empty()) mdFront_ = FrontAddress(ClientKind(true));
  if (mdFront_.empty()) return;
  md_ = std::make_unique<CMdApi>();
  mdSpi_ = std::make_unique<CMdSpi>(md_.get());
  const std::string flow = Narrow(ConfigCopyHelper::GetInstance()->GetModuleDir(true) + L"\\mdflow");
  md_->CreateFtdcMdApi(flow.c_str());
  md_->RegisterSpi(mdSpi_.get());
  md_->RegisterFront(mdFront_);
  md_->Init();
}

void CDlgCtpRequest::Release() {
  if (md_) md_->Release();
  md_.reset();
  mdSpi_.reset();
  mdFront_.clear();
  ReleaseTradeApi();
}

void CDlgCtpRequest::ReleaseTradeApi() {
  if (trader_) trader_->Release();
  trader_.reset();
  traderSpi_.reset();
  tradeFront_.clear();
}

int CDlgCtpRequest::GenUID() {
  static std::atomic<int> counter{0};
  return ++counter;
}

// ---- session requests ----

int CDlgCtpRequest::ReqUserLogin(std::string userId, std::string password) {
  if (!trader_) return -1;
  const int result = trader_->ReqAuthenticate(userId, password, 0);
  if (md_) md_->ReqUserLogin(userId, password);
  return result;
}

int CDlgCtpRequest::ReqUserLogout() { return trader_ ? trader_->ReqUserLogout() : -1; }

int CDlgCtpRequest::ReqPasswordModify(std::string userId, std::string oldPassword, std::string newPassword) {
  if (!trader_) return -1;
  oldPassword_ = oldPassword;
  newPassword_ = newPassword;
  return trader_->ReqAuthenticate(userId, oldPassword, 9999);
}

void CDlgCtpRequest::ReqUserPasswordUpdate(const std::string& oldPassword, const std::string& newPassword) {
  if (trader_) trader_->ReqUserPasswordUpdate(oldPassword, newPassword);
}

void CDlgCtpRequest::ReqUserPasswordUpdate() { ReqUserPasswordUpdate(oldPassword_, newPassword_); }

void CDlgCtpRequest::ReqSettlementInfoConfirm() {
  if (trader_) trader_->ReqSettlementInfoConfirm();
}

// ---- orders ----

int CDlgCtpRequest::SendOrder(const std::string& code, double price, int volume, int kind, char offset) {
  if (!trader_) return -1;
  // Quote codes equal trade codes except DCE options, which the instrument catalogue converts.
  NoteMissing("code conversion of the instrument catalogue (ConvertCode2TradeCode)");
  const int result = trader_->ReqOrderInsert(code, price, volume, kind, offset);
  if (result != 0) CtpTradeInterface::GetInstance()->OnFrontDisconnected();
  return result;
}

int CDlgCtpRequest::ReqOrderBuy(const std::string& code, double price, int volume) {
  return SendOrder(code, price, volume, 0, '0');
}

int CDlgCtpRequest::ReqOrderSell(const std::string& code, double price, int volume) {
  return SendOrder(code, price, volume, 1, '0');
}

int CDlgCtpRequest::ReqOrderCloseBuy(const std::string&, double, int) {
  if (!trader_) return -1;
  NoteMissing("closable volumes of the position store (GetAvaiableNumber)");
  return -1;
}

int CDlgCtpRequest::ReqOrderCloseSell(const std::string&, double, int) {
  if (!trader_) return -1;
  NoteMissing("closable volumes of the position store (GetAvaiableNumber)");
  return -1;
}

int CDlgCtpRequest::ReqHangOrderDelete(const CThostFtdcOrderField&) {
  if (!trader_) return -1;
  NoteMissing("cancel check of the order store (IsCanCancelOrder)");
  return -1;
}

int CDlgCtpRequest::ReqExecOrderInsert(const std::string& instrumentId, int volume, const std::string& exchangeId,
                                       char posiDirection, char actionType, char closeFlag, char offsetFlag) {
  if (!trader_) return 0;
  const int r = trader_->ReqExecOrderInsert(instrumentId, volume, exchangeId, posiDirection, actionType, closeFlag,
                                            offsetFlag);
  if (r != 0) CtpTradeInterface::GetInstance()->OnFrontDisconnected();
  return r;
}

int CDlgCtpRequest::ReqExecOrderAction(const std::string& instrumentId, const std::string& exchangeId,
                                       const std::string& ref, const std::string& sysId, int actionRef, int frontId,
                                       int sessionId) {
  if (!trader_) return 0;
  const int r = trader_->ReqExecOrderAction(instrumentId, exchangeId, ref, sysId, actionRef, frontId, sessionId);
  if (r != 0) CtpTradeInterface::GetInstance()->OnFrontDisconnected();
  return r;
}

int CDlgCtpRequest::ReqOptionSelfCloseInsert(const std::string& instrumentId, int volume,
                                             const std::string& exchangeId, char flag) {
  if (!trader_) return 0;
  const int r = trader_->ReqOptionSelfCloseInsert(instrumentId, volume, exchangeId, flag);
  if (r != 0) CtpTradeInterface::GetInstance()->OnFrontDisconnected();
  return r;
}

int CDlgCtpRequest::ReqOptionSelfCloseAction(const std::string& instrumentId, const std::string& exchangeId,
                                             const std::string& sysId, const std::string& ref, int frontId,
                                             int sessionId) {
  if (!trader_) return 0;
  const int r = trader_->ReqOptionSelfCloseAction(instrumentId, exchangeId, sysId, ref, frontId, sessionId);
  if (r != 0) CtpTradeInterface::GetInstance()->OnFrontDisconnected();
  return r;
}

int CDlgCtpRequest::ReqFromBankToFutureByFuture(CThostFtdcReqTransferField& t) {
  return trader_ ? trader_->ReqFromBankToFutureByFuture(t) : -1;
}

int CDlgCtpRequest::ReqFromFutureToBankByFuture(CThostFtdcReqTransferField& t) {
  return trader_ ? trader_->ReqFromFutureToBankByFuture(t) : -1;
}

// ---- queries ----

int CDlgCtpRequest::ReqQryOperation(unsigned long requester, QryType type, std::string argument) {
  QryStruct q;
  q.type = type;
  q.argument = std::move(argument);
  q.requester = requester;
  CtpTradeInterface::GetInstance()->PushQryReqStruct(q);
  return 0;
}

void CDlgCtpRequest::ReqQryMaxOrderVolume(const std::string& instrumentId) {
  if (trader_) trader_->ReqQryMaxOrderVolume(instrumentId);
}

void CDlgCtpRequest::ReqQryOperation(const QryStruct& q) {
  if (!trader_) return;
  CTraderApi& t = *trader_;
  int r = -1;
  switch (q.type) {
    case QRY_POSITION: r = t.ReqQryInvestorPosition(q.requestId); break;
    case QRY_ORDER: r = t.ReqQryOrder(q.requestId); break;
    case QRY_INSTRUMENT: r = t.ReqQryInstrument(""); break;
    case QRY_ACCOUNT: r = t.ReqQryTradingAccount(q.requestId); break;
    case QRY_TRADE: r = t.ReqQryTrade(q.requestId); break;
    case QRY_SETTLEMENT_CONFIRM: r = t.ReqQrySettlementInfoConfirm(); break;
    case QRY_SETTLEMENT: r = t.ReqQrySettlementInfo(q.argument); break;
    case QRY_INVESTOR: r = t.ReqQryInvestor(); break;
    case QRY_TRANSFER_BANK: r = t.ReqQryTransferBank(); break;
    case QRY_TRANSFER_SERIAL: r = t.ReqQryTransferSerial(); break;
    case QRY_BANK_BALANCE:
      r = t.ReqQueryBankAccountMoneyByFuture(CtpTradeInterface::GetInstance()->GetQryBankAccountMoneyData());
      break;
    case QRY_ACCOUNT_REGISTER: r = t.ReqQryAccountregister(); break;
    case QRY_MARGIN_RATE: r = t.ReqQryInstrumentMarginRate(q.argument); break;
    case QRY_OPTION_TRADE_COST: {
      NoteMissing("pre-settlement prices of the quote store (GetPreSettlePrice)");
      return;
    }
    case QRY_POSITION_DETAIL: r = t.ReqQryInvestorPositionDetail(q.requestId); break;
    case QRY_COMBINE_DETAIL: r = t.ReqQryInvestorPositionCombineDetail(q.requestId); break;
    case QRY_CFMMC_TOKEN: r = t.ReqQueryCFMMCTradingAccountToken(); break;
    case QRY_OPTION_SELF_CLOSE: r = t.ReqQryOptionSelfClose(q.requestId); break;
    case QRY_EXEC_ORDER: r = t.ReqQryExecOrder(q.requestId); break;
    default: return;
  }
  if (r == 0) CtpTradeInterface::GetInstance()->SetQueryReqStart(q.type);
}

// ---- market data ----

void CDlgCtpRequest::DealCodesWithCombinationInfo(const std::vector<std::string>& codes, std::vector<std::string>& out) {
  // Combination codes would be replaced by their legs; the combination store is not built yet.
  NoteMissing("combination codes (IsCombinationCode, GetCombinationCodes4RequestQuote)");
  std::set<std::string> unique(codes.begin(), codes.end());
  out.assign(unique.begin(), unique.end());
}

void CDlgCtpRequest::SubscribeMarketData(unsigned long containerId, std::vector<std::string> codes) {
  if (!md_) return;
  std::vector<std::string> expanded;
  DealCodesWithCombinationInfo(codes, expanded);
  bool had = false;
  {
    std::lock_guard g(subscriptionMutex_);
    had = subscriptions_.count(containerId) != 0;
  }
  if (had) UnSubscribeMarketData(containerId);
  {
    std::lock_guard g(subscriptionMutex_);
    subscriptions_[containerId] = expanded;
    md_->SubscribeMarketData(expanded);
  }
}

void CDlgCtpRequest::UnSubscribeMarketData(unsigned long containerId) {
  if (!md_) return;
  std::lock_guard g(subscriptionMutex_);
  const auto it = subscriptions_.find(containerId);
  if (it == subscriptions_.end()) return;
  if (!it->second.empty()) md_->UnSubscribeMarketData(it->second);
  subscriptions_.erase(it);
  // A code may be shared: the lists of the other containers go out again.
  for (const auto& [id, list] : subscriptions_) md_->SubscribeMarketData(list);
}

void CDlgCtpRequest::Resubscribe() {
  if (!md_) return;
  std::lock_guard g(subscriptionMutex_);
  for (const auto& [id, list] : subscriptions_) md_->SubscribeMarketData(list);
}

void CDlgCtpRequest::OnMdFrontConnect() { Resubscribe(); }
void CDlgCtpRequest::OnMdFrontDisconnect() {}

std::map<unsigned long, std::vector<std::string>> CDlgCtpRequest::SubscriptionsForTest() {
  std::lock_guard g(subscriptionMutex_);
  return subscriptions_;
}

// ---- notices and timers ----

LRESULT CDlgCtpRequest::OnDataRecv(WPARAM wParam, LPARAM) {
  if (wParam != 0) CtpTradeInterface::GetInstance()->OnRecvRspData(static_cast<int>(wParam));
  else CtpTradeInterface::GetInstance()->OnRecvRtnData();
  return 0;
}

void CDlgCtpRequest::OnTimer(UINT_PTR id) {
  if (id == kPacingTimer) {
    QryStruct q;
    if (CtpTradeInterface::GetInstance()->GetQueryReqDirty(q)) ReqQryOperation(q);
  } else if (id == kQuoteTimer) {
    DoQuoteInfoRefresh();
  } else if (id == kTradeTimer) {
    DoTradeInfoRefresh();
  }
}

void CDlgCtpRequest::DoQuoteInfoRefresh() {
  CtpTradeInterface* s = CtpTradeInterface::GetInstance();
  const int version = s->GetQuoteVersion();
  if (version == lastQuoteVersion_) return;
  lastQuoteVersion_ = version;
  NoteMissing("combination, position and account figures (UpdateDirtyCombCode, UpdatePositionData, UpdateAccountData)");
  std::vector<unsigned long> containers;
  {
    std::lock_guard g(subscriptionMutex_);
    for (const auto& [id, list] : subscriptions_) containers.push_back(id);
  }
  for (unsigned long id : containers) {
    const HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
    if (IsWindow(h)) PostMessage(h, 1341, 8110, 0);
    else if (QuoteCenter::IsInstanced())
      QuoteCenter::GetInstance()->PostMsgToWndOrContainer(static_cast<long>(id), 1341, 8110, 0);
  }
  if (const unsigned long asset = s->GetAccountAssetContainer(); asset && QuoteCenter::IsInstanced())
    QuoteCenter::GetInstance()->PostMsgToWndOrContainer(static_cast<long>(asset), WM_CTP_QUERY_FINISHED, 0, 0);
}

void CDlgCtpRequest::DoTradeInfoRefresh() {
  CtpTradeInterface* s = CtpTradeInterface::GetInstance();
  const int version = s->GetTradeInfoVersion();
  if (version == lastTradeVersion_) return;
  lastTradeVersion_ = version;
  if (CTradeCoperationImpl* t = CTradeCoperationImpl::Existing())
    if (HWND quick = t->GetPCQuickDlgHwnd()) PostMessage(quick, WM_CTP_QUERY_FINISHED, 0, 0);
  if (const unsigned long asset = s->GetAccountAssetContainer(); asset && QuoteCenter::IsInstanced())
    QuoteCenter::GetInstance()->PostMsgToWndOrContainer(static_cast<long>(asset), WM_CTP_QUERY_FINISHED, 0, 0);
}
