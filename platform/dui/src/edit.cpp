// The skinned edit controls: idle they draw their text like labels; focused
// they put an editing window (CEditCtrlWnd) over their text rectangle.
#include <algorithm>

#include "dui/UIEdit.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "internal.h"
#include "ui/cursor.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace DuiLib {

using detail::Same;

namespace {

// Frames that show the edit's focus repaint with it.
void InvalidateFrames(CControlUI* edit) {
  for (CControlUI* p = edit->GetParent(); p; p = p->GetParent()) {
    auto* frame = static_cast<DEditBorderLayout*>(p->GetInterface(L"DEditBorderLayout"));
    if (frame && frame->GetEditCtrl() == edit) frame->Invalidate();
  }
}

}  // namespace

CEditCtrlUI::CEditCtrlUI() {
  m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
  m_iSelStart = m_iSelEnd = -2;  // no selection asked for before the editing window exists
}

CEditCtrlUI::~CEditCtrlUI() {
  if (m_pWindow) {
    CEditCtrlWnd* w = m_pWindow;
    m_pWindow = nullptr;
    w->m_pOwner = nullptr;
    const HWND h = w->GetHWND();
    if (::IsWindow(h)) ::DestroyWindow(h);  // deletes w
    else delete w;
  }
}

LPCTSTR CEditCtrlUI::GetClass() const { return L"EditCtrlUI"; }
LPVOID CEditCtrlUI::GetInterface(LPCTSTR name) {
  return Same(name, L"EditCtrl") ? this : CLabelUI::GetInterface(name);
}
UINT CEditCtrlUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0; }

namespace {
// Ends an editing window: through its focus loss when it has the focus (so
// its handlers run), else directly.
void EndEditing(CEditCtrlWnd* w, CPaintManagerUI* pm) {
  const HWND h = w ? w->GetHWND() : nullptr;
  if (!::IsWindow(h)) return;
  if (::GetFocus() == h && pm && pm->GetPaintWindow()) ::SetFocus(pm->GetPaintWindow());
  if (::IsWindow(h)) ::PostMessage(h, WM_CLOSE, 0, 0);
}
}  // namespace

void CEditCtrlUI::SetEnabled(bool enable) {
  CLabelUI::SetEnabled(enable);
  if (!enable) {
    m_uButtonState = 0;
    EndEditing(m_pWindow, m_pManager);
  }
}

void CEditCtrlUI::SetText(LPCTSTR text) { SetText(text, false); }

void CEditCtrlUI::SetText(LPCTSTR text, bool notify) {
  CLabelUI::SetText(text);
  if (m_pWindow) m_pWindow->SetEditText(m_sText);
  if (notify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED, 0, 1);
}

