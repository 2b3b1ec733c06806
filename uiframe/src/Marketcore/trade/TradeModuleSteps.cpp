// The answer-driven half of the trade module: the envelope of a received packet, the verify answer and the
// investor, instrument, option and settlement-confirmation steps, the step timer and the customer names.
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeServerManager.h"
#include "dealwire/StkTransOper.h"
#include "win/message.h"
#include "win/profile.h"
#include "win/timer.h"
#include "win/window.h"

namespace {

int TimeOfDay(const std::string& text) {
  int h = 0, m = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) != 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 ||
      s > 59)
    return 0;
  return h * 3600 + m * 60 + s;
}

int LocalHour(time_t t) {
  if (t == 0) return 0;  // the zero date's midnight
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour;
}

std::wstring KhmcPath() { return GetUserConfigPath(L"\\trade\\config\\TradeUserSetProfile.ini"); }

DerurirLogonAnswer LogonAnswerOf(const std::wstring& account) {
  DerurirLogonAnswer a;
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  if (p.logonAnswer)
    p.logonAnswer(account, a);
  else
    NoteMissingNeighbour("futures trading protocol (DerurirInterface logon answer)");
  return a;
}

int TradeServerType() {
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  if (!p.getTradeServerType) {
    NoteMissingNeighbour("futures trading protocol (DerurirInterface::GetTradeServerType)");
    return 1;
  }
  return p.getTradeServerType();
}

}  // namespace

// ---- receiving ----

TradeUserInfo* TradeModule::OnRecvData(WPARAM, LPARAM lParam) {
  CUnknown* rec = GetMsgData(static_cast<int32_t>(lParam));
  if (!rec) return nullptr;
  auto* data = dynamic_cast<RET_TRANS_MSG_DATA*>(rec);
  TradeUserInfo* u = data ? FindByNarrow(data->account) : nullptr;
  if (!u || u->logonState == 0) {
    rec->Release();
    return nullptr;
  }
  tagTradeRequestResponse envelope;
  envelope.user = u;
  envelope.data = data->data.empty() ? nullptr : data->data.data();
  envelope.length = static_cast<uint32_t>(data->data.size());
  envelope.reserved = 0;
  if (data->push) {
    rapidjson::Document d;
    d.Parse(data->data.data(), data->data.size());
    if (d.HasParseError() || !d.IsObject()) {
      CTradeLog::GetInstance()->TradeLog(L"解析Json数据失败！");
      rec->Release();
      return nullptr;
    }
    auto it = d.FindMember("messageID");
    envelope.funcNo = static_cast<uint16_t>(it != d.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0);
    envelope.requestId = 0;
  } else {
    envelope.funcNo = static_cast<uint16_t>(data->functionNumber);
    envelope.requestId = data->requestId;
  }
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(10, reinterpret_cast<long>(&envelope), true);
  rec->Release();
  return u;
}

// ---- steps ----

void TradeModule::StartStep(TradeUserInfo* u, int step, UINT ms) {
  u->nextLogonStep = step;
  SetTimer(window_, static_cast<UINT_PTR>(u->stepTimer), ms, nullptr);
}

void TradeModule::RunStep(TradeUserInfo* u, int step) {
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  const auto missing = [](const char* what) { NoteMissingNeighbour(what); };
  switch (step) {
    case 30003:
      CTradeLog::GetInstance()->TradeLog(L"OnTimer ReqQryInvestor");
      if (p.requestFT30003) p.requestFT30003(window_, u->accountId);
      else missing("futures trading protocol (Request_FT30003)");
      break;
    case 30013:
      CTradeLog::GetInstance()->TradeLog(L"OnTimer ReqQryInstrument");
      if (p.requestFT30013) p.requestFT30013(window_, u->accountId, 30013);
      else missing("futures trading protocol (Request_FT30013)");
      break;
    case 30025:
      CTradeLog::GetInstance()->TradeLog(L"OnTimer ReqQryOptions");
      if (p.requestFT30025) p.requestFT30025(window_, u->accountId, 30025);
      else missing("futures trading protocol (Request_FT30025)");
      break;
    case 30008: {
      CTradeLog::GetInstance()->TradeLog(L"OnTimer ReqOrySettlementInfoConfirm");
      char query[41] = {};
      if (p.requestFT30008) p.requestFT30008(window_, u->accountId, query);
      else missing("futures trading protocol (Request_FT30008)");
      break;
    }
    case 60000:
      SendLogonNotifyMsg(5, u->accountId, L"登录成功");
      u->logonState = kTradeUserOnLine;
      OnLogon(u);
      break;
    default:
      break;
  }
}

