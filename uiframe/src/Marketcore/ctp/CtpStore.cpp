#include <algorithm>
#include <memory>

#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "win/codepage.h"
#include "win/message.h"

namespace {

std::unique_ptr<CtpTradeInterface>& Slot() {
  static std::unique_ptr<CtpTradeInterface> instance;
  return instance;
}

std::mutex& CounterMutex() {
  static std::mutex m;
  return m;
}
int& Counter() {
  static int c = 0;
  return c;
}

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"CtpTradeInterface", what); }

}  // namespace

CtpTradeInterface* CtpTradeInterface::GetInstance() {
  auto& s = Slot();
  if (!s) s.reset(new CtpTradeInterface());
  return s.get();
}

void CtpTradeInterface::ReleaseInstance() { Slot().reset(); }

std::string& CtpTradeInterface::ServicePhone() {
  static std::string phone = "400-000-0000";
  return phone;
}

void CtpTradeInterface::Post(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (window) PostMessage(window, message, w, l);
}

void CtpTradeInterface::PostToRequester(unsigned long requester, UINT message, WPARAM w, LPARAM l) {
  if (!requester) return;
  const HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(requester));
  if (IsWindow(h)) {
    PostMessage(h, message, w, l);
    return;
  }
  if (QuoteCenter::IsInstanced())
    QuoteCenter::GetInstance()->PostMsgToWndOrContainer(static_cast<long>(requester), static_cast<int>(message),
                                                        static_cast<unsigned>(w), static_cast<long>(l));
}

// ---- data paths ----

void CtpTradeInterface::StoreRecvRspData(int requestId, std::vector<uint8_t> bytes, bool last) {
  std::lock_guard g(dataMutex_);
  std::vector<uint8_t>& buffer = answerBuffers_[requestId];
  if (buffer.empty()) {
    const uint32_t id = static_cast<uint32_t>(requestId);
    for (int i = 0; i < 4; ++i) buffer.push_back(static_cast<uint8_t>(id >> (8 * i)));
  }
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  if (last) Post(requestDialog_.load(), WM_CTP_DATA_RECV, static_cast<WPARAM>(requestId), 0);
}

void CtpTradeInterface::StoreRecvRtnData(CtpRtnType type, std::vector<uint8_t> bytes) {
  std::lock_guard g(dataMutex_);
  returns_.emplace_back(type, std::move(bytes));
  Post(requestDialog_.load(), WM_CTP_DATA_RECV, 0, 0);
}

void CtpTradeInterface::OnRecvRspData(int requestId) {
  std::lock_guard g(dataMutex_);
  const auto it = answerBuffers_.find(requestId);
  if (it == answerBuffers_.end()) return;
  DealRecvRspData(it->second);
  answerBuffers_.erase(it);
}

void CtpTradeInterface::DealRecvRspData(const std::vector<uint8_t>& buffer) {
  if (buffer.size() < 4) return;
  const int requestId = static_cast<int>(static_cast<uint32_t>(buffer[0]) | static_cast<uint32_t>(buffer[1]) << 8 |
                                         static_cast<uint32_t>(buffer[2]) << 16 | static_cast<uint32_t>(buffer[3]) << 24);
  if (requestId < 1) return;
  QryType type = QRY_NONE;
  {
    std::lock_guard g(queueMutex_);
    const auto it = std::find_if(queue_.begin(), queue_.end(), [&](const QryStruct& q) { return q.requestId == requestId; });
    if (it == queue_.end()) return;
    type = it->type;
  }
  if (type < 1) return;
  SetQueryReqFinish(type);
  HandleAnswer(type, buffer.size() > 4 ? buffer.data() + 4 : nullptr, buffer.size() - 4);
}

