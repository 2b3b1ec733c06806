// The view manager's registry, routes, focus/capture/hover, timer and life. The window procedure and the
// paint cycle are in ViewManagerProc.cpp, the packaged messages in ViewManagerMessages.cpp.
#include "ViewManager.h"
#include "ElementRouting.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Palette.h"
#include "WorkspaceFrame.h"
#include "mfc/frame.h"
#include "win/clock.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"

IMPLEMENT_DYNAMIC(CViewManager, CView)

BEGIN_MESSAGE_MAP(CViewManager, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

std::wstring CViewManager::s_sCurrentObjectName;
std::wstring CViewManager::s_sCurrentObjectInfo;

namespace {

// Palette colours are 0xAARRGGBB; the view keeps a GDI colour.
COLORREF ArgbToColorRef(DWORD argb) { return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF); }

}  // namespace

CViewManager::CViewManager() {
  m_rgnUpdate.CreateRectRgn(0, 0, 0, 0);
  m_rgnBackground.CreateRectRgn(0, 0, 0, 0);
  m_rgnErase.CreateRectRgn(0, 0, 0, 0);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* palette = env ? dynamic_cast<CARPalette*>(env->m_pARPalette.p) : nullptr;
  m_crBackground = ArgbToColorRef(palette ? palette->GetColor(L"FrameLine") : 0xFFFFFFFFu);
  SetReleaseFlag(1);
}

CViewManager::~CViewManager() {
  ReleaseObject();
  m_spCapture.Release();
  m_spFocus.Release();
  m_spHover.Release();
  delete m_pPaintDC;
  if (m_pEraseDC) m_pEraseDC->Detach();
  delete m_pEraseDC;
}

CViewManager* CViewManager::FromEnvironment() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_hMainViewWnd) return nullptr;
  return dynamic_cast<CViewManager*>(CWnd::FromHandlePermanent(env->m_hMainViewWnd));
}

void CViewManager::SetReleaseFlag(int value) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return;
  CComPtr<CPackager<int>> flag(new CPackager<int>);
  flag->m_data = value;
  env->AccessContext(CONTEXT_FRAME_RELEASE_FLAG, CONTEXT_FRAME_RELEASE_FLAG, __FILE__, __LINE__, flag);
}

// ---- registry ----

int CViewManager::AddContainer(CElementContainer* element) {
  if (!element || !element->GetContainerName()) return 0;
  const std::wstring name = element->GetContainerName();
  if (m_names.count(name)) return 0;
  m_names[name] = element->GetID();
  if (m_elements.count(element->GetID())) return 0;
  m_elements[element->GetID()] = element;
  RefreshMessageRouterLayer();
  return 1;
}

int CViewManager::AddWndContainer(void* containerWnd, CElementContainer* element) {
  if (!element || !element->GetContainerName()) return 0;
  const std::wstring name = element->GetContainerName();
  if (m_names.count(name)) return 0;
  m_names[name] = element->GetID();
  if (m_wndElements.count(element->GetID())) return 0;
  m_wndElements[element->GetID()] = element;
  if (m_containerWnds.count(element->GetID())) return 0;
  auto* window = dynamic_cast<CElementContainerWnd*>(static_cast<CWnd*>(containerWnd));
  if (!window) return 1;
  m_containerWnds[element->GetID()] = window;
  m_wndsByKind[window->GetKind()] = window;
  return 1;
}

int CViewManager::FindContainer(DWORD id, CElementContainer** out) {
  if (!out || *out || m_elements.empty()) return 0;
  auto it = m_elements.find(id);
  if (it == m_elements.end()) {
    it = m_wndElements.find(id);
    if (it == m_wndElements.end()) return 0;
  }
  if (it->second->IsReleased()) {
    Forget(it->second);
    return 0;
  }
  *out = it->second;
  (*out)->AddRef();
  return 1;
}

int CViewManager::FindWndContainer(DWORD id, CElementContainer** out) {
  if (!out || *out || m_wndElements.empty()) return 0;
  auto it = m_wndElements.find(id);
  if (it == m_wndElements.end()) return 0;
  *out = it->second;
  (*out)->AddRef();
  return 1;
}

