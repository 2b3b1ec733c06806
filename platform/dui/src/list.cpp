// Lists: the header, the scrolling body and the three element kinds.
#include "dui/UIList.h"

#include <algorithm>

#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "internal.h"
#include "ui/cursor.h"

namespace DuiLib {

using detail::Same;

namespace {

IListItemUI* AsItem(CControlUI* c) { return c ? static_cast<IListItemUI*>(c->GetInterface(L"ListItem")) : nullptr; }

RECT Inner(const RECT& rc, const RECT& pad) {
  return RECT{rc.left + pad.left, rc.top + pad.top, rc.right - pad.right, rc.bottom - pad.bottom};
}

// Hot and selected states of an element, shared by the element kinds.
bool ElementEvent(CControlUI* self, IListItemUI* item, IListOwnerUI* owner, UINT& state, TEventUI& event) {
  CPaintManagerUI* pm = self->GetManager();
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
      if (self->IsEnabled() && owner) {
        owner->SelectItem(item->GetIndex(), true);
        self->Invalidate();
        if (event.Type == UIEVENT_RBUTTONDOWN && pm) pm->SendNotify(self, L"itemrclick");
      }
      return true;
    case UIEVENT_BUTTONUP:
      if (self->IsEnabled() && pm && detail::Contains(self->GetPos(), event.ptMouse)) {
        pm->SendNotify(self, DUI_MSGTYPE_ITEMCLICK);
        if (owner) owner->DoEvent(event);  // the list may add its own (cell clicks)
      }
      return true;
    case UIEVENT_DBLCLICK:
      if (self->IsEnabled()) {
        self->Activate();
        if (pm) pm->SendNotify(self, DUI_MSGTYPE_ITEMDBCLICK);
      }
      return true;
    case UIEVENT_MOUSEENTER:
      if (self->IsEnabled()) {
        state |= UISTATE_HOT;
        self->Invalidate();
      }
      return false;
    case UIEVENT_MOUSELEAVE:
      if (state & UISTATE_HOT) {
        state &= ~UINT(UISTATE_HOT);
        self->Invalidate();
      }
      return false;
    case UIEVENT_KEYDOWN:
      if (owner) owner->DoEvent(event);
      return true;
    default:
      return false;
  }
}

void PaintElementBk(HDC hDC, CControlUI* self, IListOwnerUI* owner, bool selected, UINT state, const RECT& rc) {
  if (!owner) return;
  const TListInfoUI* info = owner->GetListInfo();
  DWORD color = info->dwBkColor;
  if (!self->IsEnabled()) color = info->dwDisabledBkColor;
  else if (selected) color = info->dwSelectedBkColor;
  else if (state & UISTATE_HOT) color = info->dwHotBkColor;
  if (color) CRenderEngine::DrawColor(hDC, rc, self->GetAdjustColor(color));
  if (info->dwLineColor)
    CRenderEngine::DrawColor(hDC, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, self->GetAdjustColor(info->dwLineColor));
}

DWORD ElementTextColor(const CControlUI* self, const TListInfoUI* info, bool selected, UINT state) {
  if (!self->IsEnabled()) return info->dwDisabledTextColor;
  if (selected) return info->dwSelectedTextColor;
  if (state & UISTATE_HOT) return info->dwHotTextColor;
  return info->dwTextColor;
}

}  // namespace

// --- body -------------------------------------------------------------------

CListBodyUI::CListBodyUI(IListOwnerUI* owner) : m_pOwner(owner) {}
LPCTSTR CListBodyUI::GetClass() const { return L"ListBodyUI"; }

