#include "ElementContainerWnd.h"
#include "ElementRouting.h"

#include <algorithm>

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "Palette.h"
#include "win/clock.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

constexpr wchar_t kClassName[] = L"ContainerWnd_DC";
constexpr LRESULT kFail = static_cast<LRESULT>(static_cast<LONG>(0x80004005));

bool IsMouseMessage(UINT m) { return m >= 0x200 && m <= 0x20E; }

void RegisterWindowClass() {
  static const bool done = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kClassName;
    return ::RegisterClass(&wc) != 0;
  }();
  (void)done;
}

}  // namespace

CElementContainerWnd::CElementContainerWnd() : m_dwLayerStamp(::GetTickCount()) {
  RegisterWindowClass();
  m_rgnUpdate.CreateRectRgn(0, 0, 0, 0);
  m_rgnBackground.CreateRectRgn(0, 0, 0, 0);
  m_rgnErase.CreateRectRgn(0, 0, 0, 0);
}

CElementContainerWnd::~CElementContainerWnd() {
  ReleaseObject();
  m_bDestroying = 1;
  if (m_hWnd) CWnd::DestroyWindow();
  delete m_pPaintDC;
  delete m_pEraseDC;
}

BOOL CElementContainerWnd::CreateHost(CWnd* parent, const RECT& rc, UINT id) {
  const DWORD style = WS_VISIBLE | WS_CLIPCHILDREN | (parent ? WS_CHILD : WS_POPUP);
  return CreateEx(0, kClassName, L"", style, rc, parent, id);
}

// ---- registry ----

int CElementContainerWnd::AddContainer(CElementContainer* element) {
  if (!element || !element->GetContainerName()) return 0;
  const std::wstring name = element->GetContainerName();
  if (m_names.count(name)) return 0;
  m_names[name] = element->GetID();
  if (m_elements.count(element->GetID())) return 0;
  m_elements[element->GetID()] = element;
  m_dwLayerStamp = ::GetTickCount();
  m_bBackgroundDirty = 1;
  return 1;
}

int CElementContainerWnd::FindContainer(DWORD id, CElementContainer** out) {
  if (!out || *out) return 0;
  auto it = m_elements.find(id);
  if (it == m_elements.end() || !it->second) return 0;
  *out = it->second;
  (*out)->AddRef();
  return 1;
}

DWORD CElementContainerWnd::GetContainerIDByName(const wchar_t* name) const {
  if (!name) return 0;
  auto it = m_names.find(name);
  return it == m_names.end() ? 0 : it->second;
}

int CElementContainerWnd::ActivateContainer(DWORD id, int show) {
  auto it = m_elements.find(id);
  return it == m_elements.end() ? 0 : it->second->Show(show, FALSE);
}

int CElementContainerWnd::ActivateContainer(const wchar_t* name, int show) {
  const DWORD id = GetContainerIDByName(name);
  return id ? ActivateContainer(id, show) : 0;
}

int CElementContainerWnd::MoveContainer(DWORD id, const RECT* rc) {
  auto it = m_elements.find(id);
  if (it == m_elements.end()) return 0;
  if (!it->second->IsActive()) return 1;
  return it->second->MoveContainer(rc);
}

int CElementContainerWnd::MoveContainer(const wchar_t* name, const RECT* rc) {
  return MoveContainer(GetContainerIDByName(name), rc);
}

// ---- routes ----

int CElementContainerWnd::RegisterMessageAdapter(UINT message, CElementContainer* element) {
  return windowry::AddToRoute(m_routes, message, element);
}

int CElementContainerWnd::UnregisterMessageAdapter(UINT message, CElementContainer* element) {
  return windowry::RemoveFromRoute(m_routes, message, element);
}

int CElementContainerWnd::UnregisterContainerAllMessage(DWORD id) {
  CElementContainer* found = nullptr;
  if (m_routes.empty() || !FindContainer(id, &found)) return 0;
  windowry::RemoveFromAllRoutes(m_routes, found);
  found->Release();
  return 1;
}

int CElementContainerWnd::RefreshMessageRouterLayer() {
  m_dwLayerStamp = ::GetTickCount();
  return 1;
}

int CElementContainerWnd::SortMessageLayerRoute(_MESSAGE_ROUTE_INFO* route) {
  // Higher layers first; equal layers keep their registration order.
  std::stable_sort(route->elements.begin(), route->elements.end(),
                   [](const auto& a, const auto& b) { return a->GetLayer() > b->GetLayer(); });
  return 1;
}

// ---- focus, capture, hover, timers ----

