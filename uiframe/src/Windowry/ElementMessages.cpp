// The element side of message handling: packaged messages, the filter, the dispatch and element timers.
#include "ElementContainer.h"
#include "mfc/wnd.h"
#include "win/clock.h"
#include "win/message.h"

namespace {

bool IsDispatched(UINT message) { return message < 1024 || (message >= 61024 && message <= 62024); }

// Messages that reach an element outside its rectangle (when it does not hold the capture).
bool PassesOutside(UINT message) {
  switch (message) {
    case WM_PAINT: case WM_ERASEBKGND: case WM_SIZE: case WM_SIZING:
    case WM_TIMER: case WM_SHOWWINDOW: case WM_ACTIVATE: case WM_COMMAND:
      return true;
    default:
      return false;
  }
}

}  // namespace

int CElementContainer::PostMessageW(DWORD targetId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (targetId == 0) return 0;
  const _EXDATA_PACKAGE package{message, wParam, lParam};
  CElementHost* vm = GetViewManager();
  CElementHost* owner = vm ? vm : dynamic_cast<CElementHost*>(m_pContainerWnd);
  if (!owner) return 0;
  HWND target = vm ? m_hVMWnd : owner->GetHostWnd();
  const int ticket = owner->GetExDataStore().StoreExData(package);
  const int posted = ::PostMessage(target, WM_ELEMENT_EXDATA, targetId, ticket);
  // No message carries the ticket: nobody would ever fetch it.
  if (!posted) owner->GetExDataStore().Discard(ticket);
  return posted;
}

int CElementContainer::PostMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(hWnd, message, wParam, lParam);
}

LRESULT CElementContainer::SendMessageW(DWORD targetId, UINT message, WPARAM wParam, LPARAM lParam) {
  CElementHost* vm = GetViewManager();
  if (targetId == 0) return 0;
  // Without a view manager nothing would fetch the package: store none.
  if (!vm) return ::SendMessage(m_hVMWnd, WM_ELEMENT_EXDATA, targetId, 0);
  const int ticket = vm->GetExDataStore().StoreExData({message, wParam, lParam});
  return ::SendMessage(m_hVMWnd, WM_ELEMENT_EXDATA, targetId, ticket);
}

int CElementContainer::PostControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_pParent) return 0;
  CElementHost* vm = GetViewManager();
  if (!vm) return 0;
  const int inner = vm->GetExDataStore().StoreExData({message, wParam, lParam});
  if (!PostMessageW(m_pParent->m_dwID, WM_ELEMENT_CONTROL_MSG, m_dwID, inner)) vm->GetExDataStore().Discard(inner);
  return 1;
}

int CElementContainer::SendControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_pParent) return 0;
  CElementHost* vm = GetViewManager();
  if (!vm) return 1;
  const int inner = vm->GetExDataStore().StoreExData({message, wParam, lParam});
  const int outer = vm->GetExDataStore().StoreExData({WM_ELEMENT_CONTROL_MSG, m_dwID, inner});
  // A host drops the packages of an id it does not hold; an unassigned parent id reaches no host.
  if (m_pParent->m_dwID && ::IsWindow(m_hVMWnd)) {
    ::SendMessage(m_hVMWnd, WM_ELEMENT_EXDATA, m_pParent->m_dwID, outer);
  } else {
    vm->GetExDataStore().Discard(outer);
  }
  return 1;
}

int CElementContainer::PostBroadcastCommand(UINT command, LPARAM argument) {
  if (CElementHost* host = GetHost()) host->PostBroadcastCommand(command, argument);
  return 1;
}

int CElementContainer::RegisterMessage(UINT message) {
  if (message < 1024) m_messages.set(message);
  CElementHost* host = GetHost();
  return host ? host->RegisterMessageAdapter(message, this) : 0;
}