TradeUserInfo* TradeModule::OnTimer(UINT_PTR id) {
  TradeUserInfo* result = nullptr;
  const std::vector<TradeUserInfo*> copy = users_;
  for (TradeUserInfo* u : copy) {
    if (std::find(users_.begin(), users_.end(), u) == users_.end()) continue;
    if (id == static_cast<UINT_PTR>(u->relogonTimer)) {
      KillTimer(window_, id);
      if (u->logonState == 0) {
        ++u->relogonCount;
        TradeLogF(L"[TradeModule]重新登录 : %s", u->accountId);
        const std::wstring account = u->accountId, password = u->password;
        Logon(window_, account.c_str(), password.c_str());
      }
      return u;
    }
    if (id == static_cast<UINT_PTR>(u->timeoutTimer)) {
      KillTimer(window_, id);
      return u;
    }
    if (id == static_cast<UINT_PTR>(u->stepTimer)) {
      KillTimer(window_, id);
      const int step = u->nextLogonStep;
      u->nextLogonStep = 10000;
      RunStep(u, step);
      result = u;
    }
  }
  return result;
}

void TradeModule::SettlementOrOnLine(TradeUserInfo* u, const DerurirLogonAnswer& answer) {
  auto it = confirmedDates_.find(u->accountId);
  const std::string confirmed = it == confirmedDates_.end() ? std::string() : it->second;
  if (TradeServerType() != 0 && confirmed != answer.tradingDay) {
    SendLogonNotifyMsg(8, u->accountId, L"请求结算单确认信息");
    CTradeLog::GetInstance()->TradeLog(L"SetTimer ReqOrySettlementInfoConfirm");
    StartStep(u, 30008, 1050);
    return;
  }
  StartStep(u, 60000, 1050);
  RegistPushMsg(u);
}

void TradeModule::NightSchedule(const DerurirLogonAnswer& answer) {
  const int t = TimeOfDay(answer.loginTime);
  if (t < 19 * 3600 || t > 20 * 3600) return;
  static std::mt19937 gen{std::random_device{}()};
  const int delay = (20 * 3600 + 20 * 60 - t) + std::uniform_int_distribution<int>(0, 1200)(gen);
  if (delay == 0) return;
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) trade->SendMsgToShell(28, delay, false);
}

void TradeModule::ShowMessageBox(const std::wstring& text, const wchar_t* title, int buttons, int icon, int size,
                                 const wchar_t* buttonText) {
  const TradeDialogHooks& d = GetTradeDialogHooks();
  if (!d.messageBox) {
    NoteMissingNeighbour("message box (indicator and dialog services)");
    return;
  }
  d.messageBox(text, title, buttons, icon, size, buttonText);
}

void TradeModule::FailAndClose(TradeUserInfo* u, const RspInfo& info, const wchar_t* title, bool notice9) {
  if (notice9) SendLogonNotifyMsg(9, u->accountId, L"登录失败");
  ShowMessageBox(info.message.GetString(), title, 0, 2, 70);
  TradeUserInfo* still = Find(info.account.GetString(), false);
  if (still && still->logonWindow && IsWindow(still->logonWindow)) {
    PostMessage(still->logonWindow, WM_TRADE_LOGON_FAILED, 0, 0);
    CloseUser(still);
  }
}