void CListBodyUI::DoEvent(TEventUI& event) {
  // The list decides about the wheel and keys (derived lists change them).
  if (m_pOwner && (event.Type == UIEVENT_SCROLLWHEEL || event.Type == UIEVENT_KEYDOWN)) {
    m_pOwner->DoEvent(event);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListBodyUI::SetScrollPos(SIZE szPos) {
  CVerticalLayoutUI::SetScrollPos(szPos);
}

// --- list -------------------------------------------------------------------

CListUI::CListUI() : m_pList(new CListBodyUI(this)), m_pHeader(new CListHeaderUI) {
  m_pHeader->SetVisible(false);
  CVerticalLayoutUI::AddAt(m_pHeader, 0);
  CVerticalLayoutUI::AddAt(m_pList, 1);
  m_pList->EnableScrollBar(true, false);
}

LPCTSTR CListUI::GetClass() const { return L"ListUI"; }
LPVOID CListUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"List")) return static_cast<CListUI*>(this);
  if (Same(name, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(name);
}
UINT CListUI::GetControlFlags() const { return UIFLAG_TABSTOP; }

CListHeaderUI* CListUI::GetHeader() const { return m_pHeader; }
CContainerUI* CListUI::GetList() const { return m_pList; }
IListCallbackUI* CListUI::GetTextCallback() const { return m_pCallback; }
void CListUI::SetTextCallback(IListCallbackUI* callback) { m_pCallback = callback; }

CControlUI* CListUI::GetItemAt(int index) const { return m_pList->GetItemAt(index); }
int CListUI::GetItemIndex(CControlUI* control) const {
  if (control && control->GetInterface(L"ListHeaderItem")) return m_pHeader->GetItemIndex(control);
  return m_pList->GetItemIndex(control);
}
bool CListUI::SetItemIndex(CControlUI* control, int newIndex) {
  const int old = m_pList->GetItemIndex(control);
  if (old < 0 || !m_pList->SetItemIndex(control, newIndex)) return false;
  CControlUI* selected = m_iCurSel >= 0 ? m_pList->GetItemAt(m_iCurSel) : nullptr;
  Reindex(0);
  if (selected) m_iCurSel = m_pList->GetItemIndex(selected);
  return true;
}
int CListUI::GetCount() const { return m_pList->GetCount(); }

bool CListUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CListUI::AddAt(CControlUI* control, int index) {
  if (!control) return false;
  if (control->GetInterface(L"ListHeader")) {
    // A header from the skin replaces the built-in one.
    CVerticalLayoutUI::Remove(m_pHeader);
    m_pHeader = static_cast<CListHeaderUI*>(control);
    m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), kUIListMaxColumns);
    m_pHeader->SetVisible(m_pHeader->GetCount() > 0);
    return CVerticalLayoutUI::AddAt(control, 0);
  }
  if (control->GetInterface(L"ListHeaderItem")) {
    const bool ok = m_pHeader->Add(control);
    m_pHeader->SetVisible(true);
    m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), kUIListMaxColumns);
    return ok;
  }
  if (index < 0 || index > GetCount()) return false;
  if (IListItemUI* item = AsItem(control)) item->SetOwner(this);
  if (!m_pList->AddAt(control, index)) return false;
  Reindex(index);
  if (m_iCurSel >= index) ++m_iCurSel;
  return true;
}

bool CListUI::Remove(CControlUI* control, bool doNotDestroy) {
  if (control && control->GetInterface(L"ListHeaderItem")) return m_pHeader->Remove(control, doNotDestroy);
  const int index = m_pList->GetItemIndex(control);
  if (index < 0) return false;
  return RemoveAt(index, doNotDestroy);
}

bool CListUI::RemoveAt(int index, bool doNotDestroy) {
  if (!m_pList->RemoveAt(index, doNotDestroy)) return false;
  Reindex(index);
  if (index == m_iCurSel) m_iCurSel = -1;
  else if (index < m_iCurSel) --m_iCurSel;
  return true;
}

void CListUI::RemoveAll() {
  m_iCurSel = -1;
  m_pList->RemoveAll();
}

void CListUI::Reindex(int from) {
  for (int i = std::max(from, 0); i < m_pList->GetCount(); ++i)
    if (IListItemUI* item = AsItem(m_pList->GetItemAt(i))) item->SetIndex(i);
}

TListInfoUI* CListUI::GetListInfo() { return &m_ListInfo; }
int CListUI::GetCurSel() const { return m_iCurSel; }

bool CListUI::SelectItem(int index, bool takeFocus, bool sendNotify) {
  if (index == m_iCurSel) {
    if (takeFocus) SetFocus();
    return true;
  }
  const int old = m_iCurSel;
  if (m_iCurSel >= 0) {
    if (IListItemUI* item = AsItem(GetItemAt(m_iCurSel))) item->Select(false);
    m_iCurSel = -1;
  }
  if (index < 0) return false;
  CControlUI* c = GetItemAt(index);
  IListItemUI* item = AsItem(c);
  if (!c || !item || !c->IsVisible() || !c->IsEnabled()) return false;
  if (!item->Select(true)) return false;
  m_iCurSel = index;
  EnsureVisible(index);
  if (takeFocus) SetFocus();
  if (sendNotify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, WPARAM(index), LPARAM(old));
  return true;
}

void CListUI::EnsureVisible(int index) {
  if (m_pList->IsUpdateNeeded() || (m_pManager && IsUpdateNeeded())) {
    // Positions are stale until the next layout; lay the body out now.
    m_pList->SetPos(m_pList->GetPos(), false);
  }
  CControlUI* c = GetItemAt(index);
  if (!c) return;
  RECT item = c->GetPos();
  RECT body = Inner(m_pList->GetPos(), m_pList->GetInset());
  if (CScrollBarUI* bar = m_pList->GetVerticalScrollBar(); bar && bar->IsVisible()) body.right -= bar->GetFixedWidth();
  int dy = 0;
  if (item.top < body.top) dy = item.top - body.top;
  else if (item.bottom > body.bottom) dy = item.bottom - body.bottom;
  if (dy) Scroll(0, dy);
}

void CListUI::Scroll(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  SIZE p = m_pList->GetScrollPos();
  m_pList->SetScrollPos(SIZE{p.cx + dx, p.cy + dy});
}

