// The control base.
#include "dui/UIControl.h"

#include <mutex>
#include <set>

#include "Lumberly/Logger.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "internal.h"
#include "ui/cursor.h"

namespace DuiLib {
namespace detail {

void Log(const CDuiString& line) {
  if (auto logger = Lumberly::CLogger::GetLogger(L"DuiLib")) logger->WriteLogLine(line, Lumberly::LOG_LEVEL_WARNING);
}

void LogUnknownAttribute(LPCTSTR className, LPCTSTR name) {
  static std::mutex lock;
  static std::set<std::wstring> seen;
  std::wstring key = std::wstring(className ? className : L"") + L"." + (name ? name : L"");
  for (auto& c : key) c = wchar_t(towlower(c));
  {
    std::lock_guard<std::mutex> g(lock);
    if (!seen.insert(key).second) return;
  }
  CDuiString line;
  line.Format(L"Unknown attribute \"%ls\" on %ls; ignored", name ? name : L"", className ? className : L"");
  Log(line);
}

}  // namespace detail

using detail::Same;

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  if (m_pManager) m_pManager->ReapObjects(this);
}

CDuiString CControlUI::GetName() const { return m_sName; }
void CControlUI::SetName(LPCTSTR name) { m_sName = name; }
LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }
LPVOID CControlUI::GetInterface(LPCTSTR name) {
  return Same(name, L"Control") ? this : nullptr;
}
UINT CControlUI::GetControlFlags() const { return 0; }

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

CPaintManagerUI* CControlUI::GetManager() const { return m_pManager; }
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  m_pManager = manager;
  m_pParent = parent;
  if (init) Init();
}
CControlUI* CControlUI::GetParent() const { return m_pParent; }

CDuiString CControlUI::GetText() const { return m_sText; }
void CControlUI::SetText(LPCTSTR text) {
  if (m_sText == (text ? text : L"")) return;
  m_sText = text;
  Invalidate();
}

DWORD CControlUI::GetBkColor() const { return m_dwBackColor; }
void CControlUI::SetBkColor(DWORD color) {
  if (m_dwBackColor == color) return;
  m_dwBackColor = color;
  Invalidate();
}
DWORD CControlUI::GetBkColor2() const { return m_dwBackColor2; }
void CControlUI::SetBkColor2(DWORD color) {
  m_dwBackColor2 = color;
  Invalidate();
}
DWORD CControlUI::GetBorderColor() const { return m_dwBorderColor; }
void CControlUI::SetBorderColor(DWORD color) {
  if (m_dwBorderColor == color) return;
  m_dwBorderColor = color;
  Invalidate();
}
DWORD CControlUI::GetFocusBorderColor() const { return m_dwFocusBorderColor; }
void CControlUI::SetFocusBorderColor(DWORD color) {
  m_dwFocusBorderColor = color;
  Invalidate();
}
DWORD CControlUI::GetHotBorderColor() const { return m_dwHotBorderColor; }
void CControlUI::SetHotBorderColor(DWORD color) {
  m_dwHotBorderColor = color;
  Invalidate();
}
DWORD CControlUI::GetAdjustColor(DWORD color) const {
  if (!m_pManager || !m_pManager->IsUseHSL()) return color;
  short h = 180, sat = 100, l = 100;
  m_pManager->GetHSL(&h, &sat, &l);
  return CRenderEngine::AdjustColor(color, h, sat, l);
}

LPCTSTR CControlUI::GetBkImage() const { return m_sBkImage; }
void CControlUI::SetBkImage(LPCTSTR image) {
  if (m_sBkImage == (image ? image : L"")) return;
  m_sBkImage = image;
  Invalidate();
}
void CControlUI::SetImageUse_DPI(bool use) {
  m_bImageUseDpi = use;
  Invalidate();
}
bool CControlUI::IsImageUse_DPI() const { return m_bImageUseDpi; }

int CControlUI::GetBorderSize() const { return m_nBorderSize; }
void CControlUI::SetBorderSize(int size) {
  m_nBorderSize = size;
  m_rcBorderSize = RECT{};
  Invalidate();
}
RECT CControlUI::GetBorderRect() const { return m_rcBorderSize; }
void CControlUI::SetBorderSize(RECT sides) {
  m_rcBorderSize = sides;
  m_nBorderSize = 0;
  Invalidate();
}
SIZE CControlUI::GetBorderRound() const { return m_cxyBorderRound; }
void CControlUI::SetBorderRound(SIZE round) {
  m_cxyBorderRound = round;
  Invalidate();
}
int CControlUI::GetBorderStyle() const { return m_nBorderStyle; }
void CControlUI::SetBorderStyle(int style) {
  m_nBorderStyle = style;
  Invalidate();
}

