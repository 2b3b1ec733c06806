#include "DuiWindowTable.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "mfc/modulestate.h"
#include "mfc/wnd.h"

namespace {

constexpr DuiWindowRow kRows[] = {
    {3, L"Menu::DCommonMenu"},
    {4, L"DownloadApp"},
    {6, L"DChoicePop"},
    {14, L"DTradeExit"},
    {17, L"DSortTip"},
    {18, L"DPasswordModify"},
    {19, L"DAbout"},
    {20, L"DDrawMenu"},
    {21, L"DMLineMenu"},
    {22, L"DKlinePeriodMenu"},
    {24, L"DuiMenuKLine"},
    {25, L"DDrawTextEdit"},
    {26, L"DDrawTip"},
    {27, L"DChoiceAdd"},
    {28, L"DMultiPeriodMenu"},
    {29, L"MultiMenu"},
    {30, L"DMsgCenterMenu"},
    {31, L"DSimulateAccountTip"},
    {32, L"DSimulateDownloadApp"},
    {33, L"DYesNoCancel"},
    {35, L"DLevel2Kickoff"},
    {36, L"DMessageBox"},
    {37, L"DPeriodManager"},
    {38, L"DChoiceAddGroup"},
    {39, L"DRegionMenu"},
    {40, L"DRegionPanel"},
    {42, L"DPankouDetail"},
    {43, L"DAccountWarning"},
    {44, L"DQuoteTimeMenu"},
    {45, L"DPasswordModifyFirst"},
    {46, L"DAxisToolTip"},
    {47, L"DJhjjMenu"},
    {48, L"DFuquanMenu"},
    {49, L"DTradeOrderTip"},
    {50, L"DTradeQuickTip"},
    {51, L"Menu::DTradeLineMenu"},
    {52, L"DLoginBox"},
    {53, L"DAddGroupTip"},
    {54, L"DOptionMarkMenu"},
    {55, L"DComboList"},
    {56, L"DCreateSimulateAccount"},
    {57, L"DDeleteSimulateAccountTip"},
    {58, L"DModifySimulateAccount"},
    {59, L"DDrawUpdateTip"},
    {60, L"DFirstChangeCodeTip"},
    {61, L"DOwnChoiceFilter"},
    {62, L"DShowBSPointTip"},
    {63, L"DTradeLinePanel"},
    {64, L"DLogonPassportTip"},
    {65, L"DLevel2ExpireTip"},
    {66, L"DCMESignTip"},
    {67, L"DCloudOpenTriggerTip"},
    {68, L"DRealTimeKickoff"},
};

std::map<std::wstring, DuiWindowMaker>& Makers() {
  static std::map<std::wstring, DuiWindowMaker> makers;
  return makers;
}

DuiWindowOps g_ops;

// The window classes and DuiLib come later; say once per missing piece that it was asked for.
void NoteMissing(const std::wstring& what) { NoteMissingPiece(L"Popdeck", L"[dialog factory]:" + what); }

}  // namespace

static_assert(std::size(kRows) == 53);

const DuiWindowRow* FindDuiWindowRow(UINT id) {
  const auto* end = std::end(kRows);
  const auto* row = std::lower_bound(std::begin(kRows), end, id, [](const DuiWindowRow& r, UINT v) { return r.id < v; });
  return row != end && row->id == id ? row : nullptr;
}

bool RegisterDuiWindowClass(const wchar_t* className, DuiWindowMaker maker) {
  if (!className || !maker) return false;
  return Makers().emplace(className, maker).second;
}

void UnregisterDuiWindowClass(const wchar_t* className) {
  if (className) Makers().erase(className);
}

void SetDuiWindowOps(const DuiWindowOps& ops) { g_ops = ops; }

HWND DuiWindowHandle(DuiLib::CWindowWnd* window) {
  if (!window) return nullptr;
  if (!g_ops.handle) {
    NoteMissing(L"DuiLib window layer");
    return nullptr;
  }
  return g_ops.handle(window);
}

void DestroyDuiWindowObject(DuiLib::CWindowWnd* window) {
  if (!window) return;
  if (g_ops.destroy) g_ops.destroy(window);
  else NoteMissing(L"DuiLib window layer");
}

DuiLib::CWindowWnd* CreateDuiWindowById(UINT id, bool noCreate, HWND parent) {
  const DuiWindowRow* row = FindDuiWindowRow(id);
  if (!row) return nullptr;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return nullptr;
  const auto maker = Makers().find(row->className);
  if (maker == Makers().end()) {
    NoteMissing(std::wstring(L"window class ") + row->className);
    return nullptr;
  }
  HWND owner = nullptr;
  if (!noCreate) {
    owner = parent;
    // The frame window only when it is known as an MFC window.
    if (!owner && CWnd::FromHandlePermanent(env->m_hMainFrameWnd)) owner = env->m_hMainFrameWnd;
  }
  return maker->second(!noCreate, owner);
}
