#include "Marketcore/TradeRecData.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "GlobalEnv.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/IndexComponentData.h"
#include "Marketcore/InvestorTradeRight.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/refdata/ListFilterData.h"
#include "Marketcore/refdata/MarketVarietyData.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "win/clock.h"
#include "win/message.h"
#include "win/timer.h"

namespace {

int g_financialStep = 0;
DWORD g_firstFrameFailure = 0;

void CopyMd5(dictpkt::Md5Item719& item, const std::string& md5) {
  const size_t n = std::min<size_t>(md5.size(), 32);
  std::memcpy(item.md5, md5.data(), n);
  item.md5[n] = 0;
}

HWND FrameWindow() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? env->m_hMainFrameWnd : nullptr;
}

void PostTo(HWND w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  if (w && IsWindow(w)) PostMessage(w, message, wParam, lParam);
}

void RequestRights(TradeUserInfo* u) {
  const TradeFrameHooks& h = GetTradeFrameHooks();
  const std::string account = WideToGbk(u->accountId);
  if (h.requestTradeRight)
    h.requestTradeRight(account);
  else
    InvestorTradeRight::GetInstance()->RequestTradeRight(account);
}

}  // namespace

TradeFrameHooks& GetTradeFrameHooks() {
  static TradeFrameHooks hooks;
  return hooks;
}

int TradeBroadcast(unsigned command, LPARAM argument, bool send) {
  const TradeFrameHooks& h = GetTradeFrameHooks();
  if (!h.broadcast) {
    NoteMissingNeighbour("page element broadcasts (dialog base SendBroadcaseCommand)");
    return 0;
  }
  return h.broadcast(command, argument, send);
}

int TradeRecDataWindow::FinancialStep() { return g_financialStep; }

TradeRecDataWindow::TradeRecDataWindow() {
  pf::CreateTargetWindow(this);
  if (!m_hWnd) return;
  KillTimer(m_hWnd, 101);
  SetTimer(m_hWnd, 101, 3600000, nullptr);
  SetTimer(m_hWnd, 104, 15000, nullptr);
  SetTimer(m_hWnd, 105, 300000, nullptr);
  SetTimer(m_hWnd, 107, 1200000, nullptr);
  SetTimer(m_hWnd, 108, 30000, nullptr);
  SetTimer(m_hWnd, 110, 3600000, nullptr);
  SetTimer(m_hWnd, 111, 120000, nullptr);
  SetTimer(m_hWnd, 116, 60000, nullptr);
}

TradeRecDataWindow::~TradeRecDataWindow() {
  if (m_hWnd) DestroyWindow(m_hWnd);
}

LRESULT TradeRecDataWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHELL_NOTIFY:
      OnShellNotice(static_cast<int>(wParam), lParam);
      return 0;
    case 1125:
      if (wParam == 7) {
        if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) trade->ClearSendingTradeMessage();
        TradeBroadcast(20, lParam, true);
      }
      return 0;
    case 1126:
      return 0;
    case 1128:
      if (lParam > 0 && static_cast<int64_t>(lParam) * 60000 >= 60000)
        SetTimer(m_hWnd, 110, static_cast<UINT>(lParam * 60000), nullptr);
      return 0;
    case 1232:
      SetTimer(m_hWnd, 102, 1000, nullptr);
      return 0;
    case 1328:
      if (lParam != 0)
        SetTimer(m_hWnd, 109, 15000, nullptr);
      else
        KillTimer(m_hWnd, 109);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    default:
      return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
}