void CListUI::SetItemFont(int index) { m_ListInfo.nFont = index; NeedUpdate(); }
void CListUI::SetItemTextStyle(UINT style) { m_ListInfo.uTextStyle = style; NeedUpdate(); }
void CListUI::SetItemTextPadding(RECT padding) { m_ListInfo.rcTextPadding = padding; NeedUpdate(); }
void CListUI::SetItemTextColor(DWORD color) { m_ListInfo.dwTextColor = color; Invalidate(); }
void CListUI::SetItemBkColor(DWORD color) { m_ListInfo.dwBkColor = color; Invalidate(); }
void CListUI::SetSelectedItemTextColor(DWORD color) { m_ListInfo.dwSelectedTextColor = color; Invalidate(); }
void CListUI::SetSelectedItemBkColor(DWORD color) { m_ListInfo.dwSelectedBkColor = color; Invalidate(); }
void CListUI::SetHotItemTextColor(DWORD color) { m_ListInfo.dwHotTextColor = color; Invalidate(); }
void CListUI::SetHotItemBkColor(DWORD color) { m_ListInfo.dwHotBkColor = color; Invalidate(); }
void CListUI::SetDisabledItemTextColor(DWORD color) { m_ListInfo.dwDisabledTextColor = color; Invalidate(); }
void CListUI::SetItemLineColor(DWORD color) { m_ListInfo.dwLineColor = color; Invalidate(); }
void CListUI::SetItemShowHtml(bool show) { m_ListInfo.bShowHtml = show; NeedUpdate(); }
bool CListUI::IsItemShowHtml() const { return m_ListInfo.bShowHtml; }

SIZE CListUI::GetScrollPos() const { return m_pList->GetScrollPos(); }
SIZE CListUI::GetScrollRange() const { return m_pList->GetScrollRange(); }
void CListUI::SetScrollPos(SIZE szPos) { m_pList->SetScrollPos(szPos); }
void CListUI::LineUp() { m_pList->LineUp(); }
void CListUI::LineDown() { m_pList->LineDown(); }
void CListUI::PageUp() { m_pList->PageUp(); }
void CListUI::PageDown() { m_pList->PageDown(); }
void CListUI::HomeUp() { m_pList->HomeUp(); }
void CListUI::EndDown() { m_pList->EndDown(); }
void CListUI::LineLeft() { m_pList->LineLeft(); }
void CListUI::LineRight() { m_pList->LineRight(); }
void CListUI::EnableScrollBar(bool enableVertical, bool enableHorizontal) {
  m_pList->EnableScrollBar(enableVertical, enableHorizontal);
}
CScrollBarUI* CListUI::GetVerticalScrollBar() const { return m_pList->GetVerticalScrollBar(); }
CScrollBarUI* CListUI::GetHorizontalScrollBar() const { return m_pList->GetHorizontalScrollBar(); }
void CListUI::SetScrollStepSize(int size) { m_pList->SetScrollStepSize(size); }
int CListUI::GetScrollStepSize() const { return m_pList->GetScrollStepSize(); }

void CListUI::SetPos(RECT rc, bool needInvalidate) {
  CVerticalLayoutUI::SetPos(rc, needInvalidate);
  // Columns follow the header items; without a header one column spans the row.
  m_ListInfo.nColumns = 0;
  if (m_pHeader && m_pHeader->IsVisible()) {
    for (int i = 0; i < m_pHeader->GetCount() && m_ListInfo.nColumns < kUIListMaxColumns; ++i) {
      CControlUI* h = m_pHeader->GetItemAt(i);
      if (!h->IsVisible()) continue;
      m_ListInfo.rcColumn[m_ListInfo.nColumns++] = h->GetPos();
    }
  }
}

void CListUI::SetFloatPos(int index) {
  if (index < 0 || index >= int(m_items.size())) return;
  CControlUI* c = m_items[size_t(index)];
  if (!c->IsVisible() || !c->IsFloat()) return;
  const SIZE xy = c->GetFixedXY();
  const RECT inner = Inner(m_rcItem, m_rcInset);
  const LONG cx = c->GetFixedWidth() ? c->GetFixedWidth() : inner.right - inner.left - xy.cx;
  const LONG cy = c->GetFixedHeight() ? c->GetFixedHeight() : inner.bottom - inner.top - xy.cy;
  c->SetPos(RECT{inner.left + xy.cx, inner.top + xy.cy, inner.left + xy.cx + cx, inner.top + xy.cy + cy}, false);
}

int CListUI::StepSelectable(int from, int step) const {
  const int count = GetCount();
  for (int i = from; i >= 0 && i < count; i += step) {
    CControlUI* c = GetItemAt(i);
    if (c && c->IsVisible() && c->IsEnabled() && AsItem(c)) return i;
  }
  return -1;
}

void CListUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    else CVerticalLayoutUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_KEYDOWN: {
      const int count = GetCount();
      if (count == 0) return;
      const int cur = m_iCurSel;
      int page = 1;
      if (CControlUI* c = GetItemAt(std::max(cur, 0)); c && c->GetHeight() > 0)
        page = std::max(1, int(m_pList->GetHeight() / c->GetHeight()));
      int to = -1;
      switch (event.chKey) {
        case VK_UP: to = cur < 0 ? StepSelectable(0, 1) : StepSelectable(cur - 1, -1); break;
        case VK_DOWN: to = StepSelectable(cur + 1, 1); break;
        case VK_PRIOR: to = StepSelectable(std::max(cur - page, 0), 1); break;
        case VK_NEXT: to = StepSelectable(std::min(cur + page, count - 1), -1); break;
        case VK_HOME: to = StepSelectable(0, 1); break;
        case VK_END: to = StepSelectable(count - 1, -1); break;
        case VK_RETURN:
          if (CControlUI* c = GetItemAt(cur)) c->Activate();
          return;
        default: break;
      }
      if (to >= 0) SelectItem(to, true);
      return;
    }
    case UIEVENT_SCROLLWHEEL: {
      const bool down = LOWORD(event.wParam) == SB_LINEDOWN;
      down ? LineDown() : LineUp();
      return;
    }
    default:
      break;
  }
  CVerticalLayoutUI::DoEvent(event);
}

bool ApplyListInfoAttribute(TListInfoUI& info, CPaintManagerUI* pm, LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"itemfont")) info.nFont = _wtoi(value);
  else if (is(L"dpi_itemfont")) info.nFont = _wtoi(value) + (pm && pm->IsUseDPIScale() ? CPaintManagerUI::kDpiFontOffset : 0);
  else if (is(L"itemalign")) {
    info.uTextStyle &= ~UINT(DT_LEFT | DT_CENTER | DT_RIGHT);
    info.uTextStyle |= Same(value, L"center") ? DT_CENTER : Same(value, L"right") ? DT_RIGHT : DT_LEFT;
  } else if (is(L"itemendellipsis")) {
    info.uTextStyle = ParseBool(value) ? info.uTextStyle | DT_END_ELLIPSIS : info.uTextStyle & ~UINT(DT_END_ELLIPSIS);
  } else if (is(L"itemtextpadding")) info.rcTextPadding = ParseRect(value);
  else if (is(L"dpi_itemtextpadding")) info.rcTextPadding = pm ? pm->ScaleRect(ParseRect(value)) : ParseRect(value);
  else if (is(L"itemtextcolor")) info.dwTextColor = ParseColor(value);
  else if (is(L"itembkcolor")) info.dwBkColor = ParseColor(value);
  else if (is(L"itemselectedtextcolor")) info.dwSelectedTextColor = ParseColor(value);
  else if (is(L"itemselectedbkcolor")) info.dwSelectedBkColor = ParseColor(value);
  else if (is(L"itemhottextcolor")) info.dwHotTextColor = ParseColor(value);
  else if (is(L"itemhotbkcolor")) info.dwHotBkColor = ParseColor(value);
  else if (is(L"itemdisabledtextcolor")) info.dwDisabledTextColor = ParseColor(value);
  else if (is(L"itemlinecolor")) info.dwLineColor = ParseColor(value);
  else if (is(L"itemshowhtml")) info.bShowHtml = ParseBool(value);
  else return false;
  return true;
}

void CListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"header")) m_pHeader->SetVisible(!Same(value, L"hidden") && m_pHeader->GetCount() > 0);
  else if (is(L"headerbkimage")) m_pHeader->SetBkImage(value);
  else if (ApplyListInfoAttribute(m_ListInfo, m_pManager, name, value)) NeedUpdate();
  else if (is(L"vscrollbar") || is(L"hscrollbar") || is(L"vscrollbarstyle") || is(L"hscrollbarstyle") ||
           is(L"scrollstepsize") || is(L"dpi_scrollstepsize"))
    m_pList->SetAttribute(name, value);
  else CVerticalLayoutUI::SetAttribute(name, value);
}

// --- header -----------------------------------------------------------------

CListHeaderUI::CListHeaderUI() = default;
LPCTSTR CListHeaderUI::GetClass() const { return L"ListHeaderUI"; }
LPVOID CListHeaderUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListHeader")) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}
SIZE CListHeaderUI::EstimateSize(SIZE available) {
  SIZE sz = m_cxyFixed;
  if (sz.cy == 0) {
    for (CControlUI* c : m_items) sz.cy = std::max<LONG>(sz.cy, c->EstimateSize(available).cy);
    if (sz.cy == 0) sz.cy = Scale(24);
  }
  return sz;
}

