// Vertical and horizontal stacks, tabs and child layouts.
#include "dui/UILayouts.h"

#include <vector>

#include "dui/UIDlgBuilder.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "internal.h"
#include "ui/cursor.h"

namespace DuiLib {

using detail::Same;

namespace {

// Shares `space` along one axis: fixed children keep their size, the others
// split the rest, each clamped to its min/max (clamped ones leave the pool
// and the rest is split again).
struct AxisItem {
  CControlUI* c;
  int fixed;   // 0 = stretch
  int minv, maxv;
  int padBefore, padAfter;
  int size = 0;
};

int ShareAxis(std::vector<AxisItem>& items, int space, int childPadding) {
  int used = 0;
  int count = 0;
  for (auto& it : items) {
    used += it.padBefore + it.padAfter;
    if (it.fixed > 0) {
      it.size = std::clamp(it.fixed, it.minv, it.maxv);
      used += it.size;
    }
    ++count;
  }
  if (count > 1) used += (count - 1) * childPadding;
  std::vector<AxisItem*> pool;
  for (auto& it : items)
    if (it.fixed <= 0) pool.push_back(&it);
  int rest = std::max(space - used, 0);
  bool changed = true;
  while (changed && !pool.empty()) {
    changed = false;
    const int each = rest / int(pool.size());
    for (size_t i = 0; i < pool.size(); ++i) {
      AxisItem* it = pool[i];
      if (each < it->minv || each > it->maxv) {
        it->size = std::clamp(each, it->minv, it->maxv);
        rest = std::max(rest - it->size, 0);
        pool.erase(pool.begin() + long(i));
        changed = true;
        break;
      }
    }
  }
  if (!pool.empty()) {
    const int each = rest / int(pool.size());
    int extra = rest - each * int(pool.size());
    for (AxisItem* it : pool) {
      it->size = each + (extra > 0 ? 1 : 0);  // the remainder goes to the first ones
      if (extra > 0) --extra;
    }
  }
  int total = 0;
  for (auto& it : items) total += it.size + it.padBefore + it.padAfter;
  if (count > 1) total += (count - 1) * childPadding;
  return total;
}

RECT Inner(const RECT& rc, const RECT& inset) {
  return RECT{rc.left + inset.left, rc.top + inset.top, rc.right - inset.right, rc.bottom - inset.bottom};
}

// The separator drag of both stacks, along their axis: press on the strip,
// move (the new size shows as a shade, or applies at once in immediate
// mode), release to keep it and raise "dragfinish". True when it took the event.
struct SeparatorDrag {
  CContainerUI* self;
  bool vertical;
  int sep;  // strip size; negative: at the leading edge
  bool imm;
  UINT& state;
  POINT& last;
  RECT& newPos;

  void Apply(int size) {
    if (vertical) self->SetFixedHeight(size);
    else self->SetFixedWidth(size);
    self->NeedParentUpdate();
  }

