// Buttons, options, check boxes and the grey-mode button.
#include "dui/UIButton.h"

#include "dui/UILayouts.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "internal.h"
#include "ui/cursor.h"
#include "win/clock.h"

namespace DuiLib {

using detail::Same;

CButtonUI::CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }
LPVOID CButtonUI::GetInterface(LPCTSTR name) {
  return Same(name, L"Button") ? this : CLabelUI::GetInterface(name);
}
UINT CButtonUI::GetControlFlags() const { return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0); }

bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager) {
    m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    BindTriggerTabSel();
  }
  return true;
}

void CButtonUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    else CLabelUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      m_bFocused = event.Type == UIEVENT_SETFOCUS;
      Invalidate();
      return;
    case UIEVENT_KEYDOWN:
      if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
        Activate();
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (detail::Contains(m_rcItem, event.ptMouse) && IsEnabled()) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
        if (m_bPressContinue) {
          m_dwPressTime = DWORD(pf::GetClock().NowMs());
          KillTimer(kPressContinueTimerId);
          SetTimer(kPressContinueTimerId, m_uPressInterval);
        }
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & UISTATE_CAPTURED) {
        const bool inside = detail::Contains(m_rcItem, event.ptMouse);
        const UINT next = inside ? (m_uButtonState | UISTATE_PUSHED) : (m_uButtonState & ~UINT(UISTATE_PUSHED));
        if (next != m_uButtonState) {
          m_uButtonState = next;
          Invalidate();
        }
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        m_uButtonState &= ~UINT(UISTATE_PUSHED | UISTATE_CAPTURED);
        if (m_bPressContinue) KillTimer(kPressContinueTimerId);
        Invalidate();
        // Activate last: its handlers may delete this control.
        if (detail::Contains(m_rcItem, event.ptMouse)) Activate();
      }
      return;
    case UIEVENT_TIMER:
      if (event.wParam == kPressContinueTimerId) {
        if (!(m_uButtonState & UISTATE_PUSHED)) {
          KillTimer(kPressContinueTimerId);
          return;
        }
        if (DWORD(pf::GetClock().NowMs()) - m_dwPressTime >= m_uPressDelay && m_pManager)
          m_pManager->SendNotify(this, DUI_MSGTYPE_PRESSCONTINUE);
        return;
      }
      break;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed() && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        m_bHot = true;
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSEENTER);
      }
      return;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        m_uButtonState &= ~UINT(UISTATE_HOT);
        m_bHot = false;
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSELEAVE);
      }
      return;
    case UIEVENT_SETCURSOR:
      ::SetCursor(LoadCursor(nullptr, IDC_HAND));
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

LPCTSTR CButtonUI::GetNormalImage() const { return m_sNormalImage; }
void CButtonUI::SetNormalImage(LPCTSTR image) { m_sNormalImage = image; Invalidate(); }
LPCTSTR CButtonUI::GetHotImage() const { return m_sHotImage; }
void CButtonUI::SetHotImage(LPCTSTR image) { m_sHotImage = image; Invalidate(); }
LPCTSTR CButtonUI::GetPushedImage() const { return m_sPushedImage; }
void CButtonUI::SetPushedImage(LPCTSTR image) { m_sPushedImage = image; Invalidate(); }
LPCTSTR CButtonUI::GetFocusedImage() const { return m_sFocusedImage; }
void CButtonUI::SetFocusedImage(LPCTSTR image) { m_sFocusedImage = image; Invalidate(); }
LPCTSTR CButtonUI::GetDisabledImage() const { return m_sDisabledImage; }
void CButtonUI::SetDisabledImage(LPCTSTR image) { m_sDisabledImage = image; Invalidate(); }
LPCTSTR CButtonUI::GetForeImage() const { return m_sForeImage; }
void CButtonUI::SetForeImage(LPCTSTR image) { m_sForeImage = image; Invalidate(); }
LPCTSTR CButtonUI::GetHotForeImage() const { return m_sHotForeImage; }
void CButtonUI::SetHotForeImage(LPCTSTR image) { m_sHotForeImage = image; Invalidate(); }

