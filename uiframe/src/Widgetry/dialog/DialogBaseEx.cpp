#include "DialogBaseEx.h"

#include "win/input.h"

IMPLEMENT_DYNAMIC(CDialogBaseEx, CTVXNewDialog)
BEGIN_MESSAGE_MAP(CDialogBaseEx, CTVXNewDialog)
END_MESSAGE_MAP()

CDialogBaseEx::CDialogBaseEx(UINT templateId, CWnd* parent) : CTVXNewDialog(templateId, parent) {}

CDialogBaseEx::~CDialogBaseEx() {
  // The window goes before the base parts it may still call into.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

INT_PTR CDialogBaseEx::DoModal() { return CTVXNewDialog::DoModal(); }

BOOL CDialogBaseEx::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CDialogBaseEx::OnSetUIFocus(WPARAM, LPARAM) {
  if (m_hWnd) ::SetFocus(m_hWnd);
  return 0;
}

LRESULT CDialogBaseEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWnd::WindowProc(message, wParam, lParam);
}
