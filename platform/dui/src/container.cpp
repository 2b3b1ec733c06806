// Containers: children, inset, scroll bars, finding.
#include "dui/UIContainer.h"

#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "internal.h"

namespace DuiLib {

using detail::Same;

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
  m_bDelayedDestroy = false;
  RemoveAll();
  delete m_pVerticalScrollBar;
  delete m_pHorizontalScrollBar;
}

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }
LPVOID CContainerUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"IContainer")) return static_cast<IContainerUI*>(this);
  if (Same(name, L"Container")) return static_cast<CContainerUI*>(this);
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)] : nullptr;
}
int CContainerUI::GetItemIndex(CControlUI* control) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i] == control) return int(i);
  return -1;
}
bool CContainerUI::SetItemIndex(CControlUI* control, int newIndex) {
  const int at = GetItemIndex(control);
  if (at < 0 || newIndex < 0 || newIndex >= int(m_items.size())) return false;
  m_items.erase(m_items.begin() + at);
  m_items.insert(m_items.begin() + newIndex, control);
  NeedUpdate();
  return true;
}
int CContainerUI::GetCount() const { return int(m_items.size()); }

bool CContainerUI::Add(CControlUI* control) {
  return AddAt(control, int(m_items.size()));
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (!control || index < 0 || index > int(m_items.size())) return false;
  if (m_pManager) m_pManager->InitControls(control, this);
  else control->SetManager(nullptr, this, false);
  if (IsVisible()) NeedUpdate();
  m_items.insert(m_items.begin() + index, control);
  return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int at = GetItemIndex(control);
  if (at < 0) return false;
  return RemoveAt(at, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
  CControlUI* control = GetItemAt(index);
  if (!control) return false;
  m_items.erase(m_items.begin() + index);
  if (m_pManager) m_pManager->ReapObjects(control);
  NeedUpdate();
  if (!doNotDestroy && m_bAutoDestroy) {
    if (m_bDelayedDestroy && m_pManager) m_pManager->AddDelayedCleanup(control);
    else delete control;
  }
  return true;
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  items.swap(m_items);
  for (CControlUI* c : items) {
    if (m_pManager) m_pManager->ReapObjects(c);
    if (!m_bAutoDestroy) continue;
    if (m_bDelayedDestroy && m_pManager) m_pManager->AddDelayedCleanup(c);
    else delete c;
  }
  NeedUpdate();
}

void CContainerUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  if (event.Type == UIEVENT_SCROLLWHEEL) {
    const bool down = LOWORD(event.wParam) == SB_LINEDOWN;
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() && m_pVerticalScrollBar->IsEnabled()) {
      down ? LineDown() : LineUp();
      return;
    }
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() && m_pHorizontalScrollBar->IsEnabled()) {
      down ? LineRight() : LineLeft();
      return;
    }
  }
  CControlUI::DoEvent(event);
}

void CContainerUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  CControlUI::SetVisible(visible);
  for (CControlUI* c : m_items) c->SetInternVisible(IsVisible());
}
void CContainerUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  if (m_items.empty()) return;
  for (CControlUI* c : m_items) c->SetInternVisible(IsVisible());
}
void CContainerUI::SetMouseEnabled(bool enable) {
  if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetMouseEnabled(enable);
  if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetMouseEnabled(enable);
  CControlUI::SetMouseEnabled(enable);
}

RECT CContainerUI::GetInset() const { return m_rcInset; }
void CContainerUI::SetInset(RECT inset) {
  m_rcInset = inset;
  NeedUpdate();
}
void CContainerUI::SetInset_DPI(RECT inset) {
  SetInset(RECT{Scale(inset.left), Scale(inset.top), Scale(inset.right), Scale(inset.bottom)});
}
int CContainerUI::GetChildPadding() const { return m_iChildPadding; }
void CContainerUI::SetChildPadding(int padding) {
  m_iChildPadding = padding;
  NeedUpdate();
}
bool CContainerUI::IsAutoDestroy() const { return m_bAutoDestroy; }
void CContainerUI::SetAutoDestroy(bool autoDestroy) { m_bAutoDestroy = autoDestroy; }
bool CContainerUI::IsDelayedDestroy() const { return m_bDelayedDestroy; }
void CContainerUI::SetDelayedDestroy(bool delayed) { m_bDelayedDestroy = delayed; }
bool CContainerUI::IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
void CContainerUI::SetMouseChildEnabled(bool enable) { m_bMouseChildEnabled = enable; }