CListHeaderItemUI::CListHeaderItemUI() = default;
LPCTSTR CListHeaderItemUI::GetClass() const { return L"ListHeaderItemUI"; }
LPVOID CListHeaderItemUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListHeaderItem")) return this;
  return CControlUI::GetInterface(name);
}
UINT CListHeaderItemUI::GetControlFlags() const { return IsEnabled() && m_iSepWidth != 0 ? UIFLAG_SETCURSOR : 0; }
void CListHeaderItemUI::SetTextStyle(UINT style) { m_uTextStyle = style; Invalidate(); }
void CListHeaderItemUI::SetTextColor(DWORD color) { m_dwTextColor = color; Invalidate(); }
void CListHeaderItemUI::SetFont(int index) { m_iFont = index; Invalidate(); }
void CListHeaderItemUI::SetTextPadding(RECT padding) { m_rcTextPadding = padding; Invalidate(); }
void CListHeaderItemUI::SetSepWidth(int width) { m_iSepWidth = width; }
int CListHeaderItemUI::GetSepWidth() const { return m_iSepWidth; }
void CListHeaderItemUI::SetDragable(bool dragable) { m_bDragable = dragable; }
bool CListHeaderItemUI::IsDragable() const { return m_bDragable; }

SIZE CListHeaderItemUI::EstimateSize(SIZE available) {
  if (m_cxyFixed.cy != 0) return m_cxyFixed;
  int h = 0;
  if (m_pManager) {
    const TFontInfo* f = m_iFont >= 0 ? m_pManager->GetFontInfo(m_iFont) : m_pManager->GetDefaultFontInfo();
    if (f) h = f->tm.tmHeight;
  }
  (void)available;
  return SIZE{m_cxyFixed.cx, h + 8};
}

RECT CListHeaderItemUI::GetThumbRect() const {
  return RECT{m_rcItem.right - std::abs(m_iSepWidth), m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      if (m_bDragable && m_iSepWidth != 0 && detail::Contains(GetThumbRect(), event.ptMouse)) {
        m_uButtonState |= UISTATE_CAPTURED;
        m_ptLastMouse = event.ptMouse;
      } else {
        m_uButtonState |= UISTATE_PUSHED;
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        m_uButtonState &= ~UINT(UISTATE_CAPTURED);
        NeedParentUpdate();
      } else if (m_uButtonState & UISTATE_PUSHED) {
        m_uButtonState &= ~UINT(UISTATE_PUSHED);
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & UISTATE_CAPTURED) {
        const int width = std::max<int>(GetWidth() + event.ptMouse.x - m_ptLastMouse.x, std::max<int>(m_cxyMin.cx, 1));
        m_ptLastMouse.x += width - GetWidth();
        SetFixedWidth(width);
        if (m_pParent && m_pParent->GetParent()) m_pParent->GetParent()->NeedUpdate();
      }
      return;
    case UIEVENT_SETCURSOR:
      if (m_bDragable && m_iSepWidth != 0 && detail::Contains(GetThumbRect(), event.ptMouse)) {
        ::SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return;
      }
      break;
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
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

void CListHeaderItemUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"dragable")) SetDragable(ParseBool(value));
  else if (is(L"sepwidth")) SetSepWidth(_wtoi(value));
  else if (is(L"sepcolor")) m_dwSepColor = ParseColor(value);
  else if (is(L"align")) {
    m_uTextStyle &= ~UINT(DT_LEFT | DT_CENTER | DT_RIGHT);
    m_uTextStyle |= Same(value, L"left") ? DT_LEFT : Same(value, L"right") ? DT_RIGHT : DT_CENTER;
  } else if (is(L"endellipsis")) {
    m_uTextStyle = ParseBool(value) ? m_uTextStyle | DT_END_ELLIPSIS : m_uTextStyle & ~UINT(DT_END_ELLIPSIS);
  } else if (is(L"font")) SetFont(_wtoi(value));
  else if (is(L"textcolor")) SetTextColor(ParseColor(value));
  else if (is(L"textpadding")) SetTextPadding(ParseRect(value));
  else CControlUI::SetAttribute(name, value);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC) {
  if (m_dwSepColor && m_iSepWidth != 0) {
    const RECT t = GetThumbRect();
    const int x = (t.left + t.right) / 2;
    CRenderEngine::DrawColor(hDC, RECT{x, t.top + 4, x + 1, t.bottom - 4}, GetAdjustColor(m_dwSepColor));
  }
}

void CListHeaderItemUI::PaintText(HDC hDC) {
  if (m_sText.IsEmpty()) return;
  DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
  RECT rc = Inner(m_rcItem, m_rcTextPadding);
  CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, GetAdjustColor(color), m_iFont, m_uTextStyle | DT_SINGLELINE);
}

// --- element ----------------------------------------------------------------

template <class Base>
void CListItemBaseUI<Base>::DrawItemBk(HDC hDC, const RECT& rcItem) {
  PaintElementBk(hDC, this, m_pOwner, m_bSelected, m_uButtonState, rcItem);
}
template class CListItemBaseUI<CControlUI>;
template class CListItemBaseUI<CHorizontalLayoutUI>;

CListElementUI::CListElementUI() = default;
LPCTSTR CListElementUI::GetClass() const { return L"ListElementUI"; }
LPVOID CListElementUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListItem")) return static_cast<IListItemUI*>(this);
  if (Same(name, L"ListElement")) return this;
  return CControlUI::GetInterface(name);
}
UINT CListElementUI::GetControlFlags() const { return 0; }
void CListElementUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pOwner) m_pOwner->DoEvent(event);
    else CControlUI::DoEvent(event);
    return;
  }
  if (ElementEvent(this, this, m_pOwner, m_uButtonState, event)) return;
  if (event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE) return;
  CControlUI::DoEvent(event);
}