const RECT& CControlUI::GetPos() const { return m_rcItem; }
RECT CControlUI::GetRelativePos() const {
  RECT rc = m_rcItem;
  if (m_pParent) {
    const RECT& p = m_pParent->GetPos();
    rc.left -= p.left;
    rc.right -= p.left;
    rc.top -= p.top;
    rc.bottom -= p.top;
  }
  return rc;
}

void CControlUI::SetPos(RECT rc, bool needInvalidate) {
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  RECT old = m_rcItem;
  m_rcItem = rc;
  m_bUpdateNeeded = false;
  if (!m_pManager) return;
  if (needInvalidate && IsVisible()) {
    m_pManager->Invalidate(old);
    m_pManager->Invalidate(m_rcItem);
  }
}

int CControlUI::GetWidth() const { return m_rcItem.right - m_rcItem.left; }
int CControlUI::GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
int CControlUI::GetX() const { return m_rcItem.left; }
int CControlUI::GetY() const { return m_rcItem.top; }
RECT CControlUI::GetPadding() const { return m_rcPadding; }
void CControlUI::SetPadding(RECT padding) {
  m_rcPadding = padding;
  NeedParentUpdate();
}
void CControlUI::SetPadding_DPI(RECT padding) {
  SetPadding(RECT{Scale(padding.left), Scale(padding.top), Scale(padding.right), Scale(padding.bottom)});
}
SIZE CControlUI::GetFixedXY() const { return m_cXY; }
void CControlUI::SetFixedXY(SIZE xy) {
  m_cXY = xy;
  if (!m_bFloat) m_bFloat = true;
  NeedParentUpdate();
}
int CControlUI::GetFixedWidth() const { return m_cxyFixed.cx; }
void CControlUI::SetFixedWidth(int cx) {
  if (cx < 0) return;
  m_cxyFixed.cx = cx;
  NeedParentUpdate();
}
void CControlUI::SetFixedWidth_DPI(int cx) { SetFixedWidth(Scale(cx)); }
int CControlUI::GetFixedHeight() const { return m_cxyFixed.cy; }
void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed.cy = cy;
  NeedParentUpdate();
}
void CControlUI::SetFixedHeight_DPI(int cy) { SetFixedHeight(Scale(cy)); }
int CControlUI::GetMinWidth() const { return m_cxyMin.cx; }
void CControlUI::SetMinWidth(int cx) {
  if (cx < 0) return;
  m_cxyMin.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetMaxWidth() const { return m_cxyMax.cx; }
void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0) return;
  m_cxyMax.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetMinHeight() const { return m_cxyMin.cy; }
void CControlUI::SetMinHeight(int cy) {
  if (cy < 0) return;
  m_cxyMin.cy = cy;
  NeedParentUpdate();
}
int CControlUI::GetMaxHeight() const { return m_cxyMax.cy; }
void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0) return;
  m_cxyMax.cy = cy;
  NeedParentUpdate();
}
SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

CDuiString CControlUI::GetToolTip() const { return m_sToolTip; }
void CControlUI::SetToolTip(LPCTSTR text) { m_sToolTip = text; }
void CControlUI::SetToolTipWidth(int width) { m_nTooltipWidth = width; }
int CControlUI::GetToolTipWidth() const { return m_nTooltipWidth; }
TCHAR CControlUI::GetShortcut() const { return m_chShortcut; }
void CControlUI::SetShortcut(TCHAR ch) { m_chShortcut = ch; }
bool CControlUI::IsContextMenuUsed() const { return m_bMenuUsed; }
void CControlUI::SetContextMenuUsed(bool used) { m_bMenuUsed = used; }
const CDuiString& CControlUI::GetUserData() { return m_sUserData; }
void CControlUI::SetUserData(LPCTSTR text) { m_sUserData = text; }
UINT_PTR CControlUI::GetTag() const { return m_pTag; }
void CControlUI::SetTag(UINT_PTR tag) { m_pTag = tag; }