int CElementContainer::UnregisterMessage(UINT message) {
  if (message < 1024) m_messages.reset(message);
  CElementHost* host = GetHost();
  return host ? host->UnregisterMessageAdapter(message, this) : 0;
}

int CElementContainer::StartTimer(DWORD id, DWORD interval) {
  for (Timer& t : m_timers) {
    if (t.id == id) {
      t.interval = interval;
      return 1;
    }
  }
  m_timers.push_back({id, ::GetTickCount(), interval});
  if (m_timers.size() == 1)
    if (CElementHost* host = GetHost()) host->RegisterTimer(interval, this);
  return 1;
}

int CElementContainer::StopTimer(DWORD id) {
  auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.id == id; });
  if (it == m_timers.end()) return 1;
  m_timers.erase(it);
  if (m_timers.empty())
    if (CElementHost* host = GetHost()) host->UnregisterTimer(this);
  return 1;
}

int CElementContainer::DoTimer(DWORD now) {
  for (Timer& t : m_timers) {
    if (static_cast<DWORD>(now - t.last) >= t.interval) {
      PostMessageW(m_dwID, WM_ELEMENT_TIMER, 0, t.id);
      t.last = now;
    }
  }
  return 1;
}

int CElementContainer::DoFilter(UINT message, WPARAM wParam, LPARAM lParam, POINT pt) {
  if (message != WM_SIZE && message != WM_SHOWWINDOW && message != WM_ELEMENT_BROADCAST) {
    if (!IsActive() || FindEmptyParent()) return 0;
  }
  if (message < 1024) {
    if (message >= 256 && message <= 271) {
      if (!IsFocus()) return 0;
    } else {
      RECT rc{};
      GetContainerRect(&rc);
      if (!::PtInRect(&rc, pt)) {
        CElementHost* host = GetHost();
        const bool captured = host && host->GetCaptureObject() == this;
        if (!captured && !PassesOutside(message)) return 0;
      }
    }
    if (!m_messages.test(message)) return 0;
  }
  return OnFilter(message, wParam, lParam, pt);
}

int CElementContainer::DispatchPackage(const _EXDATA_PACKAGE& p, POINT pt) {
  if (IsDispatched(p.message)) return DoWindowProc(p.message, p.wParam, p.lParam, pt);
  return OnUserMessage(p.message, p.wParam, p.lParam);
}

int CElementContainer::DoUserMessage(UINT message, WPARAM wParam, LPARAM lParam, POINT pt) {
  if (message != WM_ELEMENT_EXDATA || wParam != m_dwID) return 0;
  CElementHost* vm = GetViewManager();
  if (!vm) return 1;
  _EXDATA_PACKAGE p;
  if (!vm->GetExDataStore().GetExData(static_cast<int>(lParam), &p)) return 0;
  return DispatchPackage(p, pt);
}

int CElementContainer::DoWindowProc(UINT message, WPARAM wParam, LPARAM lParam, POINT pt) {
  if (m_pParent) m_pParent->OnChildsProc(message, wParam, lParam);
  switch (message) {
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), m_size.cx, m_size.cy); break;
    case WM_PAINT: DoPaint(); break;
    case WM_ERASEBKGND: DoEraseBackground(reinterpret_cast<HDC>(wParam)); break;
    case WM_SHOWWINDOW: DoShow(static_cast<BOOL>(wParam)); break;
    case WM_SETCURSOR: OnSetCursor(wParam, lParam); break;
    case WM_KEYDOWN: case WM_KEYUP: DoKeyDownUp(message == WM_KEYDOWN, wParam, lParam); break;
    case WM_CHAR: DoChar(wParam, lParam); break;
    case WM_COMMAND: DoCommand(wParam, lParam); break;
    case WM_TIMER: DoTimer(::GetTickCount()); break;
    case WM_MOUSEMOVE: DoMouseMove(wParam, lParam); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: DoLBDownUp(message == WM_LBUTTONDOWN, wParam, lParam); break;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: DoDBClick(message == WM_LBUTTONDBLCLK, wParam, lParam); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: DoRBDownUp(message == WM_RBUTTONDOWN, wParam, lParam); break;
    case WM_MOUSEWHEEL: DoMouseWheel(wParam, lParam); break;
    case WM_MOUSELEAVE: OnMouseLeave(); break;
    case WM_ELEMENT_EXDATA:
      if (wParam == m_dwID)
        if (CElementHost* vm = GetViewManager()) {
          _EXDATA_PACKAGE p;
          if (vm->GetExDataStore().GetExData(static_cast<int>(lParam), &p)) DispatchPackage(p, pt);
        }
      break;
    case WM_ELEMENT_BROADCAST: OnBroadcastCommand(static_cast<UINT>(wParam), lParam); break;
    case WM_ELEMENT_TIMER: OnTimer(static_cast<DWORD>(lParam)); break;
    case WM_ELEMENT_CONTROL_MSG: DoControlMessage(wParam, lParam); break;
    default: break;
  }
  return OnWindowProc(message, wParam, lParam, pt);
}