void CEditCtrlUI::SetMaxChar(UINT max) {
  m_uMaxChar = max;
  if (m_pWindow) m_pWindow->SetMaxLength(int(max));
}
UINT CEditCtrlUI::GetMaxChar() const { return m_uMaxChar; }
void CEditCtrlUI::SetReadOnly(bool readOnly) {
  m_bReadOnly = readOnly;
  Invalidate();
}
bool CEditCtrlUI::IsReadOnly() const { return m_bReadOnly; }
void CEditCtrlUI::SetPasswordMode(bool password) {
  m_bPasswordMode = password;
  Invalidate();
}
bool CEditCtrlUI::IsPasswordMode() const { return m_bPasswordMode; }
void CEditCtrlUI::SetPasswordChar(TCHAR ch) {
  m_cPasswordChar = ch;
  Invalidate();
}
TCHAR CEditCtrlUI::GetPasswordChar() const { return m_cPasswordChar; }
void CEditCtrlUI::SetNumberMode(int mode) { m_iNumberMode = std::clamp(mode, 0, 2); }
int CEditCtrlUI::GetNumberMode() const { return m_iNumberMode; }
void CEditCtrlUI::SetNumberOnly(bool numberOnly) { m_iNumberMode = numberOnly ? 1 : 0; }
bool CEditCtrlUI::IsNumberOnly() const { return m_iNumberMode == 1; }
void CEditCtrlUI::SetDecimal(int places) { m_iDecimal = std::max(0, places); }
int CEditCtrlUI::GetDecimal() const { return m_iDecimal; }
void CEditCtrlUI::SetNegativeSupport(bool support) { m_bNegativeSupport = support; }
bool CEditCtrlUI::IsNegativeSupport() const { return m_bNegativeSupport; }
void CEditCtrlUI::SetTipValue(LPCTSTR tip) {
  m_sTipValue = tip;
  Invalidate();
}
LPCTSTR CEditCtrlUI::GetTipValue() const { return m_sTipValue; }
void CEditCtrlUI::SetTipValueColor(DWORD color) {
  m_dwTipValueColor = color;
  Invalidate();
}
DWORD CEditCtrlUI::GetTipValueColor() const { return m_dwTipValueColor; }
void CEditCtrlUI::SetNativeEditBkColor(DWORD color) {
  m_dwEditbkColor = color;
  if (m_pWindow && m_pWindow->GetHWND()) ::InvalidateRect(m_pWindow->GetHWND(), nullptr, FALSE);
}
DWORD CEditCtrlUI::GetNativeEditBkColor() const { return m_dwEditbkColor; }
void CEditCtrlUI::SetNativeEditTextColor(DWORD color) {
  m_dwEditTextColor = color;
  if (m_pWindow && m_pWindow->GetHWND()) ::InvalidateRect(m_pWindow->GetHWND(), nullptr, FALSE);
}
DWORD CEditCtrlUI::GetNativeEditTextColor() const { return m_dwEditTextColor; }
void CEditCtrlUI::SetReFocusOnThis(bool refocus) { m_bReFocusOnThis = refocus; }
bool CEditCtrlUI::IsReFocusOnThis() const { return m_bReFocusOnThis; }
void CEditCtrlUI::SetPropDealBackspaceKey(bool deal) { m_bDealBackspace = deal; }
bool CEditCtrlUI::IsPropDealBackspaceKey() const { return m_bDealBackspace; }
void CEditCtrlUI::SetPropInfo(LPCTSTR propName) {
  if (m_pWindow && m_pWindow->GetHWND() && !m_sPropInfo.IsEmpty()) RemovePropW(m_pWindow->GetHWND(), m_sPropInfo);
  m_sPropInfo = propName ? propName : L"";
  if (m_pWindow && m_pWindow->GetHWND() && !m_sPropInfo.IsEmpty())
    SetPropW(m_pWindow->GetHWND(), m_sPropInfo, reinterpret_cast<HANDLE>(1));
}
LPCTSTR CEditCtrlUI::GetPropInfo() const { return m_sPropInfo; }

void CEditCtrlUI::SetSel(int start, int end) {
  if (m_pWindow) {
    m_pWindow->SetSel(start, end);
    return;
  }
  m_iSelStart = start;
  m_iSelEnd = end;
}
void CEditCtrlUI::SetSelAll() { SetSel(0, -1); }

void CEditCtrlUI::SetReplaceSel(LPCTSTR replace) {
  if (m_pWindow) {
    m_pWindow->ReplaceSel(replace);
    return;
  }
  // Idle: the caret is at the end.
  CDuiString s = m_sText;
  s += replace ? replace : L"";
  if (m_uMaxChar > 0 && UINT(s.GetLength()) > m_uMaxChar) s = CDuiString(static_cast<LPCTSTR>(s), int(m_uMaxChar));
  SetText(s, true);
}

bool CEditCtrlUI::IsFocusForInput() const {
  return m_pWindow && m_pWindow->GetHWND() && ::GetFocus() == m_pWindow->GetHWND();
}

CEditCtrlWnd* CEditCtrlUI::CreateEditCtrlWnd() { return new CEditCtrlWnd(); }
CEditCtrlWnd* CEditCtrlUI::GetEditCtrlWnd() const { return m_pWindow; }

