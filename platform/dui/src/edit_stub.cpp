// Placeholder for the edit family until the editing work lands (it replaces
// this file): the edits show and keep their text like labels, but make no
// editing window, so they take no typing.
#include "dui/UIEdit.h"

#include "dui/UIManager.h"
#include "internal.h"

namespace DuiLib {

using detail::Same;

namespace {
void LogNoEditing() {
  static bool logged = false;
  if (logged) return;
  logged = true;
  detail::Log(L"Edit controls take no typing yet: their editing window is not built");
}
}  // namespace

CEditCtrlWnd::CEditCtrlWnd() = default;
CEditCtrlWnd::~CEditCtrlWnd() = default;
void CEditCtrlWnd::Init(CEditCtrlUI* owner) { m_pOwner = owner; }
CEditCtrlUI* CEditCtrlWnd::GetOwner() const { return m_pOwner; }
RECT CEditCtrlWnd::CalPos() { return m_pOwner ? m_pOwner->GetPos() : RECT{}; }
LPCTSTR CEditCtrlWnd::GetWindowClassName() const { return L"DuiEditCtrlWnd"; }
LPCTSTR CEditCtrlWnd::GetSuperClassName() const { return nullptr; }
LRESULT CEditCtrlWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}
void CEditCtrlWnd::OnFinalMessage(HWND) {}
bool CEditCtrlWnd::OnMousePress(UINT, WPARAM, LPARAM) { return false; }
LRESULT CEditCtrlWnd::OnLButtonUp(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}
int CEditCtrlWnd::OnCharInput(WCHAR) { return 0; }
void CEditCtrlWnd::OnEditChanged() {}
LRESULT CEditCtrlWnd::OnKeyDown(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}
LRESULT CEditCtrlWnd::OnKillFocus(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}
LRESULT CEditCtrlWnd::OnImeComposition(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}
const CDuiString& CEditCtrlWnd::GetEditText() const { return m_sText; }
void CEditCtrlWnd::SetEditText(LPCTSTR text) { m_sText = text; }
int CEditCtrlWnd::GetCaretPos() const { return m_nCaret; }
void CEditCtrlWnd::SetCaretPos(int pos) { m_nCaret = pos; }
void CEditCtrlWnd::GetSel(int& start, int& end) const {
  start = m_nSelStart;
  end = m_nSelEnd;
}
void CEditCtrlWnd::SetSel(int start, int end) {
  m_nSelStart = start;
  m_nSelEnd = end;
}
void CEditCtrlWnd::ReplaceSel(LPCTSTR, bool) {}
int CEditCtrlWnd::CharFromPoint(POINT) const { return 0; }
int CEditCtrlWnd::GetMaxLength() const { return m_nMaxLength; }
void CEditCtrlWnd::SetMaxLength(int maxChars) { m_nMaxLength = maxChars; }
void CEditCtrlWnd::Copy() {}
void CEditCtrlWnd::Cut() {}
void CEditCtrlWnd::Paste() {}