DWORD CViewManager::GetContainerIDByName(const wchar_t* name) const {
  if (!name) return 0;
  auto it = m_names.find(name);
  return it == m_names.end() ? 0 : it->second;
}

CElementContainerWnd* CViewManager::GetContainerWnd(DWORD id) const {
  auto it = m_containerWnds.find(id);
  return it == m_containerWnds.end() ? nullptr : it->second;
}

CElementContainerWnd* CViewManager::GetContainerWnd(const wchar_t* name) const {
  const DWORD id = GetContainerIDByName(name);
  return id ? GetContainerWnd(id) : nullptr;
}

CElementContainerWnd* CViewManager::GetContainerWndByType(int kind) const {
  auto it = m_wndsByKind.find(kind);
  return it == m_wndsByKind.end() ? nullptr : it->second;
}

int CViewManager::ActivateContainer(DWORD id, BOOL show) {
  CComPtr<CElementContainer> element;
  if (!FindContainer(id, &element)) return 0;
  return element->Show(show, FALSE);
}

int CViewManager::ActivateContainer(const wchar_t* name, BOOL show) {
  return ActivateContainer(GetContainerIDByName(name), show);
}

int CViewManager::MoveContainer(DWORD id, const RECT* rc) {
  CComPtr<CElementContainer> element;
  if (!FindContainer(id, &element)) return 0;
  if (!element->IsActive()) return 1;
  return element->MoveContainer(rc);
}

int CViewManager::MoveContainer(const wchar_t* name, const RECT* rc) {
  return MoveContainer(GetContainerIDByName(name), rc);
}

void CViewManager::Forget(CElementContainer* element) {
  CComPtr<CElementContainer> keep = element;
  windowry::RemoveFromAllRoutes(m_routes, element);
  std::erase_if(m_names, [&](const auto& entry) { return entry.second == element->GetID(); });
  m_elements.erase(element->GetID());
  m_wndElements.erase(element->GetID());
  m_containerWnds.erase(element->GetID());
  if (m_spHover == element) m_spHover.Release();
  if (m_spFocus == element) m_spFocus.Release();
  if (m_spCapture == element) ReleaseCaptureObject();
  m_bBackgroundDirty = 1;
}

// ---- routes ----

int CViewManager::RegisterMessageAdapter(UINT message, CElementContainer* element) {
  return element ? windowry::AddToRoute(m_routes, message, element) : 0;
}

int CViewManager::UnregisterMessageAdapter(UINT message, CElementContainer* element) {
  return windowry::RemoveFromRoute(m_routes, message, element);
}

int CViewManager::UnregisterContainerAllMessage(DWORD id) {
  CComPtr<CElementContainer> found;
  if (m_routes.empty() || !FindContainer(id, &found)) return 0;
  windowry::RemoveFromAllRoutes(m_routes, found);
  return 1;
}

int CViewManager::RegisterTimer(DWORD, CElementContainer* element) {
  // One 100 ms window timer serves every element timer; its id is this object's address.
  if (m_nTimerUsers++ == 0 && m_hWnd) m_nTimerId = SetTimer(reinterpret_cast<UINT_PTR>(this), 100, nullptr);
  return RegisterMessageAdapter(WM_TIMER, element) ? 1 : 0;
}

int CViewManager::UnregisterTimer(CElementContainer* element) {
  if (m_nTimerUsers > 0 && --m_nTimerUsers == 0 && m_hWnd && m_nTimerId) {
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
  }
  return UnregisterMessageAdapter(WM_TIMER, element);
}

int CViewManager::RefreshMessageRouterLayer() {
  // A change count, not a tick: two changes within one millisecond must both re-sort. 0 is "unsorted".
  if (++m_dwLayerStamp == 0) m_dwLayerStamp = 1;
  return 1;
}

// ---- focus, capture, hover ----

int CViewManager::SetFocusObject(CElementContainer* element) {
  if (m_hWnd) ::SetFocus(m_hWnd);
  if (m_spFocus.p == element) return 1;
  CComPtr<CElementContainer> old = m_spFocus;
  m_spFocus = element;
  if (old) DeliverSetFocus(old, FALSE);
  if (element) DeliverSetFocus(element, TRUE);
  return 1;
}

