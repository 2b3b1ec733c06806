// Kit windows and the notification pump.
#include "dui/UIWindow.h"

#include "dui/UIControl.h"
#include "dui/UIManager.h"
#include "internal.h"
#include "ui/screen.h"
#include "win/modal.h"
#include "win/windowpos.h"

namespace DuiLib {

using detail::Same;

namespace {
constexpr LPCTSTR kSubclassProp = L"DuiLib.WindowObject";
}

CWindowWnd::CWindowWnd() = default;
CWindowWnd::~CWindowWnd() = default;

HWND CWindowWnd::GetHWND() const { return m_hWnd; }
CWindowWnd::operator HWND() const { return m_hWnd; }

UINT CWindowWnd::GetClassStyle() const { return 0; }
LPCTSTR CWindowWnd::GetSuperClassName() const { return nullptr; }

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASS wc{};
  wc.style = GetClassStyle();
  wc.lpfnWndProc = CWindowWnd::__WndProc;
  wc.hInstance = nullptr;
  wc.lpszClassName = GetWindowClassName();
  if (RegisterClass(&wc)) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// There are no system control classes to extend here: a superclass is a class of its own.
bool CWindowWnd::RegisterSuperclass() { return RegisterWindowClass(); }

HWND CWindowWnd::Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, const RECT rc, HMENU menu) {
  return Create(parent, name, style, exStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, menu);
}

HWND CWindowWnd::Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
  if (GetSuperClassName() && !RegisterSuperclass()) return nullptr;
  if (!GetSuperClassName() && !RegisterWindowClass()) return nullptr;
  if (x == CW_USEDEFAULT) x = y = 0;
  if (cx == CW_USEDEFAULT) cx = cy = 0;
  m_hWnd = CreateWindowEx(exStyle, GetWindowClassName(), name, style, x, y, cx, cy, parent, menu, nullptr, this);
  return m_hWnd;
}

HWND CWindowWnd::CreateDuiWindow(HWND parent, LPCTSTR windowName, DWORD style, DWORD exStyle) {
  return Create(parent, windowName, style, exStyle, 0, 0, 0, 0, nullptr);
}

HWND CWindowWnd::Subclass(HWND hWnd) {
  if (!IsWindow(hWnd)) return nullptr;
  SetPropW(hWnd, kSubclassProp, reinterpret_cast<HANDLE>(this));
  m_OldWndProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(__ControlProc)));
  if (!m_OldWndProc) {
    RemovePropW(hWnd, kSubclassProp);
    return nullptr;
  }
  m_bSubclassed = true;
  m_hWnd = hWnd;
  return m_hWnd;
}

void CWindowWnd::Unsubclass() {
  if (!m_bSubclassed || !IsWindow(m_hWnd)) return;
  SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
  RemovePropW(m_hWnd, kSubclassProp);
  m_OldWndProc = nullptr;
  m_bSubclassed = false;
}

BOOL CWindowWnd::SetParam(IUnknown*) { return FALSE; }

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  if (!IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
  if (!IsWindow(m_hWnd)) return UINT(-1);
  // Locals only from here: the window object may delete itself when its
  // window ends (OnFinalMessage), before the loop returns.
  const HWND self = m_hWnd;
  HWND owner = GetWindow(self, GW_OWNER);
  UINT result = 0;
  ShowWindow(true, true);
  pf::RunModalLoop(
      owner, [self] { return !IsWindow(self); },
      [self, &result](MSG& msg) {
        if (msg.message == WM_CLOSE && msg.hwnd == self) result = UINT(msg.wParam);
        return CPaintManagerUI::TranslateMessage(&msg);
      });
  return result;
}

void CWindowWnd::Close(UINT ret) {
  if (!IsWindow(m_hWnd)) return;
  ::PostMessage(m_hWnd, WM_CLOSE, WPARAM(ret), 0);
}

