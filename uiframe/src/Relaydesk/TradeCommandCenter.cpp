#include "TradeCommandCenter.h"

#include <set>
#include <thread>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "SysDPI.h"
#include "TradeCmdExeProcessor.h"
#include "win/message.h"
#include "win/sync.h"
#include "win/window.h"

namespace {

std::atomic<int> g_pendingLogon{1};

// Pieces of the terminal that later work builds; each is said once.
void NoteMissing(const wchar_t* what) { NoteMissingPiece(L"Relaydesk", what); }

// Takes an object out of the first hand-off table so that nothing is left behind for a taker that does
// not exist.
void DropTicket(CGlobalEnv* env, LPARAM ticket) {
  if (env && ticket) env->TakeObject(static_cast<int>(ticket));
}

bool IsFrameCommand(UINT message) {
  static const std::set<UINT> kFrameCommands = {1265, 1311, 1323, 1339, 1343, 1361, 1362,
                                                1363, 1367, 1369, 1370, 1371, 1372, 1449};
  return kFrameCommands.count(message) != 0;
}

}  // namespace

CTradeCommandCenter::CTradeCommandCenter() : m_hIdleEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr)) { Prepare(); }

CTradeCommandCenter::~CTradeCommandCenter() {
  WaitIdle();
  if (m_pFuncroster) m_pFuncroster->Release();
  if (m_hIdleEvent) CloseHandle(m_hIdleEvent);
}

int CTradeCommandCenter::ClientType() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 0;
  env->LockContextMap();
  CComPtr<IUnknown> value = env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, nullptr, 0, nullptr);
  if (!value) {
    value = new CPackager<int>;
    env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, __FILE__, __LINE__, value);
  }
  env->UnlockContextMap();
  auto* type = dynamic_cast<CPackager<int>*>(value.p);
  return type ? type->m_data : 0;
}

float CTradeCommandCenter::UpdateScaleFactor() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (dpi && dpi->m_nScalePercent > 100) m_fScale = static_cast<float>(dpi->GetScalePercent()) / 100.0f;
  return m_fScale;
}

int CTradeCommandCenter::Prepare() {
  m_fScale = 1.0f;
  UpdateScaleFactor();
  m_pCmdProcessor = CTradeCmdExeProcessor::GetInstance();
  if (!m_pFuncroster) NoteMissing(L"business-function registry IFuncroster");
  return 1;
}

void CTradeCommandCenter::LoadCommandTable() {
  if (!m_pCmdProcessor) m_pCmdProcessor = CTradeCmdExeProcessor::GetInstance();
  m_pCmdProcessor->Reload();
}

int CTradeCommandCenter::RegisterBusinessFunctions() {
  // The registry's Register(-1) joins here when the registry is built.
  return 1;
}

void CTradeCommandCenter::InitialisationBody(CTradeCommandCenter* self) {
  // Not through the member: the UI thread owns it and the exit may drop the instance meanwhile.
  CTradeCmdExeProcessor::AcquireInstance()->Reload();
  self->RegisterBusinessFunctions();
  SetEvent(self->m_hIdleEvent);
  self->m_nRunning.fetch_sub(1);
}

void CTradeCommandCenter::StartInitialisation() {
  // Test and reset as one step: at most one body runs at a time.
  if (WaitForSingleObject(m_hIdleEvent, 0) != WAIT_OBJECT_0) return;
  ResetEvent(m_hIdleEvent);
  m_nRunning.fetch_add(1);
  try {
    std::thread(InitialisationBody, this).detach();
  } catch (const std::system_error&) {
    InitialisationBody(this);
  }
}

void CTradeCommandCenter::WaitIdle() {
  if (m_hIdleEvent) WaitForSingleObject(m_hIdleEvent, INFINITE);
  while (m_nRunning.load() != 0) std::this_thread::yield();  // the body's last step after the event
}

int CTradeCommandCenter::FrameReady(WPARAM wParam) {
  NoteMissing(L"boss-key window CTradeRegHotkeyWnd");
  LoadCommandTable();
  const bool ctp = wParam == 1;
  if (!ctp) StartInitialisation();
  if (g_pendingLogon.exchange(0)) NoteMissing(L"logon after frame ready (trade session core)");
  RestorePlacement(ctp ? (ClientType() == 2 ? 2 : 1) : 0);
  return 1;
}

int CTradeCommandCenter::Reinitialise() {
  if (ClientType() == 1) return 1;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_pCustomLayoutBed) return 0;
  LoadCommandTable();
  StartInitialisation();
  NoteMissing(L"broadcast command 37 (trade session core)");
  return 1;
}

int CTradeCommandCenter::RunCommand(WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 0;
  CComPtr<IUnknown> nameObject = env->TakeObject(static_cast<int>(lParam));
  CComPtr<IUnknown> parameterObject = wParam ? env->TakeObject(static_cast<int>(wParam)) : nullptr;
  auto* name = dynamic_cast<CSmartString*>(nameObject.p);
  if (!name) return 0;
  if (!m_pCmdProcessor) m_pCmdProcessor = CTradeCmdExeProcessor::GetInstance();
  auto* parameter = dynamic_cast<CSmartString*>(parameterObject.p);
  return m_pCmdProcessor->ExecuteCommand(name->m_strText.c_str(), parameter ? parameter->m_strText.c_str() : L"");
}

int CTradeCommandCenter::HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
  int sink = 0;
  int& flag = handled ? *handled : sink;
  flag = 1;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  switch (message) {
    case WM_SIZE:
      flag = 0;
      return 1;
    case WM_CLOSE:
    case WM_FRAME_EXIT: {
      const int goesOn = OnFrameExit(static_cast<int>(lParam));
      flag = goesOn ? 0 : 1;
      return goesOn;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      NoteMissing(L"frame hot keys");
      flag = 0;
      return 1;
    case WM_RUN_COMMAND:
      return RunCommand(wParam, lParam);
    case WM_COMMAND_CENTER_PREPARE:
      return Prepare();
    case WM_FRAME_LOADED:
      NoteMissing(L"trade logon dialog after frame load (trade session core)");
      if (env) ::PostMessage(env->m_hMainFrameWnd, WM_CHECK_CONFIG_RIGHTS, 0, 0);
      return 1;
    case WM_FRAME_READY:
      return FrameReady(wParam);
    case WM_RUN_FUNCTION_BY_ID:
      DropTicket(env, lParam);
      return 1;
    case WM_EXECUTE_NAMED_FUNCTION:
      DropTicket(env, static_cast<LPARAM>(wParam));
      DropTicket(env, lParam);
      return 1;
    case WM_REGISTER_BOSS_KEY:
      return 1;  // no boss-key window yet
    case WM_REINITIALISE:
      return Reinitialise();
    case WM_CHECK_CONFIG_RIGHTS:
      NoteMissing(L"config folder rights check (trade session core)");
      return 1;
    case WM_RELOAD_COMMANDS:
      LoadCommandTable();
      return 1;
    default:
      if (IsFrameCommand(message)) {
        NoteMissing(L"frame commands");
        return 0;
      }
      flag = 0;
      return handled ? 0 : 1;
  }
}