  bool Handle(TEventUI& event, const RECT& thumb) {
    CPaintManagerUI* pm = self->GetManager();
    switch (event.Type) {
      case UIEVENT_BUTTONDOWN:
        if (!self->IsEnabled() || !detail::Contains(thumb, event.ptMouse)) return false;
        state |= UISTATE_CAPTURED;
        last = event.ptMouse;
        newPos = self->GetPos();
        if (!imm && pm) pm->AddPostPaint(self);
        return true;
      case UIEVENT_BUTTONUP:
        if (!(state & UISTATE_CAPTURED)) return false;
        state &= ~UINT(UISTATE_CAPTURED);
        if (!imm && pm) pm->RemovePostPaint(self);
        Apply(vertical ? newPos.bottom - newPos.top : newPos.right - newPos.left);
        if (pm) pm->SendNotify(self, DUI_MSGTYPE_DRAGFINISH);
        return true;
      case UIEVENT_MOUSEMOVE: {
        if (!(state & UISTATE_CAPTURED)) return false;
        const LONG moved = vertical ? event.ptMouse.y - last.y : event.ptMouse.x - last.x;
        // The trailing strip grows the stack as it moves on, the leading one as it moves back.
        const int sign = sep >= 0 ? 1 : -1;
        const int before = vertical ? newPos.bottom - newPos.top : newPos.right - newPos.left;
        const int lo = vertical ? self->GetMinHeight() : self->GetMinWidth();
        const int hi = vertical ? self->GetMaxHeight() : self->GetMaxWidth();
        const int size = std::clamp(before + sign * int(moved), lo, std::max(lo, hi));
        const int applied = (size - before) * sign;  // how far the edge really moved
        (vertical ? last.y : last.x) += applied;
        if (applied == 0) return true;
        LONG& edge = vertical ? (sep >= 0 ? newPos.bottom : newPos.top) : (sep >= 0 ? newPos.right : newPos.left);
        edge += applied;
        if (imm) Apply(size);
        else if (pm) pm->Invalidate();
        return true;
      }
      case UIEVENT_SETCURSOR:
        if (!detail::Contains(thumb, event.ptMouse)) return false;
        ::SetCursor(LoadCursor(nullptr, vertical ? IDC_SIZENS : IDC_SIZEWE));
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

void CContainerUI::StackItems(bool vertical) {
  RECT rc = Inner(m_rcItem, m_rcInset);
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
    rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
  if (m_items.empty()) {
    ProcessScrollBar(rc, 0, 0);
    return;
  }
  const SIZE available{rc.right - rc.left, rc.bottom - rc.top};
  std::vector<AxisItem> items;
  std::vector<SIZE> estimates;
  for (size_t i = 0; i < m_items.size(); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) {
      SetFloatPos(int(i));
      continue;
    }
    const SIZE sz = c->EstimateSize(available);
    const RECT pad = c->GetPadding();
    items.push_back(vertical ? AxisItem{c, int(sz.cy), c->GetMinHeight(), c->GetMaxHeight(), int(pad.top), int(pad.bottom)}
                             : AxisItem{c, int(sz.cx), c->GetMinWidth(), c->GetMaxWidth(), int(pad.left), int(pad.right)});
    estimates.push_back(sz);
  }
  const int needed = ShareAxis(items, vertical ? available.cy : available.cx, m_iChildPadding);
  const int scrollX =
      m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() ? m_pHorizontalScrollBar->GetScrollPos() : 0;
  const int scrollY = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() ? m_pVerticalScrollBar->GetScrollPos() : 0;
  int along = vertical ? rc.top - scrollY : rc.left - scrollX;
  int crossNeeded = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    AxisItem& it = items[i];
    CControlUI* c = it.c;
    const RECT pad = c->GetPadding();
    // The cross axis: a fixed size or the whole width (height) less padding.
    const int padBefore = vertical ? pad.left : pad.top, padAfter = vertical ? pad.right : pad.bottom;
    int cross = vertical ? estimates[i].cx : estimates[i].cy;
    if (cross == 0) cross = (vertical ? available.cx : available.cy) - padBefore - padAfter;
    cross = vertical ? std::clamp<int>(cross, c->GetMinWidth(), c->GetMaxWidth())
                     : std::clamp<int>(cross, c->GetMinHeight(), c->GetMaxHeight());
    crossNeeded = std::max(crossNeeded, cross + padBefore + padAfter);
    along += it.padBefore;
    const int crossStart = (vertical ? rc.left - scrollX : rc.top - scrollY) + padBefore;
    const RECT child = vertical ? RECT{crossStart, along, crossStart + cross, along + it.size}
                                : RECT{along, crossStart, along + it.size, crossStart + cross};
    c->SetPos(child, false);
    along += it.size + it.padAfter + m_iChildPadding;
  }
  if (vertical) ProcessScrollBar(rc, crossNeeded, needed);
  else ProcessScrollBar(rc, needed, crossNeeded);
}

// --- vertical -------------------------------------------------------------

CVerticalLayoutUI::CVerticalLayoutUI() = default;
LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }
LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR name) {
  return Same(name, L"VerticalLayout") ? this : CContainerUI::GetInterface(name);
}
UINT CVerticalLayoutUI::GetControlFlags() const { return IsEnabled() && m_iSepHeight != 0 ? UIFLAG_SETCURSOR : 0; }

void CVerticalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  StackItems(true);
}