void CEditCtrlUI::SetPos(RECT rc, bool needInvalidate) {
  CLabelUI::SetPos(rc, needInvalidate);
  if (m_pWindow && m_pWindow->GetHWND()) {
    const RECT r = m_pWindow->CalPos();
    ::SetWindowPos(m_pWindow->GetHWND(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CEditCtrlUI::SetVisible(bool visible) {
  CLabelUI::SetVisible(visible);
  if (!IsVisible()) EndEditing(m_pWindow, m_pManager);
}

void CEditCtrlUI::SetInternVisible(bool visible) {
  CLabelUI::SetInternVisible(visible);
  if (!visible) EndEditing(m_pWindow, m_pManager);
}

// Edits stretch like labels unless the skin fixes their height.
SIZE CEditCtrlUI::EstimateSize(SIZE available) { return CLabelUI::EstimateSize(available); }

void CEditCtrlUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    else CLabelUI::DoEvent(event);
    return;
  }
  auto beginEditing = [&] {
    if (m_pWindow || !IsEnabled() || !m_pManager || !m_pManager->GetPaintWindow()) return;
    CEditCtrlWnd* w = CreateEditCtrlWnd();
    if (!w) return;
    m_pWindow = w;
    w->Init(this);
    if (m_pWindow != w) return;  // ended while starting
    if (!w->GetHWND()) {
      m_pWindow = nullptr;
      delete w;
      return;
    }
    if (!m_sPropInfo.IsEmpty()) SetPropW(w->GetHWND(), m_sPropInfo, reinterpret_cast<HANDLE>(1));
    Invalidate();
  };
  // Mouse points in the editing window's coordinates.
  auto toWindow = [&](POINT pt) {
    const RECT r = m_pWindow->CalPos();
    return MAKELPARAM(pt.x - r.left, pt.y - r.top);
  };
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
      return;
    case UIEVENT_SETFOCUS:
      CLabelUI::DoEvent(event);
      beginEditing();
      InvalidateFrames(this);
      return;
    case UIEVENT_KILLFOCUS:
      CLabelUI::DoEvent(event);
      EndEditing(m_pWindow, m_pManager);
      InvalidateFrames(this);
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      beginEditing();
      if (!m_pWindow) return;
      if (::GetFocus() != m_pWindow->GetHWND()) ::SetFocus(m_pWindow->GetHWND());
      if (event.Type == UIEVENT_DBLCLICK) m_pWindow->SetSel(0, -1);
      else m_pWindow->OnMousePress(WM_LBUTTONDOWN, event.wParam, toWindow(event.ptMouse));
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_pWindow && m_pWindow->m_bSelecting) {
        const LPARAM lp = toWindow(event.ptMouse);
        m_pWindow->m_nSelEnd = m_pWindow->m_nCaret = m_pWindow->CharFromPoint(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        ::InvalidateRect(m_pWindow->GetHWND(), nullptr, FALSE);
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_pWindow) {
        bool handled = false;
        m_pWindow->OnLButtonUp(WM_LBUTTONUP, event.wParam, toWindow(event.ptMouse), handled);
      }
      return;
    case UIEVENT_KEYDOWN:
    case UIEVENT_CHAR:
      // Typing into the focused edit after its window went (the window
      // system took the keyboard away and gave it back): editing resumes
      // with this key unless the edit was told not to take the focus back.
      if (!m_pWindow && IsFocused() && m_bReFocusOnThis && IsEnabled()) {
        beginEditing();
        if (m_pWindow && m_pWindow->GetHWND())
          ::PostMessage(m_pWindow->GetHWND(), event.Type == UIEVENT_CHAR ? WM_CHAR : WM_KEYDOWN, event.wParam,
                        event.lParam);
        return;
      }
      CLabelUI::DoEvent(event);
      return;
    case UIEVENT_SCROLLWHEEL:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSEWHEEL, event.wParam, event.lParam);
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      CLabelUI::DoEvent(event);
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      CLabelUI::DoEvent(event);
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

void CEditCtrlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"readonly")) SetReadOnly(ParseBool(value));
  else if (is(L"numberonly")) SetNumberOnly(ParseBool(value));
  else if (is(L"numbermode")) SetNumberMode(_wtoi(value));
  else if (is(L"decimal")) SetDecimal(_wtoi(value));
  else if (is(L"negative")) SetNegativeSupport(ParseBool(value));
  else if (is(L"password")) SetPasswordMode(ParseBool(value));
  else if (is(L"passwordchar")) SetPasswordChar(value && *value ? value[0] : L'*');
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
  if (!IsEnabled()) {
    if (DrawImage(hDC, m_sDisabledImage)) return;
  } else if (IsFocused()) {
    if (DrawImage(hDC, m_sFocusedImage)) return;
  } else if (m_uButtonState & UISTATE_HOT) {
    if (DrawImage(hDC, m_sHotImage)) return;
  }
  DrawImage(hDC, m_sNormalImage);
}

