// The window-message entries of message maps: ON_WM_* with the handler
// signatures of the original class library, ON_MESSAGE/ON_REGISTERED_MESSAGE,
// and the _REFLECT entries a control uses for notifications its parent
// reflects back. Included by mfc/wnd.h; entries that hand over a DC or a menu
// need CDC (mfc/gfx) or CMenu (mfc/menu.h) where the map is written.
#pragma once

#define PF_POINT_OF(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
#define PF_WND_OF(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))
#define PF_WM(msg, ...) {static_cast<UINT>(msg), 0, 0, 0, nullptr, PF_THUNK(__VA_ARGS__ return TRUE;)},

// void fn()
#define PF_WM_V(msg, fn) PF_WM(msg, self->fn();)
// void fn(UINT nFlags, CPoint point)
#define PF_WM_MOUSE(msg, fn) PF_WM(msg, self->fn(static_cast<UINT>(c.wParam), PF_POINT_OF(c.lParam));)
// void fn(UINT nChar, UINT nRepCnt, UINT nFlags)
#define PF_WM_KEY(msg, fn) \
  PF_WM(msg, self->fn(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));)

#define ON_WM_CREATE() PF_WM(WM_CREATE, c.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam));)
#define ON_WM_NCCREATE() PF_WM(WM_NCCREATE, c.result = self->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam));)
#define ON_WM_DESTROY() PF_WM_V(WM_DESTROY, OnDestroy)
#define ON_WM_NCDESTROY() PF_WM_V(WM_NCDESTROY, OnNcDestroy)
#define ON_WM_PAINT() PF_WM_V(WM_PAINT, OnPaint)
#define ON_WM_NCPAINT() PF_WM_V(WM_NCPAINT, OnNcPaint)
#define ON_WM_CLOSE() PF_WM_V(WM_CLOSE, OnClose)
#define ON_WM_CHILDACTIVATE() PF_WM_V(WM_CHILDACTIVATE, OnChildActivate)
#define ON_WM_SYSCOLORCHANGE() PF_WM_V(WM_SYSCOLORCHANGE, OnSysColorChange)
#define ON_WM_CANCELMODE() PF_WM_V(WM_CANCELMODE, OnCancelMode)
#define ON_WM_MOUSELEAVE() PF_WM_V(WM_MOUSELEAVE, OnMouseLeave)
#define ON_WM_ERASEBKGND() \
  PF_WM(WM_ERASEBKGND, c.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)));)
#define ON_WM_NCACTIVATE() PF_WM(WM_NCACTIVATE, c.result = self->OnNcActivate(static_cast<BOOL>(c.wParam));)
#define ON_WM_NCHITTEST() PF_WM(WM_NCHITTEST, c.result = self->OnNcHitTest(PF_POINT_OF(c.lParam));)
#define ON_WM_NCLBUTTONDOWN() PF_WM_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() PF_WM_MOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() PF_WM_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() PF_WM(WM_SIZE, self->OnSize(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));)
// void OnMove(int x, int y), signed
#define ON_WM_MOVE() PF_WM(WM_MOVE, self->OnMove(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));)
#define ON_WM_SIZING() PF_WM(WM_SIZING, self->OnSizing(static_cast<UINT>(c.wParam), reinterpret_cast<LPRECT>(c.lParam));)
#define ON_WM_MOVING() PF_WM(WM_MOVING, self->OnMoving(static_cast<UINT>(c.wParam), reinterpret_cast<LPRECT>(c.lParam));)
#define ON_WM_WINDOWPOSCHANGING() \
  PF_WM(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c.lParam));)
#define ON_WM_WINDOWPOSCHANGED() \
  PF_WM(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c.lParam));)
#define ON_WM_GETMINMAXINFO() PF_WM(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c.lParam));)
#define ON_WM_SHOWWINDOW() \
  PF_WM(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));)
#define ON_WM_TIMER() PF_WM(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(c.wParam));)
#define ON_WM_SETFOCUS() PF_WM(WM_SETFOCUS, self->OnSetFocus(PF_WND_OF(c.wParam));)
#define ON_WM_KILLFOCUS() PF_WM(WM_KILLFOCUS, self->OnKillFocus(PF_WND_OF(c.wParam));)
// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE() \
  PF_WM(WM_ACTIVATE, self->OnActivate(LOWORD(c.wParam), PF_WND_OF(c.lParam), HIWORD(c.wParam));)
#define ON_WM_ACTIVATEAPP() \
  PF_WM(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(c.wParam), static_cast<DWORD>(c.lParam));)
// int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
#define ON_WM_MOUSEACTIVATE() \
  PF_WM(WM_MOUSEACTIVATE, c.result = self->OnMouseActivate(PF_WND_OF(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));)
#define ON_WM_ENABLE() PF_WM(WM_ENABLE, self->OnEnable(static_cast<BOOL>(c.wParam));)
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR() \
  PF_WM(WM_SETCURSOR, c.result = self->OnSetCursor(PF_WND_OF(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));)
#define ON_WM_MOUSEMOVE() PF_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() PF_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() PF_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() PF_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() PF_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() PF_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() PF_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() PF_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() PF_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() PF_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() PF_WM_MOUSE(WM_MOUSEHOVER, OnMouseHover)
// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt), pt in screen coordinates
#define ON_WM_MOUSEWHEEL()                                                                             \
  PF_WM(WM_MOUSEWHEEL, c.result = self->OnMouseWheel(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), \
                                                     PF_POINT_OF(c.lParam));)