// --- label element ----------------------------------------------------------

CListLabelElementUI::CListLabelElementUI() = default;
LPCTSTR CListLabelElementUI::GetClass() const { return L"ListLabelElementUI"; }
LPVOID CListLabelElementUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListLabelElement")) return this;
  return CListElementUI::GetInterface(name);
}
SIZE CListLabelElementUI::EstimateSize(SIZE available) {
  if (m_cxyFixed.cy != 0 || !m_pOwner || !m_pManager) return SIZE{m_cxyFixed.cx, m_cxyFixed.cy ? m_cxyFixed.cy : 20};
  const TListInfoUI* info = m_pOwner->GetListInfo();
  const TFontInfo* f = info->nFont >= 0 ? m_pManager->GetFontInfo(info->nFont) : m_pManager->GetDefaultFontInfo();
  (void)available;
  return SIZE{m_cxyFixed.cx, (f ? f->tm.tmHeight : 12) + 8 + info->rcTextPadding.top + info->rcTextPadding.bottom};
}
void CListLabelElementUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  if (!detail::Intersect(&m_rcPaint, rcPaint, m_rcItem)) return;
  DrawItemBk(hDC, m_rcItem);
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  DrawItemText(hDC, m_rcItem);
  PaintBorder(hDC);
}
void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
  if (m_sText.IsEmpty() || !m_pOwner) return;
  const TListInfoUI* info = m_pOwner->GetListInfo();
  const DWORD color = GetAdjustColor(ElementTextColor(this, info, m_bSelected, m_uButtonState));
  RECT rc = Inner(rcItem, info->rcTextPadding);
  if (info->bShowHtml) {
    int links = 0;
    CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText, color, nullptr, nullptr, links,
                                info->uTextStyle | DT_SINGLELINE, info->nFont);
  } else {
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, info->nFont, info->uTextStyle | DT_SINGLELINE);
  }
}

// --- text element -----------------------------------------------------------

CListTextElementUI::CListTextElementUI() = default;
CListTextElementUI::~CListTextElementUI() = default;
LPCTSTR CListTextElementUI::GetClass() const { return L"ListTextElementUI"; }
LPVOID CListTextElementUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListTextElement")) return this;
  return CListLabelElementUI::GetInterface(name);
}
UINT CListTextElementUI::GetControlFlags() const { return m_nLinks > 0 ? UIFLAG_SETCURSOR : 0; }

LPCTSTR CListTextElementUI::GetText(int column) const {
  return column >= 0 && column < int(m_aTexts.size()) ? m_aTexts[size_t(column)].GetString() : L"";
}
void CListTextElementUI::SetText(int column, LPCTSTR text) {
  if (column < 0 || column >= kUIListMaxColumns) return;
  if (int(m_aTexts.size()) <= column) m_aTexts.resize(size_t(column) + 1);
  m_aTexts[size_t(column)] = text ? text : L"";
  CControlUI::Invalidate();
}
void CListTextElementUI::SetOwner(CControlUI* owner) { CListElementUI::SetOwner(owner); }
int CListTextElementUI::GetLinkCount() const { return m_nLinks; }
CDuiString* CListTextElementUI::GetLinkContent(int index) {
  return index >= 0 && index < m_nLinks ? &m_sLinks[index] : nullptr;
}

int CListTextElementUI::GetColumnAt(POINT pt) const {
  if (!detail::Contains(m_rcItem, pt)) return -1;
  if (!m_pOwner) return 0;
  const TListInfoUI* info = const_cast<IListOwnerUI*>(m_pOwner)->GetListInfo();
  if (info->nColumns == 0) return 0;
  for (int i = 0; i < info->nColumns; ++i)
    if (pt.x >= info->rcColumn[i].left && pt.x < info->rcColumn[i].right) return i;
  return -1;
}

SIZE CListTextElementUI::EstimateSize(SIZE available) { return CListLabelElementUI::EstimateSize(available); }

void CListTextElementUI::DoEvent(TEventUI& event) {
  if (m_nLinks > 0) {
    if (event.Type == UIEVENT_SETCURSOR) {
      for (int i = 0; i < m_nLinks; ++i)
        if (detail::Contains(m_rcLinks[i], event.ptMouse)) {
          ::SetCursor(LoadCursor(nullptr, IDC_HAND));
          return;
        }
    }
    if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
      for (int i = 0; i < m_nLinks; ++i)
        if (detail::Contains(m_rcLinks[i], event.ptMouse)) {
          if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, WPARAM(i));
          return;
        }
    }
    if (event.Type == UIEVENT_MOUSEMOVE) {
      int hover = -1;
      for (int i = 0; i < m_nLinks; ++i)
        if (detail::Contains(m_rcLinks[i], event.ptMouse)) hover = i;
      if (hover != m_nHoverLink) {
        m_nHoverLink = hover;
        CControlUI::Invalidate();
      }
    }
    if (event.Type == UIEVENT_MOUSELEAVE && m_nHoverLink >= 0) {
      m_nHoverLink = -1;
      CControlUI::Invalidate();
    }
  }
  CListLabelElementUI::DoEvent(event);
}

