#include "DialogIdTable.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "mfc/dialog.h"
#include "mfc/modulestate.h"

namespace {

constexpr DialogRow kRows[] = {
    {4, L"CTradeTipDlg", ParentRule::kFrame, 32703},
    {8, L"CDlgSoftKey", ParentRule::kFrame, 30112},
    {9, L"CTradeWaitingDialog", ParentRule::kFrame, 32704},
    {10, L"CDlgExit", ParentRule::kFrame, 30037},
    {15, L"COfflineTipDlg", ParentRule::kFrame, 32711},
    {17, L"CDlgExportDatas", ParentRule::kCaller, 20091},
    {18, L"CDlgQuickTrade", ParentRule::kFrame, 32717},
    {20, L"CDlgUserInfo", ParentRule::kFrame, 2142},
    {21, L"CDlgAccountRecover", ParentRule::kCaller, 10},
    {22, L"CDlgIndexSetting", ParentRule::kCaller, 9},
    {23, L"CDlgOrderConfirm", ParentRule::kCaller, 10},
    {24, L"CDlgVZInstrument", ParentRule::kCaller, 10},
    {25, L"CDlgPriceChange", ParentRule::kCaller, 10},
    {26, L"CDlgLossProfitOrder", ParentRule::kCaller, 9},
    {28, L"CDlgConditionOrder", ParentRule::kCaller, 9},
    {30, L"CDlgCloudRecord", ParentRule::kCaller, 10},
    {35, L"CDlgFundLogon", ParentRule::kCaller, 30036},
    {36, L"CDlgTradeTxsz", ParentRule::kFrame, 3031},
    {37, L"CDerurirDialogLogon", ParentRule::kCaller, 2000},
    {43, L"CDlgSettlementConfirm", ParentRule::kCaller, 32727},
    {44, L"CDlgPasswordModify", ParentRule::kCaller, 32728},
    {45, L"CDlgFormulaEditor", ParentRule::kCaller, 20090},
    {46, L"CDialogTestDelay", ParentRule::kCaller, 18041},
    {52, L"CDlgMenuPosition", ParentRule::kCaller, 32731},
    {53, L"CDlgBondMonitor", ParentRule::kCaller, 3056},
    {54, L"CDlgTradeLog", ParentRule::kFrame, 32673},
    {55, L"CDlgSettlementQuery", ParentRule::kCaller, 32674},
    {56, L"CDlgContractQuery", ParentRule::kFrame, 32674},
    {61, L"CDlgBankTransfer", ParentRule::kCaller, 10},
    {63, L"CDlgDrawToolProperty", ParentRule::kCaller, 11},
    {65, L"CDlgDrawLineSet", ParentRule::kCaller, 10},
    {66, L"CDlgAnchorPointSet", ParentRule::kCaller, 10},
    {67, L"CDlgDrawTool", ParentRule::kCaller, 10},
    {68, L"CDlgHotContractSetting", ParentRule::kCaller, 10},
    {69, L"CDlgWebBrowser", ParentRule::kFrame, 12},
    {70, L"CDlgWebBrowser", ParentRule::kCaller, 12},
    {71, L"CDlgWebBrowser", ParentRule::kFrame, 12},
    {73, L"DlgScrollSetting", ParentRule::kFrame, 10},
    {74, L"CDlgTradeTip", ParentRule::kCaller, 10},
    {75, L"CDlgMessageCenter", ParentRule::kFrame, 10},
    {76, L"CDlgMsgPushMgr", ParentRule::kFrame, 13},
    {77, L"CDlgTradePushMgr", ParentRule::kFrame, 13},
    {78, L"CDlgPriceRemind", ParentRule::kCaller, 10},
    {79, L"CDlgPriceRemindPush", ParentRule::kCaller, 13},
    {83, L"CDlgSimulateAccountDetail", ParentRule::kCaller, 10},
    {86, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {87, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {88, L"CDlgRiskNotice", ParentRule::kCaller, 10},
    {89, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {91, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {94, L"CDlgWebBrowserModal", ParentRule::kCaller, 12},
    {96, L"CDlgWkeBrowserResize", ParentRule::kCaller, 20090},
    {97, L"CDlgOrderOPen", ParentRule::kCaller, 20090},
    {98, L"CDlgTradeRiskWarning", ParentRule::kCaller, 10},
    {99, L"CDlgFunctionTip", ParentRule::kCaller, 10},
    {100, L"CDlgFunctionTipDown", ParentRule::kCaller, 10},
    {101, L"CDlgShadow", ParentRule::kCaller, 10},
    {102, L"CDlgRebootClient", ParentRule::kCaller, 10},
    {105, L"CDlgSettingCenter", ParentRule::kCaller, 10},
    {106, L"CDlgQuoteAssistant", ParentRule::kDesktop, 10},
    {107, L"CDlgDXMChart", ParentRule::kFrame, 9},
    {109, L"CDlgPositionSet", ParentRule::kFrame, 30112},
    {110, L"CDlgSettingTip", ParentRule::kCaller, 10},
    {111, L"CDlgSettingTip", ParentRule::kCaller, 10},
    {112, L"CDlgListSet", ParentRule::kFrame, 30112},
    {114, L"DHotTimeQuote", ParentRule::kCaller, 10},
    {115, L"CDlgModifyPwdNonTradeingTime", ParentRule::kFrame, 10},
    {116, L"CDlgTradeDrawTool", ParentRule::kCaller, 10},
    {117, L"DlgTradeDrawTip", ParentRule::kCaller, 10},
    {119, L"CDlgSettingCustomPeriod", ParentRule::kCaller, 10},
    {121, L"CDlgSimVZInstrument", ParentRule::kCaller, 10},
    {122, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
    {123, L"CDlgOptionExerciseConfirm", ParentRule::kCaller, 10},
    {124, L"CDlgTradeLightningTool", ParentRule::kCaller, 10},
    {125, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
    {126, L"CDlgPeerPriceChange", ParentRule::kCaller, 10},
    {127, L"CDlgFunctionTipAdjustDown", ParentRule::kCaller, 10},
    {128, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {129, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
    {130, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
    {131, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {132, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {133, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
    {134, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
    {137, L"CDlgServiceError", ParentRule::kCaller, 37020},
    {138, L"CDlgTradePushMgrCTP", ParentRule::kFrame, 13},
    {139, L"CDlgShadowCTP", ParentRule::kCaller, 10},
    {140, L"CDlgNoticeNonModal", ParentRule::kCaller, 14},
    {141, L"CDlgSimOptionExerciseConfirm", ParentRule::kCaller, 10},
    {142, L"CDlgLargeOrderSiftSet", ParentRule::kCaller, 10},
    {143, L"DrawLineCleanStatusDlg", ParentRule::kFrame, 32711},
    {144, L"CDlgCommonTip", ParentRule::kCaller, 10},
    {145, L"CDlgShadow", ParentRule::kCaller, 10},
    {146, L"DlgSoftwareRightsTip", ParentRule::kCaller, 10},
    {147, L"CDlgBottomMlineChart", ParentRule::kCaller, 10},
    {148, L"CDlgHKMarketAgreement", ParentRule::kCaller, 10},
    {149, L"CDlgSimMsgPushMgr", ParentRule::kFrame, 13},
    {150, L"CDlgSimTradePushMgr", ParentRule::kFrame, 13},
    {151, L"CDlgTestZZZZZZ", ParentRule::kCaller, 10},
    {152, L"CDlgWebBrowserCME", ParentRule::kCaller, 12},
    {153, L"DlgTradeRiskMessageBox", ParentRule::kCaller, 10},
    {154, L"CDlgMarketReplay", ParentRule::kCaller, 9},
    {155, L"CDlgQuoteAbnormalDx", ParentRule::kCaller, 9},
    {156, L"CDlgAbnormalContractSetting", ParentRule::kCaller, 10},
    {157, L"CDlgToolBox", ParentRule::kCaller, 20068},
    {158, L"CDlgGroupSelect", ParentRule::kCaller, 20090},
    {160, L"CDlgCustomTitleSelect", ParentRule::kCaller, 20090},
    {161, L"CDlgCloudOrderRecord", ParentRule::kCaller, 32716},
    {162, L"CDlgThirdpartyLib", ParentRule::kCaller, 10},
    {163, L"CDlgWkeBrowserSimCloudOrder", ParentRule::kCaller, 20090},
    {164, L"CDlgSimCloudOrderPushMgr", ParentRule::kFrame, 13},
    {165, L"CDlgSimCloudRecord", ParentRule::kCaller, 10},
    {166, L"CDlgDIYPositionSet", ParentRule::kCaller, 30112},
    {167, L"CDlgDIYListSet", ParentRule::kCaller, 30112},
    {168, L"CDlgCommonMessageBox", ParentRule::kCaller, 10},
    {169, L"CDlgFunctionTipAdjustDown", ParentRule::kCaller, 10},
    {170, L"CDlgFunctionTip", ParentRule::kCaller, 10},
    {171, L"CDlgTradeBtnsModePreview", ParentRule::kCaller, 10},
    {172, L"CDlgHangOrder", ParentRule::kCaller, 32730},
    {173, L"CDlgServiceCenter", ParentRule::kCaller, 20090},
    {174, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {175, L"DlgTradeCTP", ParentRule::kFrame, 32717},
    {176, L"CDlgFundLogonCTP", ParentRule::kFrame, 32732},
    {177, L"DlgSettlementQueryCtp", ParentRule::kCaller, 32674},
    {178, L"CDlgOrderConfirmCTP", ParentRule::kCaller, 10},
    {179, L"CDlgBondMonitorCTP", ParentRule::kCaller, 3056},
    {180, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {181, L"CDlgOptionExerciseConfirmCTP", ParentRule::kCaller, 10},
    {182, L"CDlgWkeBrowser", ParentRule::kCaller, 20090},
    {183, L"CDlgShadowZiXun", ParentRule::kCaller, 10},
};

std::map<std::wstring, DialogMaker>& Makers() {
  static std::map<std::wstring, DialogMaker> makers;
  return makers;
}

// The dialog classes live in later parts of the library; say once per class that one was asked for.
void NoteMissingClass(const wchar_t* className) { NoteMissingPiece(L"Popbench", std::wstring(L"[dialog factory]:dialog class ") + className); }

// Templates shared by many dialogs; a dialog's own template comes with its class.
const bool kSharedTemplates = [] {
  struct Shared {
    UINT id;
    short cx, cy;
    DWORD extra;
  };
  constexpr Shared shared[] = {{9, 452, 229, 0},     {10, 299, 249, 0},  {11, 299, 249, 0},
                               {12, 299, 249, 0},    {13, 299, 249, WS_DISABLED}, {14, 299, 249, 0},
                               {20090, 743, 308, 0}, {20068, 743, 308, 0}};
  for (const Shared& s : shared) {
    PfDialogTemplate t{};
    t.head = DLGTEMPLATE{WS_POPUP | DS_SETFONT | s.extra, 0, 0, 0, 0, s.cx, s.cy};
    pf::RegisterDialogTemplate(s.id, t);
  }
  PfDialogTemplate child{};
  child.head = DLGTEMPLATE{WS_CHILD | DS_SETFONT, 0, 0, 0, 0, 743, 308};
  pf::RegisterDialogTemplate(32717, child);
  return true;
}();

}  // namespace

static_assert(std::size(kRows) == 130);

const DialogRow* FindDialogRow(UINT id) {
  const auto* end = std::end(kRows);
  const auto* row = std::lower_bound(std::begin(kRows), end, id, [](const DialogRow& r, UINT v) { return r.id < v; });
  return row != end && row->id == id ? row : nullptr;
}

bool RegisterDialogClass(const wchar_t* className, DialogMaker maker) {
  if (!className || !maker) return false;
  return Makers().emplace(className, maker).second;
}

void UnregisterDialogClass(const wchar_t* className) {
  if (className) Makers().erase(className);
}

CDialog* CreateDialogById(UINT id, bool created, HWND caller) {
  const DialogRow* row = FindDialogRow(id);
  if (!row) return nullptr;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return nullptr;
  const auto maker = Makers().find(row->className);
  if (maker == Makers().end()) {
    NoteMissingClass(row->className);
    return nullptr;
  }
  HWND parent = env->m_hMainFrameWnd;
  if (row->parent == ParentRule::kCaller && caller) parent = caller;
  // The platform has no desktop window handle, so a desktop-parented dialog falls back to the frame.
  CWnd* parentWnd = CWnd::FromHandle(parent);
  CDialog* dialog = maker->second(parentWnd);
  // A window that fails leaves an object without window; lookups treat it as gone.
  if (dialog && created) dialog->Create(row->templateId, parentWnd);
  return dialog;
}
