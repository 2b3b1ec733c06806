// The drop-down choice and its pop-up window. While the pop-up is open the
// combo's elements live in the pop-up's tree; they come back when it closes.
#include "dui/UICombo.h"

#include <algorithm>

#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "dui/UIWindow.h"
#include "internal.h"
#include "popup.h"
#include "win/windowpos.h"

namespace DuiLib {

using detail::Same;

namespace {
IListItemUI* AsItem(CControlUI* c) { return c ? static_cast<IListItemUI*>(c->GetInterface(L"ListItem")) : nullptr; }
}  // namespace

class CComboWnd : public detail::PopupWnd, public INotifyUI {
 public:
  // Opens under the combo; false when the window could not be made.
  bool Init(CComboUI* owner);

 protected:
  void OnCreate() override;
  void OnFinish() override;
  bool OnKey(WPARAM vk) override;
  void Notify(TNotifyUI& msg) override;

 private:
  CComboUI* m_pOwner = nullptr;
  CVerticalLayoutUI* m_pLayout = nullptr;
};

bool CComboWnd::Init(CComboUI* owner) {
  m_pOwner = owner;
  const RECT pos = owner->GetPos();
  const int cx = owner->m_szDropBox.cx > 0 ? owner->m_szDropBox.cx : pos.right - pos.left;
  int cy = owner->m_szDropBox.cy;
  if (cy <= 0) {
    cy = 2;
    for (CControlUI* c : owner->m_items)
      if (c->IsVisible()) cy += c->EstimateSize(SIZE{cx, 0}).cy;
    cy = std::clamp(cy, 20, 300);
  }
  return Open(owner, cx, cy);
}

void CComboWnd::OnCreate() {
  // The elements paint with fonts of the combo's window.
  for (int id : {m_pOwner->m_ListInfo.nFont, m_pOwner->m_iFont}) {
    if (id < 0) continue;
    if (TFontInfo* f = m_pOwnerPm->GetFontInfo(id)) m_pm.AddFont(id, f->sFontName, f->iSize, f->bBold, f->bUnderline, f->bItalic);
  }
  m_pLayout = new CVerticalLayoutUI;
  m_pLayout->SetAutoDestroy(false);
  m_pLayout->EnableScrollBar(true, false);
  m_pLayout->SetBkColor(0xFFFFFFFF);
  m_pLayout->SetBorderColor(0xFF9A9A9A);
  m_pLayout->SetBorderSize(1);
  m_pLayout->SetInset(RECT{1, 1, 1, 1});
  m_pLayout->SetManager(&m_pm, nullptr, false);
  if (!m_pOwner->m_sDropBoxAttributes.IsEmpty()) m_pLayout->ApplyAttributeList(m_pOwner->m_sDropBoxAttributes);
  for (CControlUI* c : m_pOwner->m_items) m_pLayout->Add(c);
  m_pm.AttachDialog(m_pLayout);
  m_pm.AddNotifier(this);
}

void CComboWnd::OnFinish() {
  CComboUI* owner = m_pOwner;
  if (!owner) return;
  if (m_pLayout)
    while (m_pLayout->GetCount() > 0) m_pLayout->RemoveAt(0, true);
  for (CControlUI* c : owner->m_items) c->SetManager(m_pOwnerPm, owner, false);
  owner->m_pWindow = nullptr;
  owner->m_uButtonState &= ~UINT(UISTATE_PUSHED);
  owner->Invalidate();
  m_pOwner = nullptr;
}

bool CComboWnd::OnKey(WPARAM vk) {
  if (!m_pOwner) return false;
  switch (vk) {
    case VK_UP:
    case VK_DOWN: {
      const int step = vk == VK_UP ? -1 : 1;
      const int to = m_pOwner->StepSelectable(m_pOwner->m_iCurSel + step, step);
      if (to >= 0) m_pOwner->SelectItem(to);
      return true;
    }
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_F1 + 3:  // F4
      ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

void CComboWnd::Notify(TNotifyUI& msg) {
  // A pick closes the pop-up once the click is over.
  if (msg.sType == DUI_MSGTYPE_ITEMCLICK && m_hWnd) ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

// --- combo --------------------------------------------------------------------

CComboUI::CComboUI() { m_ListInfo.uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT; }

CComboUI::~CComboUI() { CloseDropBox(); }

LPCTSTR CComboUI::GetClass() const { return L"ComboUI"; }
LPVOID CComboUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"Combo")) return this;
  if (Same(name, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(name);
}
UINT CComboUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

CDuiString CComboUI::GetText() const {
  CControlUI* c = m_iCurSel >= 0 ? GetItemAt(m_iCurSel) : nullptr;
  return c ? c->GetText() : CDuiString();
}

void CComboUI::SetEnabled(bool enable) {
  CContainerUI::SetEnabled(enable);
  if (!enable) {
    m_uButtonState = 0;
    CloseDropBox();
  }
}

TListInfoUI* CComboUI::GetListInfo() { return &m_ListInfo; }
int CComboUI::GetCurSel() const { return m_iCurSel; }

bool CComboUI::SelectItem(int index, bool, bool sendNotify) {
  if (index == m_iCurSel) return true;
  const int old = m_iCurSel;
  if (m_iCurSel >= 0)
    if (IListItemUI* item = AsItem(GetItemAt(m_iCurSel))) item->Select(false);
  m_iCurSel = -1;
  if (index < 0) {
    Invalidate();
    return false;
  }
  CControlUI* c = GetItemAt(index);
  IListItemUI* item = AsItem(c);
  if (!c || !item || !c->IsVisible() || !c->IsEnabled() || !item->Select(true)) {
    Invalidate();
    return false;
  }
  m_iCurSel = index;
  c->Invalidate();  // in the pop-up while it is open
  Invalidate();
  if (sendNotify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, WPARAM(index), LPARAM(old));
  return true;
}

void CComboUI::Reindex() {
  for (int i = 0; i < GetCount(); ++i)
    if (IListItemUI* item = AsItem(GetItemAt(i))) item->SetIndex(i);
}

int CComboUI::StepSelectable(int from, int step) const {
  for (int i = from; i >= 0 && i < GetCount(); i += step) {
    CControlUI* c = GetItemAt(i);
    if (c && c->IsVisible() && c->IsEnabled() && AsItem(c)) return i;
  }
  return -1;
}

bool CComboUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }
bool CComboUI::AddAt(CControlUI* control, int index) {
  if (!control) return false;
  CloseDropBox();  // the elements come back from the pop-up first
  if (IListItemUI* item = AsItem(control)) item->SetOwner(this);
  if (!CContainerUI::AddAt(control, index)) return false;
  if (m_iCurSel >= index) ++m_iCurSel;
  Reindex();
  return true;
}
bool CComboUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, doNotDestroy);
}
bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
  CloseDropBox();
  if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
  if (index == m_iCurSel) m_iCurSel = -1;
  else if (index < m_iCurSel) --m_iCurSel;
  Reindex();
  Invalidate();
  return true;
}
void CComboUI::RemoveAll() {
  CloseDropBox();
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
  Invalidate();
}
bool CComboUI::SetItemIndex(CControlUI* control, int newIndex) {
  CloseDropBox();
  CControlUI* selected = GetItemAt(m_iCurSel);
  if (!CContainerUI::SetItemIndex(control, newIndex)) return false;
  Reindex();
  m_iCurSel = selected ? GetItemIndex(selected) : -1;
  return true;
}