// ---- answers ----

void TradeModule::ReceiveF10001(const RspInfo& info) {
  if (!logonInProgress_) return;
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (!u) return;
  const int serverType = TradeServerType();
  if (info.resultCode == 0) {
    u->relogonCount = 0;
    u->autoRelogon = true;
    if (u->password.empty()) {
      u->logonState = kTradeUserOnLine;
      if (serverType == 0) {
        SendNotice(13, u->accountId, L"当前非交易时间，数据更新可能滞后，准确数据请以交易日对应的期货公司结算单数据为准");
      } else {
        SendLogonNotifyMsg(4, u->accountId, L"自动重连成功");
      }
      const TradeDialogHooks& d = GetTradeDialogHooks();
      if (HWND thunder = d.thunderDialog ? d.thunderDialog() : nullptr; thunder && IsWindow(thunder))
        PostMessage(thunder, WM_TRADE_THUNDER_STATE, 0, 1);
      if (serverType != lastServerType_) {
        if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) trade->SendMsgToShell(23, 0, false);
      }
    } else {
      const TradeDialogHooks& d = GetTradeDialogHooks();
      if (d.hideQuickTradeWindows) d.hideQuickTradeWindows();
      if (HWND thunder = d.thunderDialog ? d.thunderDialog() : nullptr; thunder && IsWindow(thunder))
        PostMessage(thunder, WM_TRADE_THUNDER_STATE, 0, 0);
    }
    lastServerType_ = serverType;
    u->password.clear();
    const DerurirLogonAnswer answer = LogonAnswerOf(u->accountId);
    u->frontId = answer.frontId;
    u->sessionId = answer.sessionId;
    u->maxOrderRef = std::atoi(answer.maxOrderRef.c_str());
    u->customerName = ReadKHMCInLocalFile(u->accountId);
    NightSchedule(answer);
    if (u->customerName.empty()) {
      SendLogonNotifyMsg(6, u->accountId, L"请求用户信息");
      RunStep(u, 30003);
      return;
    }
    const time_t now = std::time(nullptr);
    const double age = std::fabs(std::difftime(now, codeTableLoadTime_));
    const int lifetime = servers_ ? servers_->GetReloginStockTableInvalidTime() : 3600;
    const int loginHour = TimeOfDay(answer.loginTime) / 3600;
    const bool reload = std::llround(age) >= lifetime || (loginHour > 20 && LocalHour(codeTableLoadTime_) < 20);
    if (reload) {
      SendLogonNotifyMsg(7, u->accountId, L"请求交易码表信息");
      CTradeLog::GetInstance()->TradeLog(L"SetTimer ReqQryInstrument");
      StartStep(u, 30013, 50);
      return;
    }
    SettlementOrOnLine(u, answer);
    return;
  }
  if (info.resultCode == 140) {
    CTradeLog::GetInstance()->TradeLog(L"首次登录，需要修改密码");
    SendLogonNotifyMsg(10, u->accountId, L"暂停登录");
    const TradeDialogHooks& d = GetTradeDialogHooks();
    int choice = 0;
    if (d.messageBox)
      choice = d.messageBox(info.message.GetString(), L"温馨提示", 1, 2, 70, nullptr);
    else
      NoteMissingNeighbour("message box (indicator and dialog services)");
    int changed = 0;
    if (choice == 1) {
      if (!d.passwordDialog) {
        NoteMissingNeighbour("password-change dialog 45 (dialog factories)");
        return;
      }
      const std::wstring account = u->accountId, password = u->password;
      changed = d.passwordDialog(window_, account, password);
      if (changed < 0) return;
      SendLogonNotifyMsg(11, account.c_str(), L"继续登录");
      u = Find(account.c_str(), false);
      if (!u) return;
    }
    if (changed == 1) {
      u->autoRelogon = false;
      u->password.clear();
      if (u->logonWindow && IsWindow(u->logonWindow)) {
        PostMessage(u->logonWindow, WM_TRADE_LOGON_FAILED, 0, 0);
        CloseUser(u);
      }
      return;
    }
    const std::wstring account = u->accountId;
    if (u->logonWindow && IsWindow(u->logonWindow)) {
      PostMessage(u->logonWindow, WM_TRADE_LOGON_FAILED, 0, 0);
      CloseUser(u);
    }
    SendLogonNotifyMsg(9, account.c_str(), L"");
    return;
  }
  u->autoRelogon = false;
  u->password.clear();
  if (info.resultCode != -216) {
    SendLogonNotifyMsg(9, u->accountId, L"登录失败");
    if (info.resultCode == 3) {
      if (u->logonWindow && IsWindow(u->logonWindow)) PostMessage(u->logonWindow, WM_TRADE_LOGON_CODE3, 0, 0);
    } else if (info.resultCode == -215 || info.resultCode == -226) {
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
        trade->SendMsgToShell(22, info.resultCode, false);
    } else {
      ShowMessageBox(info.message.GetString(), L"提示", 0, 2, 70);
    }
  }
  if (u->logonWindow && IsWindow(u->logonWindow)) PostMessage(u->logonWindow, WM_TRADE_LOGON_FAILED, 0, 0);
  CloseUser(u);
}

