// The push button window class and CButton.
#include "mfc/button.h"

#include "gfx/gdi.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"

namespace {

constexpr wchar_t kClass[] = L"Button";
constexpr wchar_t kFontProp[] = L"pf.Button.Font";
constexpr wchar_t kStateProp[] = L"pf.Button.State";

UINT_PTR State(HWND h) { return reinterpret_cast<UINT_PTR>(::GetPropW(h, kStateProp)); }
void SetPushed(HWND h, bool pushed) {
  const UINT_PTR old = State(h), now = pushed ? (old | BST_PUSHED) : (old & ~static_cast<UINT_PTR>(BST_PUSHED));
  if (now == old) return;
  ::SetPropW(h, kStateProp, reinterpret_cast<HANDLE>(now));
  ::InvalidateRect(h, nullptr, TRUE);
}
bool Inside(HWND h, LPARAM l) {
  RECT rc;
  ::GetClientRect(h, &rc);
  const POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
  return ::PtInRect(&rc, pt) != 0;
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(h, &ps);
  RECT rc;
  ::GetClientRect(h, &rc);
  const UINT_PTR state = State(h);
  if ((::GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(h));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) | (::IsWindowEnabled(h) ? 0 : ODS_DISABLED) |
                    (::GetFocus() == h ? ODS_FOCUS : 0);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = rc;
    if (HWND parent = ::GetParent(h)) ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  } else {
    // The plain look: face, frame and the centred caption.
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(dc, &rc, face);
    HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_BTNTEXT));
    ::FrameRect(dc, &rc, frame);
    ::DeleteObject(frame);
    wchar_t text[256] = {};
    ::GetWindowText(h, text, 255);
    HGDIOBJ old = nullptr;
    if (HANDLE font = ::GetPropW(h, kFontProp)) old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(::IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (state & BST_PUSHED) ::OffsetRect(&rc, 1, 1);
    ::DrawText(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) ::SelectObject(dc, old);
  }
  ::EndPaint(h, &ps);
}

LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SETFONT:
      ::SetPropW(h, kFontProp, reinterpret_cast<HANDLE>(w));
      if (l) ::InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(::GetPropW(h, kFontProp));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ::SetCapture(h);
      if (::GetFocus() != h) ::SetFocus(h);
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (::GetCapture() == h) SetPushed(h, Inside(h, l));
      return 0;
    case WM_LBUTTONUP: {
      if (::GetCapture() != h) return 0;
      const bool click = (State(h) & BST_PUSHED) && Inside(h, l);
      SetPushed(h, false);
      ::ReleaseCapture();
      if (click)
        if (HWND parent = ::GetParent(h))
          ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
      return 0;
    }
    case WM_CAPTURECHANGED:
      SetPushed(h, false);
      return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>((State(h) & BST_PUSHED) | (::GetFocus() == h ? BST_FOCUS : 0));
    case BM_SETSTATE:
      SetPushed(h, w != 0);
      return 0;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::InvalidateRect(h, nullptr, TRUE);
      break;
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_NCDESTROY:
      ::RemovePropW(h, kFontProp);
      ::RemovePropW(h, kStateProp);
      break;
    default:
      break;
  }
  return ::DefWindowProc(h, m, w, l);
}

}  // namespace

const wchar_t* pf::ButtonClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ButtonProc;
    wc.lpszClassName = kClass;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    return ::RegisterClass(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered ? kClass : nullptr;
}

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  const wchar_t* cls = pf::ButtonClass();
  if (!cls) return FALSE;
  return CWnd::Create(cls, caption, style, rect, parent, id);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
