// CWnd: creation, subclassing, the window procedure and message dispatch.
#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "gfx/d2d.h"
#include "mfc/menu.h"
#include "mfc/winthread.h"
#include "threadstate.h"
#include "ui/screen.h"

using namespace pf::mfc;

namespace {

// The loop's pre-translation walks from the message's window up to the main
// window; thread messages (no window) are left alone at once.
BOOL PreTranslateHook(CWinThread* thread, MSG* pMsg) {
  if (!pMsg->hwnd) return FALSE;
  CWnd* pMainWnd = thread->GetMainWnd();
  if (CWnd::WalkPreTranslateTree(CWnd::SafeHwnd(pMainWnd), pMsg)) return TRUE;
  // a modeless window outside the main window's tree: the main window's last chance
  if (pMainWnd && ::GetAncestor(pMsg->hwnd, GA_ROOT) != pMainWnd->m_hWnd &&
      ::GetWindowThreadProcessId(pMainWnd->m_hWnd, nullptr) == GetCurrentThreadId())
    return pMainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL IdleHook(CWinThread*, LONG) {
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
  DeleteTempGdiObjects();
  return FALSE;
}

// The entry a class's tables hold for a window message (or none), searched
// once per class and message: tables never change and libraries are never
// unloaded, so what was found stays true. Per thread, so without a lock.
const AFX_MSGMAP_ENTRY* FindWindowEntry(const AFX_MSGMAP* classMap, UINT message) {
  struct Slot {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
  };
  thread_local Slot cache[512];
  Slot& slot = cache[(reinterpret_cast<uintptr_t>(classMap) / 16 * 31 + message) % 512];
  if (slot.map == classMap && slot.message == message) return slot.entry;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
  for (const AFX_MSGMAP* map = classMap; map && !entry; map = map->pfnGetBaseMap())
    entry = AfxFindMessageEntry(map->lpEntries, message, 0, 0);
  slot = Slot{classMap, message, entry};
  return entry;
}

const struct HookInstaller {
  HookInstaller() { pf::SetWinThreadHooks({&PreTranslateHook, &IdleHook}); }
} g_hookInstaller;

std::mutex g_classMutex;

// Registers a class with AfxWndProc; an existing class of that name is fine.
bool RegisterAfxClass(LPCTSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = &AfxWndProc;
  wc.hCursor = cursor;
  wc.hbrBackground = brush;
  wc.hIcon = icon;
  wc.lpszClassName = name;
  return ::RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

namespace pf::mfc {
// The class library's own classes, registered on first use.
void EnsureAfxClasses() {
  static const bool done = [] {
    RegisterAfxClass(AFX_WND, CS_DBLCLKS, nullptr, nullptr, nullptr);
    RegisterAfxClass(AFX_WNDFRAMEORVIEW, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
    return true;
  }();
  (void)done;
}
}  // namespace pf::mfc

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::set<std::wstring>* names = new std::set<std::wstring>;  // names handed out stay valid
  wchar_t buf[96];
  swprintf(buf, 96, L"Afx:%x:%llx:%llx:%llx", nClassStyle, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hCursor)),
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hbrBackground)),
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hIcon)));
  std::lock_guard lock(g_classMutex);
  auto [it, added] = names->insert(buf);
  if (added && !RegisterAfxClass(it->c_str(), nClassStyle, hCursor, hbrBackground, hIcon)) {
    names->erase(it);
    return nullptr;
  }
  return it->c_str();
}

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd) {
    ThreadState& ts = State();
    if (!ts.pWndInit) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    // the first message of a window CreateEx is making binds it to its object
    pWnd = ts.pWndInit;
    ts.pWndInit = nullptr;
    if (!pWnd->Attach(hWnd)) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
  }
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  ThreadState& ts = State();
  const MSG saved = ts.lastSentMsg;
  ts.lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
  struct Restore {
    ThreadState& ts;
    MSG saved;
    ~Restore() { ts.lastSentMsg = saved; }
  } restore{ts, saved};
  const LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
  // A class that kept WM_NCDESTROY from the map still leaves the map; the
  // object is known alive while the map names it.
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) pWnd->OnNcDestroy();
  return result;
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  {WM_CTLCOLOR, 0, 0, 0, nullptr, PF_THUNK(c.result = reinterpret_cast<LRESULT>(self->OnCtlColor(
                                                nullptr, PF_WND_OF(c.lParam), c.message - WM_CTLCOLORMSGBOX));
                                            return TRUE;)},
