#include "Marketcore/TradeCoperation.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <clocale>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/IndexComponentData.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/InvestorTradeRight.h"
#include "Marketcore/TradeHistoryInfo.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeRecData.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/refdata/ListFilterData.h"
#include "Marketcore/refdata/MarketVarietyData.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/QuoteServerStateMgr.h"
#include "SysDPI.h"
#include "win/window.h"

namespace {

CTradeCoperationImpl* g_instance = nullptr;
int g_initialized = 0;
int g_initNeeded = 1;
int g_ctp = 0;
int g_ctpSim = 0;

bool RunStep(const std::function<bool()>& step, const char* what) {
  if (!step) {
    NoteMissingNeighbour(what);
    return false;
  }
  return step();
}

}  // namespace

TradeStartupHooks& GetTradeStartupHooks() {
  static TradeStartupHooks hooks;
  return hooks;
}

int CTradeCoperationImpl::WriteLog(const wchar_t* logger, const std::wstring& text) {
  CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(logger);
  if (!log) return 0;
  log->WriteLogLine(text.substr(0, 1023).c_str(), 20000);
  return 1;
}

CTradeCoperationImpl::CTradeCoperationImpl() {
  std::setlocale(LC_ALL, "");
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (env && (g_ctp || g_ctpSim)) {
    CComPtr<IUnknown> held = env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, nullptr, 0, nullptr);
    if (auto* existing = dynamic_cast<CPackager<ContextClientType>*>(held.p)) {
      existing->m_data.m_nClientType = g_ctp ? 1 : 2;
    } else {
      CComPtr<CPackager<ContextClientType>> value(new CPackager<ContextClientType>);
      value->m_data.m_nClientType = g_ctp ? 1 : 2;
      env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, __FILE__, __LINE__, value);
    }
  }
  ColorConfig::GetInstance();
  if (env) {
    if (auto* dpi = dynamic_cast<CSysDPI*>(env->m_pSysDPI.p); dpi && dpi->m_nScalePercent > 100) {
      if (dpi->m_nScaleMode == 1)
        dpiScale_ = static_cast<float>(dpi->m_nFirstScalePercent) / 100.0f;
      else if (dpi->m_nScaleMode != 0)
        dpiScale_ = static_cast<float>(dpi->m_nScalePercent) / 100.0f;
    }
  }
  InitPopWndSize();
}

CTradeCoperationImpl::~CTradeCoperationImpl() = default;

CTradeCoperationImpl* CTradeCoperationImpl::GetInstance() {
  if (!g_instance) {
    g_instance = new CTradeCoperationImpl();
    g_initialized = 0;
  } else if (g_initialized) {
    return g_instance;
  }
  if (g_initNeeded) g_instance->InitDLL();
  return g_instance;
}

bool CTradeCoperationImpl::IsInstanced() { return g_instance != nullptr; }
CTradeCoperationImpl* CTradeCoperationImpl::Existing() { return g_instance; }
bool CTradeCoperationImpl::IsInitialized() { return g_initialized != 0; }

bool CTradeCoperationImpl::InitDlg() {
  WriteLog(L"CTradeCoperation", L"init CDlgTradeRecData start");
  if (!recData_) recData_ = std::make_unique<TradeRecDataWindow>();
  if (!recData_->m_hWnd) return false;
  WriteLog(L"CTradeCoperation", L"init CDlgTradeRecData end");
  TradeStartupHooks& h = GetTradeStartupHooks();
  WriteLog(L"CTradeCoperation", L"init CMessageControlWnd start");
  RunStep(h.createPacedQueryWindow, "paced query window (CMessageControlWnd)");
  WriteLog(L"CTradeCoperation", L"init CMessageControlWnd end");
  WriteLog(L"CTradeCoperation", L"init QuoteCenter start");
  RunStep(h.createQuoteCenter, "quote center (QuoteCenter::GetInstance)");
  WriteLog(L"CTradeCoperation", L"init QuoteCenter end");
  WriteLog(L"CTradeCoperation", L"init stockcenter start");
  RunStep(h.createStockDictCenter, "code dictionary center (StockDictCenter)");
  WriteLog(L"CTradeCoperation", L"init stockcenter end");
  RunStep(h.createColorStyle, "colour style (ColorStyle)");
  return true;
}