int CContainerUI::FindSelectable(int index, bool forward) const {
  const int n = int(m_items.size());
  if (n == 0) return -1;
  index = std::clamp(index, 0, n - 1);
  for (int i = index; forward ? i < n : i >= 0; i += forward ? 1 : -1) {
    CControlUI* c = m_items[size_t(i)];
    if (c->IsVisible() && c->IsEnabled()) return i;
  }
  return -1;
}

void CContainerUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  if (m_items.empty()) return;
  RECT inner{rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right,
             rc.bottom - m_rcInset.bottom};
  for (size_t i = 0; i < m_items.size(); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) SetFloatPos(int(i));
    else c->SetPos(inner, false);
  }
}

void CContainerUI::SetFloatPos(int index) {
  CControlUI* c = GetItemAt(index);
  if (!c || !c->IsVisible() || !c->IsFloat()) return;
  const SIZE xy = c->GetFixedXY();
  SIZE sz{c->GetFixedWidth(), c->GetFixedHeight()};
  const RECT inner{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
                   m_rcItem.bottom - m_rcInset.bottom};
  if (sz.cx == 0) sz.cx = inner.right - inner.left - xy.cx;
  if (sz.cy == 0) sz.cy = inner.bottom - inner.top - xy.cy;
  sz.cx = std::clamp<LONG>(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
  sz.cy = std::clamp<LONG>(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
  const RECT rc{inner.left + xy.cx, inner.top + xy.cy, inner.left + xy.cx + sz.cx, inner.top + xy.cy + sz.cy};
  c->SetPos(rc, false);
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT rcTemp;
  if (!detail::Intersect(&rcTemp, rcPaint, m_rcItem)) return;
  CRenderClip clip;
  CRenderClip::GenerateClip(hDC, rcTemp, clip);
  m_rcPaint = rcTemp;
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintText(hDC);

  if (!m_items.empty()) {
    RECT inner{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
               m_rcItem.bottom - m_rcInset.bottom};
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) inner.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
      inner.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    RECT childArea;
    if (detail::Intersect(&childArea, rcTemp, inner)) {
      CRenderClip childClip;
      CRenderClip::GenerateClip(hDC, childArea, childClip);
      for (CControlUI* c : m_items) {
        if (!c->IsVisible() || c->IsFloat()) continue;
        RECT r;
        if (!detail::Intersect(&r, rcPaint, c->GetPos())) continue;
        if (!detail::Intersect(&r, childArea, c->GetPos())) continue;
        c->DoPaint(hDC, rcPaint);
      }
    }
    // Float children may overlap the inset.
    for (CControlUI* c : m_items) {
      if (!c->IsVisible() || !c->IsFloat()) continue;
      RECT r;
      if (!detail::Intersect(&r, rcPaint, c->GetPos())) continue;
      c->DoPaint(hDC, rcTemp);
    }
  }
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) m_pHorizontalScrollBar->DoPaint(hDC, rcPaint);
  m_rcPaint = rcTemp;
  PaintBorder(hDC);
}

void CContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return Same(name, n); };
  if (is(L"inset")) SetInset(ParseRect(value));
  else if (is(L"dpi_inset")) SetInset_DPI(ParseRect(value));
  else if (is(L"mousechild")) SetMouseChildEnabled(ParseBool(value));
  else if (is(L"vscrollbar")) EnableScrollBar(ParseBool(value), GetHorizontalScrollBar() != nullptr);
  else if (is(L"vscrollbarstyle")) {
    EnableScrollBar(true, GetHorizontalScrollBar() != nullptr);
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->ApplyAttributeList(value);
  } else if (is(L"hscrollbar")) EnableScrollBar(GetVerticalScrollBar() != nullptr, ParseBool(value));
  else if (is(L"hscrollbarstyle")) {
    EnableScrollBar(GetVerticalScrollBar() != nullptr, true);
    if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->ApplyAttributeList(value);
  } else if (is(L"childpadding")) SetChildPadding(_wtoi(value));
  else if (is(L"dpi_childpadding")) SetChildPadding(Scale(_wtoi(value)));
  else if (is(L"scrollstepsize")) SetScrollStepSize(_wtoi(value));
  else if (is(L"dpi_scrollstepsize")) SetScrollStepSize(Scale(_wtoi(value)));
  else if (is(L"autodestroy")) SetAutoDestroy(ParseBool(value));
  else if (is(L"delayeddestroy")) SetDelayedDestroy(ParseBool(value));
  else if (is(L"hotbkcolor")) SetHotBkColor(ParseColor(value));
  else CControlUI::SetAttribute(name, value);
}

void CContainerUI::SetHotBkColor(DWORD color) {
  if (m_dwHotBkColor == color) return;
  m_dwHotBkColor = color;
  if (IsHot()) Invalidate();
}

bool CContainerUI::IsHot() const {
  if (!m_pManager || !IsEnabled()) return false;
  for (const CControlUI* c = m_pManager->GetHover(); c; c = c->GetParent())
    if (c == this) return true;
  return false;
}

void CContainerUI::PaintBkColor(HDC hDC) {
  if (m_dwHotBkColor != 0 && IsHot()) {
    CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwHotBkColor));
    return;
  }
  CControlUI::PaintBkColor(hDC);
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (CControlUI* c : m_items) c->SetManager(manager, this, init);
  if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetManager(manager, this, init);
  if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
  if ((flags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) && !detail::Contains(m_rcItem, *static_cast<POINT*>(data))) return nullptr;
  if ((flags & UIFIND_UPDATETEST) && proc(this, data)) return nullptr;

  if (flags & UIFIND_ME_FIRST) {
    if ((flags & UIFIND_HITTEST) == 0 || IsMouseEnabled())
      if (CControlUI* c = proc(this, data)) return c;
  }
  if (m_pVerticalScrollBar)
    if (CControlUI* c = m_pVerticalScrollBar->FindControl(proc, data, flags)) return c;
  if (m_pHorizontalScrollBar)
    if (CControlUI* c = m_pHorizontalScrollBar->FindControl(proc, data, flags)) return c;
  if ((flags & UIFIND_HITTEST) == 0 || m_bMouseChildEnabled) {
    if (flags & UIFIND_TOP_FIRST) {
      for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (CControlUI* c = (*it)->FindControl(proc, data, flags)) {
          if ((flags & UIFIND_HITTEST) && !c->IsFloat() &&
              !detail::Contains(RECT{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top,
                                     m_rcItem.right - m_rcInset.right, m_rcItem.bottom - m_rcInset.bottom},
                                *static_cast<POINT*>(data)))
            continue;
          return c;
        }
    } else {
      for (CControlUI* item : m_items)
        if (CControlUI* c = item->FindControl(proc, data, flags)) return c;
    }
  }
  if ((flags & UIFIND_ME_FIRST) == 0 && ((flags & UIFIND_HITTEST) == 0 || IsMouseEnabled())) return proc(this, data);
  return nullptr;
}

namespace {
CControlUI* ByName(CControlUI* c, LPVOID data) {
  return Same(c->GetName(), static_cast<LPCTSTR>(data)) ? c : nullptr;
}
}  // namespace

CControlUI* CContainerUI::FindSubControl(LPCTSTR subControlName) {
  return FindControl(ByName, const_cast<LPTSTR>(subControlName), UIFIND_ALL);
}

bool CContainerUI::SetSubControlText(LPCTSTR subControlName, LPCTSTR text) {
  CControlUI* c = FindSubControl(subControlName);
  if (!c) return false;
  c->SetText(text);
  return true;
}