int CElementContainer::DoShow(BOOL shown) {
  m_bShow = shown ? TRUE : FALSE;
  InvalidContainerRect(TRUE, nullptr);
  return OnShow(shown);
}

int CElementContainer::DoCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam) return OnControlCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
  switch (HIWORD(wParam)) {
    case 0: return OnMenuCommand(LOWORD(wParam));
    case 1: return OnAcceleratorCommand(LOWORD(wParam));
    default: return 0;
  }
}

int CElementContainer::DoControlMessage(WPARAM sender, LPARAM ticket) {
  CElementHost* vm = GetViewManager();
  _EXDATA_PACKAGE p;
  if (!vm || !vm->GetExDataStore().GetExData(static_cast<int>(ticket), &p)) return 0;
  return OnControlMessage(static_cast<DWORD>(sender), p.message, p.wParam, p.lParam);
}

int CElementContainer::DoKeyDownUp(BOOL down, WPARAM wParam, LPARAM lParam) {
  const UINT key = static_cast<UINT>(wParam), repeat = LOWORD(lParam), flags = HIWORD(lParam);
  return down ? OnKeyDown(key, repeat, flags) : OnKeyUp(key, repeat, flags);
}

int CElementContainer::DoChar(WPARAM wParam, LPARAM lParam) {
  return OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
}

POINT CElementContainer::ElementPoint(LPARAM lParam) const {
  return {static_cast<short>(LOWORD(lParam)) - m_pos.x, static_cast<short>(HIWORD(lParam)) - m_pos.y};
}

int CElementContainer::DoLBDownUp(BOOL down, WPARAM, LPARAM lParam) {
  if (down) {
    SetFocus();
    return OnLButtonDown(ElementPoint(lParam));
  }
  return OnLButtonUp(ElementPoint(lParam));
}

int CElementContainer::DoRBDownUp(BOOL down, WPARAM, LPARAM lParam) {
  if (down) {
    SetFocus();
    return OnRButtonDown(ElementPoint(lParam));
  }
  return OnRButtonUp(ElementPoint(lParam));
}

int CElementContainer::DoDBClick(BOOL left, WPARAM, LPARAM lParam) {
  SetFocus();
  return OnDBClick(left, ElementPoint(lParam));
}

int CElementContainer::DoMouseMove(WPARAM wParam, LPARAM lParam) {
  if (CElementHost* host = GetHost()) host->SetHoverObject(this);
  const POINT p = ElementPoint(lParam);
  return OnMouseMove(p.x, p.y, static_cast<DWORD>(wParam));
}

int CElementContainer::DoMouseWheel(WPARAM wParam, LPARAM lParam) {
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), p);
}

int CElementContainer::DoChildsProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pParent ? m_pParent->OnChildsProc(message, wParam, lParam) : 1;
}