#define ON_WM_CAPTURECHANGED() PF_WM(WM_CAPTURECHANGED, self->OnCaptureChanged(PF_WND_OF(c.lParam));)
#define ON_WM_KEYDOWN() PF_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() PF_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() PF_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() PF_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() PF_WM_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() PF_WM_KEY(WM_SYSCHAR, OnSysChar)
#define ON_WM_GETDLGCODE() PF_WM(WM_GETDLGCODE, c.result = self->OnGetDlgCode();)
#define ON_WM_SYSCOMMAND() PF_WM(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(c.wParam), c.lParam);)
#define ON_WM_CONTEXTMENU() PF_WM(WM_CONTEXTMENU, self->OnContextMenu(PF_WND_OF(c.wParam), PF_POINT_OF(c.lParam));)
#define ON_WM_POWERBROADCAST() \
  PF_WM(WM_POWERBROADCAST, c.result = self->OnPowerBroadcast(static_cast<UINT>(c.wParam), c.lParam);)
#define ON_WM_QUERYENDSESSION() PF_WM(WM_QUERYENDSESSION, c.result = self->OnQueryEndSession();)
#define ON_WM_QUERYDRAGICON() \
  PF_WM(WM_QUERYDRAGICON, c.result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)
// void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2)
#define ON_WM_HOTKEY() PF_WM(WM_HOTKEY, self->OnHotKey(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));)
#define ON_WM_COPYDATA() \
  PF_WM(WM_COPYDATA, c.result = self->OnCopyData(PF_WND_OF(c.wParam), reinterpret_cast<COPYDATASTRUCT*>(c.lParam));)
// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENUPOPUP()                                                                        \
  PF_WM(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)), \
                                                LOWORD(c.lParam), HIWORD(c.lParam));)
// void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
#define ON_WM_MDIACTIVATE()                                                                      \
  PF_WM(WM_MDIACTIVATE, self->OnMDIActivate(reinterpret_cast<HWND>(c.lParam) == self->m_hWnd,   \
                                            PF_WND_OF(c.lParam), PF_WND_OF(c.wParam));)
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), for every WM_CTLCOLOR* message
#define ON_WM_CTLCOLOR()                                                                              \
  PF_WM(WM_CTLCOLOR, c.result = reinterpret_cast<LRESULT>(self->OnCtlColor(                           \
                         CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)), PF_WND_OF(c.lParam),         \
                         c.message - WM_CTLCOLORMSGBOX));)
// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT), void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM() \
  PF_WM(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(c.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)); c.result = TRUE;)
#define ON_WM_MEASUREITEM()                                                                         \
  PF_WM(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(c.wParam),                              \
                                            reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)); c.result = TRUE;)
// void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
#define ON_WM_HSCROLL()                                                                           \
  PF_WM(WM_HSCROLL, self->OnHScroll(LOWORD(c.wParam), HIWORD(c.wParam),                            \
                                    reinterpret_cast<CScrollBar*>(PF_WND_OF(c.lParam)));)
#define ON_WM_VSCROLL()                                                                           \
  PF_WM(WM_VSCROLL, self->OnVScroll(LOWORD(c.wParam), HIWORD(c.wParam),                            \
                                    reinterpret_cast<CScrollBar*>(PF_WND_OF(c.lParam)));)

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) PF_WM(message, c.result = self->memberFxn(c.wParam, c.lParam);)
// The message number is read from the variable when a message arrives.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                 \
  {PF_REGISTERED_MESSAGE, 0, 0, 0, &(nMessageVariable),                    \
   PF_THUNK(c.result = self->memberFxn(c.wParam, c.lParam); return TRUE;)},

// Reflected to the control that sent them.
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): a NULL brush lets the parent answer
#define ON_WM_CTLCOLOR_REFLECT()                                                               \
  PF_WM(WM_REFLECT_BASE + WM_CTLCOLOR, auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(c.lParam);    \
        c.result = reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(ctl->hDC), ctl->nCtlType));)
// void DrawItem(LPDRAWITEMSTRUCT), void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() \
  PF_WM(WM_REFLECT_BASE + WM_DRAWITEM, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)); c.result = TRUE;)
#define ON_WM_MEASUREITEM_REFLECT()                                                                        \
  PF_WM(WM_REFLECT_BASE + WM_MEASUREITEM, self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)); \
        c.result = TRUE;)
// void HScroll(UINT nSBCode, UINT nPos)
#define ON_WM_HSCROLL_REFLECT() PF_WM(WM_REFLECT_BASE + WM_HSCROLL, self->HScroll(LOWORD(c.wParam), HIWORD(c.wParam));)
#define ON_WM_VSCROLL_REFLECT() PF_WM(WM_REFLECT_BASE + WM_VSCROLL, self->VScroll(LOWORD(c.wParam), HIWORD(c.wParam));)
// void fn() for a WM_COMMAND notification code
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                             \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,                  \
   PF_THUNK(self->memberFxn(); return TRUE;)},
// BOOL fn(): FALSE lets the parent handle the notification too
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                          \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,                  \
   PF_THUNK(return self->memberFxn() ? TRUE : FALSE;)},
// void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                              \
  {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,                   \
   PF_THUNK(auto* n = static_cast<AFX_NOTIFY*>(c.pExtra); self->memberFxn(n->pNMHDR, n->pResult); return TRUE;)},
// BOOL fn(NMHDR*, LRESULT*): FALSE lets the parent handle the notification too
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                           \
  {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,                   \
   PF_THUNK(auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);                                        \
            return self->memberFxn(n->pNMHDR, n->pResult) ? TRUE : FALSE;)},