void CButtonUI::SetHotBkColor(DWORD color) { m_dwHotBkColor = color; }
DWORD CButtonUI::GetHotBkColor() const { return m_dwHotBkColor; }
void CButtonUI::SetPushedBkColor(DWORD color) { m_dwPushedBkColor = color; }
DWORD CButtonUI::GetPushedBkColor() const { return m_dwPushedBkColor; }
void CButtonUI::SetDisabledBkColor(DWORD color) { m_dwDisabledBkColor = color; }
DWORD CButtonUI::GetDisabledBkColor() const { return m_dwDisabledBkColor; }
void CButtonUI::SetHotTextColor(DWORD color) { m_dwHotTextColor = color; }
DWORD CButtonUI::GetHotTextColor() const { return m_dwHotTextColor; }
void CButtonUI::SetPushedTextColor(DWORD color) { m_dwPushedTextColor = color; }
DWORD CButtonUI::GetPushedTextColor() const { return m_dwPushedTextColor; }
void CButtonUI::SetFocusedTextColor(DWORD color) { m_dwFocusedTextColor = color; }
DWORD CButtonUI::GetFocusedTextColor() const { return m_dwFocusedTextColor; }
void CButtonUI::SetHotBorderColor(DWORD color) { CControlUI::SetHotBorderColor(color); }
void CButtonUI::SetPushedBorderColor(DWORD color) { m_dwPushedBorderColor = color; }
DWORD CButtonUI::GetPushedBorderColor() const { return m_dwPushedBorderColor; }
void CButtonUI::SetDisabledBorderColor(DWORD color) { m_dwDisabledBorderColor = color; }
DWORD CButtonUI::GetDisabledBorderColor() const { return m_dwDisabledBorderColor; }
void CButtonUI::SetHotFont(int index) { m_iHotFont = index; }
int CButtonUI::GetHotFont() const { return m_iHotFont; }

void CButtonUI::SetPressContinue(bool enable, UINT delay, UINT interval) {
  m_bPressContinue = enable;
  m_uPressDelay = delay;
  m_uPressInterval = std::max(interval, 10u);
  if (!enable) KillTimer(kPressContinueTimerId);
}
bool CButtonUI::IsPressContinue() const { return m_bPressContinue; }

void CButtonUI::BindTabIndex(int index) { m_iBindTabIndex = index; }
void CButtonUI::BindTabLayoutName(LPCTSTR tabLayoutName) { m_sBindTabLayoutName = tabLayoutName; }
void CButtonUI::BindTriggerTabSel(int setSelectIndex) {
  if (m_sBindTabLayoutName.IsEmpty() || !m_pManager) return;
  auto* tab = static_cast<CTabLayoutUI*>(
      m_pManager->FindControl(m_sBindTabLayoutName) ? m_pManager->FindControl(m_sBindTabLayoutName)->GetInterface(L"TabLayout")
                                                    : nullptr);
  if (!tab) return;
  const int index = setSelectIndex >= 0 ? setSelectIndex : m_iBindTabIndex;
  if (index >= 0) tab->SelectItem(index);
}
void CButtonUI::RemoveBindTabIndex() {
  m_iBindTabIndex = -1;
  m_sBindTabLayoutName.Empty();
}
int CButtonUI::GetBindTabLayoutIndex() const { return m_iBindTabIndex; }
LPCTSTR CButtonUI::GetBindTabLayoutName() const { return m_sBindTabLayoutName; }
UINT CButtonUI::GetButtonState() const { return m_uButtonState; }

SIZE CButtonUI::EstimateSize(SIZE available) { return CLabelUI::EstimateSize(available); }

void CButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"normalimage")) SetNormalImage(value);
  else if (is(L"hotimage")) SetHotImage(value);
  else if (is(L"pushedimage")) SetPushedImage(value);
  else if (is(L"focusedimage")) SetFocusedImage(value);
  else if (is(L"disabledimage")) SetDisabledImage(value);
  else if (is(L"foreimage")) SetForeImage(value);
  else if (is(L"hotforeimage")) SetHotForeImage(value);
  else if (is(L"dpi_normalimage")) m_sDpiNormalImage = value;
  else if (is(L"dpi_hotimage")) m_sDpiHotImage = value;
  else if (is(L"dpi_pushedimage")) m_sDpiPushedImage = value;
  else if (is(L"dpi_disabledimage")) m_sDpiDisabledImage = value;
  else if (is(L"dpi_foreimage")) m_sDpiForeImage = value;
  else if (is(L"hotbkcolor")) SetHotBkColor(ParseColor(value));
  else if (is(L"pushedbkcolor")) SetPushedBkColor(ParseColor(value));
  else if (is(L"disabledbkcolor")) SetDisabledBkColor(ParseColor(value));
  else if (is(L"hottextcolor")) SetHotTextColor(ParseColor(value));
  else if (is(L"pushedtextcolor")) SetPushedTextColor(ParseColor(value));
  else if (is(L"focusedtextcolor")) SetFocusedTextColor(ParseColor(value));
  else if (is(L"pushedbordercolor")) SetPushedBorderColor(ParseColor(value));
  else if (is(L"disabledbordercolor")) SetDisabledBorderColor(ParseColor(value));
  else if (is(L"hotfont")) SetHotFont(_wtoi(value));
  else if (is(L"dpi_fonthot")) SetHotFont(m_pManager && m_pManager->IsUseDPIScale() ? _wtoi(value) + CPaintManagerUI::kDpiFontOffset : _wtoi(value));
  else if (is(L"presscontinue")) SetPressContinue(ParseBool(value), m_uPressDelay, m_uPressInterval);
  else if (is(L"bindtabindex")) BindTabIndex(_wtoi(value));
  else if (is(L"bindtablayoutname")) BindTabLayoutName(value);
  else CLabelUI::SetAttribute(name, value);
}

void CButtonUI::PaintBkColor(HDC hDC) {
  DWORD color = 0;
  if (!IsEnabled()) color = m_dwDisabledBkColor;
  else if (m_uButtonState & UISTATE_PUSHED) color = m_dwPushedBkColor;
  else if (m_uButtonState & UISTATE_HOT) color = m_dwHotBkColor;
  if (color) {
    CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(color));
    return;
  }
  CLabelUI::PaintBkColor(hDC);
}

void CButtonUI::PaintText(HDC hDC) {
  DWORD saved = m_dwTextColor;
  int savedFont = m_iFont;
  if (IsEnabled()) {
    if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor) m_dwTextColor = m_dwPushedTextColor;
    else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor) m_dwTextColor = m_dwHotTextColor;
    else if (IsFocused() && m_dwFocusedTextColor) m_dwTextColor = m_dwFocusedTextColor;
    if ((m_uButtonState & UISTATE_HOT) && m_iHotFont >= 0) m_iFont = m_iHotFont;
  }
  CLabelUI::PaintText(hDC);
  m_dwTextColor = saved;
  m_iFont = savedFont;
}