void CtpTradeInterface::HandleAnswer(QryType type, const uint8_t*, size_t length) {
  // The record handlers of orders, trades, positions, funds and option orders are not built yet: what
  // arrived is counted, and the missing handler is logged once.
  recordBytes_[type] = length;
  switch (type) {
    case QRY_POSITION:
      NoteMissing("position handler (RecvPositionData)");
      if (combination_) {
        PushQryReqStruct(QRY_POSITION_DETAIL, "", 0);
        PushQryReqStruct(QRY_COMBINE_DETAIL, "", 0);
      }
      break;
    case QRY_ORDER: NoteMissing("order handler (RecvHangOrderData)"); break;
    case QRY_ACCOUNT: NoteMissing("funds handler (RecvAccountData)"); break;
    case QRY_TRADE: NoteMissing("trade handler (RecvDealOrderData)"); break;
    case QRY_POSITION_DETAIL: NoteMissing("position detail handler (RecvPositionDetailData)"); break;
    case QRY_COMBINE_DETAIL: NoteMissing("combination handler (RecvCombPositionData)"); break;
    case QRY_OPTION_SELF_CLOSE: NoteMissing("self-close handler (RecvOptionSelfCloseData)"); break;
    case QRY_EXEC_ORDER: NoteMissing("exercise handler (RecvExecOrderData)"); break;
    default: break;
  }
}

void CtpTradeInterface::OnRecvRtnData() {
  std::lock_guard g(dataMutex_);
  bool orderOrTrade = false;
  for (const auto& [type, bytes] : returns_) {
    HandleReturn(type, bytes);
    orderOrTrade = orderOrTrade || type == CTP_RTN_ORDER || type == CTP_RTN_TRADE;
  }
  returns_.clear();
  if (orderOrTrade) {
    PushQryReqStruct(QRY_POSITION, "", 0);
    PushQryReqStruct(QRY_ACCOUNT, "", 0);
  }
}

void CtpTradeInterface::HandleReturn(CtpRtnType type, const std::vector<uint8_t>&) {
  ++returnCounts_[type];
  NoteMissing(type == CTP_RTN_ORDER   ? "order return handler (OnRtnOrder)"
              : type == CTP_RTN_TRADE ? "trade return handler (OnRtnTrade)"
                                      : "option order return handlers (OnRtnOptionSelfClose, OnRtnExecOrder)");
}

size_t CtpTradeInterface::RecordBytesForTest(QryType type) {
  std::lock_guard g(dataMutex_);
  const auto it = recordBytes_.find(type);
  return it == recordBytes_.end() ? 0 : it->second;
}

size_t CtpTradeInterface::ReturnsForTest(CtpRtnType type) {
  std::lock_guard g(dataMutex_);
  const auto it = returnCounts_.find(type);
  return it == returnCounts_.end() ? 0 : it->second;
}

void CtpTradeInterface::PushRspMsg(int functionNumber, int errorCode, const std::string& text) {
  RspInfo r;
  r.funcNo = functionNumber;
  r.resultCode = errorCode;
  r.message = CString(win::MultiByteToWide(text, 936).c_str());
  {
    std::lock_guard g(answerMutex_);
    pendingAnswers_.push_back(r);
  }
  Post(tradeDialog_, WM_CTP_PUSH_RSP, 0, 0);
}

void CtpTradeInterface::GetRspMsg(std::vector<RspInfo>& out) {
  std::lock_guard g(answerMutex_);
  out.clear();
  out.swap(pendingAnswers_);
}

void CtpTradeInterface::DealWithResponse() {
  std::vector<RspInfo> answers;
  GetRspMsg(answers);
  for (const RspInfo& a : answers) {
    const auto it = callbacks_.find(a.funcNo);
    if (it == callbacks_.end()) continue;
    // A callback may register or remove callbacks: the list is copied first.
    const std::vector<vex::delegate<void(const RspInfo&)>> list = it->second;
    for (auto cb : list) cb(a);
  }
}

void CtpTradeInterface::RegistDataReceiveCallback(int functionNumber,
                                                  const vex::delegate<void(const RspInfo&)>& callback, bool) {
  auto& list = callbacks_[functionNumber];
  list.insert(list.begin(), callback);
}

void CtpTradeInterface::UnRegistDataReceiveCallback(int functionNumber,
                                                    const vex::delegate<void(const RspInfo&)>& callback) {
  const auto it = callbacks_.find(functionNumber);
  if (it == callbacks_.end()) return;
  auto& list = it->second;
  const auto found = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.equals(&callback); });
  if (found != list.end()) list.erase(found);
}