bool CComboUI::Activate() {
  if (!CControlUI::Activate() || m_pWindow || !m_pManager) return false;
  auto* w = new CComboWnd;
  m_pWindow = w;
  if (!w->Init(this)) {
    m_pWindow = nullptr;
    if (!w->GetHWND()) delete w;
    return false;
  }
  Invalidate();
  return true;
}

bool CComboUI::IsDropped() const { return m_pWindow != nullptr; }
void CComboUI::CloseDropBox() {
  if (m_pWindow) m_pWindow->Finish();
}
HWND CComboUI::GetDropWindow() const { return m_pWindow ? m_pWindow->GetHWND() : nullptr; }

SIZE CComboUI::GetDropBoxSize() const { return m_szDropBox; }
void CComboUI::SetDropBoxSize(SIZE size) { m_szDropBox = size; }
LPCTSTR CComboUI::GetDropBoxAttributeList() const { return m_sDropBoxAttributes; }
void CComboUI::SetDropBoxAttributeList(LPCTSTR list) { m_sDropBoxAttributes = list ? list : L""; }

void CComboUI::SetTextPadding(RECT padding) { m_rcTextPadding = padding; Invalidate(); }
RECT CComboUI::GetTextPadding() const { return m_rcTextPadding; }
void CComboUI::SetTextColor(DWORD color) { m_dwTextColor = color; Invalidate(); }
void CComboUI::SetFont(int index) { m_iFont = index; Invalidate(); }
void CComboUI::SetItemFont(int index) { m_ListInfo.nFont = index; }
void CComboUI::SetNormalImage(LPCTSTR image) { m_sNormalImage = image; Invalidate(); }
void CComboUI::SetHotImage(LPCTSTR image) { m_sHotImage = image; Invalidate(); }
void CComboUI::SetPushedImage(LPCTSTR image) { m_sPushedImage = image; Invalidate(); }
void CComboUI::SetDisabledImage(LPCTSTR image) { m_sDisabledImage = image; Invalidate(); }

void CComboUI::SetPos(RECT rc, bool needInvalidate) {
  // The elements are laid out by the pop-up, not here.
  CControlUI::SetPos(rc, needInvalidate);
}