void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
  if (!m_pOwner) return;
  const TListInfoUI* info = m_pOwner->GetListInfo();
  const DWORD color = GetAdjustColor(ElementTextColor(this, info, m_bSelected, m_uButtonState));
  IListCallbackUI* callback = nullptr;
  if (auto* list = dynamic_cast<CListUI*>(m_pOwner)) callback = list->GetTextCallback();
  m_nLinks = 0;
  const int columns = std::max(info->nColumns, 1);
  for (int i = 0; i < columns; ++i) {
    RECT cell = info->nColumns > 0 ? RECT{info->rcColumn[i].left, rcItem.top, info->rcColumn[i].right, rcItem.bottom}
                                   : rcItem;
    cell = Inner(cell, info->rcTextPadding);
    LPCTSTR text = callback ? callback->GetItemText(this, m_iIndex, i) : GetText(i);
    if (!text || !*text) continue;
    if (info->bShowHtml) {
      int links = kMaxLinks - m_nLinks;
      CRenderEngine::DrawHtmlText(hDC, m_pManager, cell, text, color, &m_rcLinks[m_nLinks], &m_sLinks[m_nLinks], links,
                                  info->uTextStyle | DT_SINGLELINE, info->nFont);
      m_nLinks += links;
    } else {
      CRenderEngine::DrawText(hDC, m_pManager, cell, text, color, info->nFont, info->uTextStyle | DT_SINGLELINE);
    }
  }
}

// --- container element ------------------------------------------------------

CListContainerElementUI::CListContainerElementUI() = default;
LPCTSTR CListContainerElementUI::GetClass() const { return L"ListContainerElementUI"; }
LPVOID CListContainerElementUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListItem")) return static_cast<IListItemUI*>(this);
  if (Same(name, L"ListContainerElement")) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}
UINT CListContainerElementUI::GetControlFlags() const { return 0; }
void CListContainerElementUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pOwner) m_pOwner->DoEvent(event);
    else CHorizontalLayoutUI::DoEvent(event);
    return;
  }
  // Leaving into one of its own children is no leave.
  if (event.Type == UIEVENT_MOUSELEAVE && m_pManager && detail::Contains(m_rcItem, m_pManager->GetMousePos())) return;
  if (ElementEvent(this, this, m_pOwner, m_uButtonState, event)) return;
  if (event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE) {
    CControlUI::DoEvent(event);  // "mouseenter"/"mouseleave" when the row raises events
    return;
  }
  CHorizontalLayoutUI::DoEvent(event);
}
void CListContainerElementUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"setchildrenpos")) {
    // Children are always laid out by the row.
  } else CListItemBaseUI<CHorizontalLayoutUI>::SetAttribute(name, value);
}
void CListContainerElementUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT r;
  if (!detail::Intersect(&r, rcPaint, m_rcItem)) return;
  {
    CRenderClip clip;
    CRenderClip::GenerateClip(hDC, r, clip);
    DrawItemBk(hDC, m_rcItem);
  }
  CHorizontalLayoutUI::DoPaint(hDC, rcPaint);
}
void CListContainerElementUI::DrawItemText(HDC, const RECT&) {}

// --- list with editable cells ------------------------------------------------

LPCTSTR CListTextExtElementUI::GetClass() const { return L"ListTextExtElementUI"; }
LPVOID CListTextExtElementUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListTextExtElement")) return this;
  return CListTextElementUI::GetInterface(name);
}

namespace {

// The cell editor's window: Left at the start and Right at the end of the
// text leave the cell, so they are told to the list's handlers.
class ListExEditWnd : public CEditCtrlWnd {
 public:
  LRESULT OnKeyDown(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    const int len = GetEditText().GetLength();
    int a = 0, b = 0;
    GetSel(a, b);
    const bool atStart = wParam == VK_LEFT && a == b && GetCaretPos() == 0;
    const bool atEnd = wParam == VK_RIGHT && a == b && GetCaretPos() == len;
    if ((atStart || atEnd) && m_pOwner && m_pOwner->GetManager()) {
      m_pOwner->GetManager()->SendNotify(m_pOwner, atStart ? L"vkleft" : L"vkright", wParam, lParam);
      return 0;
    }
    return CEditCtrlWnd::OnKeyDown(msg, wParam, lParam, handled);
  }
};

class ListExEditUI : public CEditUI {
 public:
  CEditCtrlWnd* CreateEditCtrlWnd() override { return new ListExEditWnd; }
};

}  // namespace