bool CControlUI::IsVisible() const { return m_bVisible && m_bInternVisible; }
void CControlUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  const bool wasVisible = IsVisible();
  m_bVisible = visible;
  if (m_bFocused && !visible) m_bFocused = false;
  if (!visible && m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
  if (IsVisible() != wasVisible) NeedParentUpdate();
}
void CControlUI::SetInternVisible(bool visible) {
  m_bInternVisible = visible;
  if (!visible && m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
}
bool CControlUI::IsEnabled() const { return m_bEnabled; }
void CControlUI::SetEnabled(bool enable) {
  if (m_bEnabled == enable) return;
  m_bEnabled = enable;
  Invalidate();
}
bool CControlUI::IsMouseEnabled() const { return m_bMouseEnabled; }
void CControlUI::SetMouseEnabled(bool enable) { m_bMouseEnabled = enable; }
bool CControlUI::IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
void CControlUI::SetKeyboardEnabled(bool enable) { m_bKeyboardEnabled = enable; }
bool CControlUI::IsFocused() const { return m_bFocused; }
void CControlUI::SetFocus() {
  if (m_pManager) m_pManager->SetFocus(this);
}
bool CControlUI::IsFloat() const { return m_bFloat; }
void CControlUI::SetFloat(bool isFloat) {
  if (m_bFloat == isFloat) return;
  m_bFloat = isFloat;
  NeedParentUpdate();
}
bool CControlUI::IsEventEnabled() const { return m_bEvent; }
void CControlUI::SetEventEnabled(bool enable) { m_bEvent = enable; }

CControlUI* CControlUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
  if ((flags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) && (!m_bMouseEnabled || !detail::Contains(m_rcItem, *static_cast<POINT*>(data))))
    return nullptr;
  if ((flags & UIFIND_UPDATETEST) && !m_bUpdateNeeded) return nullptr;
  return proc(this, data);
}

void CControlUI::Invalidate() {
  if (!IsVisible() || !m_pManager) return;
  RECT rc = m_rcItem;
  // Clip to the ancestors so hidden scrolled-out parts are not repainted.
  for (CControlUI* p = m_pParent; p; p = p->GetParent()) {
    RECT clipped;
    if (!detail::Intersect(&clipped, rc, p->GetPos())) return;
    rc = clipped;
  }
  m_pManager->Invalidate(rc);
}

bool CControlUI::IsUpdateNeeded() const { return m_bUpdateNeeded; }
void CControlUI::NeedUpdate() {
  if (!IsVisible()) return;
  m_bUpdateNeeded = true;
  Invalidate();
  if (m_pManager) m_pManager->NeedUpdate();
}
void CControlUI::NeedParentUpdate() {
  if (m_pParent) {
    m_pParent->NeedUpdate();
    m_pParent->Invalidate();
  } else {
    NeedUpdate();
  }
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::Init() {
  DoInit();
}
void CControlUI::DoInit() {}

void CControlUI::Event(TEventUI& event) {
  for (auto& fn : m_onEvent)
    if (!fn(event)) return;
  DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return;
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      Invalidate();
      return;
    case UIEVENT_TIMER:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
      return;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed() && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
        return;
      }
      break;
    case UIEVENT_MOUSEENTER:
      if (m_bEvent && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSEENTER, event.wParam, event.lParam);
        return;
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (m_bEvent && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSELEAVE, event.wParam, event.lParam);
        return;
      }
      break;
    case UIEVENT_BUTTONUP:
      if (m_bEvent && m_pManager) {
        if (detail::Contains(m_rcItem, event.ptMouse)) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
      if (m_bEvent) return;
      break;
    default:
      break;
  }
  if (m_pParent) m_pParent->DoEvent(event);
}

void CControlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"pos") || is(L"dpi_pos")) {
    RECT rc = ParseRect(value);
    if (is(L"dpi_pos")) rc = RECT{Scale(rc.left), Scale(rc.top), Scale(rc.right), Scale(rc.bottom)};
    m_cxyFixed.cx = rc.right - rc.left;
    m_cxyFixed.cy = rc.bottom - rc.top;
    m_cXY = SIZE{rc.left, rc.top};
    NeedParentUpdate();
  } else if (is(L"padding")) SetPadding(ParseRect(value));
  else if (is(L"dpi_padding")) SetPadding_DPI(ParseRect(value));
  else if (is(L"bkcolor") || is(L"bkcolor1")) SetBkColor(ParseColor(value));
  else if (is(L"bkcolor2")) SetBkColor2(ParseColor(value));
  else if (is(L"bordercolor")) SetBorderColor(ParseColor(value));
  else if (is(L"focusbordercolor")) SetFocusBorderColor(ParseColor(value));
  else if (is(L"hotbordercolor")) SetHotBorderColor(ParseColor(value));
  else if (is(L"bordersize") || is(L"dpi_bordersize")) {
    RECT rc = ParseRect(value);
    const bool four = wcschr(value, L',') != nullptr;
    auto s = [&](int v) { return is(L"dpi_bordersize") ? Scale(v) : v; };
    if (four) SetBorderSize(RECT{s(rc.left), s(rc.top), s(rc.right), s(rc.bottom)});
    else SetBorderSize(s(rc.left));
  } else if (is(L"leftbordersize")) { RECT r = m_rcBorderSize; r.left = _wtoi(value); SetBorderSize(r); }
  else if (is(L"topbordersize")) { RECT r = m_rcBorderSize; r.top = _wtoi(value); SetBorderSize(r); }
  else if (is(L"rightbordersize")) { RECT r = m_rcBorderSize; r.right = _wtoi(value); SetBorderSize(r); }
  else if (is(L"bottombordersize")) { RECT r = m_rcBorderSize; r.bottom = _wtoi(value); SetBorderSize(r); }
  else if (is(L"borderstyle")) SetBorderStyle(_wtoi(value));
  else if (is(L"borderround")) SetBorderRound(ParseSize(value));
  else if (is(L"bkimage")) SetBkImage(value);
  else if (is(L"dpi_bkimage")) { m_sDpiBkImage = value; Invalidate(); }
  else if (is(L"imageusedpi") || is(L"dpi_image")) SetImageUse_DPI(ParseBool(value));
  else if (is(L"width")) SetFixedWidth(_wtoi(value));
  else if (is(L"dpi_width")) SetFixedWidth_DPI(_wtoi(value));
  else if (is(L"height")) SetFixedHeight(_wtoi(value));
  else if (is(L"dpi_height")) SetFixedHeight_DPI(_wtoi(value));
  else if (is(L"minwidth")) SetMinWidth(_wtoi(value));
  else if (is(L"dpi_minwidth")) SetMinWidth(Scale(_wtoi(value)));
  else if (is(L"minheight")) SetMinHeight(_wtoi(value));
  else if (is(L"dpi_minheight")) SetMinHeight(Scale(_wtoi(value)));
  else if (is(L"maxwidth")) SetMaxWidth(_wtoi(value));
  else if (is(L"dpi_maxwidth")) SetMaxWidth(Scale(_wtoi(value)));
  else if (is(L"maxheight")) SetMaxHeight(_wtoi(value));
  else if (is(L"dpi_maxheight")) SetMaxHeight(Scale(_wtoi(value)));
  else if (is(L"name")) SetName(value);
  else if (is(L"text")) SetText(value);
  else if (is(L"tooltip")) SetToolTip(value);
  else if (is(L"userdata")) SetUserData(value);
  else if (is(L"tag")) SetTag(UINT_PTR(_wtoi(value)));
  else if (is(L"enabled")) SetEnabled(ParseBool(value));
  else if (is(L"mouse")) SetMouseEnabled(ParseBool(value));
  else if (is(L"keyboard")) SetKeyboardEnabled(ParseBool(value));
  else if (is(L"visible")) SetVisible(ParseBool(value));
  else if (is(L"float")) SetFloat(ParseBool(value));
  else if (is(L"shortcut")) SetShortcut(value[0]);
  else if (is(L"menu")) SetContextMenuUsed(ParseBool(value));
  else if (is(L"event")) SetEventEnabled(ParseBool(value));
  else if (is(L"skin1")) SetSkinAttributeList(1, value);
  else if (is(L"skin2")) SetSkinAttributeList(2, value);
  else if (is(L"skin3")) SetSkinAttributeList(3, value);
  else if (is(L"virtualwnd") || is(L"cursor")) {
    // Cursor shapes come from the control kind.
  } else detail::LogUnknownAttribute(GetClass(), name);
}