void CButtonUI::PaintStatusImage(HDC hDC) {
  const bool dpi = m_pManager && m_pManager->GetDPIScale() > 100;
  auto pick = [&](const CDuiString& img, const CDuiString& dpiImg) -> bool {
    return DrawDPIImage(hDC, img, dpi ? dpiImg.GetString() : L"");
  };
  bool drawn = false;
  if (!IsEnabled()) drawn = pick(m_sDisabledImage, m_sDpiDisabledImage);
  else if (m_uButtonState & UISTATE_PUSHED) drawn = pick(m_sPushedImage, m_sDpiPushedImage);
  else if (m_uButtonState & UISTATE_HOT) drawn = pick(m_sHotImage, m_sDpiHotImage);
  else if (IsFocused()) drawn = DrawImage(hDC, m_sFocusedImage);
  if (!drawn) pick(m_sNormalImage, m_sDpiNormalImage);
  if ((m_uButtonState & UISTATE_HOT) && !m_sHotForeImage.IsEmpty()) DrawImage(hDC, m_sHotForeImage);
  else pick(m_sForeImage, m_sDpiForeImage);
}

void CButtonUI::PaintBorder(HDC hDC) {
  DWORD saved = m_dwBorderColor;
  if (!IsEnabled() && m_dwDisabledBorderColor) m_dwBorderColor = m_dwDisabledBorderColor;
  else if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedBorderColor) m_dwBorderColor = m_dwPushedBorderColor;
  else if ((m_uButtonState & UISTATE_HOT) && m_dwHotBorderColor) m_dwBorderColor = m_dwHotBorderColor;
  const DWORD savedHot = m_dwHotBorderColor;
  m_dwHotBorderColor = 0;
  CLabelUI::PaintBorder(hDC);
  m_dwHotBorderColor = savedHot;
  m_dwBorderColor = saved;
}

// --- option ---------------------------------------------------------------

COptionUI::COptionUI() = default;
COptionUI::~COptionUI() {
  if (!m_sGroupName.IsEmpty() && m_pManager) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}
LPCTSTR COptionUI::GetClass() const { return L"OptionUI"; }
LPVOID COptionUI::GetInterface(LPCTSTR name) {
  return Same(name, L"Option") ? this : CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CControlUI::SetManager(manager, parent, init);
  if (init && !m_sGroupName.IsEmpty() && m_pManager) m_pManager->AddOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetGroup() const { return m_sGroupName; }
void COptionUI::SetGroup(LPCTSTR groupName) {
  const CDuiString next = groupName ? groupName : L"";
  if (next == m_sGroupName) return;
  if (!m_sGroupName.IsEmpty() && m_pManager) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  m_sGroupName = next;
  if (!m_sGroupName.IsEmpty() && m_pManager) m_pManager->AddOptionGroup(m_sGroupName, this);
  Selected(m_bSelected, false);
}
bool COptionUI::IsSelected() const { return m_bSelected; }

void COptionUI::Selected(bool selected, bool triggerEvent) {
  if (m_bSelected == selected) return;
  m_bSelected = selected;
  if (selected) m_uButtonState |= UISTATE_SELECTED;
  else m_uButtonState &= ~UINT(UISTATE_SELECTED);
  Invalidate();
  if (!m_pManager) return;
  if (!m_sGroupName.IsEmpty()) {
    if (!selected) return;  // only the new choice of a group speaks
    if (auto* group = m_pManager->GetOptionGroup(m_sGroupName)) {
      const std::vector<CControlUI*> members = *group;
      for (CControlUI* c : members)
        if (c != this)
          if (auto* o = static_cast<COptionUI*>(c->GetInterface(L"Option"))) o->Selected(false, false);
    }
  }
  if (triggerEvent) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED, WPARAM(m_bSelected), 0);
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  if (!m_sGroupName.IsEmpty()) Selected(true);
  else Selected(!m_bSelected);
  return true;
}

void COptionUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = m_bSelected ? UISTATE_SELECTED : 0;
}

