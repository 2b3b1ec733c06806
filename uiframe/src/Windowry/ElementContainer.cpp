#include "ElementContainer.h"
#include "WideText.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "gfx/afxgdi.h"
#include "mfc/dcwnd.h"
#include "mfc/wnd.h"
#include "win/clock.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/window.h"

namespace {

constexpr UINT kInitialMessages[] = {WM_SIZE, WM_ACTIVATE, WM_PAINT, WM_ERASEBKGND, WM_TIMER, WM_SIZING};

}  // namespace

struct CElementContainer::HeldDC {
  HWND hWnd = nullptr;
  CDC dc;
  POINT oldOrigin{};
  HRGN oldClip = nullptr;  // copy of the clip that was current, null when none was
  CRgn clip;
};

CElementContainer::CElementContainer() {
  for (UINT m : kInitialMessages) m_messages.set(m);
}

CElementContainer::CElementContainer(const CElementContainer& other) : CPropertyObject(other) { CopyFrom(other); }

CElementContainer& CElementContainer::operator=(const CElementContainer& other) {
  if (this != &other) {
    CPropertyObject::operator=(other);
    CopyFrom(other);
  }
  return *this;
}

void CElementContainer::CopyFrom(const CElementContainer& o) {
  m_dwID = o.m_dwID;
  m_size = o.m_size;
  m_pos = o.m_pos;
  m_hVMWnd = o.m_hVMWnd;
  delete[] m_pszName;
  m_pszName = CopyWideText(o.m_pszName);
  m_bWndContainer = o.m_bWndContainer;
  m_pParent = o.m_pParent;
  m_pContainerWnd = o.m_pContainerWnd;
  m_crBackground = o.m_crBackground;
  m_bShow = o.m_bShow;
  m_timers = o.m_timers;
  m_children = o.m_children;
  m_nLayer = o.m_nLayer;
  m_bDebugView = o.m_bDebugView;
  m_pRgn.reset();
  if (o.m_pRgn) {
    m_pRgn = std::make_unique<CRgn>();
    m_pRgn->CreateRectRgn(0, 0, 0, 0);
    m_pRgn->CopyRgn(o.m_pRgn.get());
  }
  m_messages = o.m_messages;
  m_bSkip = o.m_bSkip;
  m_bEmpty = o.m_bEmpty;
  m_bAcceptFocus = o.m_bAcceptFocus;
  m_bReleased = o.m_bReleased;
}

CElementContainer::~CElementContainer() {
  // A DC still held is the caller's fault, but its window DC must not outlive the element.
  if (m_pHeldDC) ReleaseDC();
  delete[] m_pszName;
}

// ---- host resolution ----

CElementHost* CElementContainer::GetViewManager() const {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_hMainViewWnd || !::IsWindow(env->m_hMainViewWnd)) return nullptr;
  auto* host = dynamic_cast<CElementHost*>(CWnd::FromHandlePermanent(env->m_hMainViewWnd));
  return host && host->IsViewManager() ? host : nullptr;
}

CElementHost* CElementContainer::GetHost() const {
  if (m_bWndContainer) return dynamic_cast<CElementHost*>(m_pContainerWnd);
  return GetViewManager();
}

HWND CElementContainer::GetVMWindow() const {
  if (m_bWndContainer) return m_pContainerWnd ? m_pContainerWnd->m_hWnd : nullptr;
  return m_hVMWnd;
}

// ---- lifecycle ----

int CElementContainer::InitObject(const wchar_t*, _CONTAINER_INFO* info) {
  if (!info || !info->pszName) return 0;
  m_hVMWnd = info->hHostWnd;
  m_size = {info->nWidth, info->nHeight};
  m_pos = {info->nLeft, info->nTop};
  m_dwID = CElementHost::MakeContainerID();
  m_pParent = info->pParent;
  m_bWndContainer = info->bWndContainer;
  if (!m_bWndContainer && m_pParent && m_pParent->CheckIsWndContainer()) m_bWndContainer = TRUE;
  m_pContainerWnd = info->pContainerWnd;
  if (m_bWndContainer && !m_pContainerWnd && m_pParent) m_pContainerWnd = m_pParent->GetWndContainer();
  if (info->bShow) m_bShow = TRUE;
  {
    CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(L"Style InitObject：");
    wchar_t line[512];
    std::swprintf(line, 512, L"%ls---%d", info->pszName, static_cast<int>(m_dwID));
    if (log) log->WriteLogLine(line, 20000);
  }
  ComputeEmpty();
  SetContainerName(info->pszName);
  m_crBackground = 0xFFFFFF;
  if (m_pParent) {
    m_pParent->AddChild(this);
    SetLayer(m_pParent->m_nLayer + 1);
  }
  return 1;
}