// ---- query queue ----

int CtpTradeInterface::GenerateReqID() {
  std::lock_guard g(CounterMutex());
  int& c = Counter();
  c = c + 1 > 100000 ? 1 : c + 1;
  return c;
}

void CtpTradeInterface::PushQryReqStruct(QryType type, const std::string& argument, unsigned long requester) {
  std::lock_guard g(queueMutex_);
  for (const QryStruct& q : queue_)
    if (q.type == type && q.state != 0) return;
  QryStruct q;
  q.type = type;
  q.argument = argument;
  q.requester = requester;
  q.requestId = GenerateReqID();
  queue_.push_back(q);
}

void CtpTradeInterface::PushQryReqStruct(QryStruct entry) {
  std::lock_guard g(queueMutex_);
  for (const QryStruct& q : queue_)
    if (q.type == entry.type && q.state != 0) return;
  queue_.push_back(std::move(entry));
}

bool CtpTradeInterface::GetQueryReqDirty(QryStruct& out) {
  std::lock_guard g(queueMutex_);
  for (const QryStruct& q : queue_) {
    if (q.state == 0) continue;
    if (q.state == 1) return false;
    out = q;
    return true;
  }
  return false;
}

void CtpTradeInterface::SetQueryReqStart(QryType type) {
  std::lock_guard g(queueMutex_);
  for (QryStruct& q : queue_)
    if (q.type == type) q.state = 1;
}

void CtpTradeInterface::SetQueryReqFinish(QryType type) {
  std::lock_guard g(queueMutex_);
  unsigned long requester = 0;
  int notice = 0;
  std::vector<QryStruct> kept;
  for (const QryStruct& q : queue_) {
    if (q.type == type) {
      requester = q.requester;
      notice = q.notice;
    } else if (q.state != 0) {
      kept.push_back(q);
    }
  }
  queue_.swap(kept);
  ++tradeInfoVersion_;
  if (requester) {
    PostToRequester(requester, WM_CTP_QUERY_FINISHED, static_cast<WPARAM>(type), static_cast<LPARAM>(notice));
    return;
  }
  bool logon = false;
  {
    std::lock_guard l(logonMutex_);
    logon = logon_;
  }
  if (!logon && loginPosition_ < loginSequence_.size()) {
    Post(logonDialog_, WM_CTP_LOGON_STATUS, 15, static_cast<LPARAM>(loginSequence_[loginPosition_]));
    ++loginPosition_;
  }
}

void CtpTradeInterface::CleanQryReqStruct() {
  std::lock_guard g(queueMutex_);
  std::erase_if(queue_, [](const QryStruct& q) { return q.state == 0; });
}

void CtpTradeInterface::ClearQryReqStruct() {
  std::lock_guard g(queueMutex_);
  queue_.clear();
}

std::vector<QryStruct> CtpTradeInterface::QueueForTest() {
  std::lock_guard g(queueMutex_);
  return queue_;
}

// ---- session state ----

void CtpTradeInterface::OnLogIn() {
  ClearQryReqStruct();
  {
    std::lock_guard g(logMutex_);
    log_.clear();
  }
  {
    // The sequence is read under the queue mutex by SetQueryReqFinish on the API thread.
    std::lock_guard g(queueMutex_);
    loginSequence_ = {QRY_SETTLEMENT_CONFIRM, QRY_INSTRUMENT, QRY_ACCOUNT, QRY_POSITION, QRY_POSITION_DETAIL,
                      QRY_COMBINE_DETAIL, QRY_ORDER, QRY_TRADE, QRY_INVESTOR};
    loginPosition_ = 0;
  }
  if (!IsLogon()) Post(logonDialog_, WM_CTP_LOGON_STATUS, 15, QRY_SETTLEMENT_CONFIRM);
  PushQryReqStruct(QRY_SETTLEMENT_CONFIRM, "", 0);
  std::lock_guard g(queueMutex_);
  loginPosition_ = 1;
}

