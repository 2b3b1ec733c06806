// Labels and texts with links.
#include "dui/UILabel.h"

#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "internal.h"
#include "ui/cursor.h"
#include "win/paint.h"

namespace DuiLib {

using detail::Same;

CLabelUI::CLabelUI() : m_uTextStyle(DT_VCENTER | DT_SINGLELINE) {}

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }
LPVOID CLabelUI::GetInterface(LPCTSTR name) {
  return Same(name, L"Label") ? this : CControlUI::GetInterface(name);
}

void CLabelUI::SetText(LPCTSTR text) {
  CControlUI::SetText(text);
  if (m_bAutoCalcWidth) NeedParentUpdate();
}

void CLabelUI::SetTextStyle(UINT style) {
  m_uTextStyle = style;
  Invalidate();
}
UINT CLabelUI::GetTextStyle() const { return m_uTextStyle; }
bool CLabelUI::IsMultiLine() const { return (m_uTextStyle & DT_SINGLELINE) == 0; }
void CLabelUI::SetMultiLine(bool multiLine) {
  if (multiLine) {
    m_uTextStyle &= ~UINT(DT_SINGLELINE);
    m_uTextStyle |= DT_WORDBREAK;
  } else {
    m_uTextStyle |= DT_SINGLELINE;
  }
  Invalidate();
}
void CLabelUI::SetTextColor(DWORD color) {
  m_dwTextColor = color;
  Invalidate();
}
DWORD CLabelUI::GetTextColor() const { return m_dwTextColor; }
void CLabelUI::SetDisabledTextColor(DWORD color) {
  m_dwDisabledTextColor = color;
  Invalidate();
}
DWORD CLabelUI::GetDisabledTextColor() const { return m_dwDisabledTextColor; }
void CLabelUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}
int CLabelUI::GetFont() const { return m_iFont; }
void CLabelUI::SetFont_DPI(int index) {
  SetFont(m_pManager && m_pManager->IsUseDPIScale() && index >= 0 ? index + CPaintManagerUI::kDpiFontOffset : index);
}
RECT CLabelUI::GetTextPadding() const { return m_rcTextPadding; }
void CLabelUI::SetTextPadding(RECT padding) {
  m_rcTextPadding = padding;
  Invalidate();
}
void CLabelUI::SetTextPadding_DPI(RECT padding) {
  SetTextPadding(RECT{Scale(padding.left), Scale(padding.top), Scale(padding.right), Scale(padding.bottom)});
}
bool CLabelUI::IsShowHtml() const { return m_bShowHtml; }
void CLabelUI::SetShowHtml(bool show) {
  m_bShowHtml = show;
  Invalidate();
}
bool CLabelUI::IsEndEllipsis() const { return (m_uTextStyle & DT_END_ELLIPSIS) != 0; }
void CLabelUI::SetEndEllipsis(bool ellipsis) {
  if (ellipsis) m_uTextStyle |= DT_END_ELLIPSIS;
  else m_uTextStyle &= ~UINT(DT_END_ELLIPSIS);
  Invalidate();
}
void CLabelUI::UseTextFont(bool use) { m_bUseTextFont = use; }
bool CLabelUI::IsUseTextFont() const { return m_bUseTextFont; }
bool CLabelUI::GetAutoCalcWidth() const { return m_bAutoCalcWidth; }
void CLabelUI::SetAutoCalcWidth(bool autoCalc) {
  m_bAutoCalcWidth = autoCalc;
  NeedParentUpdate();
}

int CLabelUI::EstimateTextWidth() {
  if (!m_pManager || m_sText.IsEmpty()) return 0;
  // Measuring needs no window: a memory DC measures with the same fonts.
  HDC dc = CreateCompatibleDC(nullptr);
  const int font = m_bUseTextFont || m_iFont >= 0 ? m_iFont : -1;
  SIZE sz{};
  if (m_bShowHtml) {
    RECT rc{0, 0, 9999, 9999};
    int links = 0;
    CRenderEngine::DrawHtmlText(dc, m_pManager, rc, m_sText, m_dwTextColor, nullptr, nullptr, links,
                                DT_CALCRECT | m_uTextStyle, font);
    sz.cx = rc.right - rc.left;
  } else {
    sz = CRenderEngine::GetTextSize(dc, m_pManager, m_sText, font, m_uTextStyle);
  }
  DeleteDC(dc);
  return sz.cx;
}

SIZE CLabelUI::EstimateSize(SIZE available) {
  SIZE sz = m_cxyFixed;
  if (m_bAutoCalcWidth) sz.cx = EstimateTextWidth() + m_rcTextPadding.left + m_rcTextPadding.right;
  if (sz.cy == 0 && m_pManager && (m_bAutoCalcWidth || available.cy == 0)) {
    if (TFontInfo* fi = m_iFont >= 0 ? m_pManager->GetFontInfo(m_iFont) : m_pManager->GetDefaultFontInfo())
      sz.cy = fi->tm.tmHeight + 4 + m_rcTextPadding.top + m_rcTextPadding.bottom;
  }
  return sz;
}

void CLabelUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  CControlUI::DoEvent(event);
}

void CLabelUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"align")) {
    m_uTextStyle &= ~UINT(DT_LEFT | DT_CENTER | DT_RIGHT);
    if (wcsstr(value, L"center")) m_uTextStyle |= DT_CENTER;
    else if (wcsstr(value, L"right")) m_uTextStyle |= DT_RIGHT;
    Invalidate();
  } else if (is(L"valign")) {
    m_uTextStyle &= ~UINT(DT_TOP | DT_VCENTER | DT_BOTTOM);
    if (wcsstr(value, L"top")) m_uTextStyle |= DT_TOP;
    else if (wcsstr(value, L"bottom")) m_uTextStyle |= DT_BOTTOM;
    else m_uTextStyle |= DT_VCENTER;
    Invalidate();
  } else if (is(L"endellipsis")) SetEndEllipsis(ParseBool(value));
  else if (is(L"noprefix")) {
    if (ParseBool(value)) m_uTextStyle |= DT_NOPREFIX;
    else m_uTextStyle &= ~UINT(DT_NOPREFIX);
  } else if (is(L"wordbreak") || is(L"multiline")) SetMultiLine(ParseBool(value));
  else if (is(L"font")) SetFont(_wtoi(value));
  else if (is(L"dpi_font")) SetFont_DPI(_wtoi(value));
  else if (is(L"textcolor")) SetTextColor(ParseColor(value));
  else if (is(L"disabledtextcolor")) SetDisabledTextColor(ParseColor(value));
  else if (is(L"textpadding")) SetTextPadding(ParseRect(value));
  else if (is(L"dpi_textpadding")) SetTextPadding_DPI(ParseRect(value));
  else if (is(L"showhtml")) SetShowHtml(ParseBool(value));
  else if (is(L"autocalcwidth")) SetAutoCalcWidth(ParseBool(value));
  else if (is(L"usetextfont")) UseTextFont(ParseBool(value));
  else CControlUI::SetAttribute(name, value);
}

void CLabelUI::PaintText(HDC hDC) {
  if (m_sText.IsEmpty()) return;
  DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000u);
  if (!IsEnabled())
    color = m_dwDisabledTextColor ? m_dwDisabledTextColor
                                  : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AAu);
  RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
          m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  if (m_bShowHtml) {
    int links = 0;
    CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText, color, nullptr, nullptr, links, m_uTextStyle, m_iFont);
  } else {
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle);
  }
}

// --- text with links --------------------------------------------------------

CTextUI::CTextUI() {
  m_uTextStyle = DT_WORDBREAK;
  m_bShowHtml = true;
}
CTextUI::~CTextUI() = default;
LPCTSTR CTextUI::GetClass() const { return L"TextUI"; }
UINT CTextUI::GetControlFlags() const { return IsEnabled() && m_nLinks > 0 ? UIFLAG_SETCURSOR : 0; }
LPVOID CTextUI::GetInterface(LPCTSTR name) {
  return Same(name, L"Text") ? this : CLabelUI::GetInterface(name);
}
CDuiString* CTextUI::GetLinkContent(int index) {
  return index >= 0 && index < m_nLinks ? &m_sLinks[index] : nullptr;
}
int CTextUI::GetLinkCount() const { return m_nLinks; }

void CTextUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  auto linkAt = [&](POINT pt) {
    for (int i = 0; i < m_nLinks; ++i)
      if (detail::Contains(m_rcLinks[i], pt)) return i;
    return -1;
  };
  if (event.Type == UIEVENT_SETCURSOR && linkAt(event.ptMouse) >= 0) {
    ::SetCursor(LoadCursor(nullptr, IDC_HAND));
    return;
  }
  if ((event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) && IsEnabled()) {
    if (linkAt(event.ptMouse) >= 0) return;
  }
  if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
    const int at = linkAt(event.ptMouse);
    if (at >= 0 && m_pManager) {
      m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, WPARAM(at));
      return;
    }
  }
  if (event.Type == UIEVENT_MOUSEMOVE) {
    const int at = linkAt(event.ptMouse);
    if (at != m_nHoverLink) {
      m_nHoverLink = at;
      Invalidate();
    }
    return;
  }
  CLabelUI::DoEvent(event);
}

SIZE CTextUI::EstimateSize(SIZE available) { return CLabelUI::EstimateSize(available); }

void CTextUI::PaintText(HDC hDC) {
  m_nLinks = 0;
  if (m_sText.IsEmpty()) return;
  DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000u);
  if (!IsEnabled())
    color = m_dwDisabledTextColor ? m_dwDisabledTextColor
                                  : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AAu);
  RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
          m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  m_nLinks = kMaxLinks;
  if (m_bShowHtml)
    CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText, color, m_rcLinks, m_sLinks, m_nLinks, m_uTextStyle,
                                m_iFont);
  else {
    m_nLinks = 0;
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle);
  }
}

}  // namespace DuiLib
