// The virtual list: one view per visible slot, re-bound while scrolling, so
// the cost of a scroll does not grow with the number of rows.
#include "dui/DListEx.h"

#include <algorithm>

#include "dui/UIScrollBar.h"
#include "internal.h"

namespace DuiLib {

using detail::Same;

DListEx::DListEx() { EnableScrollBar(true, false); }

DListEx::~DListEx() {
  if (m_bNotifier && m_pManager) m_pManager->RemoveNotifier(this);
}

LPCTSTR DListEx::GetClass() const { return L"DListExUI"; }
LPVOID DListEx::GetInterface(LPCTSTR name) {
  if (Same(name, L"DListEx")) return this;
  return CVerticalLayoutUI::GetInterface(name);
}
UINT DListEx::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

int DListEx::GetItemCount() { return 0; }
CControlUI* DListEx::CreateItemView() { return nullptr; }
void DListEx::UpdateItemView(CControlUI*, int) {}

void DListEx::OnItemClick(int index) {
  SelectItem(index);
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK, WPARAM(index));
}
void DListEx::OnItemActivate(int index) {
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE, WPARAM(index));
}
void DListEx::OnItemDbClick(int index) {
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMDBCLICK, WPARAM(index));
  OnItemActivate(index);
}
void DListEx::OnItemRClick(int index) {
  if (m_pManager) m_pManager->SendNotify(this, L"itemrclick", WPARAM(index));
}
bool DListEx::DoAction(int) { return false; }
void DListEx::OnSkinChanged() { InvalidateList(); }

void DListEx::InvalidateList() {
  m_bRefill = true;
  NeedUpdate();
}

void DListEx::SetItemHeight(int height) {
  m_nItemHeight = std::max(0, height);
  InvalidateList();
}

int DListEx::GetItemHeight() const {
  if (m_nItemHeight > 0) return m_nItemHeight;
  if (m_views.empty()) return 0;
  CControlUI* v = m_views.front();
  if (v->GetFixedHeight() > 0) return v->GetFixedHeight();
  // A view without a fixed height: what it asks for across the list.
  return std::max<int>(0, v->EstimateSize(SIZE{GetWidth(), 0}).cy);
}

int DListEx::GetFirstVisibleIndex() const { return m_iFirst; }
int DListEx::GetVisibleCount() const { return m_nShown; }
int DListEx::GetHotItem() const { return m_iHot; }
int DListEx::GetCurSel() const { return m_iCurSel; }

RECT DListEx::ListArea() const {
  RECT rc{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
          m_rcItem.bottom - m_rcInset.bottom};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  return rc;
}

int DListEx::HitTestItem(POINT pt) const {
  const RECT rc = ListArea();
  const int h = GetItemHeight();
  if (h <= 0 || !detail::Contains(rc, pt)) return -1;
  const int scroll = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() ? m_pVerticalScrollBar->GetScrollPos() : 0;
  const int index = (pt.y - rc.top + scroll) / h;
  return index >= m_iFirst && index < m_iFirst + m_nShown ? index : -1;
}

CControlUI* DListEx::GetItemView(int index) const {
  if (index < m_iFirst || index >= m_iFirst + m_nShown) return nullptr;
  const size_t slot = size_t(index - m_iFirst);
  return slot < m_views.size() ? m_views[slot] : nullptr;
}

int DListEx::SlotOf(CControlUI* view) const {
  for (size_t k = 0; k < m_views.size(); ++k)
    if (m_views[k] == view) return int(k);
  return -1;
}

bool DListEx::SelectItem(int index) {
  if (index < -1 || index >= GetItemCount()) return false;
  if (index == m_iCurSel) return true;
  const int old = m_iCurSel;
  m_iCurSel = index;
  InvalidateList();
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, WPARAM(index), LPARAM(old));
  return true;
}

void DListEx::EnsureVisible(int index) {
  const int h = GetItemHeight();
  if (h <= 0 || index < 0 || index >= GetItemCount()) return;
  const RECT rc = ListArea();
  const int view = rc.bottom - rc.top;
  SIZE pos = GetScrollPos();
  if (index * h < pos.cy) pos.cy = index * h;
  else if ((index + 1) * h > pos.cy + view) pos.cy = (index + 1) * h - view;
  SetScrollPos(pos);
}

void DListEx::SetHot(int index) {
  if (index == m_iHot) return;
  if (CControlUI* v = GetItemView(m_iHot)) v->Invalidate();
  m_iHot = index;
  if (CControlUI* v = GetItemView(m_iHot)) v->Invalidate();
}

void DListEx::DoInit() {
  CVerticalLayoutUI::DoInit();
  if (m_pManager && !m_bNotifier) m_bNotifier = m_pManager->AddNotifier(this);
}

void DListEx::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  if (m_bNotifier && m_pManager && manager != m_pManager) {
    m_pManager->RemoveNotifier(this);
    m_bNotifier = false;
  }
  CVerticalLayoutUI::SetManager(manager, parent, init);
}

void DListEx::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  Arrange(m_bRefill);
}