bool CTradeCoperationImpl::InitDLL() {
  WriteLog(L"Title", L"Start InitDlg init");
  const bool dlg = InitDlg();
  WriteLog(L"Title", L"End InitDlg init");
  if (!dlg || !recData_ || !recData_->m_hWnd) {
    WriteLog(L"CTradeCoperation", L"InitDlg failed");
    return false;
  }
  TradeStartupHooks& h = GetTradeStartupHooks();
  WriteLog(L"Title", L"Start ReadDerurirTypesData init");
  RunStep(h.readDerurirTypesData, "variety types (QuoteVarietyData::ReadDerurirTypesData)");
  WriteLog(L"Title", L"End ReadDerurirTypesData init");
  g_initialized = 1;
  const auto start = std::chrono::steady_clock::now();
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  ContextLaunchTime* launch = FetchContextLaunchTime(env.p);
  if (launch) launch->m_nStage = 3;
  const bool ctp = g_ctp || g_ctpSim;
  if (!ctp) RunStep(h.createListFilterData, "list filter data (ListFilterDataMgr)");
  WriteLog(L"Title", L"Start StockDict init");
  RunStep(h.buildTradeCodeTable, "trade code table (StockDictCenter::Convert2OldStockDict)");
  WriteLog(L"Title", L"End StockDict init");
  if (launch) launch->m_dTimes[3] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ctp) {
    WriteLog(L"Title", L"Start FormulaManager init");
    RunStep(h.createFormulaManager, "formula manager (FormulaManager)");
    WriteLog(L"Title", L"End FormulaManager init");
  }
  WriteLog(L"Title", L"Start MarketInfoV2 init");
  RunStep(h.createMarketInfo, "market information (MarketInfoV2)");
  WriteLog(L"Title", L"End MarketInfoV2 init");
  return true;
}

void CTradeCoperationImpl::ReleaseInstance() {
  if (!g_instance) return;
  CTradeCoperationImpl* self = g_instance;
  TradeModule::ReleaseInstance();
  DERURIR::TradeHistoryInfoInterface::ReleaseInstance();
  InvestorTradeRight::ReleaseInstance();
  self->quickDlg_ = nullptr;
  self->recData_.reset();
  if (HqModule::IsInstanced()) HqModule::ReleaseInstance();
  QuoteReqInfo::ReleaseInstance();
  CRequestMarketPeriod::ReleaseInstance();
  QuoteServerStateMgr::ReleaseInstance();
  QuoteServerMgr::ReleaseInstance();
  for (const auto& release : GetTradeStartupHooks().releaseOthers)
    if (release) release();
  ColorConfig::ReleaseInstance();
  g_instance = nullptr;
  g_initialized = 0;
  delete self;
}

int CTradeCoperationImpl::CheckStaticPointSafe() {
  GetInstance();
  return 1;
}

int CTradeCoperationImpl::ResetAllHwnd() {
  GetInstance()->quickDlg_ = nullptr;
  return 1;
}

void CTradeCoperationImpl::SetInitDLLNeeded(bool v) { g_initNeeded = v ? 1 : 0; }
void CTradeCoperationImpl::SetUseInCTP(bool v) { g_ctp = v ? 1 : 0; }
void CTradeCoperationImpl::SetUseInCTPSim(bool v) { g_ctpSim = v ? 1 : 0; }
bool CTradeCoperationImpl::IsUseInCTP() { return g_ctp != 0; }
bool CTradeCoperationImpl::IsUseInCTPSim() { return g_ctpSim != 0; }

HWND CTradeCoperationImpl::GetTradeRecDataHwnd() const { return recData_ ? recData_->m_hWnd : nullptr; }

int CTradeCoperationImpl::SendMsgToShell(int command, long value, bool send) {
  HWND target = GetTradeRecDataHwnd();
  if (!target || !IsWindow(target)) return 0;
  if (send) return static_cast<int>(SendMessage(target, WM_SHELL_NOTIFY, command, value));
  return PostMessage(target, WM_SHELL_NOTIFY, command, value) ? 1 : 0;
}

std::wstring CTradeCoperationImpl::GetConfigPath() { return GetUserConfigPath(L"\\config\\user\\CommonConfig.ini"); }