void CEditCtrlUI::PaintText(HDC hDC) {
  if (m_pWindow) return;  // the editing window covers the text
  if (m_sText.IsEmpty()) {
    if (m_sTipValue.IsEmpty()) return;
    RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
            m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sTipValue, m_dwTipValueColor, m_iFont, m_uTextStyle);
    return;
  }
  if (m_bPasswordMode) {
    const CDuiString saved = m_sText;
    m_sText = CDuiString(m_cPasswordChar, saved.GetLength());
    CLabelUI::PaintText(hDC);
    m_sText = saved;
    return;
  }
  CLabelUI::PaintText(hDC);
}

// --- the plain edit of skins -----------------------------------------------

CEditUI::CEditUI() = default;
LPCTSTR CEditUI::GetClass() const { return L"EditUI"; }
LPVOID CEditUI::GetInterface(LPCTSTR name) { return Same(name, L"Edit") ? this : CEditCtrlUI::GetInterface(name); }
void CEditUI::SetHotBorderVisible(bool visible) {
  m_bHotBorderVisible = visible;
  Invalidate();
}
bool CEditUI::IsHotBorderVisible() const { return m_bHotBorderVisible; }

void CEditUI::PaintBorder(HDC hDC) {
  if (m_bHotBorderVisible) {
    CEditCtrlUI::PaintBorder(hDC);
    return;
  }
  const DWORD hot = m_dwHotBorderColor, focus = m_dwFocusBorderColor;
  m_dwHotBorderColor = m_dwFocusBorderColor = 0;
  CEditCtrlUI::PaintBorder(hDC);
  m_dwHotBorderColor = hot;
  m_dwFocusBorderColor = focus;
}

void CEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"showhotborder")) SetHotBorderVisible(ParseBool(value));
  else CEditCtrlUI::SetAttribute(name, value);
}

// --- the frame of an edit ----------------------------------------------------

DEditBorderLayout::DEditBorderLayout() = default;
DEditBorderLayout::~DEditBorderLayout() = default;
LPCTSTR DEditBorderLayout::GetClass() const { return L"DEditBorderLayout"; }
LPVOID DEditBorderLayout::GetInterface(LPCTSTR name) {
  return Same(name, L"DEditBorderLayout") ? this : CHorizontalLayoutUI::GetInterface(name);
}
void DEditBorderLayout::SetEditCtrl(CEditCtrlUI* edit) {
  m_pEdit = edit;
  Invalidate();
}
CEditCtrlUI* DEditBorderLayout::GetEditCtrl() const { return m_pEdit; }
void DEditBorderLayout::SetHotBorderColor(DWORD color) {
  m_dwHotBorderColor = color;
  Invalidate();
}
DWORD DEditBorderLayout::GetHotBorderColor() const { return m_dwHotBorderColor; }
bool DEditBorderLayout::IsHotBorder() const {
  return m_pEdit && m_pEdit->GetManager() == m_pManager && (m_pEdit->IsFocused() || m_pEdit->IsFocusForInput());
}

void DEditBorderLayout::DoEvent(TEventUI& event) {
  // A press on the frame's margin edits the bound edit.
  if (event.Type == UIEVENT_BUTTONDOWN && m_pEdit && m_pManager && m_pEdit->GetManager() == m_pManager &&
      m_pEdit->IsVisible() && m_pEdit->IsEnabled()) {
    m_pEdit->SetFocus();
    return;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

void DEditBorderLayout::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"hotbordercolor")) SetHotBorderColor(ParseColor(value));
  else CHorizontalLayoutUI::SetAttribute(name, value);
}

void DEditBorderLayout::PaintBorder(HDC hDC) {
  if (!IsHotBorder() || (m_dwHotBorderColor >> 24) == 0) {
    CHorizontalLayoutUI::PaintBorder(hDC);
    return;
  }
  const DWORD saved = m_dwBorderColor, focus = m_dwFocusBorderColor;
  m_dwBorderColor = m_dwHotBorderColor;
  m_dwFocusBorderColor = 0;
  CHorizontalLayoutUI::PaintBorder(hDC);
  m_dwBorderColor = saved;
  m_dwFocusBorderColor = focus;
}

}  // namespace DuiLib