void DListEx::Arrange(bool refill) {
  if (m_bArranging) return;
  m_bArranging = true;
  const int count = std::max(0, GetItemCount());
  if (m_views.empty() && count > 0) {
    if (CControlUI* v = CreateItemView()) {
      m_views.push_back(v);
      m_bound.push_back(-1);
      Add(v);
    }
  }
  const int h = GetItemHeight();
  RECT full{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
            m_rcItem.bottom - m_rcInset.bottom};
  const int height = std::max<int>(0, full.bottom - full.top);
  const long long total = h > 0 ? (long long)count * h : 0;
  RECT rc = full;
  if (m_pVerticalScrollBar && total > height) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  ProcessScrollBar(rc, 0, int(std::min<long long>(total, 0x7FFFFFFF)));
  const int scroll = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() ? m_pVerticalScrollBar->GetScrollPos() : 0;
  const int first = h > 0 ? std::min(scroll / h, count) : 0;
  const int offset = h > 0 ? scroll - first * h : 0;
  const int shown = h > 0 ? std::clamp((height + offset + h - 1) / h, 0, count - first) : 0;
  while (int(m_views.size()) < shown) {
    CControlUI* v = CreateItemView();
    if (!v) break;
    m_views.push_back(v);
    m_bound.push_back(-1);
    Add(v);
  }
  // Rows are not keyed here: after the count changes the old index may
  // name another row, so the current row is dropped.
  if (count != m_nLastCount || m_iCurSel >= count) m_iCurSel = -1;
  m_nLastCount = count;
  if (m_iHot >= count) m_iHot = -1;
  m_iFirst = first;
  m_nShown = std::min<int>(shown, int(m_views.size()));
  for (size_t k = 0; k < m_views.size(); ++k) {
    CControlUI* v = m_views[k];
    if (int(k) < m_nShown) {
      const int index = first + int(k);
      v->SetInternVisible(true);
      if (refill || m_bound[k] != index) {
        m_bound[k] = index;
        UpdateItemView(v, index);
      }
      const int top = rc.top - offset + int(k) * h;
      v->SetPos(RECT{rc.left, top, rc.right, top + h}, false);
    } else {
      m_bound[k] = -1;
      v->SetInternVisible(false);
    }
  }
  m_bRefill = false;
  m_bArranging = false;
}

void DListEx::SetScrollPos(SIZE szPos) {
  if (!m_pVerticalScrollBar || !m_pVerticalScrollBar->IsVisible()) return;
  const int old = m_pVerticalScrollBar->GetScrollPos();
  m_pVerticalScrollBar->SetScrollPos(szPos.cy);
  const int now = m_pVerticalScrollBar->GetScrollPos();
  if (now == old) return;
  Arrange(false);
  Invalidate();
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL, 0, LPARAM(now - old));
}

namespace {
int Step(const DListEx* l) {
  const int step = l->GetScrollStepSize() > 0 ? l->GetScrollStepSize() : l->GetItemHeight();
  return std::max(step, 1);
}
}  // namespace

void DListEx::LineUp() {
  SIZE p = GetScrollPos();
  p.cy -= Step(this);
  SetScrollPos(p);
}
void DListEx::LineDown() {
  SIZE p = GetScrollPos();
  p.cy += Step(this);
  SetScrollPos(p);
}
void DListEx::PageUp() {
  const RECT rc = ListArea();
  const int h = std::max(GetItemHeight(), 1);
  SIZE p = GetScrollPos();
  p.cy -= std::max<int>((rc.bottom - rc.top) / h, 1) * h;
  SetScrollPos(p);
}
void DListEx::PageDown() {
  const RECT rc = ListArea();
  const int h = std::max(GetItemHeight(), 1);
  SIZE p = GetScrollPos();
  p.cy += std::max<int>((rc.bottom - rc.top) / h, 1) * h;
  SetScrollPos(p);
}

void DListEx::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_KEYDOWN:
      switch (event.chKey) {
        case VK_UP: LineUp(); return;
        case VK_DOWN: LineDown(); return;
        case VK_PRIOR: PageUp(); return;
        case VK_NEXT: PageDown(); return;
        case VK_HOME: HomeUp(); return;
        case VK_END: EndDown(); return;
        case VK_RETURN:
          if (m_iCurSel >= 0) OnItemActivate(m_iCurSel);
          return;
        default: break;
      }
      break;
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        SetFocus();
        m_iPressed = HitTestItem(event.ptMouse);
      }
      return;
    case UIEVENT_BUTTONUP: {
      const int index = HitTestItem(event.ptMouse);
      const int pressed = m_iPressed;
      m_iPressed = -1;
      if (IsEnabled() && index >= 0 && index == pressed) OnItemClick(index);
      return;
    }
    case UIEVENT_DBLCLICK: {
      const int index = HitTestItem(event.ptMouse);
      if (IsEnabled() && index >= 0) OnItemDbClick(index);
      return;
    }
    case UIEVENT_RBUTTONDOWN: {
      if (!IsEnabled()) return;
      SetFocus();
      const int index = HitTestItem(event.ptMouse);
      if (index >= 0) OnItemRClick(index);
      return;
    }
    case UIEVENT_MOUSEMOVE:
      SetHot(HitTestItem(event.ptMouse));
      return;
    case UIEVENT_MOUSELEAVE:
      if (!m_pManager || !detail::Contains(m_rcItem, m_pManager->GetMousePos())) SetHot(-1);
      return;
    default:
      break;
  }
  CVerticalLayoutUI::DoEvent(event);
}

void DListEx::Notify(TNotifyUI& msg) {
  const int slot = SlotOf(msg.pSender);
  if (slot < 0 || slot >= m_nShown) return;
  const int index = m_bound[size_t(slot)];
  if (index < 0) return;
  // Row views that raise their own events (event="true") swallow the
  // button and leave events, so the list learns of them from here.
  if (msg.sType == DUI_MSGTYPE_CLICK) OnItemClick(index);
  else if (msg.sType == DUI_MSGTYPE_MOUSEENTER) SetHot(index);
  else if (msg.sType == DUI_MSGTYPE_MOUSELEAVE) {
    if (!m_pManager || HitTestItem(m_pManager->GetMousePos()) != index) SetHot(-1);
  }
}

}  // namespace DuiLib