END_MESSAGE_MAP()

CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    HWND h = m_hWnd;
    if (::IsWindow(h) && ::GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) ::DestroyWindow(h);
    if (m_hWnd) Detach();
  }
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    EnsureAfxClasses();
    cs.lpszClass = AFX_WND;
  }
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // only child windows are made through Create; the id rides in the menu slot
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                  static_cast<LPVOID>(pContext));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, SafeHwnd(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  CREATESTRUCT cs{lpParam, nullptr, nIDorHMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
                  lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  ThreadState& ts = State();
  CWnd* const outerInit = ts.pWndInit;
  ts.pWndInit = this;
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                               cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  const bool bound = ts.pWndInit != this;
  ts.pWndInit = outerInit;
  if (!hWnd) {
    // a window that failed after binding has been through WM_NCDESTROY already
    if (!bound) PostNcDestroy();
    return FALSE;
  }
  // a class of someone else's procedure: take its messages from now on
  if (!bound && FromHandlePermanent(hWnd) != this) return SubclassWindow(hWnd);
  return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND h = m_hWnd;
  const bool permanent = FromHandlePermanent(h) == this;
  if (!::DestroyWindow(h)) return FALSE;
  // An object that took the window's messages has left the map in
  // OnNcDestroy and may be gone (PostNcDestroy): it is not touched. One
  // still in the map was never told (attached only) and lets go here.
  if (!permanent) {
    m_hWnd = nullptr;
  } else if (FromHandlePermanent(h) == this) {
    WindowMap().Remove(h, this);
    m_hWnd = nullptr;
  }
  return TRUE;
}

void CWnd::OnNcDestroy() {
  HWND h = m_hWnd;
  CWinThread* thread = AfxGetThread();
  if (thread && thread->m_pMainWnd == this) {
    ::PostQuitMessage(0);
    thread->m_pMainWnd = nullptr;
  }
  const auto ownProc = ::GetWindowLongPtr(h, GWLP_WNDPROC);
  Default();
  if (m_pfnSuper && ::GetWindowLongPtr(h, GWLP_WNDPROC) == ownProc)
    ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  Detach();
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}
void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (!old) {
    Detach();
    return FALSE;
  }
  if (old != &AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND h = ::GetDlgItem(SafeHwnd(pParent), static_cast<int>(nID));
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

const UINT AFX_WM_DRAW2D = ::RegisterWindowMessage(L"AFX_WM_DRAW2D");
const UINT AFX_WM_RECREATED2DRESOURCES = ::RegisterWindowMessage(L"AFX_WM_RECREATED2DRESOURCES");

void CWnd::EnableD2DSupport(BOOL bEnable, BOOL) {
  if (!bEnable) {
    m_pRenderTarget.reset();
    return;
  }
  if (m_pRenderTarget) return;
  m_pRenderTarget = std::make_unique<CHwndRenderTarget>(m_hWnd);
  RECT rc{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
  m_pRenderTarget->Resize(CD2DSizeU(static_cast<UINT32>(std::max(0L, static_cast<long>(rc.right - rc.left))),
                                    static_cast<UINT32>(std::max(0L, static_cast<long>(rc.bottom - rc.top)))));
}

BOOL CWnd::DoD2DPaint() {
  CHwndRenderTarget* target = m_pRenderTarget.get();
  target->SetHwnd(m_hWnd);
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  LRESULT painted = 0;
  if (dc && pf::gfx::BindD2DTargetToDC(*target, dc)) {
    target->BeginDraw();
    painted = SendMessage(AFX_WM_DRAW2D, 0, reinterpret_cast<LPARAM>(target));
    target->EndDraw();  // never a lost device: nothing to re-create
    pf::gfx::UnbindD2DTarget(*target);
  }
  ::EndPaint(m_hWnd, &ps);
  return painted != 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (m_pRenderTarget) {
    if (message == WM_PAINT && DoD2DPaint()) return 0;
    if (message == WM_SIZE)
      m_pRenderTarget->Resize(CD2DSizeU(LOWORD(lParam), HIWORD(lParam)));
  }
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& m = State().lastSentMsg;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &State().lastSentMsg; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || !hdr->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
  } else {
    const UINT lookup = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* entry = FindWindowEntry(GetMessageMap(), lookup);
    if (!entry) return FALSE;
    AFX_MSGCALL call{message, wParam, lParam, 0, nullptr, 0};
    if (!entry->pfn(this, call)) return FALSE;
    lResult = call.result;
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!hWndCtrl) {
    if (nID == 0) return FALSE;
    // a command whose update handler disables it is dropped
    struct CTestCmdUI : CCmdUI {
      void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        enabled = on;
      }
      BOOL enabled = TRUE;
    } state;
    state.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.enabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control took it
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectLastMsg(hdr->hwndFrom, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, hdr};
  return OnCmdMsg(static_cast<UINT>(hdr->idFrom), MAKELONG(static_cast<WORD>(hdr->code), WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
      if (CWnd::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      LRESULT local = 0;
      AFX_NOTIFY notify{pResult ? pResult : &local, hdr};
      return CWnd::OnCmdMsg(0, MAKELONG(static_cast<WORD>(hdr->code), WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        LRESULT local = 0;
        LRESULT* out = pResult ? pResult : &local;
        const BOOL handled = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), out);
        return handled && *out != 0;  // a NULL brush lets the parent answer
      }
      return FALSE;
  }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  return pWnd ? pWnd->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& m = State().lastSentMsg;
  return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    if (CWnd* pWnd = FromHandlePermanent(h); pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
  }
  return FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  const MSG& m = State().lastSentMsg;
  (void)pScrollBar;  // only compared by handle: it may be a plain CWnd
  if (m.lParam && ReflectLastMsg(reinterpret_cast<HWND>(m.lParam))) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  const MSG& m = State().lastSentMsg;
  (void)pScrollBar;
  if (m.lParam && ReflectLastMsg(reinterpret_cast<HWND>(m.lParam))) return;
  Default();
}

// Tree helpers

CWnd* CWnd::GetTopLevelParent() const {
  HWND h = m_hWnd;
  for (HWND p; (p = ::GetParent(h)) && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD);) h = p;
  return FromHandle(h);
}

CWnd* CWnd::GetParentOwner() const {
  HWND h = m_hWnd;
  for (HWND p; (::GetWindowLong(h, GWL_STYLE) & WS_CHILD) && (p = ::GetParent(h));) h = p;
  return FromHandle(h);
}

void CWnd::GetWindowText(CString& rString) const {
  const int n = ::GetWindowTextLength(m_hWnd);
  std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
  const int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
  rString = CString(buf.c_str(), got > 0 ? got : 0);
}

namespace {
BOOL ModifyLong(HWND h, int index, DWORD remove, DWORD add, UINT nFlags) {
  const auto old = static_cast<DWORD>(::GetWindowLong(h, index));
  const DWORD now = (old & ~remove) | add;
  if (old == now) return FALSE;
  ::SetWindowLong(h, index, static_cast<LONG>(now));
  if (nFlags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // the wndTop/wndTopMost stand-ins are handles, not objects
  return ::SetWindowPos(m_hWnd, SafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd
                               : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    owner = main && main->m_hWnd != m_hWnd ? main->m_hWnd : nullptr;
  }
  CRect center, rc;
  if (owner) {
    ::GetClientRect(owner, &center);
    ::MapWindowPoints(owner, (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr,
                      reinterpret_cast<LPPOINT>(&center), 2);
  } else if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &center, 0)) {
    return;
  }
  GetWindowRect(&rc);
  const int x = center.left + (center.Width() - rc.Width()) / 2;
  const int y = center.top + (center.Height() - rc.Height()) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessage(child, message, wParam, lParam);
    if (bDeep && ::IsWindow(child)) {
      CWnd tmp;
      tmp.m_hWnd = child;
      tmp.SendMessageToDescendants(message, wParam, lParam, TRUE);
      tmp.m_hWnd = nullptr;
    }
  }
}
