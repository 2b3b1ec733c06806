// The base of skinned windows.
#include "dui/WinImplBase.h"

#include "dui/UIControl.h"
#include "internal.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace DuiLib {

using detail::Same;

DUI_BEGIN_MESSAGE_MAP(WindowImplBase, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, WindowImplBase::OnClick)
DUI_END_MESSAGE_MAP()

void WindowImplBase::OnFinalMessage(HWND) {
  m_pm.RemovePreMessageFilter(this);
  m_pm.RemoveMessageFilter(this);
  m_pm.RemoveNotifier(this);
  m_pm.RemoveAllTimers();
}

void WindowImplBase::Notify(TNotifyUI& msg) { NotifyPump(msg); }

void WindowImplBase::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (Same(name, L"closebtn")) Close(0);
  else if (Same(name, L"minbtn")) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else if (Same(name, L"maxbtn")) SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (Same(name, L"restorebtn")) SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Controls that take clicks themselves are not part of the caption.
bool WindowImplBase::IsInStaticControl(CControlUI* control) {
  if (!control) return false;
  static const LPCTSTR kActive[] = {L"Button", L"Option", L"CheckBox", L"Edit", L"EditCtrl", L"Text", L"ScrollBar"};
  for (LPCTSTR name : kActive)
    if (control->GetInterface(name)) return false;
  return true;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM) { return FALSE; }
LONG WindowImplBase::GetStyle() { return LONG(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN); }
UINT WindowImplBase::GetClassStyle() const { return CS_DBLCLKS; }
CControlUI* WindowImplBase::CreateControl(LPCTSTR) { return nullptr; }
LPCTSTR WindowImplBase::QueryControlText(LPCTSTR text, LPCTSTR) { return text; }

LRESULT WindowImplBase::MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    const LRESULT r = ResponseDefaultKeyEvent(wParam);
    if (r) handled = true;
    return r;
  }
  return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  if (IsIconic(m_hWnd)) {
    handled = FALSE;
    return 0;
  }
  return wParam == 0 ? TRUE : FALSE;
}
LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(m_hWnd, &pt);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (!IsZoomed(m_hWnd)) {
    const RECT box = m_pm.GetSizeBox();
    const bool top = pt.y < client.top + box.top, bottom = pt.y >= client.bottom - box.bottom;
    const bool left = pt.x < client.left + box.left, right = pt.x >= client.right - box.right;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  // caption: left, top, right margin, bottom
  const RECT cap = m_pm.GetCaptionRect();
  if (pt.x >= client.left + cap.left && pt.x < client.right - cap.right && pt.y >= cap.top && pt.y < cap.bottom) {
    CControlUI* c = m_pm.FindControl(pt);
    if (c && IsInStaticControl(c)) return HTCAPTION;
  }
  handled = TRUE;
  return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  const SIZE mn = m_pm.GetMinInfo(), mx = m_pm.GetMaxInfo();
  if (mn.cx > 0) info->ptMinTrackSize.x = mn.cx;
  if (mn.cy > 0) info->ptMinTrackSize.y = mn.cy;
  if (mx.cx > 0) info->ptMaxTrackSize.x = mx.cx;
  if (mx.cy > 0) info->ptMaxTrackSize.y = mx.cy;
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMouseWheel(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnMouseHover(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnShowWindow(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  const SIZE round = m_pm.GetRoundCorner();
  if (!IsIconic(m_hWnd) && (round.cx != 0 || round.cy != 0)) {
    const int w = LOWORD(lParam), h = HIWORD(lParam);
    HRGN rgn = CreateRoundRectRgn(0, 0, w + 1, h + 1, round.cx, round.cy);
    SetWindowRgn(m_hWnd, rgn, TRUE);  // the window owns the region now
  }
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMove(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnChar(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_pm.Init(m_hWnd, GetManagerName());
  // Return and Escape reach ResponseDefaultKeyEvent also from a focused child window (through the kit's
  // loops), and from the window itself.
  m_pm.AddPreMessageFilter(this);
  m_pm.AddMessageFilter(this);
  InitResource();
  CDialogBuilder builder;
  const CDuiString skin = GetSkinFolder() + GetSkinFile();
  CControlUI* root = builder.Create(skin, nullptr, this, &m_pm);
  if (root) {
    m_pm.AttachDialog(root);
  } else {
    CDuiString line;
    line.Format(L"Window \"%ls\": skin \"%ls\" gave no controls; the window stays empty", GetWindowClassName(),
                skin.GetString());
    detail::Log(line);
  }
  m_pm.AddNotifier(this);
  InitWindow();
  handled = TRUE;
  return 0;
}

LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnLButtonDbClick(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT res = 0;
  BOOL handled = TRUE;
  switch (msg) {
    case WM_CREATE:
      PreInitWindow();
      res = OnCreate(msg, wParam, lParam, handled);
      break;
    case WM_CLOSE: res = OnClose(msg, wParam, lParam, handled); break;
    case WM_DESTROY: res = OnDestroy(msg, wParam, lParam, handled); break;
    case WM_NCACTIVATE: res = OnNcActivate(msg, wParam, lParam, handled); break;
    case WM_NCCALCSIZE: res = OnNcCalcSize(msg, wParam, lParam, handled); break;
    case WM_NCPAINT: res = OnNcPaint(msg, wParam, lParam, handled); break;
    case WM_NCHITTEST: res = OnNcHitTest(msg, wParam, lParam, handled); break;
    case WM_GETMINMAXINFO: res = OnGetMinMaxInfo(msg, wParam, lParam, handled); break;
    case WM_MOUSEWHEEL: res = OnMouseWheel(msg, wParam, lParam, handled); break;
    case WM_SIZE: res = OnSize(msg, wParam, lParam, handled); break;
    case WM_MOVE: res = OnMove(msg, wParam, lParam, handled); break;
    case WM_CHAR: res = OnChar(msg, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: res = OnSysCommand(msg, wParam, lParam, handled); break;
    case WM_KEYDOWN: res = OnKeyDown(msg, wParam, lParam, handled); break;
    case WM_KILLFOCUS: res = OnKillFocus(msg, wParam, lParam, handled); break;
    case WM_SETFOCUS: res = OnSetFocus(msg, wParam, lParam, handled); break;
    case WM_LBUTTONUP: res = OnLButtonUp(msg, wParam, lParam, handled); break;
    case WM_LBUTTONDOWN: res = OnLButtonDown(msg, wParam, lParam, handled); break;
    case WM_LBUTTONDBLCLK: res = OnLButtonDbClick(msg, wParam, lParam, handled); break;
    case WM_MOUSEMOVE: res = OnMouseMove(msg, wParam, lParam, handled); break;
    case WM_MOUSELEAVE: res = OnMouseLeave(msg, wParam, lParam, handled); break;
    case WM_MOUSEHOVER: res = OnMouseHover(msg, wParam, lParam, handled); break;
    case WM_SHOWWINDOW: res = OnShowWindow(msg, wParam, lParam, handled); break;
    default: handled = FALSE; break;
  }
  if (handled) return res;
  handled = FALSE;
  res = HandleCustomMessage(msg, wParam, lParam, handled);
  if (handled) return res;
  if (m_pm.MessageHandler(msg, wParam, lParam, res)) return res;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

}  // namespace DuiLib