int CElementContainerWnd::SetFocusObject(CElementContainer* element) {
  if (!element) return 0;
  ::SetFocus(m_hWnd);
  if (m_spFocus.p == element) return 1;
  CComPtr<CElementContainer> old = m_spFocus;
  m_spFocus = element;
  if (old) DeliverSetFocus(old, FALSE);
  DeliverSetFocus(element, TRUE);
  return 1;
}

int CElementContainerWnd::SetCaptureObject(CElementContainer* element) {
  m_spCapture = element;
  ::SetCapture(m_hWnd);
  return 1;
}

int CElementContainerWnd::ReleaseCaptureObject() {
  m_spCapture.Release();
  ::ReleaseCapture();
  return 1;
}

int CElementContainerWnd::SetHoverObject(CElementContainer* element) {
  if (m_spHover.p == element) return 1;
  if (m_spHover) PostPackaged(m_spHover, WM_MOUSELEAVE, 0, 0);
  m_spHover = element;
  return 1;
}

int CElementContainerWnd::RegisterTimer(DWORD, CElementContainer* element) {
  if (m_nTimerUsers++ == 0 && m_hWnd) SetTimer(kElementTimer, 100);
  return RegisterMessageAdapter(WM_TIMER, element) ? 1 : 0;
}

int CElementContainerWnd::UnregisterTimer(CElementContainer* element) {
  if (m_nTimerUsers > 0 && --m_nTimerUsers == 0 && m_hWnd) KillTimer(kElementTimer);
  return UnregisterMessageAdapter(WM_TIMER, element);
}

// ---- packaged messages ----

int CElementContainerWnd::StoreExData(const _EXDATA_PACKAGE* package) {
  return package ? CExDataStore::WindowStore().StoreExData(*package) : 0;
}

int CElementContainerWnd::GetExData(_EXDATA_PACKAGE* out, DWORD ticket) {
  if (!out) return 0;
  return CExDataStore::WindowStore().GetExData(static_cast<int>(ticket), out);
}

void CElementContainerWnd::PostPackaged(CElementContainer* element, UINT message, WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_hMainViewWnd || !element->GetID()) return;
  auto* vm = dynamic_cast<CElementHost*>(CWnd::FromHandlePermanent(env->m_hMainViewWnd));
  if (!vm || !vm->IsViewManager()) return;
  const int ticket = vm->GetExDataStore().StoreExData({message, wParam, lParam});
  if (!::PostMessage(m_hWnd, WM_ELEMENT_EXDATA, element->GetID(), ticket)) vm->GetExDataStore().Discard(ticket);
}

int CElementContainerWnd::PostBroadcastCommand(UINT command, LPARAM argument) {
  return ::PostMessage(m_hWnd, WM_ELEMENT_BROADCAST, command, argument);
}

int CElementContainerWnd::SendBroadcastCommand(UINT command, LPARAM argument) {
  ::SendMessage(m_hWnd, WM_ELEMENT_BROADCAST, command, argument);
  return 1;
}

LRESULT CElementContainerWnd::ProcessExDataMessage(WPARAM wParam, LPARAM lParam) {
  auto it = m_elements.find(static_cast<DWORD>(wParam));
  if (it == m_elements.end()) {
    // Nobody will fetch it: free the slot now.
    CExDataStore::ViewStore().Discard(static_cast<int>(lParam));
    return 0;
  }
  CComPtr<CElementContainer> keep = it->second;
  return DeliverWindowProc(keep, WM_ELEMENT_EXDATA, wParam, lParam, m_ptMouse);
}

// ---- dispatch ----

void CElementContainerWnd::ProcessMouseMove(LPARAM lParam) {
  m_ptMouse = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  if (m_spHover && !windowry::KeepsHover(m_spHover, m_ptMouse)) {
    PostPackaged(m_spHover, WM_MOUSELEAVE, 0, 0);
    m_spHover.Release();
  }
}

void CElementContainerWnd::ProcessMouseLeave(WPARAM wParam, LPARAM lParam) {
  m_bTracking = 0;
  if (m_spHover) {
    PostPackaged(m_spHover, WM_MOUSELEAVE, wParam, lParam);
    m_spHover.Release();
  }
  m_ptMouse = {-1, -1};
}

bool CElementContainerWnd::Offer(CElementContainer* e, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!DeliverFilter(e, message, wParam, lParam, m_ptMouse)) return true;
  return DeliverWindowProc(e, message, wParam, lParam, m_ptMouse) != 0;
}