LPCTSTR COptionUI::GetSelectedImage() const { return m_sSelectedImage; }
void COptionUI::SetSelectedImage(LPCTSTR image) { m_sSelectedImage = image; Invalidate(); }
LPCTSTR COptionUI::GetSelectedHotImage() const { return m_sSelectedHotImage; }
void COptionUI::SetSelectedHotImage(LPCTSTR image) { m_sSelectedHotImage = image; Invalidate(); }
LPCTSTR COptionUI::GetSelectedPushedImage() const { return m_sSelectedPushedImage; }
void COptionUI::SetSelectedPushedImage(LPCTSTR image) { m_sSelectedPushedImage = image; Invalidate(); }
void COptionUI::SetSelectedTextColor(DWORD color) { m_dwSelectedTextColor = color; }
DWORD COptionUI::GetSelectedTextColor() const { return m_dwSelectedTextColor; }
void COptionUI::SetSelectedBkColor(DWORD color) { m_dwSelectedBkColor = color; }
DWORD COptionUI::GetSelectBkColor() const { return m_dwSelectedBkColor; }
void COptionUI::SetSelectedBorderColor(DWORD color) { m_dwSelectedBorderColor = color; }
LPCTSTR COptionUI::GetForeImage() const { return m_sSelectedForeImage; }
void COptionUI::SetForeImage(LPCTSTR image) { m_sSelectedForeImage = image; Invalidate(); }

SIZE COptionUI::EstimateSize(SIZE available) { return CButtonUI::EstimateSize(available); }

void COptionUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"group")) SetGroup(value);
  else if (is(L"selected")) Selected(ParseBool(value), false);
  else if (is(L"selectedimage")) SetSelectedImage(value);
  else if (is(L"selectedhotimage")) SetSelectedHotImage(value);
  else if (is(L"selectedpushedimage")) SetSelectedPushedImage(value);
  else if (is(L"selectedforeimage")) SetForeImage(value);
  else if (is(L"dpi_selectedimage")) m_sDpiSelectedImage = value;
  else if (is(L"dpi_selectedhotimage")) m_sDpiSelectedHotImage = value;
  else if (is(L"dpi_selectedpushedimage")) m_sDpiSelectedPushedImage = value;
  else if (is(L"selectedbkcolor")) SetSelectedBkColor(ParseColor(value));
  else if (is(L"selectedtextcolor")) SetSelectedTextColor(ParseColor(value));
  else if (is(L"selectedbordercolor")) SetSelectedBorderColor(ParseColor(value));
  else CButtonUI::SetAttribute(name, value);
}

void COptionUI::PaintBkColor(HDC hDC) {
  if (m_bSelected && m_dwSelectedBkColor) {
    CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwSelectedBkColor));
    return;
  }
  CButtonUI::PaintBkColor(hDC);
}

void COptionUI::PaintStatusImage(HDC hDC) {
  if (m_bSelected) {
    const bool dpi = m_pManager && m_pManager->GetDPIScale() > 100;
    bool drawn = false;
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sSelectedPushedImage.IsEmpty())
      drawn = DrawDPIImage(hDC, m_sSelectedPushedImage, dpi ? m_sDpiSelectedPushedImage.GetString() : L"");
    else if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty())
      drawn = DrawDPIImage(hDC, m_sSelectedHotImage, dpi ? m_sDpiSelectedHotImage.GetString() : L"");
    if (!drawn) drawn = DrawDPIImage(hDC, m_sSelectedImage, dpi ? m_sDpiSelectedImage.GetString() : L"");
    if (drawn) {
      if (!m_sSelectedForeImage.IsEmpty()) DrawImage(hDC, m_sSelectedForeImage);
      return;
    }
  }
  CButtonUI::PaintStatusImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
  if (m_bSelected && m_dwSelectedTextColor) {
    const DWORD saved = m_dwTextColor;
    m_dwTextColor = m_dwSelectedTextColor;
    CLabelUI::PaintText(hDC);
    m_dwTextColor = saved;
    return;
  }
  CButtonUI::PaintText(hDC);
}

void COptionUI::PaintBorder(HDC hDC) {
  if (m_bSelected && m_dwSelectedBorderColor) {
    const DWORD saved = m_dwBorderColor;
    m_dwBorderColor = m_dwSelectedBorderColor;
    CLabelUI::PaintBorder(hDC);
    m_dwBorderColor = saved;
    return;
  }
  CButtonUI::PaintBorder(hDC);
}