int CElementContainer::ReleaseObject() {
  if (!m_bReleased)
    for (auto& child : m_children) child->ReleaseObject();
  m_bShow = FALSE;
  PostMessageW(m_dwID, WM_SHOWWINDOW, 0, 0);
  if (!m_timers.empty()) {
    if (CElementHost* host = GetHost()) host->UnregisterTimer(this);
    m_timers.clear();
  }
  delete[] m_pszName;
  m_pszName = nullptr;
  m_pRgn.reset();
  m_children.clear();
  m_bReleased = TRUE;
  return 1;
}

int CElementContainer::SetDebugView(BOOL on) {
  m_bDebugView = on;
  for (auto& child : m_children) child->SetDebugView(on);
  return 1;
}

// ---- tree ----

int CElementContainer::AddChild(CElementContainer* child) {
  if (!child) return 0;
  m_children.emplace_back(child);
  child->m_pParent = this;
  if (CElementHost* vm = GetViewManager()) {
    if (m_bWndContainer) {
      vm->AddWndContainer(m_pContainerWnd, child);
      if (auto* wnd = dynamic_cast<CElementHost*>(m_pContainerWnd)) wnd->AddContainer(child);
    } else {
      vm->AddContainer(child);
    }
  } else if (m_bWndContainer) {
    if (auto* wnd = dynamic_cast<CElementHost*>(m_pContainerWnd)) wnd->AddContainer(child);
  }
  return 1;
}

int CElementContainer::RemoveChild(CElementContainer* child) {
  auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.p == child; });
  if (it == m_children.end()) {
    if (CElementHost* host = GetHost(); host && child) host->RemoveContainer(child->m_dwID);
    return 0;
  }
  m_children.erase(it);
  return 1;
}

CElementContainer* CElementContainer::GetTopContainer() const {
  const CElementContainer* e = this;
  while (e->m_pParent) e = e->m_pParent;
  return e == this ? nullptr : const_cast<CElementContainer*>(e);
}

int CElementContainer::CheckIsWndContainer() const {
  for (const CElementContainer* e = this; e; e = e->m_pParent)
    if (e->m_bWndContainer) return 1;
  return 0;
}

CWnd* CElementContainer::GetWndContainer() const {
  for (const CElementContainer* e = this; e; e = e->m_pParent)
    if (e->m_pContainerWnd) return e->m_pContainerWnd;
  return nullptr;
}

int CElementContainer::SetContainerName(const wchar_t* name) {
  if (!name) return 0;
  delete[] m_pszName;
  m_pszName = CopyWideText(name);
  return 1;
}

int CElementContainer::SetClientRect(SIZE size) {
  m_size = size;
  ComputeEmpty();
  return 1;
}

// ---- geometry ----

RECT* CElementContainer::GetContainerRect(RECT* rc) const {
  if (!rc) return nullptr;
  *rc = {m_pos.x, m_pos.y, m_pos.x + m_size.cx, m_pos.y + m_size.cy};
  return rc;
}

RECT* CElementContainer::GetDrawRect(RECT* rc) const {
  if (!rc) return nullptr;
  *rc = {0, 0, m_size.cx, m_size.cy};
  return rc;
}

POINT CElementContainer::GetViewOffset() const {
  POINT p{0, 0};
  for (const CElementContainer* e = this; e; e = e->m_pParent) p.x += e->m_pos.x, p.y += e->m_pos.y;
  return p;
}

POINT CElementContainer::GetContainerOffset() const {
  HWND host = m_bWndContainer ? CWnd::SafeHwnd(m_pContainerWnd) : m_hVMWnd;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  RECT a{}, b{};
  if (host) ::GetWindowRect(host, &a);
  if (env && env->m_hMainFrameWnd) ::GetWindowRect(env->m_hMainFrameWnd, &b);
  return {a.left - b.left, a.top - b.top};
}

POINT CElementContainer::GetMousePoint() const {
  CElementHost* host = GetHost();
  POINT p = host ? host->GetMousePoint() : POINT{0, 0};
  return {p.x - m_pos.x, p.y - m_pos.y};
}