CEditCtrlUI::CEditCtrlUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT; }
CEditCtrlUI::~CEditCtrlUI() = default;
LPCTSTR CEditCtrlUI::GetClass() const { return L"EditCtrlUI"; }
LPVOID CEditCtrlUI::GetInterface(LPCTSTR name) {
  return Same(name, L"EditCtrl") ? this : CLabelUI::GetInterface(name);
}
UINT CEditCtrlUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0; }
void CEditCtrlUI::SetEnabled(bool enable) { CLabelUI::SetEnabled(enable); }
void CEditCtrlUI::SetText(LPCTSTR text) { CLabelUI::SetText(text); }
void CEditCtrlUI::SetText(LPCTSTR text, bool notify) {
  CLabelUI::SetText(text);
  if (notify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED, 0, 1);
}
void CEditCtrlUI::SetMaxChar(UINT max) { m_uMaxChar = max; }
UINT CEditCtrlUI::GetMaxChar() const { return m_uMaxChar; }
void CEditCtrlUI::SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
bool CEditCtrlUI::IsReadOnly() const { return m_bReadOnly; }
void CEditCtrlUI::SetPasswordMode(bool password) { m_bPasswordMode = password; }
bool CEditCtrlUI::IsPasswordMode() const { return m_bPasswordMode; }
void CEditCtrlUI::SetPasswordChar(TCHAR ch) { m_cPasswordChar = ch; }
TCHAR CEditCtrlUI::GetPasswordChar() const { return m_cPasswordChar; }
void CEditCtrlUI::SetNumberMode(int mode) { m_iNumberMode = mode; }
int CEditCtrlUI::GetNumberMode() const { return m_iNumberMode; }
void CEditCtrlUI::SetNumberOnly(bool numberOnly) { m_iNumberMode = numberOnly ? 1 : 0; }
bool CEditCtrlUI::IsNumberOnly() const { return m_iNumberMode == 1; }
void CEditCtrlUI::SetDecimal(int places) { m_iDecimal = places; }
int CEditCtrlUI::GetDecimal() const { return m_iDecimal; }
void CEditCtrlUI::SetNegativeSupport(bool support) { m_bNegativeSupport = support; }
bool CEditCtrlUI::IsNegativeSupport() const { return m_bNegativeSupport; }
void CEditCtrlUI::SetTipValue(LPCTSTR tip) { m_sTipValue = tip; }
LPCTSTR CEditCtrlUI::GetTipValue() const { return m_sTipValue; }
void CEditCtrlUI::SetTipValueColor(DWORD color) { m_dwTipValueColor = color; }
DWORD CEditCtrlUI::GetTipValueColor() const { return m_dwTipValueColor; }
void CEditCtrlUI::SetNativeEditBkColor(DWORD color) { m_dwEditbkColor = color; }
DWORD CEditCtrlUI::GetNativeEditBkColor() const { return m_dwEditbkColor; }
void CEditCtrlUI::SetNativeEditTextColor(DWORD color) { m_dwEditTextColor = color; }
DWORD CEditCtrlUI::GetNativeEditTextColor() const { return m_dwEditTextColor; }
void CEditCtrlUI::SetReFocusOnThis(bool refocus) { m_bReFocusOnThis = refocus; }
bool CEditCtrlUI::IsReFocusOnThis() const { return m_bReFocusOnThis; }
void CEditCtrlUI::SetPropDealBackspaceKey(bool deal) { m_bDealBackspace = deal; }
bool CEditCtrlUI::IsPropDealBackspaceKey() const { return m_bDealBackspace; }
void CEditCtrlUI::SetPropInfo(LPCTSTR propName) { m_sPropInfo = propName; }
LPCTSTR CEditCtrlUI::GetPropInfo() const { return m_sPropInfo; }
void CEditCtrlUI::SetSel(int start, int end) {
  m_iSelStart = start;
  m_iSelEnd = end;
}
void CEditCtrlUI::SetSelAll() { SetSel(0, -1); }
void CEditCtrlUI::SetReplaceSel(LPCTSTR) {}
bool CEditCtrlUI::IsFocusForInput() const { return false; }
CEditCtrlWnd* CEditCtrlUI::CreateEditCtrlWnd() {
  LogNoEditing();
  return nullptr;
}
CEditCtrlWnd* CEditCtrlUI::GetEditCtrlWnd() const { return m_pWindow; }
void CEditCtrlUI::SetPos(RECT rc, bool needInvalidate) { CLabelUI::SetPos(rc, needInvalidate); }
void CEditCtrlUI::SetVisible(bool visible) { CLabelUI::SetVisible(visible); }
void CEditCtrlUI::SetInternVisible(bool visible) { CLabelUI::SetInternVisible(visible); }
SIZE CEditCtrlUI::EstimateSize(SIZE available) { return CLabelUI::EstimateSize(available); }
void CEditCtrlUI::DoEvent(TEventUI& event) { CLabelUI::DoEvent(event); }
void CEditCtrlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"readonly")) SetReadOnly(ParseBool(value));
  else if (is(L"numberonly")) SetNumberOnly(ParseBool(value));
  else if (is(L"password")) SetPasswordMode(ParseBool(value));
  else if (is(L"maxchar")) SetMaxChar(UINT(_wtoi(value)));
  else if (is(L"tipvalue")) SetTipValue(value);
  else if (is(L"tipvaluecolor")) SetTipValueColor(ParseColor(value));
  else if (is(L"nativebkcolor")) SetNativeEditBkColor(ParseColor(value));
  else if (is(L"nativetextcolor")) SetNativeEditTextColor(ParseColor(value));
  else if (is(L"normalimage")) m_sNormalImage = value;
  else if (is(L"hotimage")) m_sHotImage = value;
  else if (is(L"focusedimage")) m_sFocusedImage = value;
  else if (is(L"disabledimage")) m_sDisabledImage = value;
  else CLabelUI::SetAttribute(name, value);
}
void CEditCtrlUI::PaintStatusImage(HDC hDC) {
  if (!IsEnabled() && DrawImage(hDC, m_sDisabledImage)) return;
  DrawImage(hDC, m_sNormalImage);
}
void CEditCtrlUI::PaintText(HDC hDC) {
  if (m_bPasswordMode) {
    const CDuiString saved = m_sText;
    m_sText = CDuiString(m_cPasswordChar, saved.GetLength());
    CLabelUI::PaintText(hDC);
    m_sText = saved;
    return;
  }
  CLabelUI::PaintText(hDC);
}

CEditUI::CEditUI() = default;
LPCTSTR CEditUI::GetClass() const { return L"EditUI"; }
LPVOID CEditUI::GetInterface(LPCTSTR name) { return Same(name, L"Edit") ? this : CEditCtrlUI::GetInterface(name); }
void CEditUI::SetHotBorderVisible(bool visible) { m_bHotBorderVisible = visible; }
bool CEditUI::IsHotBorderVisible() const { return m_bHotBorderVisible; }
void CEditUI::PaintBorder(HDC hDC) { CEditCtrlUI::PaintBorder(hDC); }
void CEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) { CEditCtrlUI::SetAttribute(name, value); }

DEditBorderLayout::DEditBorderLayout() = default;
DEditBorderLayout::~DEditBorderLayout() = default;
LPCTSTR DEditBorderLayout::GetClass() const { return L"DEditBorderLayout"; }
LPVOID DEditBorderLayout::GetInterface(LPCTSTR name) {
  return Same(name, L"DEditBorderLayout") ? this : CHorizontalLayoutUI::GetInterface(name);
}
void DEditBorderLayout::SetEditCtrl(CEditCtrlUI* edit) { m_pEdit = edit; }
CEditCtrlUI* DEditBorderLayout::GetEditCtrl() const { return m_pEdit; }
void DEditBorderLayout::SetHotBorderColor(DWORD color) { m_dwHotBorderColor = color; }
DWORD DEditBorderLayout::GetHotBorderColor() const { return m_dwHotBorderColor; }
bool DEditBorderLayout::IsHotBorder() const { return m_pEdit && m_pEdit->IsFocused(); }
void DEditBorderLayout::DoEvent(TEventUI& event) { CHorizontalLayoutUI::DoEvent(event); }
void DEditBorderLayout::SetAttribute(LPCTSTR name, LPCTSTR value) { CHorizontalLayoutUI::SetAttribute(name, value); }
void DEditBorderLayout::PaintBorder(HDC hDC) { CHorizontalLayoutUI::PaintBorder(hDC); }

}  // namespace DuiLib