void CWindowWnd::CenterWindow() {
  if (!IsWindow(m_hWnd)) return;
  RECT rc{};
  GetWindowRect(m_hWnd, &rc);
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  HWND owner = (GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD) ? GetParent(m_hWnd) : GetWindow(m_hWnd, GW_OWNER);
  RECT area = work;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
    GetWindowRect(owner, &area);
    if (GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD) {
      area.right -= area.left;
      area.bottom -= area.top;
      area.left = area.top = 0;
    }
  }
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  int x = (area.left + area.right - w) / 2;
  int y = (area.top + area.bottom - h) / 2;
  if (!(GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD)) {
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  }
  SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::CenterScreenWindow() {
  if (!IsWindow(m_hWnd)) return;
  RECT rc{}, work{};
  GetWindowRect(m_hWnd, &rc);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  SetWindowPos(m_hWnd, nullptr, (work.left + work.right - w) / 2, (work.top + work.bottom - h) / 2, -1, -1,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT) {}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, msg, wParam, lParam);
}
LRESULT CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, msg, wParam, lParam);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  RECT rc{};
  if (!GetClientRect(m_hWnd, &rc)) return;
  if (cx != -1) rc.right = cx;
  if (cy != -1) rc.bottom = cy;
  SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_bSubclassed && m_OldWndProc) return ::CallWindowProc(m_OldWndProc, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

LRESULT CWindowWnd::__WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
    self = static_cast<CWindowWnd*>(cs->lpCreateParams);
    if (self) {
      self->m_hWnd = hWnd;
      SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY && self) {
      const LRESULT r = ::CallWindowProc(self->m_OldWndProc ? self->m_OldWndProc : DefWindowProc, hWnd, msg, wParam,
                                         lParam);
      SetWindowLongPtr(hWnd, GWLP_USERDATA, 0);
      if (self->m_bSubclassed) self->Unsubclass();
      self->m_hWnd = nullptr;
      self->OnFinalMessage(hWnd);  // may delete self
      return r;
    }
  }
  if (self) return self->HandleMessage(msg, wParam, lParam);
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

LRESULT CWindowWnd::__ControlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CWindowWnd*>(GetPropW(hWnd, kSubclassProp));
  if (!self) return ::DefWindowProc(hWnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    WNDPROC old = self->m_OldWndProc;
    const LRESULT r = ::CallWindowProc(old, hWnd, msg, wParam, lParam);
    RemovePropW(hWnd, kSubclassProp);
    self->m_bSubclassed = false;
    self->m_OldWndProc = nullptr;
    self->m_hWnd = nullptr;
    self->OnFinalMessage(hWnd);
    return r;
  }
  return self->HandleMessage(msg, wParam, lParam);
}

// --- notification pump -------------------------------------------------------

const DUI_MSGMAP_ENTRY CNotifyPump::_messageEntries[] = {{L"", L"", nullptr}};
const DUI_MSGMAP CNotifyPump::messageMap = {nullptr, &CNotifyPump::_messageEntries[0]};
const DUI_MSGMAP* CNotifyPump::GetThisMessageMap() { return &CNotifyPump::messageMap; }
const DUI_MSGMAP* CNotifyPump::GetMessageMap() const { return GetThisMessageMap(); }

bool CNotifyPump::AddVirtualWnd(CDuiString name, CNotifyPump* object) {
  if (m_VirtualWndMap.count(name)) return false;
  m_VirtualWndMap[name] = object;
  return true;
}
bool CNotifyPump::RemoveVirtualWnd(CDuiString name) { return m_VirtualWndMap.erase(name) > 0; }

bool CNotifyPump::LoopDispatch(TNotifyUI& msg) {
  const CDuiString sender = msg.pSender ? msg.pSender->GetName() : CDuiString();
  for (const DUI_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // An entry naming the control wins over one for any control.
    for (int pass = 0; pass < 2; ++pass)
      for (const DUI_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
        const bool anyName = !e->sCtrlName || !*e->sCtrlName;
        if ((pass == 0) == anyName) continue;
        if (e->sMsgType && *e->sMsgType && !Same(e->sMsgType, msg.sType)) continue;
        if (!anyName && !Same(e->sCtrlName, sender)) continue;
        e->pfn(this, msg);
        return true;
      }
  }
  return false;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
  if (!msg.sVirtualWnd.IsEmpty()) {
    auto it = m_VirtualWndMap.find(msg.sVirtualWnd);
    if (it != m_VirtualWndMap.end() && it->second) return it->second->LoopDispatch(msg);
  }
  return LoopDispatch(msg);
}

}  // namespace DuiLib
