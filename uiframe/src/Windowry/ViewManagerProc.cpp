// The view manager's window procedure (routing by layer, capture, hover, hot keys, broadcasts) and its
// paint cycle around the elements' own drawing. UI thread.
#include <algorithm>
#include <cwctype>

#include "FrameInterfaces.h"
#include "ElementRouting.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "ViewManager.h"
#include "WorkspaceFrame.h"
#include "mfc/dialog.h"
#include "win/clock.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/window.h"

namespace {

constexpr LRESULT kFail = static_cast<LRESULT>(static_cast<LONG>(0x80004005));

bool IsMouseMessage(UINT m) { return m >= 0x200 && m <= 0x20E; }
bool IsKeyMessage(UINT m) { return m >= 0x100 && m <= 0x10F; }
// Mouse messages whose lParam holds the point in client coordinates (the wheels carry screen points).
bool HasClientPoint(UINT m) { return IsMouseMessage(m) && m != WM_MOUSEWHEEL && m != 0x20E; }

bool IsEditControl(HWND hWnd) {
  wchar_t name[16] = {};
  if (!::GetClassName(hWnd, name, 16)) return false;
  std::wstring lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
  return lower == L"edit";
}

}  // namespace

LRESULT CViewManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewManagerProc(message, wParam, lParam);
}

bool CViewManager::Offer(CElementContainer* e, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!DeliverFilter(e, message, wParam, lParam, m_ptMouse)) return true;
  return DeliverWindowProc(e, message, wParam, lParam, m_ptMouse) != 0;
}

LRESULT CViewManager::ViewManagerProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // 1. The mouse point, taken from the mouse messages themselves rather than polled for every message:
  // a message sent while another is handled (a capture change, say) must not move the point under it.
  if (HasClientPoint(message)) {
    m_ptMouse = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  } else if (IsMouseMessage(message) && m_hWnd) {
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &pt);
    m_ptMouse = pt;
  }

  // 2. The current logic object may take or refuse input first.
  if (IsMouseMessage(message) || IsKeyMessage(message) || message == WM_SIZE) {
    if (CWorkspaceFrame* frame = GetWorkspaceFrame()) {
      int handled = 0;
      if (!frame->DoLogicalSysCommand(message, wParam, lParam, &handled)) return kFail;
      if (handled) {
        CheckUpdate();
        return 0;
      }
    }
  }

  // 3. Messages with a step of their own.
  switch (message) {
    case WM_SIZE:
      ProcessSizeMessage(wParam, lParam);
      return 0;
    case WM_KEYDOWN: {
      CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
      if (!env || !dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p)) return 0;
      break;
    }
    case WM_COMMAND:
      if (m_spFocus) {
        CComPtr<CElementContainer> focus = m_spFocus;
        Offer(focus, message, wParam, lParam);
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      ProcessMouseMove(wParam, lParam);
      break;
    case WM_MOUSELEAVE:
      ProcessMouseLeave(wParam, lParam);
      return 0;
    case WM_ELEMENT_EXDATA:
      ProcessExDataMessage(wParam, lParam);
      CheckUpdate();
      return 0;
    default:
      break;
  }

  // 4. The capture element takes every mouse message while it is shown.
  if (m_spCapture && IsMouseMessage(message)) {
    CComPtr<CElementContainer> capture = m_spCapture;
    if (capture->IsActive()) {
      SetCurrentObject(capture, nullptr);
      Offer(capture, message, wParam, lParam);
      return 0;
    }
    capture->ReleaseCapture();
  }

  // 5. The route, highest layer first, until an element skips the message.
  bool handled = false;
  auto it = m_routes.find(message);
  if (it != m_routes.end() && !it->second.elements.empty()) {
    if (message == WM_PAINT) StartPaint();
    if (message == WM_ERASEBKGND) StartEraseBackground(reinterpret_cast<HDC>(wParam));
    _MESSAGE_ROUTE_INFO& route = it->second;
    if (route.stamp != m_dwLayerStamp) {
      SortMessageLayerRoute(&route);
      route.stamp = m_dwLayerStamp;
    }
    // Served from a copy: handlers register and unregister while the route runs.
    const std::vector<CComPtr<CElementContainer>> serving = route.elements;
    for (const auto& e : serving) {
      if (e->IsReleased()) {
        Forget(e);
        continue;
      }
      SetCurrentObject(e, nullptr);
      ClearSkip(e);
      if (!Offer(e, message, wParam, lParam)) {
        CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(L"CViewManager::WindowProc");
        const std::wstring line = L"return FALSE in message: " + std::to_wstring(message) + L" from " +
                                  (e->GetContainerName() ? e->GetContainerName() : L"");
        if (log) log->WriteLogLine(line.c_str(), 40000);
        // Closed at once: a paint context left open would swallow the next paint's update region.
        if (message == WM_PAINT) EndPaint();
        if (message == WM_ERASEBKGND) EndEraseBackground();
        return kFail;
      }
      if (IsSkipped(e)) {
        ClearSkip(e);
        handled = true;
        break;
      }
    }
    if (message == WM_PAINT) {
      EndPaint();
      CheckUpdate();
      return 0;
    }
    if (message == WM_ERASEBKGND) {
      EndEraseBackground();
      return 1;
    }
  }

  // 6, 7.
  CheckUpdate();
  if (handled) return 0;

  // 8. Hot keys.
  if (IsKeyMessage(message) && !IsUseInCTP()) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    if (auto* keyward = env ? dynamic_cast<IKeyward*>(env->m_pKeyward.p) : nullptr) {
      CComPtr<IKeyward> keep = keyward;
      SetCurrentObject(keyward, nullptr);
      keyward->ProcessKeyMessage(message, wParam, lParam);
    }
  }

  // 9. Broadcasts go on to the last container window of each kind.
  if (message == WM_ELEMENT_BROADCAST)
    for (auto& [kind, window] : m_wndsByKind)
      if (window && ::IsWindow(window->m_hWnd)) ::PostMessage(window->m_hWnd, message, wParam, lParam);

  // 10.
  return CView::WindowProc(message, wParam, lParam);
}

