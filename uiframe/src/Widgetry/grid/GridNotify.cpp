// The grid in the element framework: show, scroll messages, child messages, and the packaged
// notifications to its owner element.
#include "GlobalEnv.h"
#include "GridCtrl.h"
#include "mfc/wnd.h"
#include "win/message.h"

namespace {

// The notification package. The owner takes it from the hand-off table by ticket.
using GridPackage = CPackager<tagNM_TGRIDVIEW>;

}  // namespace

int CTGridCtrl::OnShow(BOOL bShow) {
  m_nSpecialState = 0;
  if (!bShow) {
    ReleaseCapture();
    m_bLButtonDown = false;
    m_bColDragging = false;
  }
  return 1;
}

int CTGridCtrl::OnUserMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == GRID_MSG_VSCROLL) OnVScroll(static_cast<UINT>(wParam));
  else if (msg == GRID_MSG_HSCROLL) OnHScroll(static_cast<UINT>(wParam), true);
  return 1;
}

int CTGridCtrl::OnControlMessage(DWORD from, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    if (lParam && reinterpret_cast<const NMHDR*>(lParam)->code == 0) OnPromptClick(from);
  } else if (msg == GRID_MSG_VSCROLL && wParam == 1) {
    if ((m_nBarFlags & 0x2) && lParam != m_nVThumb) {
      m_nVThumb = static_cast<int>(std::min<LPARAM>(lParam, m_nVRange));
      SetFocus();
      OnVScroll(5);
    }
  } else if (msg == GRID_MSG_HSCROLL && wParam == 2) {
    if ((m_nBarFlags & 0x1) && lParam != m_nHThumb) {
      SetFocus();
      const int steps = static_cast<int>(lParam > m_nHThumb ? lParam - m_nHThumb : m_nHThumb - lParam);
      for (int i = 0; i < steps; ++i) OnHScroll(lParam > m_nHThumb ? 1 : 0, false);
      m_nHThumb = static_cast<int>(lParam);
    }
  }
  return 1;
}

LRESULT CTGridCtrl::SendMessageToParent(int row, int col, int code, int keyFlag) {
  // Nobody would ever take a package deposited for no owner.
  if (m_dwOwnerID == 0) return 0;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 0;
  CComPtr<GridPackage> package(new (std::nothrow) GridPackage);
  if (!package) return 0;
  tagNM_TGRIDVIEW& nm = package->m_data;
  nm.hdr.hwndFrom = nullptr;
  nm.hdr.idFrom = GetID();
  nm.hdr.code = static_cast<UINT>(code);
  nm.iRow = row;
  nm.iColumn = col >= 0 && col < static_cast<int>(m_arColOrder.size()) ? m_arColOrder[col] : col;
  nm.bKeyCode = keyFlag;
  const int ticket = env->DepositObject(package);
  if (ticket <= 0) return 0;
  const LRESULT result = SendMessageW(m_dwOwnerID, GRID_MSG_NOTIFY, 0, ticket);
  // A receiver that did not take its package leaves it in the table for good: take it back. Someone
  // else's object found under the ticket goes back into the table.
  package.p->AddRef();
  const ULONG refs = package.p->Release();
  if (refs > 1) {
    CComPtr<IUnknown> left = env->TakeObject(ticket);
    if (left && left.p != static_cast<IUnknown*>(package.p)) env->DepositObject(left);
  }
  return result;
}

void CTGridCtrl::ExcUserNotifyMsg() { SendMessageToParent(m_idFocus.row, 0, GRID_NM_FOCUS_ROW, 0); }

void CTGridCtrl::MultipleOperationBarShortCutKeys(UINT key) { SendMessageToParent(0, 0, static_cast<int>(key), 1); }

void CTGridCtrl::ExcKetDown(UINT key) {
  SetFocus();
  OnKeyDown(key, 0, 0);
}

void CTGridCtrl::ExcKeyUp(UINT key) { OnKeyUp(key, 0, 0); }