// --- check box --------------------------------------------------------------

LPCTSTR CCheckBoxUI::GetClass() const { return L"CheckBoxUI"; }
LPVOID CCheckBoxUI::GetInterface(LPCTSTR name) {
  return Same(name, L"CheckBox") ? this : COptionUI::GetInterface(name);
}
void CCheckBoxUI::SetCheck(bool check, bool triggerEvent) { Selected(check, triggerEvent); }
bool CCheckBoxUI::GetCheck() const { return IsSelected(); }
void CCheckBoxUI::SetSelectValid(bool valid) { m_bSelectValid = valid; }
bool CCheckBoxUI::IsSelectValid() const { return m_bSelectValid; }
bool CCheckBoxUI::Activate() {
  if (!m_bSelectValid) return CButtonUI::Activate();  // click only; the check stays
  return COptionUI::Activate();
}
void CCheckBoxUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"selectvalid")) SetSelectValid(ParseBool(value));
  else COptionUI::SetAttribute(name, value);
}

// --- grey-mode button --------------------------------------------------------

CButtonExUI::CButtonExUI() = default;
LPCTSTR CButtonExUI::GetClass() const { return L"ButtonExUI"; }
LPVOID CButtonExUI::GetInterface(LPCTSTR name) {
  return Same(name, L"ButtonEx") ? this : CButtonUI::GetInterface(name);
}
void CButtonExUI::SetGrayMode(bool gray) {
  if (m_bGrayMode == gray) return;
  m_bGrayMode = gray;
  Invalidate();
}
bool CButtonExUI::IsGrayMode() const { return m_bGrayMode; }
void CButtonExUI::SetGrayBkColor(DWORD color) { m_dwGrayBkColor = color; Invalidate(); }
DWORD CButtonExUI::GetGrayBkColor() const { return m_dwGrayBkColor; }
void CButtonExUI::SetGrayBorderColor(DWORD color) { m_dwGrayBorderColor = color; Invalidate(); }
DWORD CButtonExUI::GetGrayBorderColor() const { return m_dwGrayBorderColor; }
void CButtonExUI::SetGrayTextColor(DWORD color) { m_dwGrayTextColor = color; Invalidate(); }
DWORD CButtonExUI::GetGrayTextColor() const { return m_dwGrayTextColor; }

void CButtonExUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"graymode")) SetGrayMode(ParseBool(value));
  else if (is(L"graybkcolor")) SetGrayBkColor(ParseColor(value));
  else if (is(L"graybordercolor")) SetGrayBorderColor(ParseColor(value));
  else if (is(L"graytextcolor")) SetGrayTextColor(ParseColor(value));
  else CButtonUI::SetAttribute(name, value);
}

void CButtonExUI::PaintBkColor(HDC hDC) {
  if (m_bGrayMode) CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwGrayBkColor));
  else CButtonUI::PaintBkColor(hDC);
}
void CButtonExUI::PaintText(HDC hDC) {
  if (!m_bGrayMode) return CButtonUI::PaintText(hDC);
  const DWORD saved = m_dwTextColor;
  m_dwTextColor = m_dwDisabledTextColor ? m_dwDisabledTextColor : m_dwGrayTextColor;
  CLabelUI::PaintText(hDC);
  m_dwTextColor = saved;
}
void CButtonExUI::PaintBorder(HDC hDC) {
  if (!m_bGrayMode) return CButtonUI::PaintBorder(hDC);
  CRenderEngine::DrawRect(hDC, m_rcItem, 1, GetAdjustColor(m_dwGrayBorderColor), m_nBorderStyle);
}
void CButtonExUI::PaintStatusImage(HDC hDC) {
  if (!m_bGrayMode) CButtonUI::PaintStatusImage(hDC);
}

}  // namespace DuiLib
