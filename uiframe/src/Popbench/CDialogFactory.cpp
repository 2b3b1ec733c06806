#include "CDialogFactory.h"

#include <algorithm>
#include <set>

#include "DialogIdTable.h"
#include "DlgCommonMessageBox.h"
#include "DlgExit.h"
#include "DlgRebootClient.h"
#include "DlgShadow.h"
#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "mfc/dialog.h"
#include "mfc/modulestate.h"

namespace {

bool HasLiveWindow(const CDialog* dialog) { return dialog && ::IsWindow(dialog->GetSafeHwnd()); }

void TradeLog(const std::wstring& text) {
  Lumberly::CLogger::GetLogger(L"TradeLog")->WriteLogLine(text.c_str(), Lumberly::LOG_LEVEL_INFO);
}

// Pages, controls and the extra main frame are DuiLib and frame classes not built yet.
void NoteMissing(const wchar_t* what) { NoteMissingPiece(L"Popbench", std::wstring(L"[dialog factory]:") + what); }

using BoxKey = CommonParam::CommonDialogBoxParam;

// Texts first, then the numbers: equal exactly when all seven fields are equal.
struct CommonBoxKeyLess {
  bool operator()(const BoxKey& a, const BoxKey& b) const {
    for (auto text : {&BoxKey::strContent, &BoxKey::strTitle, &BoxKey::strBtnText}) {
      const int c = (a.*text).Compare(b.*text);
      if (c != 0) return c < 0;
    }
    if (a.hParent != b.hParent) return reinterpret_cast<uintptr_t>(a.hParent) < reinterpret_cast<uintptr_t>(b.hParent);
    if (a.nBtnType != b.nBtnType) return a.nBtnType < b.nBtnType;
    if (a.nStyle != b.nStyle) return a.nStyle < b.nStyle;
    return a.nBtnWidth < b.nBtnWidth;
  }
};

std::map<BoxKey, CWnd*, CommonBoxKeyLess> g_mapOpenMessageBox;

}  // namespace

CDialogFactory::CDialogFactory() {
  RegisterDialogClass(L"CDlgCommonMessageBox", [](CWnd* parent) -> CDialog* { return new CDlgCommonMessageBox(parent); });
  RegisterDialogClass(L"CDlgExit", [](CWnd* parent) -> CDialog* { return new CDlgExit(parent); });
  RegisterDialogClass(L"CDlgRebootClient", [](CWnd* parent) -> CDialog* { return new CDlgRebootClient(parent); });
  RegisterDialogClass(L"CDlgShadow", [](CWnd* parent) -> CDialog* { return new CDlgShadow(parent); });
  RegisterDialogClass(L"CDlgShadowCTP", [](CWnd* parent) -> CDialog* { return new CDlgShadowCTP(parent); });
  RegisterDialogClass(L"CDlgShadowZiXun", [](CWnd* parent) -> CDialog* { return new CDlgShadowZiXun(parent); });
}

CDialogFactory::~CDialogFactory() {
  for (auto& [id, dialog] : m_mapModalDialog)
    if (dialog && !HasLiveWindow(dialog)) delete dialog;  // a modal loop still running keeps its object
  // A modeless dialog whose window is already gone is freed too, or it would leak.
  while (!m_mapModelessDialog.empty()) CloseAndDelete(m_mapModelessDialog.extract(m_mapModelessDialog.begin()).mapped());
  for (CDialog* dialog : m_vecReleasedDialog)
    if (dialog && !HasLiveWindow(dialog)) delete dialog;
}

BOOL CDialogFactory::IsModalDialogAlive(UINT id, int) {
  const auto it = m_mapModalDialog.find(id);
  if (it == m_mapModalDialog.end()) return FALSE;
  if (HasLiveWindow(it->second)) return TRUE;
  DestroyModalDialog(id, 0);
  return FALSE;
}

int CDialogFactory::DestroyModalDialog(UINT id, int) {
  const auto it = m_mapModalDialog.find(id);
  if (it == m_mapModalDialog.end()) return 0;
  delete it->second;
  m_mapModalDialog.erase(it);
  return 0;
}

int CDialogFactory::ReleaseModalDialog(UINT id) {
  std::erase_if(m_vecReleasedDialog, [](CDialog* dialog) {
    if (!dialog) return true;
    if (HasLiveWindow(dialog)) return false;
    delete dialog;
    return true;
  });
  const auto it = m_mapModalDialog.find(id);
  if (it == m_mapModalDialog.end()) return 0;
  if (HasLiveWindow(it->second)) {
    ::PostMessage(it->second->GetSafeHwnd(), WM_DIALOG_RELEASE, 0, 0);
    m_vecReleasedDialog.push_back(it->second);
  } else {
    delete it->second;
  }
  m_mapModalDialog.erase(it);
  return 0;
}

CDialog* CDialogFactory::GetModalDialog(UINT id, HWND parent, int) {
  TradeLog(L"[dialog factory]:modal dialog " + std::to_wstring(id));
  if (CDialog* found = FindModalDialog(id, 0)) return found;
  CDialog* dialog = CreateDialogById(id, false, parent);
  // A failed id is not cached: the next request tries again instead of finding a null entry.
  if (dialog) m_mapModalDialog[id] = dialog;
  return dialog;
}