LRESULT TradeRecDataWindow::OnShellNotice(int command, LPARAM value) {
  CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing();
  const TradeFrameHooks& h = GetTradeFrameHooks();
  switch (command) {
    case 4:
      CTradeCoperationImpl::ResetAllHwnd();
      TradeBroadcast(20, 0, true);
      PostTo(FrameWindow(), WM_CLOSE, 0, 1);
      return 0;
    case 6:
      CTradeCoperationImpl::ResetAllHwnd();
      TradeBroadcast(20, 0, true);
      return 0;
    case 7:
      OnAccountLogon(reinterpret_cast<TradeUserInfo*>(value), true);
      return 0;
    case 18:
      OnAccountLogon(reinterpret_cast<TradeUserInfo*>(value), false);
      return 0;
    case 8:
      if (trade) trade->ClearSendingTradeMessage();
      if (GetTradeProtocolHooks().resetData) GetTradeProtocolHooks().resetData();
      TradeBroadcast(24, value, true);
      return 0;
    case 9:
      OnNotice(reinterpret_cast<const tagTradeMsgPushInfo*>(value));
      return 0;
    case 10:
      if (value && trade) trade->OnTradeRequestResponse(reinterpret_cast<const tagTradeRequestResponse*>(value));
      return 0;
    case 12:
      OnAccountLogoff(reinterpret_cast<TradeUserInfo*>(value));
      return 0;
    case 13:
      PostTo(FrameWindow(), WM_TRADE_THUNDER_STATE);
      return 0;
    case 15:
      OnLogonNotice(reinterpret_cast<const tagTradeMsgPushInfo*>(value));
      return 0;
    case 16:
      SetTimer(m_hWnd, 101, 3600000, nullptr);
      TradeBroadcast(30, value, true);
      NoteMissingNeighbour("passport user change reactions (session services, alerts, drawing lines)");
      return 0;
    case 17:
      OnQuoteLogon(static_cast<int>(value));
      return 0;
    case 21:
      if (QuoteCenter* center = QuoteCenter::GetInstance())
        center->SetServerLogonStatus(static_cast<char>(value), false);
      if (value == QUOTE_SERVER_NEIPAN) {
        KillTimer(m_hWnd, 106);
        g_financialStep = 0;
      }
      return 0;
    case 19:
      NoteMissingNeighbour("command center (TradeCom::InvokeCommand)");
      PostTo(FrameWindow(), 1229);
      return 0;
    case 20:
    case 22:
      if (h.passwordDialog)
        h.passwordDialog(static_cast<int>(value));
      else
        NoteMissingNeighbour("password-change dialog 115 (dialog factory)");
      return 0;
    case 23: {
      TradeModule* module = TradeModule::Existing();
      TradeUserInfo* u = module ? module->User(nullptr) : nullptr;
      if (u) {
        RequestRights(u);
      }
      return 0;
    }
    case 28:
      if (value > 0) SetTimer(m_hWnd, 112, static_cast<UINT>(value * 1000), nullptr);
      return 0;
    case 29:
      SetTimer(m_hWnd, 115, 3000, nullptr);
      return 0;
    default:
      return 0;
  }
}

void TradeRecDataWindow::OnAccountLogon(TradeUserInfo* u, bool changed) {
  CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing();
  const TradeFrameHooks& h = GetTradeFrameHooks();
  if (changed && h.onLogonUser) h.onLogonUser(u);
  TradeBroadcast(25, reinterpret_cast<LPARAM>(u), false);
  TradeBroadcast(23, reinterpret_cast<LPARAM>(u), true);
  if (trade) {
    trade->ClearSendingTradeMessage();
    PostTo(trade->GetPCQuickDlgHwnd(), 1227);
  }
  if (!changed) {
    if (h.onLogonUser) h.onLogonUser(u);
    // A random delay spreads the conditional-order queries of many terminals after a re-logon.
    int limit = 5000;
    if (QuoteCenter* center = QuoteCenter::GetInstance()) {
      const int now = center->GetServerTime();
      if (now >= 160001 && now <= 199999) limit = 60000;
    }
    SetTimer(m_hWnd, 103, static_cast<UINT>(RandomRange::GetInstance().Next(limit, 100)), nullptr);
    return;
  }
  if (!h.onLogonUser) NoteMissingNeighbour("session services (CTradeCoperation::OnLogonUser)");
  if (u) RequestRights(u);
}

void TradeRecDataWindow::OnAccountLogoff(TradeUserInfo* u) {
  CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing();
  if (trade) trade->ClearSendingTradeMessage();
  const TradeProtocolHooks& p = GetTradeProtocolHooks();
  if (p.resetMarginRatio) p.resetMarginRatio();
  if (p.resetData) p.resetData();
  TradeBroadcast(24, reinterpret_cast<LPARAM>(u), true);
  if (trade) {
    PostTo(trade->GetPCQuickDlgHwnd(), 1228);
    PostTo(trade->GetQuoteAssistDlg(), 1228);
  }
  const TradeFrameHooks& h = GetTradeFrameHooks();
  if (h.logoffUser) h.logoffUser(u);
  PostTo(FrameWindow(), 1291);
}