void CElementContainerWnd::EndCycleOf(UINT message) {
  if (message == WM_PAINT) EndPaint();
  if (message == WM_ERASEBKGND) EndEraseBackground();
}

LRESULT CElementContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewManagerProc(message, wParam, lParam);
}

BOOL CElementContainerWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && msg->hwnd == m_hWnd) {
    ViewManagerProc(WM_KEYDOWN, VK_ESCAPE, msg->lParam);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

LRESULT CElementContainerWnd::ViewManagerProc(UINT message, WPARAM wParam, LPARAM lParam) {
  {
    const DWORD pos = ::GetMessagePos();
    POINT pt{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ::ScreenToClient(m_hWnd, &pt);
    if (m_ptMouse.x != -1 || m_ptMouse.y != -1 || IsMouseMessage(message)) m_ptMouse = pt;
  }
  switch (message) {
    case WM_SIZE:
      ProcessSizeMessage(wParam, lParam);
      return 0;
    case WM_SHOWWINDOW:
      ProcessShowContainer(wParam, lParam);
      break;
    case WM_DESTROY:
      // The elements go with the window; the message map and default processing still see it.
      m_bDestroying = 1;
      ReleaseObject();
      break;
    case WM_KEYDOWN: {
      CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
      auto* center = env ? dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p) : nullptr;
      int handled = 0;
      if (center && (::GetKeyState(VK_CONTROL) & 0x8000) &&
          center->HandleFrameMessage(1318, 0, wParam, &handled) && handled)
        return 0;
      if (center && wParam >= 0x70 && wParam <= 0x7B && center->HandleFrameMessage(1337, wParam, lParam, &handled) &&
          handled)
        return 0;
      break;
    }
    case WM_COMMAND:
      if (m_spFocus) {
        CComPtr<CElementContainer> focus = m_spFocus;
        if (DeliverFilter(focus, message, wParam, lParam, m_ptMouse))
          DeliverWindowProc(focus, message, wParam, lParam, m_ptMouse);
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      ProcessMouseMove(lParam);
      break;
    case WM_MOUSELEAVE:
      ProcessMouseLeave(wParam, lParam);
      return 0;
    case WM_ELEMENT_EXDATA:
    case WM_ELEMENT_EXDATA_FORWARD:
      ProcessExDataMessage(wParam, lParam);
      CheckUpdate();
      return 0;
    default:
      break;
  }

  if (m_spCapture && IsMouseMessage(message)) {
    CComPtr<CElementContainer> capture = m_spCapture;
    if (capture->IsActive()) {
      SetCurrentObject(capture, nullptr);
      if (DeliverFilter(capture, message, wParam, lParam, m_ptMouse))
        DeliverWindowProc(capture, message, wParam, lParam, m_ptMouse);
      return 0;
    }
    capture->ReleaseCapture();
  }

  bool consumed = false;
  auto it = m_routes.find(message);
  if (it != m_routes.end() && !it->second.elements.empty()) {
    if (message == WM_PAINT) StartPaint();
    if (message == WM_ERASEBKGND) StartEraseBackground(reinterpret_cast<HDC>(wParam));
    _MESSAGE_ROUTE_INFO& route = it->second;
    if (route.stamp < m_dwLayerStamp) {
      SortMessageLayerRoute(&route);
      route.stamp = ::GetTickCount();
    }
    // A copy: handlers may register or unregister while the route is served.
    const std::vector<CComPtr<CElementContainer>> serving = route.elements;
    for (const auto& e : serving) {
      if (!e) continue;
      SetCurrentObject(e, nullptr);
      ClearSkip(e);
      if (!Offer(e, message, wParam, lParam)) {
        CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(L"CElementContainerWnd::WindowProc");
        const std::wstring line = L"return FALSE in message: " + std::to_wstring(message) + L" from " +
                                  (e->GetContainerName() ? e->GetContainerName() : L"");
        if (log) log->WriteLogLine(line.c_str(), 40000);
        // The cycle is closed anyway so that the next paint does not find a stale context.
        EndCycleOf(message);
        return kFail;
      }
      if (IsSkipped(e)) {
        ClearSkip(e);
        consumed = true;
        break;
      }
    }
    if (message == WM_PAINT) EndPaint();
    if (message == WM_ERASEBKGND) {
      EndEraseBackground();
      return 1;
    }
  }
  CheckUpdate();
  if (consumed) return 0;
  if (message == WM_ELEMENT_BROADCAST && wParam == 17) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (message == WM_TIMER) OnTimerMessage(wParam);
  if (message == WM_TIMER || message == WM_ERASEBKGND) return message == WM_ERASEBKGND ? 1 : 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CElementContainerWnd::OnTimerMessage(UINT_PTR id) {
  if (id != kDelayPaintTimer) return;
  KillTimer(kDelayPaintTimer);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- painting ----

int CElementContainerWnd::StartPaint() {
  if (!m_pPaintDC) {
    if (!::GetUpdateRgn(m_hWnd, m_rgnUpdate, FALSE)) {
      RECT update{};  // a thread without window surfaces: the bounding rectangle is all there is
      ::GetUpdateRect(m_hWnd, &update, FALSE);
      m_rgnUpdate.SetRectRgn(update.left, update.top, update.right, update.bottom);
    }
    m_pPaintDC = new CPaintDC(this);
  }
  const DWORD now = ::GetTickCount();
  if (now - m_dwLastPaint < 50) DelayPaint();
  m_dwLastPaint = now;
  return 1;
}

int CElementContainerWnd::EndPaint() {
  if (!m_pPaintDC) return 1;
  CalcBackgroundArea();
  m_pPaintDC->SetViewportOrg(0, 0);
  m_pPaintDC->SelectClipRgn(&m_rgnBackground);
  COLORREF colour = 0;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (auto* palette = env ? dynamic_cast<CTVPalette*>(env->m_pPalette.p) : nullptr) {
    const wchar_t* key = m_nKind == 2   ? L"Frame.EmbeddedTrade.Border"
                         : m_nKind == 4 ? L"Frame.MiniQuoteWnd.Border"
                                        : L"Frame.background";
    if (!palette->GetColor(key, colour)) colour = 0;
  }
  RECT client{};
  GetClientRect(&client);
  m_pPaintDC->FillSolidRect(&client, colour);
  m_pPaintDC->SelectClipRgn(nullptr);
  m_rgnUpdate.SetRectRgn(0, 0, 0, 0);
  delete m_pPaintDC;
  m_pPaintDC = nullptr;
  return 1;
}

int CElementContainerWnd::StartEraseBackground(HDC hdc) {
  return windowry::StartErase(m_rgnErase, m_pEraseDC, m_rgnUpdate, hdc);
}

int CElementContainerWnd::EndEraseBackground() { return windowry::EndErase(m_rgnErase, m_pEraseDC); }

int CElementContainerWnd::ValidEraseRgnTemp(const RECT* rc) { return windowry::ValidateErase(m_rgnErase, rc); }

int CElementContainerWnd::CalcBackgroundArea() {
  if (m_elements.empty() || !m_bBackgroundDirty) return 1;
  RECT client{};
  GetClientRect(&client);
  const int bottom = client.bottom - 1;
  m_rgnBackground.SetRectRgn(0, 0, client.right, client.bottom);
  for (auto& [id, e] : m_elements) {
    if (!e->IsActive()) continue;
    if (e->FindEmptyParent()) continue;
    if (CRgn* rgn = e->GetContainerRgn()) {
      ::CombineRgn(m_rgnBackground, m_rgnBackground, *rgn, RGN_DIFF);
    } else {
      RECT rc{};
      e->GetContainerRect(&rc);
      rc.bottom = std::min<LONG>(rc.bottom, bottom);
      CRgn cut;
      cut.CreateRectRgnIndirect(&rc);
      ::CombineRgn(m_rgnBackground, m_rgnBackground, cut, RGN_DIFF);
    }
  }
  CRgn column;
  column.CreateRectRgn(client.right - 1, client.top, client.right, client.bottom);
  ::CombineRgn(m_rgnBackground, m_rgnBackground, column, RGN_OR);
  m_bBackgroundDirty = 0;
  return 1;
}

int CElementContainerWnd::CheckUpdate() { return windowry::UpdateIfAsked(m_bUpdateNow, m_hWnd); }

int CElementContainerWnd::DelayPaint() {
  if (m_hWnd) SetTimer(kDelayPaintTimer, 100);
  return 1;
}

// ---- release ----

int CElementContainerWnd::ReleaseObject() {
  m_routes.clear();
  for (auto& [id, e] : m_elements)
    if (e && !e->IsReleased()) e->ReleaseObject();
  m_elements.clear();
  m_names.clear();
  // Only this window's packages would be ours to drop, but the table does not say whose a package is:
  // leave other windows' packages alone.
  m_spHover.Release();
  m_spFocus.Release();
  m_spCapture.Release();
  return 1;
}

BOOL CElementContainerWnd::DestroyWindow() {
  m_bDestroying = 1;
  ReleaseObject();
  return CWnd::DestroyWindow();
}