int CViewManager::ProcessSizeMessage(WPARAM, LPARAM lParam) {
  CWorkspaceFrame* frame = GetWorkspaceFrame();
  m_bBackgroundDirty = 1;
  return frame ? frame->ResetClientSize(LOWORD(lParam), HIWORD(lParam)) : 0;
}

void CViewManager::ProcessMouseMove(WPARAM, LPARAM lParam) {
  m_ptMouse = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  if (m_spHover && !windowry::KeepsHover(m_spHover, m_ptMouse)) {
    PostMouseLeave(m_spHover, 0, 0);
    m_spHover.Release();
  }
}

void CViewManager::ProcessMouseLeave(WPARAM wParam, LPARAM lParam) {
  m_bTracking = 0;
  if (m_spHover) {
    PostMouseLeave(m_spHover, wParam, lParam);
    m_spHover.Release();
  }
  m_ptMouse = {-1, -1};
}

BOOL CViewManager::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    const HWND active = ::GetActiveWindow();
    const bool dialog = active && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(active));
    // A skinned edit that handles its own keys marks its window so.
    const bool selfEdit = ::GetPropW(msg->hwnd, L"DUI_EDIT_IN_SELF_UI") != nullptr;
    if (active && !dialog && !IsEditControl(active) && !selfEdit) {
      CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
      auto* center = env ? dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p) : nullptr;
      if (!center) return FALSE;
      CComPtr<ICommandCenter> keep = center;
      int result = 0;
      center->HandleFrameMessage(msg->message, msg->wParam, msg->lParam, &result);
      if (result) return FALSE;
    }
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) ViewManagerProc(WM_KEYDOWN, VK_ESCAPE, msg->lParam);
  return CView::PreTranslateMessage(msg);
}

// ---- painting ----

int CViewManager::StartPaint() {
  if (!m_pPaintDC) {
    // The platform keeps no region per window: the update area is its bounding rectangle.
    RECT update{};
    ::GetUpdateRect(m_hWnd, &update, FALSE);
    m_rgnUpdate.SetRectRgn(update.left, update.top, update.right, update.bottom);
    m_pPaintDC = new CPaintDC(this);
  }
  m_dwLastPaint = ::GetTickCount();
  return 1;
}

int CViewManager::EndPaint() {
  if (!m_pPaintDC) return 1;
  CalcBackgroundArea();
  m_pPaintDC->SetViewportOrg(0, 0);
  m_pPaintDC->SelectClipRgn(&m_rgnBackground);
  RECT client{};
  GetClientRect(&client);
  m_pPaintDC->FillSolidRect(&client, m_crBackground);
  m_pPaintDC->SelectClipRgn(nullptr);
  m_rgnUpdate.SetRectRgn(0, 0, 0, 0);
  delete m_pPaintDC;
  m_pPaintDC = nullptr;
  return 1;
}

int CViewManager::StartEraseBackground(HDC hdc) { return windowry::StartErase(m_rgnErase, m_pEraseDC, m_rgnUpdate, hdc); }

int CViewManager::EndEraseBackground() { return windowry::EndErase(m_rgnErase, m_pEraseDC); }

int CViewManager::ValidEraseRgnTemp(const RECT* rc) { return windowry::ValidateErase(m_rgnErase, rc); }

int CViewManager::CalcBackgroundArea() {
  if (!m_bBackgroundDirty || m_elements.empty()) return 1;
  RECT client{};
  GetClientRect(&client);
  m_rgnBackground.SetRectRgn(0, 0, client.right, client.bottom);
  for (auto& [id, e] : m_elements) {
    if (e->IsReleased() || !e->IsActive()) continue;
    if (e->GetParentID() && e->FindEmptyParent()) continue;
    if (CRgn* rgn = e->GetContainerRgn()) {
      ::CombineRgn(m_rgnBackground, m_rgnBackground, *rgn, RGN_DIFF);
    } else {
      RECT rc{};
      e->GetContainerRect(&rc);
      CRgn cut;
      cut.CreateRectRgnIndirect(&rc);
      ::CombineRgn(m_rgnBackground, m_rgnBackground, cut, RGN_DIFF);
    }
  }
  m_bBackgroundDirty = 0;
  return 1;
}

int CViewManager::CheckUpdate() { return windowry::UpdateIfAsked(m_bUpdateNow, m_hWnd); }

int CViewManager::SetBkColor(COLORREF colour) {
  m_crBackground = colour;
  if (m_hWnd) Invalidate(TRUE);
  return 1;
}