void TradeRecDataWindow::OnNotice(const tagTradeMsgPushInfo* n) {
  if (!n) return;
  const TradeFrameHooks& h = GetTradeFrameHooks();
  switch (n->kind) {
    case 1:
      if (h.pushMsg) h.pushMsg(*n);
      else NoteMissingNeighbour("trade messages (CTradeCoperation::PushMsg)");
      break;
    case 3:
    case 4:
    case 13:
    case 14:
    case 15:
      if (h.pushOfflineMsg) h.pushOfflineMsg(*n);
      else NoteMissingNeighbour("offline notices (CTradeCoperation::PushOfflineMsg)");
      break;
    case 12:
      if (h.updateCloudOrderList) h.updateCloudOrderList(*n);
      else NoteMissingNeighbour("cloud order list (TradeCom::UpdateCloudOrderList)");
      break;
    default:
      break;
  }
}

void TradeRecDataWindow::OnLogonNotice(const tagTradeMsgPushInfo* n) {
  if (n && n->kind == 4) {
    const TradeFrameHooks& h = GetTradeFrameHooks();
    if (h.pushOfflineMsg) h.pushOfflineMsg(*n);
    else NoteMissingNeighbour("offline notices (CTradeCoperation::PushOfflineMsg)");
    PostTo(FrameWindow(), 1291);
  }
  TradeBroadcast(31, reinterpret_cast<LPARAM>(n), true);
}

// A quote link has logged on: announce it, re-subscribe its charts and bring the market descriptions of
// that server up to date (only now may those requests pass the link's logon gate).
void TradeRecDataWindow::OnQuoteLogon(int kind) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  if (!center) return;
  if (kind == QUOTE_SERVER_FIN || kind == QUOTE_SERVER_MINE) {
    const bool useNew = CommonConfigInterface::GetInstance()->IsUseNewMineServer();
    if ((kind == QUOTE_SERVER_MINE) == useNew) center->PostBroadcastCommand(59, kind);
    return;
  }
  const auto type = static_cast<QUOTE_TRANS_SERVER_TYPE>(kind);
  center->SetServerLogonStatus(static_cast<char>(kind), true);
  // Resent, not forgotten: clearing the list queue would leave every registered list without data.
  CRequestQuoteList::GetInstance()->ResendAfterLogon(kind);
  center->PostBroadcastCommand(32, kind);
  if (QuoteCenterKline* charts = QuoteCenterKline::GetInstance()) charts->CancelAndReRequest(type, false);
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  if (kind == QUOTE_SERVER_MDS) {
    CTradeLog::GetInstance()->TradeLog(L"quote reconnected outter and update market info");
    const std::string md5 = info ? WideToGbk(info->GetBaseInfoMd5().c_str()) : std::string();
    center->RequestQuote8109(type, md5.c_str(), 1);
    NoteMissingNeighbour("CME agreement check of the overseas markets (IsCMEMarketSignedUser)");
  } else if (kind == QUOTE_SERVER_DERURIR) {
    CTradeLog::GetInstance()->TradeLog(L"quote reconnected future and update market info");
    const std::string md5 = info ? WideToGbk(info->GetBaseInfoMd5Fut().c_str()) : std::string();
    center->RequestQuote8109(type, md5.c_str(), 1);
    center->RequestQuoteListExtraInfo(1, 4, IndexComponentData::GetInstance()->GetDataMd5(), 0);
    center->RequestQuoteListExtraInfo(1, 5, ListFilterDataMgr::GetInstance()->GetDataMd5(), 0);
    center->RequestQuoteListExtraInfo(1, 8, MarketVarietyData::GetInstance()->GetDataMd5(), 0);
    for (uint16_t variety : {151, 140, 141, 226, 221, 163}) center->RequestQuote8110_OptionVariety(111, variety, 1);
  } else if (kind == QUOTE_SERVER_NEIPAN) {
    g_financialStep = 0;
    SetTimer(m_hWnd, 106, 3000, nullptr);
    std::vector<dictpkt::Md5Item719> items(2);
    items[0].kind = 1;
    CopyMd5(items[0], COptionDataFuture::GetInstance()->GetStkOptionMd5());
    items[1].kind = 19;
    CopyMd5(items[1], info ? info->GetHSMarketPeriodFileMd5() : std::string());
    center->RequestQuote719(reinterpret_cast<long>(m_hWnd), items);
  }
  NoteMissingNeighbour("position quotes of the trading protocol (DerurirInterface::RequestPositionQuoteData)");
}

