#include "mfc/cmdtarget.h"

namespace {
const AFX_MSGMAP* NoBaseMap() { return nullptr; }
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP map = {&NoBaseMap, kNoEntries};
  return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID) {
  for (; e->pfn; ++e) {
    const bool msgMatches = e->pRegistered ? *e->pRegistered == nMsg && nMsg != 0 : e->nMessage == nMsg;
    if (msgMatches && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
  }
  return nullptr;
}

BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* entry, void* pExtra) {
  const UINT nMsg = static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI ? 0 : HIWORD(static_cast<DWORD>(nCode));
  AFX_MSGCALL call{nMsg ? nMsg : static_cast<UINT>(WM_COMMAND), 0, 0, nID, pExtra, 0};
  return entry->pfn(pTarget, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = WM_COMMAND;
  UINT code = CN_UPDATE_COMMAND_UI;
  if (static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(static_cast<DWORD>(nCode));
    code = LOWORD(static_cast<DWORD>(nCode));
    if (nMsg == 0) nMsg = WM_COMMAND;
  }
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap()) {
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, nMsg, code, nID);
    if (!e) continue;
    if (pHandlerInfo) {  // only asked whether someone would handle it
      pHandlerInfo->pTarget = this;
      return TRUE;
    }
    return AfxDispatchCmdMsg(this, nID, nCode, e, pExtra);
  }
  return FALSE;
}

void CCmdUI::Enable(BOOL) { m_bEnableChanged = TRUE; }
void CCmdUI::SetCheck(int) {}
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }
void CCmdUI::SetText(LPCTSTR) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || !pTarget) return TRUE;  // separators are left alone
  m_bEnableChanged = FALSE;
  const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}