void TradeModule::ReceiveF10003(const RspInfo&) {}

void TradeModule::ReceiveF30003(const RspInfo& info) {
  if (!logonInProgress_) return;
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (!u) return;
  if (info.resultCode != 0) {
    FailAndClose(u, info, L"提示信息", true);
    return;
  }
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  if (p.investorName)
    u->customerName = p.investorName(u->accountId);
  else
    NoteMissingNeighbour("futures trading protocol (investor answer)");
  WriteKHMCInLocalFile(u->accountId, GbkToWString(u->customerName.c_str()));
  SendLogonNotifyMsg(7, u->accountId, L"请求交易码表信息");
  CTradeLog::GetInstance()->TradeLog(L"SetTimer ReqQryInstrument");
  StartStep(u, 30013, 1050);
}

void TradeModule::ReceiveF30013(const RspInfo& info) {
  if (!logonInProgress_) return;
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (!u) return;
  if (info.resultCode != 0) {
    FailAndClose(u, info, L"提示信息", false);
    return;
  }
  SendLogonNotifyMsg(16, u->accountId, L"请求交易期权码表信息");
  CTradeLog::GetInstance()->TradeLog(L"SetTimer ReqQryOptions");
  StartStep(u, 30025, 50);
}

void TradeModule::ReceiveF30025(const RspInfo& info) {
  if (!logonInProgress_) return;
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (!u) return;
  if (info.resultCode == 0) codeTableLoadTime_ = std::time(nullptr);
  SettlementOrOnLine(u, LogonAnswerOf(u->accountId));
}

void TradeModule::ReceiveF30008(const RspInfo& info) {
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (!u) return;
  if (info.resultCode != 0 && info.resultCode != -212) {
    FailAndClose(u, info, L"提示信息", true);
    return;
  }
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  u->settlementConfirmDate.clear();
  u->settlementConfirmTime.clear();
  if (p.settlementConfirm)
    p.settlementConfirm(u->accountId, u->settlementConfirmDate, u->settlementConfirmTime);
  else
    NoteMissingNeighbour("futures trading protocol (settlement-confirmation answer)");
  if (!u->settlementConfirmDate.empty()) {
    StartStep(u, 60000, 1050);
    RegistPushMsg(u);
    return;
  }
  RunSettlementDialog(u);
}