void CVerticalLayoutUI::SetSepHeight(int height) { m_iSepHeight = height; }
int CVerticalLayoutUI::GetSepHeight() const { return m_iSepHeight; }
void CVerticalLayoutUI::SetSepImmMode(bool immediately) { m_bImmMode = immediately; }
bool CVerticalLayoutUI::IsSepImmMode() const { return m_bImmMode; }

void CVerticalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"sepheight")) SetSepHeight(_wtoi(value));
  else if (Same(name, L"dpi_sepheight")) SetSepHeight(Scale(_wtoi(value)));
  else if (Same(name, L"sepimm")) SetSepImmMode(ParseBool(value));
  else CContainerUI::SetAttribute(name, value);
}

RECT CVerticalLayoutUI::GetThumbRect(bool useNew) const {
  const RECT& r = useNew ? m_rcNewPos : m_rcItem;
  if (m_iSepHeight >= 0) return RECT{r.left, r.bottom - m_iSepHeight, r.right, r.bottom};
  return RECT{r.left, r.top, r.right, r.top - m_iSepHeight};
}

void CVerticalLayoutUI::DoEvent(TEventUI& event) {
  if (m_iSepHeight != 0) {
    SeparatorDrag drag{this, true, m_iSepHeight, m_bImmMode, m_uButtonState, m_ptLastMouse, m_rcNewPos};
    if (drag.Handle(event, GetThumbRect(false))) return;
  }
  CContainerUI::DoEvent(event);
}

void CVerticalLayoutUI::DoPostPaint(HDC hDC, const RECT&) {
  if ((m_uButtonState & UISTATE_CAPTURED) && !m_bImmMode)
    CRenderEngine::DrawColor(hDC, GetThumbRect(true), 0xAA000000);
}

// --- horizontal -----------------------------------------------------------

CHorizontalLayoutUI::CHorizontalLayoutUI() = default;
LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }
LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR name) {
  return Same(name, L"HorizontalLayout") ? this : CContainerUI::GetInterface(name);
}
UINT CHorizontalLayoutUI::GetControlFlags() const { return IsEnabled() && m_iSepWidth != 0 ? UIFLAG_SETCURSOR : 0; }

void CHorizontalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  StackItems(false);
}

void CHorizontalLayoutUI::SetSepWidth(int width) { m_iSepWidth = width; }
int CHorizontalLayoutUI::GetSepWidth() const { return m_iSepWidth; }
void CHorizontalLayoutUI::SetSepImmMode(bool immediately) { m_bImmMode = immediately; }
bool CHorizontalLayoutUI::IsSepImmMode() const { return m_bImmMode; }

void CHorizontalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"sepwidth")) SetSepWidth(_wtoi(value));
  else if (Same(name, L"dpi_sepwidth")) SetSepWidth(Scale(_wtoi(value)));
  else if (Same(name, L"sepimm")) SetSepImmMode(ParseBool(value));
  else CContainerUI::SetAttribute(name, value);
}

RECT CHorizontalLayoutUI::GetThumbRect(bool useNew) const {
  const RECT& r = useNew ? m_rcNewPos : m_rcItem;
  if (m_iSepWidth >= 0) return RECT{r.right - m_iSepWidth, r.top, r.right, r.bottom};
  return RECT{r.left, r.top, r.left - m_iSepWidth, r.bottom};
}

void CHorizontalLayoutUI::DoEvent(TEventUI& event) {
  if (m_iSepWidth != 0) {
    SeparatorDrag drag{this, false, m_iSepWidth, m_bImmMode, m_uButtonState, m_ptLastMouse, m_rcNewPos};
    if (drag.Handle(event, GetThumbRect(false))) return;
  }
  CContainerUI::DoEvent(event);
}