void CtpTradeInterface::OnLogOut() {
  ClearQryReqStruct();
  {
    std::lock_guard g(logMutex_);
    log_.clear();
  }
  NoteMissing("instrument-arrived flag of the instrument catalogue");
  SetLogon(false);
}

void CtpTradeInterface::OnFrontDisconnected() {
  ClearQryReqStruct();
  SetLogon(false);
  PostToRequester(quoteContainer_, WM_CTP_FRONT_DISCONNECTED, 0, 0);
}

void CtpTradeInterface::OnLogPasswordError() { Post(logonDialog_, WM_LOGON_PASSWORD_ERROR, 0, 0); }

void CtpTradeInterface::OnRspError(int code, const std::string& text) {
  SetErrorMsg(code, text);
  Post(tradeDialog_, WM_CTP_RSP_ERROR, 0, 0);
}

void CtpTradeInterface::OnRspLogonError(int code, const std::string& text) {
  if (code == 3) {
    Post(logonDialog_, WM_LOGON_PASSWORD_ERROR, 0, 0);
  } else if (code == 140) {
    Post(logonDialog_, WM_CTP_FIRST_LOGON_PASSWORD, 0, 0);
  } else {
    SetErrorMsg(code, text);
    Post(logonDialog_, WM_CTP_RSP_ERROR, 0, 0);
  }
}

void CtpTradeInterface::NotifyLogonStatus2UI(QryType) {
  QryType current = QRY_NONE;
  {
    std::lock_guard g(queueMutex_);
    if (loginPosition_ > 0 && loginPosition_ <= loginSequence_.size()) current = loginSequence_[loginPosition_ - 1];
  }
  if (current != QRY_NONE) Post(logonDialog_, WM_CTP_LOGON_STATUS, 15, current);
}

void CtpTradeInterface::SetLogon(bool logon) {
  {
    std::lock_guard g(logonMutex_);
    logon_ = logon;
  }
  if (logon) return;
  ClearSettlementContent();
  {
    std::lock_guard g(confirmQueryMutex_);
    confirmQueried_ = false;
  }
  std::lock_guard g(confirmMutex_);
  confirmed_ = false;
}

bool CtpTradeInterface::IsLogon() {
  std::lock_guard g(logonMutex_);
  return logon_;
}

void CtpTradeInterface::SetMdFrontConnected(bool connected) {
  std::lock_guard g(mdMutex_);
  mdConnected_ = connected;
  if (mdHook_) mdHook_(connected);
}

bool CtpTradeInterface::IsMdFrontConnected() {
  std::lock_guard g(mdMutex_);
  return mdConnected_;
}

void CtpTradeInterface::SetInvestor(const CThostFtdcInvestorField& investor) {
  std::lock_guard g(investorMutex_);
  investor_ = investor;
  SetQueryReqFinish(QRY_INVESTOR);
  std::lock_guard l(logonMutex_);
  logon_ = true;
}

CString CtpTradeInterface::GetInvestorName() {
  std::lock_guard g(investorMutex_);
  return CString(win::MultiByteToWide(CtpFieldText(investor_.InvestorName), 936).c_str());
}

void CtpTradeInterface::SetCFMMCTradingAccountToken(const CThostFtdcCFMMCTradingAccountTokenField& token) {
  std::lock_guard g(tokenMutex_);
  token_ = token;
}

void CtpTradeInterface::SetErrorMsg(int code, const std::string& text) {
  static const std::map<int, std::string> fixed = {
      {20, "无法交易当前合约"},
      {22, "不允许重复报单"},
      {24, "撤单已报送，不允许重复撤单"},
      {25, "撤单找不到相应报单"},
      {26, "报单已全成交或已撤销，不能再撤"},
      {28, "您没有此合约的交易权限"},
      {30, "平仓量超过持仓量"},
      {42, "结算结果未确认"},
      {60, "同时登录该交易账号的设备数超过上限"},
      {75, "账号连续登录失败次数超过限制，登录被禁止，如需帮助，请联系客服："},
      {140, "首次登录必须修改密码，请修改密码后重新登录"},
      {142, "新密码不允许与旧密码相同，修改密码失败"},
      {2000, "银期功能暂不可用，如需帮助，请联系客服："},
      {2001, "资金密码错误，忘记密码请联系客服："},
  };
  std::string stored = text;
  const auto it = fixed.find(code);
  if (it != fixed.end()) {
    // The texts above are UTF-8 here; the store keeps code page 936 like every CTP text.
    std::string utf8 = it->second;
    if (code == 75 || code == 2000 || code == 2001) utf8 += ServicePhone();
    stored = win::WideToMultiByte(win::MultiByteToWide(utf8, CP_UTF8), 936);
  }
  std::lock_guard g(errorMutex_);
  errorCode_ = code;
  errorText_ = stored;
}