void TradeModule::RunSettlementDialog(TradeUserInfo* u) {
  const TradeDialogHooks& d = GetTradeDialogHooks();
  if (!d.settlementConfirmDialog) {
    NoteMissingNeighbour("settlement-confirmation dialog 43 (dialog factory)");
    return;
  }
  if (settlementDlg_ && IsWindow(settlementDlg_)) return;
  const std::wstring account = u->accountId;
  const int result = d.settlementConfirmDialog(window_, account, settlementDlg_);
  settlementDlg_ = nullptr;
  u = Find(account.c_str(), false);
  if (!u) return;
  if (result == 1) {
    SendLogonNotifyMsg(5, u->accountId, L"登录成功");
    u->logonState = kTradeUserOnLine;
    RegistPushMsg(u);
    OnLogon(u);
    return;
  }
  if (u->logonWindow && IsWindow(u->logonWindow)) {
    SendLogonNotifyMsg(9, u->accountId, L"");
    PostMessage(u->logonWindow, WM_TRADE_LOGON_FAILED, 0, 0);
    CloseUser(u);
  }
}

void TradeModule::ReceiveF30015(const RspInfo& info) {
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (info.resultCode == 0 && u) {
    std::string date, time;
    const TradeProtocolHooks& p = GetTradeProtocolHooks();
    if (p.settlementConfirm) p.settlementConfirm(u->accountId, date, time);
    confirmedDates_[u->accountId] = date;
  }
  if (u && settlementDlg_ && IsWindow(settlementDlg_)) {
    auto* text = new wchar_t[info.message.GetLength() + 1];
    std::wmemcpy(text, info.message.GetString(), static_cast<size_t>(info.message.GetLength()) + 1);
    if (!PostMessage(settlementDlg_, 30015, reinterpret_cast<WPARAM>(text), info.resultCode)) delete[] text;
  }
}

void TradeModule::ReceiveF30007(const RspInfo& info) {
  if (!Find(info.account.GetString(), false)) return;
  if (settlementDlg_ && IsWindow(settlementDlg_)) PostMessage(settlementDlg_, 30007, 0, info.resultCode);
}

void TradeModule::CloseSettlementConfirmDlg() {
  if (settlementDlg_ && IsWindow(settlementDlg_)) PostMessage(settlementDlg_, WM_CLOSE, 0, 0);
}

void TradeModule::ReceiveF20001(const RspInfo& info) {
  if (info.resultCode != 42) return;
  ShowMessageBox(info.message.GetString(), L"提示", 0, 2, 82, L"确认结算单");
  TradeUserInfo* u = Find(info.account.GetString(), false);
  if (!u) return;
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  char query[41] = {};
  if (p.requestFT30008)
    p.requestFT30008(window_, u->accountId, query);
  else
    NoteMissingNeighbour("futures trading protocol (Request_FT30008)");
}

// ---- pushes ----

int TradeModule::RegistPushMsg(TradeUserInfo* u) {
  const TradeMachineHooks& mh = GetTradeMachineHooks();
  if (!mh.registPushMsg) {
    NoteMissingNeighbour("message center push client (PushClientManager)");
    return 0;
  }
  return mh.registPushMsg(u ? std::wstring(u->accountId) : std::wstring());
}

int TradeModule::OnMsgCenterPush(WPARAM, LPARAM) {
  const TradeMachineHooks& mh = GetTradeMachineHooks();
  return mh.takeMsgCenterPush ? mh.takeMsgCenterPush() : 0;
}

// ---- customer names ----

std::string TradeModule::ReadKHMCInLocalFile(const wchar_t* account) {
  if (!account) return {};
  wchar_t buf[260] = {};
  GetPrivateProfileStringW(L"TradeInfo", account, L"", buf, 260, KhmcPath().c_str());
  return WideToGbk(buf);
}

void TradeModule::WriteKHMCInLocalFile(const wchar_t* account, const std::wstring& name) {
  if (!account) return;
  const std::wstring path = KhmcPath();
  EnsureUnicodeIniFile(path.c_str());
  WritePrivateProfileStringW(L"TradeInfo", account, name.c_str(), path.c_str());
}