int CViewManager::SetCaptureObject(CElementContainer* element) {
  m_spCapture = element;
  if (m_hWnd) ::SetCapture(m_hWnd);
  return 1;
}

int CViewManager::ReleaseCaptureObject() {
  m_spCapture.Release();
  ::ReleaseCapture();
  return 1;
}

int CViewManager::SetHoverObject(CElementContainer* element) {
  if (m_spHover.p == element) return 1;
  // Moving from a child onto its parent is no leave: the mouse is still over the parent.
  if (m_spHover && (!element || m_spHover->GetParentID() != element->GetID()))
    PostMouseLeave(m_spHover, 0, 0);
  m_spHover = element;
  return 1;
}

void CViewManager::PostMouseLeave(CElementContainer* element, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd) PostExDataMessage(m_hWnd, element->GetID(), WM_MOUSELEAVE, wParam, lParam);
}

// ---- window and life ----

CWorkspaceFrame* CViewManager::GetWorkspaceFrame() const {
  return m_hWnd ? dynamic_cast<CWorkspaceFrame*>(GetParentFrame()) : nullptr;
}

int CViewManager::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (env) env->m_hMainViewWnd = m_hWnd;
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
  SetWindowText(L"MainView");
  if (env && env->m_hMainFrameWnd && ::IsWindow(env->m_hMainFrameWnd))
    ::PostMessage(env->m_hMainFrameWnd, WM_MAIN_VIEW_CREATED, 0, 0);
  return 0;
}

void CViewManager::OnDestroy() {
  ReleaseObject();
  if (m_nTimerId) {
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
  }
  CView::OnDestroy();
  // The slot must not name a window that is gone.
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (env && env->m_hMainViewWnd == m_hWnd) env->m_hMainViewWnd = nullptr;
}

void CViewManager::OnTimer(UINT_PTR id) {
  if (id == kDelayPaintTimer) {
    KillTimer(kDelayPaintTimer);
    Invalidate(TRUE);
  }
  Default();
}

BOOL CViewManager::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<LONG>(WS_BORDER);
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return CView::PreCreateWindow(cs);
}

int CViewManager::IsActiveWindow() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  return main && m_hWnd && main->MDIGetActive() == GetParentFrame() ? 1 : 0;
}

int CViewManager::ReleaseObject() {
  m_routes.clear();
  for (auto& [id, element] : m_elements)
    if (element && !element->IsReleased()) element->ReleaseObject();
  m_wndElements.clear();
  m_elements.clear();
  m_names.clear();
  SetReleaseFlag(0);
  CExDataStore::ViewStore().Clear();
  m_spHover.Release();
  m_spFocus.Release();
  m_spCapture.Release();
  m_wndsByKind.clear();
  return 1;
}

// ---- current object ----

int CViewManager::SetCurrentObject(IUnknown* object, const wchar_t* info) {
  if (!object) return 0;
  // Set before every element a message reaches: each class's name is worked out once.
  static std::unordered_map<std::type_index, std::wstring> names;
  const std::type_info& type = typeid(*object);
  auto it = names.find(type);
  if (it == names.end()) {
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && plain ? plain : type.name();
    std::free(plain);
    // Class names are ASCII identifiers: widened one byte to one character.
    it = names.emplace(type, std::wstring(name.begin(), name.end())).first;
  }
  s_sCurrentObjectName = it->second;
  if (info) {
    s_sCurrentObjectInfo = info;
  } else {
    s_sCurrentObjectInfo.clear();
  }
  return 1;
}

int CViewManager::SetCurrentObject(const wchar_t* name, const wchar_t* info) {
  s_sCurrentObjectName = name ? name : L"";
  s_sCurrentObjectInfo = info ? info : L"";
  return 1;
}

int CViewManager::SetCurrentObjectName(const wchar_t* name) {
  s_sCurrentObjectName = name ? name : L"";
  return 1;
}

int CViewManager::SetCurrentObjectInfo(const wchar_t* info) {
  s_sCurrentObjectInfo = info ? info : L"";
  return 1;
}