void CtpTradeInterface::GetErrorMsg(int& code, std::string& text) {
  std::lock_guard g(errorMutex_);
  code = errorCode_;
  text = errorText_;
}

void CtpTradeInterface::PushLogMsg(const std::string& line) {
  std::lock_guard g(logMutex_);
  log_.push_back(line);
}

std::string CtpTradeInterface::GetLogMsg() {
  std::lock_guard g(logMutex_);
  std::string out;
  for (size_t i = 0; i < log_.size(); ++i) {
    if (i) out += "\n";
    out += log_[i];
  }
  return out;
}

void CtpTradeInterface::SetModifyPasswordSuccess(int code, const std::string& text) {
  std::lock_guard g(passwordMutex_);
  passwordCode_ = code;
  passwordText_ = text;
}

int CtpTradeInterface::GetModifyPasswordSuccess(std::string& text) {
  std::lock_guard g(passwordMutex_);
  text = passwordText_;
  return passwordCode_;
}

// ---- settlement ----

void CtpTradeInterface::SetSettlementContent(const std::string& tradingDay, const std::string& chunk, bool last) {
  std::lock_guard g(statementMutex_);
  accumulator_ += chunk;
  if (!chunk.empty()) dayParts_[tradingDay] += chunk;
  if (!last) return;
  statement_ = accumulator_;
  accumulator_.clear();
  statementArrived_ = true;
  dayStatements_[tradingDay] += dayParts_[tradingDay];
  dayParts_.erase(tradingDay);
  SetQueryReqFinish(QRY_SETTLEMENT);
}

std::string CtpTradeInterface::GetSettlementContent() {
  std::lock_guard g(statementMutex_);
  return statement_;
}

std::string CtpTradeInterface::GetSettlementContent(const std::string& tradingDay) {
  std::lock_guard g(statementMutex_);
  const auto it = dayStatements_.find(tradingDay);
  return it == dayStatements_.end() ? std::string() : it->second;
}

void CtpTradeInterface::ClearSettlementContent() {
  std::lock_guard g(statementMutex_);
  statement_.clear();
  statementArrived_ = false;
}

bool CtpTradeInterface::IsSettlementContent() {
  std::lock_guard g(statementMutex_);
  return statementArrived_;
}

void CtpTradeInterface::SetSettlementConfirmed(bool confirmed) {
  std::lock_guard g(confirmMutex_);
  confirmed_ = confirmed;
  if (confirmed) OnSettleConfirmed();
}

bool CtpTradeInterface::IsSettlementConfirmed() {
  std::lock_guard g(confirmMutex_);
  return confirmed_;
}

void CtpTradeInterface::SetQrySettlementConfirmed(bool queried) {
  std::lock_guard g(confirmQueryMutex_);
  confirmQueried_ = queried;
}

bool CtpTradeInterface::IsQrySettlementConfirmed() {
  std::lock_guard g(confirmQueryMutex_);
  return confirmQueried_;
}

void CtpTradeInterface::ShowSettlementConfirmDlg() {
  std::lock_guard g(confirmMutex_);
  confirmed_ = false;
}

void CtpTradeInterface::OnSettleConfirmed() {
  Post(settlementDialog_, WM_CTP_QUERY_FINISHED, 0, 0);
  std::vector<QryType> rest;
  {
    std::lock_guard g(queueMutex_);
    if (loginSequence_.size() > 1) rest.assign(loginSequence_.begin() + 1, loginSequence_.end());
  }
  for (QryType t : rest) PushQryReqStruct(t, "", 0);
}