SIZE CContainerUI::GetScrollPos() const {
  SIZE sz{};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) sz.cy = m_pVerticalScrollBar->GetScrollPos();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) sz.cx = m_pHorizontalScrollBar->GetScrollPos();
  return sz;
}
SIZE CContainerUI::GetScrollRange() const {
  SIZE sz{};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) sz.cy = m_pVerticalScrollBar->GetScrollRange();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) sz.cx = m_pHorizontalScrollBar->GetScrollRange();
  return sz;
}

void CContainerUI::SetScrollPos(SIZE szPos) {
  int cx = 0, cy = 0;
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) {
    const int old = m_pVerticalScrollBar->GetScrollPos();
    m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    cy = m_pVerticalScrollBar->GetScrollPos() - old;
  }
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) {
    const int old = m_pHorizontalScrollBar->GetScrollPos();
    m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
    cx = m_pHorizontalScrollBar->GetScrollPos() - old;
  }
  if (cx == 0 && cy == 0) return;
  for (CControlUI* c : m_items) {
    if (!c->IsVisible() || c->IsFloat()) continue;
    RECT rc = c->GetPos();
    rc.left -= cx;
    rc.right -= cx;
    rc.top -= cy;
    rc.bottom -= cy;
    c->SetPos(rc, false);
  }
  Invalidate();
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL, WPARAM(cx), LPARAM(cy));
}

void CContainerUI::SetScrollStepSize(int size) {
  if (size > 0) m_nScrollStepSize = size;
}
int CContainerUI::GetScrollStepSize() const { return m_nScrollStepSize; }

namespace {
int LineStep(const CContainerUI* c, CPaintManagerUI* pm) {
  if (c->GetScrollStepSize() > 0) return c->GetScrollStepSize();
  int step = 8;
  if (pm && pm->GetDefaultFontInfo()) step = pm->GetDefaultFontInfo()->tm.tmHeight + 8;
  return step;
}
}  // namespace

void CContainerUI::LineUp() {
  SIZE p = GetScrollPos();
  p.cy -= LineStep(this, m_pManager);
  SetScrollPos(p);
}
void CContainerUI::LineDown() {
  SIZE p = GetScrollPos();
  p.cy += LineStep(this, m_pManager);
  SetScrollPos(p);
}
int CContainerUI::ViewExtent(bool horizontal) const {
  // The items' view: less the insets and the bar that runs across this axis.
  int extent = horizontal ? GetWidth() - m_rcInset.left - m_rcInset.right
                          : GetHeight() - m_rcInset.top - m_rcInset.bottom;
  if (CScrollBarUI* across = horizontal ? m_pVerticalScrollBar : m_pHorizontalScrollBar; across && across->IsVisible())
    extent -= horizontal ? across->GetFixedWidth() : across->GetFixedHeight();
  return std::max(extent, 1);
}

void CContainerUI::PageUp() {
  SIZE p = GetScrollPos();
  p.cy -= ViewExtent(false);
  SetScrollPos(p);
}
void CContainerUI::PageDown() {
  SIZE p = GetScrollPos();
  p.cy += ViewExtent(false);
  SetScrollPos(p);
}
void CContainerUI::HomeUp() {
  SIZE p = GetScrollPos();
  p.cy = 0;
  SetScrollPos(p);
}
void CContainerUI::EndDown() {
  SIZE p = GetScrollPos();
  p.cy = GetScrollRange().cy;
  SetScrollPos(p);
}
void CContainerUI::LineLeft() {
  SIZE p = GetScrollPos();
  p.cx -= LineStep(this, m_pManager);
  SetScrollPos(p);
}
void CContainerUI::LineRight() {
  SIZE p = GetScrollPos();
  p.cx += LineStep(this, m_pManager);
  SetScrollPos(p);
}
void CContainerUI::PageLeft() {
  SIZE p = GetScrollPos();
  p.cx -= ViewExtent(true);
  SetScrollPos(p);
}
void CContainerUI::PageRight() {
  SIZE p = GetScrollPos();
  p.cx += ViewExtent(true);
  SetScrollPos(p);
}
void CContainerUI::HomeLeft() {
  SIZE p = GetScrollPos();
  p.cx = 0;
  SetScrollPos(p);
}
void CContainerUI::EndRight() {
  SIZE p = GetScrollPos();
  p.cx = GetScrollRange().cx;
  SetScrollPos(p);
}