CControlUI* CControlUI::ApplyAttributeList(LPCTSTR list) {
  std::vector<std::pair<CDuiString, CDuiString>> pairs;
  if (!ParseAttributeList(list, &pairs)) {
    CDuiString line;
    line.Format(L"Malformed attribute list on %ls \"%ls\": %ls", GetClass(), m_sName.GetString(), list);
    detail::Log(line);
  }
  for (auto& [n, v] : pairs) SetAttribute(n, v);
  return this;
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  if (!detail::Intersect(&m_rcPaint, rcPaint, m_rcItem)) return;
  if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
    CRenderClip clip;
    CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, clip);
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
  } else {
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
  }
  PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) {
  if (m_dwBackColor == 0) return;
  if (m_dwBackColor2 != 0) {
    CRenderEngine::DrawGradient(hDC, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true, 16);
  } else {
    CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwBackColor));
  }
}

void CControlUI::PaintBkImage(HDC hDC) {
  if (m_sBkImage.IsEmpty() && m_sDpiBkImage.IsEmpty()) return;
  DrawDPIImage(hDC, m_sBkImage, m_sDpiBkImage);
}
void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC) {
  DWORD color = m_dwBorderColor;
  if (m_bFocused && m_dwFocusBorderColor) color = m_dwFocusBorderColor;
  else if (m_bHot && m_dwHotBorderColor) color = m_dwHotBorderColor;
  if ((color >> 24) == 0) return;
  color = GetAdjustColor(color);
  const RECT& r = m_rcItem;
  const RECT& b = m_rcBorderSize;
  if (b.left || b.top || b.right || b.bottom) {
    if (b.left) CRenderEngine::DrawColor(hDC, RECT{r.left, r.top, r.left + b.left, r.bottom}, color);
    if (b.top) CRenderEngine::DrawColor(hDC, RECT{r.left, r.top, r.right, r.top + b.top}, color);
    if (b.right) CRenderEngine::DrawColor(hDC, RECT{r.right - b.right, r.top, r.right, r.bottom}, color);
    if (b.bottom) CRenderEngine::DrawColor(hDC, RECT{r.left, r.bottom - b.bottom, r.right, r.bottom}, color);
    return;
  }
  if (m_nBorderSize <= 0) return;
  if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
    CRenderEngine::DrawRoundRect(hDC, r, m_nBorderSize, m_cxyBorderRound.cx, m_cxyBorderRound.cy, color,
                                 m_nBorderStyle);
  else
    CRenderEngine::DrawRect(hDC, r, m_nBorderSize, color, m_nBorderStyle);
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

bool CControlUI::DrawImage(HDC hDC, LPCTSTR image, LPCTSTR modify) {
  if (!image || !*image) return false;
  return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, image, modify);
}

bool CControlUI::DrawDPIImage(HDC hDC, LPCTSTR image, LPCTSTR dpiImage, LPCTSTR modify) {
  const bool useDpi = m_pManager && m_pManager->GetDPIScale() > 100 && dpiImage && *dpiImage;
  if (useDpi && DrawImage(hDC, dpiImage, modify)) return true;
  return DrawImage(hDC, image, modify);
}

LPCTSTR CControlUI::GetSkinAttributeList(int slot) const {
  return slot >= 1 && slot <= 3 ? m_sSkinAttrs[slot - 1].GetString() : L"";
}
void CControlUI::SetSkinAttributeList(int slot, LPCTSTR list) {
  if (slot >= 1 && slot <= 3) m_sSkinAttrs[slot - 1] = list;
}

bool CControlUI::RunNotifyDelegates(TNotifyUI& msg) {
  for (auto& fn : m_onNotify)
    if (!fn(msg)) return false;
  return true;
}

bool CControlUI::SetTimer(UINT_PTR id, UINT elapse) { return m_pManager && m_pManager->SetTimer(this, id, elapse); }
void CControlUI::KillTimer(UINT_PTR id) {
  if (m_pManager) m_pManager->KillTimer(this, id);
}
void CControlUI::KillTimer() {
  if (m_pManager) m_pManager->KillTimer(this);
}

int CControlUI::Scale(int value) const { return m_pManager ? m_pManager->ScaleValue(value) : value; }

}  // namespace DuiLib