int CElementContainer::MoveContainer(int x, int y, int width, int height) {
  InvalidContainerRect(TRUE, nullptr);
  PostMessageW(m_dwID, WM_SIZE, 0, MAKELPARAM(width, height));
  if (m_pParent) x += m_pParent->m_pos.x, y += m_pParent->m_pos.y;
  const int dx = x - m_pos.x, dy = y - m_pos.y;
  m_pos = {x, y};
  OffsetAllChilds(dx, dy);
  m_size = {width, height};
  if (CElementHost* host = GetHost()) host->RecalcLayout();
  ComputeEmpty();
  return InvalidContainerRect(TRUE, nullptr);
}

int CElementContainer::MoveContainer(const RECT* rc) {
  if (!rc) return 0;
  return MoveContainer(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
}

int CElementContainer::OffsetAllChilds(int dx, int dy) {
  for (auto& child : m_children) {
    child->m_pos.x += dx;
    child->m_pos.y += dy;
    child->OffsetAllChilds(dx, dy);
  }
  return 1;
}

int CElementContainer::IsEmptyContainer(int) {
  ComputeEmpty();
  return m_bEmpty;
}

int CElementContainer::FindEmptyParent() {
  for (CElementContainer* e = this; e; e = e->m_pParent)
    if (e->IsEmptyContainer()) return 1;
  return 0;
}

int CElementContainer::SetContainerRgn(CRgn* rgn) {
  m_pRgn = std::make_unique<CRgn>();
  m_pRgn->CreateRectRgn(0, 0, 0, 0);
  if (rgn && rgn->m_hObject) m_pRgn->CopyRgn(rgn);
  return 1;
}

// ---- visibility ----

int CElementContainer::Show(BOOL shown, BOOL synchronous) {
  m_bShow = shown;
  const WPARAM w = shown ? 1 : 0;
  if (!synchronous) return PostMessageW(m_dwID, WM_SHOWWINDOW, w, 0);
  return static_cast<int>(SendMessageW(m_dwID, WM_SHOWWINDOW, w, 0));
}

int CElementContainer::IsActive() const {
  for (const CElementContainer* e = this; e; e = e->m_pParent)
    if (!e->m_bShow) return 0;
  return 1;
}

int CElementContainer::SetLayer(UINT layer) {
  m_nLayer = layer;
  InvalidContainerRect(TRUE, nullptr);
  if (CElementHost* host = GetHost()) host->RefreshMessageRouterLayer();
  return 1;
}

// ---- focus, capture ----

int CElementContainer::SetFocus() {
  if (!m_bAcceptFocus) return 0;
  CElementHost* host = GetHost();
  return host ? host->SetFocusObject(this) : 0;
}

int CElementContainer::IsFocus() const {
  CElementHost* host = GetHost();
  return host && host->GetFocusObject() == this ? 1 : 0;
}

int CElementContainer::SetCapture() {
  CElementHost* host = GetHost();
  return host ? host->SetCaptureObject(this) : 0;
}

int CElementContainer::ReleaseCapture() {
  CElementHost* host = GetHost();
  return host ? host->ReleaseCaptureObject() : 0;
}

// ---- painting ----

int CElementContainer::InvalidContainerRect(BOOL erase, const RECT* rc) {
  if (!m_bShow || !IsActive()) return 1;
  HWND target = m_bWndContainer ? CWnd::SafeHwnd(m_pContainerWnd) : m_hVMWnd;
  if (!m_hVMWnd && !target) return 1;
  if (!target) return 1;
  RECT area{};
  if (rc) {
    area = *rc;
    ::OffsetRect(&area, m_pos.x, m_pos.y);
  } else {
    GetContainerRect(&area);
  }
  return ::InvalidateRect(target, &area, erase);
}

int CElementContainer::UpdateContainer() {
  if (IsActive())
    if (CElementHost* host = GetHost()) host->SetUpdateWindowState(TRUE);
  return 1;
}

CDC* CElementContainer::GetDC() {
  if (m_pHeldDC) return nullptr;
  HWND target = m_bWndContainer ? CWnd::SafeHwnd(m_pContainerWnd) : m_hVMWnd;
  HDC hdc = target ? ::GetDC(target) : nullptr;
  if (!hdc) return nullptr;
  auto held = std::make_unique<HeldDC>();
  held->hWnd = target;
  held->dc.Attach(hdc);
  held->oldOrigin = held->dc.SetViewportOrg(m_pos.x, m_pos.y);
  HRGN current = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetClipRgn(hdc, current) == 1) {
    held->oldClip = current;
  } else {
    ::DeleteObject(current);
  }
  if (m_pRgn) {
    held->clip.CreateRectRgn(0, 0, 0, 0);
    held->clip.CopyRgn(m_pRgn.get());
  } else {
    held->clip.CreateRectRgn(m_pos.x, m_pos.y, m_pos.x + m_size.cx, m_pos.y + m_size.cy);
  }
  held->dc.SelectClipRgn(&held->clip);
  m_pHeldDC = std::move(held);
  return &m_pHeldDC->dc;
}