void TradeRecDataWindow::CheckDiskSpace() {
  uint64_t free = 0;
  const TradeFrameHooks& h = GetTradeFrameHooks();
  if (h.freeDiskBytes) {
    if (!h.freeDiskBytes(free)) return;
  } else {
    std::error_code ec;
    const auto info = std::filesystem::space(std::filesystem::current_path(ec), ec);
    if (ec) return;  // unreadable: no notice rather than a false alarm
    free = info.available;
  }
  if (static_cast<double>(free) / 1073741824.0 > 0.5) return;
  tagTradeMsgPushInfo notice;
  notice.kind = 15;
  notice.title = L"提示";
  notice.content = L"磁盘空间不足，可能影响软件的正常使用";
  notice.lead = L"";
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(9, reinterpret_cast<long>(&notice), true);
}

void TradeRecDataWindow::CheckFrame() {
  if (FrameWindow()) {
    KillTimer(m_hWnd, 102);
    return;
  }
  CTradeLog::GetInstance()->TradeLog(L"Function guidance: GetParent failed, Retry");
  const DWORD now = GetTickCount();
  if (g_firstFrameFailure == 0) g_firstFrameFailure = now ? now : 1;
  if (now - g_firstFrameFailure > 5000) KillTimer(m_hWnd, 102);
}

void TradeRecDataWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case 100:
      KillTimer(m_hWnd, 100);
      NoteMissingNeighbour("waiting dialog (CTradeCoperation::CloseWaitingDlg)");
      break;
    case 101:
      NoteMissingNeighbour("session statistics upload (UploadSessionInfoLogining)");
      break;
    case 102:
      CheckFrame();
      break;
    case 103:
      KillTimer(m_hWnd, 103);
      if (TradeModule* module = TradeModule::Existing(); module && module->User(nullptr))
        NoteMissingNeighbour("conditional orders (ConditionInterface::RequestUserInfo)");
      break;
    case 104: {
      if (CTradeServerManager::IsInstanced()) {
        CTradeServerManager* servers = CTradeServerManager::GetInstance();
        servers->ResetSkeletonMD5ServerAddrParam();
        servers->CheckSkeletonMD5UpdateInfo();
      }
      NoteMissingNeighbour("configuration checks and notice dialogs (QuoteVarietyManager, NaviBarInterface)");
      const DWORD now = GetTickCount();
      if (now - lastTenMinuteCheck_ > 600000) lastTenMinuteCheck_ = now;
      break;
    }
    case 105:
      NoteMissingNeighbour("news statistics (PCInfoStat::SendNewsArticleStat)");
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) {
        trade->InitPopWndSize();
        trade->UpdateToFile();
      }
      break;
    case 106: {
      QuoteCenter* center = QuoteCenter::GetInstance();
      const long self = reinterpret_cast<long>(m_hWnd);
      if (g_financialStep == 0) {
        if (center) center->RequestFinancialHS(self);
        g_financialStep = 1;
      } else if (g_financialStep == 1) {
        if (center) center->RequestFinancialSB(self);
        g_financialStep = 2;
      } else {
        if (center) center->RequestBankuaiData(self);
        g_financialStep = 0;
        KillTimer(m_hWnd, 106);
      }
      break;
    }
    case 107:
      CheckDiskSpace();
      break;
    case 108:
      KillTimer(m_hWnd, 108);
      CheckDiskSpace();
      break;
    case 109:
      KillTimer(m_hWnd, 109);
      NoteMissingNeighbour("drawing-line store (DrawLineInterface::BatchOperation)");
      break;
    case 110:
    case 111:
      if (id == 111) KillTimer(m_hWnd, 111);
      NoteMissingNeighbour("client configuration upload (SaveClientConfig)");
      break;
    case 112: {
      KillTimer(m_hWnd, 112);
      TradeModule* module = TradeModule::Existing();
      TradeUserInfo* u = module ? module->User(nullptr) : nullptr;
      if (!u) break;
      const TradeProtocolHooks& p = GetTradeProtocolHooks();
      if (p.requestFT30013 && p.requestFT30025) {
        p.requestFT30013(m_hWnd, u->accountId, 30013);
        p.requestFT30025(m_hWnd, u->accountId, 30025);
      } else {
        NoteMissingNeighbour("futures trading protocol (Request_FT30013, Request_FT30025)");
      }
      break;
    }
    case 115:
      KillTimer(m_hWnd, 115);
      PostTo(FrameWindow(), WM_TRADE_THUNDER_STATE);
      break;
    case 116:
      NoteMissingNeighbour("monitoring upload (ApmInterface::UploadTcpMonitor)");
      break;
    default:
      break;
  }
}