CDialog* CDialogFactory::CreateModelessDialog(UINT id, HWND parent, bool notifySkinChange) {
  TradeLog(L"[dialog factory]:create dialog " + std::to_wstring(id));
  if (CDialog* found = FindModelessDialog(id, 0)) return found;
  CDialog* dialog = CreateDialogById(id, true, parent);
  if (!dialog) return nullptr;
  m_mapModelessDialog[id] = dialog;
  if (notifySkinChange) m_vecSkinNotifyDialog.push_back(dialog);
  return dialog;
}

int CDialogFactory::DestroyModelessDialog(UINT id, int) {
  const auto it = m_mapModelessDialog.find(id);
  if (it == m_mapModelessDialog.end()) return 0;
  CDialog* dialog = it->second;
  m_mapModelessDialog.erase(it);
  if (dialog) {
    const auto listed = std::find(m_vecSkinNotifyDialog.begin(), m_vecSkinNotifyDialog.end(), dialog);
    if (listed != m_vecSkinNotifyDialog.end()) m_vecSkinNotifyDialog.erase(listed);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CloseAndDelete(dialog);
  }
  return 0;
}

void CDialogFactory::CloseAndDelete(CDialog* dialog) {
  m_pClosing = dialog;
  m_bClosingForgotten = false;
  if (HasLiveWindow(dialog)) dialog->DestroyWindow();
  // A dialog that deletes itself with its window has said so through ForgetDialog.
  if (!m_bClosingForgotten) delete dialog;
  m_pClosing = nullptr;
}

CDialog* CDialogFactory::FindModalDialog(UINT id, int) {
  const auto it = m_mapModalDialog.find(id);
  return it == m_mapModalDialog.end() ? nullptr : it->second;
}

CDialog* CDialogFactory::FindModelessDialog(UINT id, int) {
  const auto it = m_mapModelessDialog.find(id);
  if (it == m_mapModelessDialog.end()) return nullptr;
  if (HasLiveWindow(it->second)) return it->second;
  DestroyModelessDialog(id, 0);
  return nullptr;
}

void CDialogFactory::NotifyClientSkinChange() {
  for (CDialog* dialog : m_vecSkinNotifyDialog)
    if (HasLiveWindow(dialog)) ::PostMessage(dialog->GetSafeHwnd(), WM_CLIENT_SKIN_CHANGED, 0, 0);
  for (auto& [key, box] : g_mapOpenMessageBox)
    if (box && ::IsWindow(box->GetSafeHwnd())) ::PostMessage(box->GetSafeHwnd(), WM_CLIENT_SKIN_CHANGED, 0, 0);
}

DuiLib::CWindowWnd* CDialogFactory::CreateEmbeddedPage(UINT pageId, int) {
  if (pageId == 81 || pageId == 92 || pageId == 99) NoteMissing(L"embedded DuiLib page");
  return nullptr;
}

void CDialogFactory::HideAllDialogs() {
  for (auto* map : {&m_mapModalDialog, &m_mapModelessDialog})
    for (auto& [id, dialog] : *map)
      if (HasLiveWindow(dialog)) dialog->ShowWindow(SW_HIDE);
}

DuiLib::CControlUI* CDialogFactory::CreateControlById(UINT controlId) {
  if (controlId >= 200 && controlId <= 202) NoteMissing(L"DuiLib control");
  return nullptr;
}

CMultiMainFrm* CDialogFactory::CreateMultiMainFrame(UINT id, std::string, int) {
  if (id == 159) NoteMissing(L"extra main frame");
  return nullptr;
}

CDialog* CDialogFactory::ShowCommonMessageBox(UINT id, IUnknown* parameter, HWND parent) {
  CComPtr<CPackager<BoxKey>> package(dynamic_cast<CPackager<BoxKey>*>(parameter));
  BoxKey key;
  key.strContent = L"提示";
  key.strTitle = L"提示";
  key.strBtnText = L"确定, 取消";
  key.nBtnWidth = 70;
  if (package) key = package->m_data;
  CDialog* box = nullptr;
  if (!g_mapOpenMessageBox.count(key)) {
    box = CreateDialogUncached(id, parent);
    // Only a box that exists blocks its twins; a failed one must not block the record for good.
    if (box) g_mapOpenMessageBox[key] = box;
  }
  package.Release();
  if (parameter) parameter->Release();
  return box;
}

void CDialogFactory::ForgetCommonMessageBox(CWnd* box) {
  for (auto it = g_mapOpenMessageBox.begin(); it != g_mapOpenMessageBox.end(); ++it) {
    if (it->second != box) continue;
    g_mapOpenMessageBox.erase(it);
    return;
  }
}

void CDialogFactory::EnableAllDialogs(BOOL enable) {
  for (auto* map : {&m_mapModalDialog, &m_mapModelessDialog})
    for (auto& [id, dialog] : *map)
      if (HasLiveWindow(dialog)) dialog->EnableWindow(enable);
}

CDialog* CDialogFactory::CreateDialogUncached(UINT id, HWND parent) { return CreateDialogById(id, true, parent); }

void CDialogFactory::ForgetDialog(CDialog* dialog) {
  if (!dialog) return;
  if (dialog == m_pClosing) m_bClosingForgotten = true;
  for (auto* map : {&m_mapModalDialog, &m_mapModelessDialog}) std::erase_if(*map, [&](auto& e) { return e.second == dialog; });
  std::erase(m_vecReleasedDialog, dialog);
  std::erase(m_vecSkinNotifyDialog, dialog);
}