CControlUI* CComboUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
  // The elements are hit in the pop-up only; here the combo is one control.
  if (flags & UIFIND_HITTEST) return CControlUI::FindControl(proc, data, flags);
  return CContainerUI::FindControl(proc, data, flags);
}

SIZE CComboUI::EstimateSize(SIZE available) {
  if (m_cxyFixed.cy == 0 && m_pManager) {
    const TFontInfo* f = m_iFont >= 0 ? m_pManager->GetFontInfo(m_iFont) : m_pManager->GetDefaultFontInfo();
    return SIZE{m_cxyFixed.cx, (f ? f->tm.tmHeight : 12) + 12};
  }
  return CControlUI::EstimateSize(available);
}

void CComboUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      m_bFocused = event.Type == UIEVENT_SETFOCUS;
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Activate();
      }
      return;
    case UIEVENT_BUTTONUP:
      m_uButtonState &= ~UINT(UISTATE_CAPTURED);
      if (!m_pWindow) m_uButtonState &= ~UINT(UISTATE_PUSHED);
      Invalidate();
      return;
    case UIEVENT_KEYDOWN:
      switch (event.chKey) {
        case VK_F1 + 3: Activate(); return;
        case VK_UP: SelectItem(StepSelectable(m_iCurSel - 1, -1)); return;
        case VK_DOWN:
          SelectItem(StepSelectable(m_iCurSel + 1, 1));
          return;
        case VK_HOME: SelectItem(StepSelectable(0, 1)); return;
        case VK_END: SelectItem(StepSelectable(GetCount() - 1, -1)); return;
        default: break;
      }
      break;
    case UIEVENT_SCROLLWHEEL: {
      if (!IsEnabled() || m_pWindow) return;
      const bool down = LOWORD(event.wParam) == SB_LINEDOWN;
      const int to = down ? StepSelectable(m_iCurSel + 1, 1) : StepSelectable(m_iCurSel - 1, -1);
      if (to >= 0) SelectItem(to);
      return;
    }
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UINT(UISTATE_HOT);
      Invalidate();
      return;
    default:
      break;
  }
  CControlUI::DoEvent(event);
}

void CComboUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"textpadding")) SetTextPadding(ParseRect(value));
  else if (is(L"dpi_textpadding")) SetTextPadding(m_pManager ? m_pManager->ScaleRect(ParseRect(value)) : ParseRect(value));
  else if (is(L"textcolor")) SetTextColor(ParseColor(value));
  else if (is(L"font")) SetFont(_wtoi(value));
  else if (is(L"dpi_font")) {
    int id = _wtoi(value);
    if (m_pManager && m_pManager->IsUseDPIScale()) id += CPaintManagerUI::kDpiFontOffset;
    SetFont(id);
  } else if (is(L"normalimage")) SetNormalImage(value);
  else if (is(L"hotimage")) SetHotImage(value);
  else if (is(L"pushedimage")) SetPushedImage(value);
  else if (is(L"disabledimage")) SetDisabledImage(value);
  else if (is(L"dropbox")) SetDropBoxAttributeList(value);
  else if (is(L"dropboxsize")) SetDropBoxSize(ParseSize(value));
  else if (is(L"dpi_dropboxsize")) SetDropBoxSize(m_pManager ? m_pManager->ScaleSize(ParseSize(value)) : ParseSize(value));
  else if (ApplyListInfoAttribute(m_ListInfo, m_pManager, name, value)) Invalidate();
  else if (is(L"vscrollbar") || is(L"hscrollbar") || is(L"vscrollbarstyle")) {
    // The pop-up always scrolls vertically; its look comes from "dropbox".
  } else CContainerUI::SetAttribute(name, value);
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint) { CControlUI::DoPaint(hDC, rcPaint); }

void CComboUI::PaintStatusImage(HDC hDC) {
  LPCTSTR image = m_sNormalImage;
  if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) image = m_sDisabledImage;
  else if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty()) image = m_sPushedImage;
  else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) image = m_sHotImage;
  if (image && *image && DrawImage(hDC, image)) return;
  // Without art, a small arrow marks the drop-down.
  const int cx = m_rcItem.right - 10, cy = (m_rcItem.top + m_rcItem.bottom) / 2 - 2;
  const DWORD color = GetAdjustColor(IsEnabled() ? 0xFF5A5A5A : 0xFFB0B0B0);
  for (int i = 0; i < 4; ++i) CRenderEngine::DrawColor(hDC, RECT{cx - 4 + i, cy + i, cx + 4 - i, cy + i + 1}, color);
}

void CComboUI::PaintText(HDC hDC) {
  const CDuiString text = GetText();
  if (text.IsEmpty()) return;
  RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
          m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
  if (!IsEnabled()) color = m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA0A0A0;
  CRenderEngine::DrawText(hDC, m_pManager, rc, text, GetAdjustColor(color), m_iFont,
                          DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
}

}  // namespace DuiLib