void CHorizontalLayoutUI::DoPostPaint(HDC hDC, const RECT&) {
  if ((m_uButtonState & UISTATE_CAPTURED) && !m_bImmMode)
    CRenderEngine::DrawColor(hDC, GetThumbRect(true), 0xAA000000);
}

// --- tab ------------------------------------------------------------------

CTabLayoutUI::CTabLayoutUI() = default;
LPCTSTR CTabLayoutUI::GetClass() const { return L"TabLayoutUI"; }
LPVOID CTabLayoutUI::GetInterface(LPCTSTR name) {
  return Same(name, L"TabLayout") ? this : CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) {
  return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  if (m_iCurSel == -1 && control->IsVisible()) {
    m_iCurSel = GetItemIndex(control);
  } else {
    if (index <= m_iCurSel && m_iCurSel >= 0 && GetItemAt(m_iCurSel) != control) ++m_iCurSel;
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int at = GetItemIndex(control);
  if (at < 0) return false;
  if (!CContainerUI::Remove(control, doNotDestroy)) return false;
  if (m_iCurSel == at) {
    m_iCurSel = -1;
    if (GetCount() > 0) SelectItem(std::min(at, GetCount() - 1));
    else NeedParentUpdate();
  } else if (m_iCurSel > at) {
    --m_iCurSel;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
  NeedParentUpdate();
}

int CTabLayoutUI::GetCurSel() const { return m_iCurSel; }

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == m_iCurSel) return true;
  const int old = m_iCurSel;
  m_iCurSel = index;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* c = GetItemAt(i);
    c->SetVisible(i == index);
  }
  NeedParentUpdate();
  if (m_pManager) {
    m_pManager->SetNextTabControl();
    m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, WPARAM(m_iCurSel), LPARAM(old));
  }
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control) {
  const int at = GetItemIndex(control);
  return at >= 0 && SelectItem(at);
}

void CTabLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  rc = Inner(m_rcItem, m_rcInset);
  for (CControlUI* c : m_items) {
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) {
      SetFloatPos(GetItemIndex(c));
      continue;
    }
    const RECT pad = c->GetPadding();
    RECT child{rc.left + pad.left, rc.top + pad.top, rc.right - pad.right, rc.bottom - pad.bottom};
    const SIZE sz = c->EstimateSize(SIZE{child.right - child.left, child.bottom - child.top});
    if (sz.cx > 0) child.right = child.left + std::clamp<LONG>(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
    if (sz.cy > 0) child.bottom = child.top + std::clamp<LONG>(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
    c->SetPos(child, false);
  }
}

void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"selectedid")) SelectItem(_wtoi(value));
  else CContainerUI::SetAttribute(name, value);
}

// --- child layout ---------------------------------------------------------

CChildLayoutUI::CChildLayoutUI() = default;
LPCTSTR CChildLayoutUI::GetClass() const { return L"ChildLayoutUI"; }
LPVOID CChildLayoutUI::GetInterface(LPCTSTR name) {
  return Same(name, L"ChildLayout") ? this : CContainerUI::GetInterface(name);
}

void CChildLayoutUI::Init() {
  if (!m_pstrXMLFile.IsEmpty() && GetCount() == 0) {
    CDialogBuilder builder;
    CControlUI* child = builder.Create(m_pstrXMLFile, nullptr, m_pCallback, m_pManager, this);
    if (child) Add(child);
  }
  CContainerUI::Init();
}

void CChildLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"xmlfile")) SetChildLayoutXML(value);
  else CContainerUI::SetAttribute(name, value);
}

void CChildLayoutUI::SetChildLayoutXML(LPCTSTR xmlFile) { m_pstrXMLFile = xmlFile; }
CDuiString CChildLayoutUI::GetChildLayoutXML() const { return m_pstrXMLFile; }
void CChildLayoutUI::SetBuilderCallback(IDialogBuilderCallback* callback) { m_pCallback = callback; }

}  // namespace DuiLib