int CElementContainer::ReleaseDC() {
  if (!m_pHeldDC) return 0;
  std::unique_ptr<HeldDC> held = std::move(m_pHeldDC);
  ::SelectClipRgn(held->dc.m_hDC, held->oldClip);
  if (held->oldClip) ::DeleteObject(held->oldClip);
  held->clip.DeleteObject();
  held->dc.SetViewportOrg(held->oldOrigin);
  HDC hdc = held->dc.Detach();
  ::ReleaseDC(held->hWnd, hdc);
  return 1;
}

// Combines `target` with the element's outline: its own region, else its rectangle.
void CElementContainer::CombineOutline(HRGN target, const CElementContainer& e, int mode) {
  if (e.m_pRgn) {
    ::CombineRgn(target, target, *e.m_pRgn, mode);
    return;
  }
  RECT rc{};
  e.GetContainerRect(&rc);
  CRgn outline;
  outline.CreateRectRgnIndirect(&rc);
  ::CombineRgn(target, target, outline, mode);
}

int CElementContainer::GetDrawRgn(CRgn* rgn) {
  if (!rgn) return 0;
  if (!rgn->m_hObject) rgn->CreateRectRgn(0, 0, 0, 0);
  ::SetRectRgn(*rgn, 0, 0, 0, 0);
  CElementHost* host = GetHost();
  HRGN update = host ? host->GetUpdateRgnTemp() : nullptr;
  if (!update) return 0;
  RECT box{};
  if (m_pRgn) {
    m_pRgn->GetRgnBox(&box);
  } else {
    GetContainerRect(&box);
  }
  if (!::RectInRegion(update, &box)) return 0;
  CRgn boxRgn;
  boxRgn.CreateRectRgnIndirect(&box);
  ::CombineRgn(*rgn, boxRgn, update, RGN_AND);
  if (m_pParent) {
    for (CElementContainer* a = m_pParent; a; a = a->m_pParent)
      if (!a->m_bShow) return 0;
    CombineOutline(*rgn, *m_pParent, RGN_AND);
  }
  for (auto& child : m_children) {
    if (!child->m_bShow || !child->IsActive()) continue;
    CombineOutline(*rgn, *child, RGN_DIFF);
  }
  return 1;
}

int CElementContainer::DoPaint() {
  CRgn rgn;
  if (!GetDrawRgn(&rgn)) return 1;
  CElementHost* host = GetHost();
  CDC* dc = host ? host->GetPaintDC() : nullptr;
  if (!dc) return 1;
  dc->SelectClipRgn(&rgn);
  const POINT oldOrigin = dc->SetViewportOrg(m_pos.x, m_pos.y);
  const COLORREF oldBk = dc->SetBkColor(m_crBackground);
  // The host's paint DC is a CPaintDC of its WM_PAINT.
  const int result = OnPaint(static_cast<CPaintDC*>(dc));
  dc->SetBkColor(oldBk);
  dc->SelectClipRgn(nullptr);
  dc->SetViewportOrg(oldOrigin);
  return result;
}

int CElementContainer::DoEraseBackground(HDC) {
  CElementHost* host = GetHost();
  HRGN erase = host ? host->GetUpdateEraseRgnTemp() : nullptr;
  if (!erase) return 0;
  RECT rc{};
  GetContainerRect(&rc);
  if (!::RectInRegion(erase, &rc)) return 1;
  CDC* dc = host->GetEraseDC();
  if (!dc) return 1;
  CRgn clip;
  clip.CreateRectRgnIndirect(&rc);
  ::CombineRgn(clip, clip, erase, RGN_AND);
  dc->SelectClipRgn(&clip);
  const COLORREF oldBk = dc->SetBkColor(m_crBackground);
  if (!OnEraseBackground(dc)) dc->FillSolidRect(&rc, m_crBackground);
  dc->SetBkColor(oldBk);
  dc->SelectClipRgn(nullptr);
  return 1;
}