CListExUI::CListExUI() = default;
LPCTSTR CListExUI::GetClass() const { return L"ListExUI"; }
LPVOID CListExUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"ListEx")) return this;
  return CListUI::GetInterface(name);
}

bool CListExUI::InitListCtrl() {
  if (m_pEdit) return true;
  m_pEdit = new ListExEditUI;
  m_pEdit->SetName(L"ListEx_Edit");
  m_pEdit->SetFloat(true);
  m_pEdit->SetVisible(false);
  m_pEdit->SetBkColor(0xFFFFFFFF);
  m_pEdit->SetBorderSize(1);
  m_pEdit->SetBorderColor(0xFF7A7A7A);
  return CVerticalLayoutUI::AddAt(m_pEdit, CVerticalLayoutUI::GetCount());
}

CEditUI* CListExUI::GetEditUI() const { return m_pEdit; }

void CListExUI::SetColumnEditable(int column, bool editable) {
  if (column < 0 || column >= kUIListMaxColumns) return;
  if (int(m_readOnlyColumns.size()) <= column) m_readOnlyColumns.resize(size_t(column) + 1, false);
  m_readOnlyColumns[size_t(column)] = !editable;
}
bool CListExUI::IsColumnEditable(int column) const {
  if (column < 0 || column >= kUIListMaxColumns) return false;
  return column >= int(m_readOnlyColumns.size()) || !m_readOnlyColumns[size_t(column)];
}

int CListExUI::GetEditRow() const { return m_iEditRow; }
int CListExUI::GetEditColumn() const { return m_iEditColumn; }
bool CListExUI::IsEditing() const { return m_pEdit && m_pEdit->IsVisible() && m_iEditRow >= 0; }

RECT CListExUI::GetCellRect(int row, int column) {
  CControlUI* c = GetItemAt(row);
  if (!c) return RECT{};
  RECT rc = c->GetPos();
  if (column >= 0 && column < m_ListInfo.nColumns) {
    rc.left = std::max(rc.left, m_ListInfo.rcColumn[column].left);
    rc.right = std::min(rc.right, m_ListInfo.rcColumn[column].right);
  }
  return rc;
}

void CListExUI::OnListItemClicked(int row, int column, RECT* rcCell, LPCTSTR text) {
  if (!InitListCtrl()) return;
  auto* element = static_cast<CListTextElementUI*>(GetItemAt(row) ? GetItemAt(row)->GetInterface(L"ListTextElement") : nullptr);
  if (!element || !IsColumnEditable(column) || (m_ListInfo.nColumns > 0 && column >= m_ListInfo.nColumns)) return;
  if (IsEditing()) SaveCurrentEditText();
  EnsureVisible(row);
  const RECT rc = rcCell ? *rcCell : GetCellRect(row, column);
  m_iEditRow = row;
  m_iEditColumn = column;
  m_pEdit->SetText(text ? text : element->GetText(column));
  m_pEdit->SetVisible(true);
  PlaceEditor(rc);
  m_pEdit->SetFocus();
  m_pEdit->SetSelAll();
}

void CListExUI::SaveCurrentEditText() {
  if (!m_pEdit || m_iEditRow < 0) return;
  CControlUI* c = GetItemAt(m_iEditRow);
  auto* element = c ? static_cast<CListTextElementUI*>(c->GetInterface(L"ListTextElement")) : nullptr;
  if (element) element->SetText(m_iEditColumn, m_pEdit->GetText());
}

void CListExUI::HideEditCtrl(bool save) {
  if (!m_pEdit) return;
  if (save) SaveCurrentEditText();
  m_pEdit->SetVisible(false);
  m_iEditRow = m_iEditColumn = -1;
}

void CListExUI::SetPos(RECT rc, bool needInvalidate) {
  CListUI::SetPos(rc, needInvalidate);
  // The editor follows its cell when the list moves or scrolls.
  if (IsEditing()) {
    PlaceEditor(GetCellRect(m_iEditRow, m_iEditColumn));
  }
}

void CListExUI::PlaceEditor(const RECT& rcCell) {
  const RECT inner = Inner(m_rcItem, m_rcInset);
  m_pEdit->SetFixedXY(SIZE{rcCell.left - inner.left, rcCell.top - inner.top});
  m_pEdit->SetFixedWidth(rcCell.right - rcCell.left);
  m_pEdit->SetFixedHeight(rcCell.bottom - rcCell.top);
  m_pEdit->SetPos(rcCell, true);
}

void CListExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONUP && IsEnabled() && m_pManager) {
    // Elements raise their own "itemclick"; the list adds the cell.
    for (int i = 0; i < GetCount(); ++i) {
      auto* e = static_cast<CListTextElementUI*>(GetItemAt(i)->GetInterface(L"ListTextElement"));
      if (e && detail::Contains(e->GetPos(), event.ptMouse)) {
        m_pManager->SendNotify(this, L"listitemclick", WPARAM(i), LPARAM(e->GetColumnAt(event.ptMouse)));
        break;
      }
    }
  }
  CListUI::DoEvent(event);
}

}  // namespace DuiLib