void CContainerUI::EnableScrollBar(bool enableVertical, bool enableHorizontal) {
  if (enableVertical && !m_pVerticalScrollBar) {
    m_pVerticalScrollBar = new CScrollBarUI;
    m_pVerticalScrollBar->SetOwner(this);
    m_pVerticalScrollBar->SetManager(m_pManager, nullptr, false);
    if (m_pManager)
      if (LPCTSTR def = m_pManager->GetDefaultAttributeList(L"VScrollBar")) m_pVerticalScrollBar->ApplyAttributeList(def);
  } else if (!enableVertical && m_pVerticalScrollBar) {
    delete m_pVerticalScrollBar;
    m_pVerticalScrollBar = nullptr;
  }
  if (enableHorizontal && !m_pHorizontalScrollBar) {
    m_pHorizontalScrollBar = new CScrollBarUI;
    m_pHorizontalScrollBar->SetHorizontal(true);
    m_pHorizontalScrollBar->SetOwner(this);
    m_pHorizontalScrollBar->SetManager(m_pManager, nullptr, false);
    if (m_pManager)
      if (LPCTSTR def = m_pManager->GetDefaultAttributeList(L"HScrollBar"))
        m_pHorizontalScrollBar->ApplyAttributeList(def);
  } else if (!enableHorizontal && m_pHorizontalScrollBar) {
    delete m_pHorizontalScrollBar;
    m_pHorizontalScrollBar = nullptr;
  }
  NeedUpdate();
}

CScrollBarUI* CContainerUI::GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }

namespace {
// A bar that appears or goes changes the room of the items: they are laid out once more (not again from
// inside that container's own pass, so two sizes that each need the other's bar cannot loop).
thread_local const CContainerUI* g_scrollRelayout = nullptr;
}  // namespace

void CContainerUI::ProcessScrollBar(RECT rc, int cxRequired, int cyRequired) {
  const bool hBefore = m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible();
  const bool vBefore = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible();
  if (m_pHorizontalScrollBar) {
    const int width = rc.right - rc.left;
    if (cxRequired > width && !m_pHorizontalScrollBar->IsVisible()) {
      m_pHorizontalScrollBar->SetVisible(true);
      m_pHorizontalScrollBar->SetScrollRange(cxRequired - width);
      m_pHorizontalScrollBar->SetScrollPos(0);
    } else if (cxRequired <= width && m_pHorizontalScrollBar->IsVisible()) {
      m_pHorizontalScrollBar->SetScrollPos(0);
      m_pHorizontalScrollBar->SetVisible(false);
    } else if (cxRequired > width) {
      m_pHorizontalScrollBar->SetScrollRange(cxRequired - width);
    }
    const int h = m_pHorizontalScrollBar->GetFixedHeight();
    m_pHorizontalScrollBar->SetPos(RECT{rc.left, rc.bottom, rc.right, rc.bottom + h}, false);
  }
  if (m_pVerticalScrollBar) {
    const int height = rc.bottom - rc.top;
    if (cyRequired > height) {
      m_pVerticalScrollBar->SetScrollRange(cyRequired - height);
      if (!m_pVerticalScrollBar->IsVisible()) {
        m_pVerticalScrollBar->SetVisible(true);
        m_pVerticalScrollBar->SetScrollPos(0);
      }
    } else if (m_pVerticalScrollBar->IsVisible()) {
      m_pVerticalScrollBar->SetScrollPos(0);
      m_pVerticalScrollBar->SetVisible(false);
    }
    const int w = m_pVerticalScrollBar->GetFixedWidth();
    m_pVerticalScrollBar->SetPos(RECT{rc.right, rc.top, rc.right + w, rc.bottom}, false);
  }
  const bool hAfter = m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible();
  const bool vAfter = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible();
  if ((hBefore != hAfter || vBefore != vAfter) && g_scrollRelayout != this) {
    const CContainerUI* outer = g_scrollRelayout;
    g_scrollRelayout = this;
    SetPos(m_rcItem, false);
    g_scrollRelayout = outer;
  }
}

}  // namespace DuiLib
