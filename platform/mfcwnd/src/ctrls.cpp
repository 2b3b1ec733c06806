// The "Static" and "Button" window classes and their class-library shells.
#include "mfc/ctrls.h"

#include <unordered_map>

#include "gfx/gdi.h"
#include "win/input.h"
#include "win/paint.h"

namespace {

constexpr wchar_t kStaticClass[] = L"Static";
constexpr wchar_t kButtonClass[] = L"Button";

struct ButtonState {
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the left button went down on it and it holds the capture
};

// Per button; the class's windows live on the UI thread.
std::unordered_map<HWND, ButtonState>& Buttons() {
  static std::unordered_map<HWND, ButtonState> buttons;
  return buttons;
}

bool Inside(HWND hWnd, LPARAM lParam) {
  RECT rc{};
  ::GetClientRect(hWnd, &rc);
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return ::PtInRect(&rc, p) != 0;
}

void PaintButton(HWND hWnd, const ButtonState& s) {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(hWnd, &ps);
  RECT rc{};
  ::GetClientRect(hWnd, &rc);
  const LONG style = ::GetWindowLong(hWnd, GWL_STYLE);
  if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(hWnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (::IsWindowEnabled(hWnd) ? 0 : ODS_DISABLED) |
                    (::GetFocus() == hWnd ? ODS_FOCUS : 0);
    dis.hwndItem = hWnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    ::SendMessage(::GetParent(hWnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  } else {
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    ::FrameRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    wchar_t text[256] = {};
    ::GetWindowText(hWnd, text, 256);
    ::SetBkMode(dc, TRANSPARENT);
    if (s.pushed) ::OffsetRect(&rc, 1, 1);
    ::DrawText(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ::EndPaint(hWnd, &ps);
}

void SetPushed(HWND hWnd, ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  ::InvalidateRect(hWnd, nullptr, TRUE);
}

LRESULT ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY:
      Buttons().erase(hWnd);
      break;
    case WM_LBUTTONDOWN: {
      ButtonState& s = Buttons()[hWnd];
      ::SetCapture(hWnd);
      s.tracking = true;
      SetPushed(hWnd, s, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ButtonState& s = Buttons()[hWnd];
      if (s.tracking) SetPushed(hWnd, s, Inside(hWnd, lParam));
      return 0;
    }
    case WM_LBUTTONUP: {
      ButtonState& s = Buttons()[hWnd];
      if (!s.tracking) return 0;
      s.tracking = false;
      const bool clicked = s.pushed && Inside(hWnd, lParam);
      SetPushed(hWnd, s, false);
      ::ReleaseCapture();
      if (clicked) {
        const int id = ::GetDlgCtrlID(hWnd);
        ::SendMessage(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
      }
      return 0;
    }
    case BM_GETSTATE: {
      const ButtonState& s = Buttons()[hWnd];
      return (s.pushed ? BST_PUSHED : 0) | (::GetFocus() == hWnd ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      SetPushed(hWnd, Buttons()[hWnd], wParam != 0);
      return 0;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      PaintButton(hWnd, Buttons()[hWnd]);
      return 0;
    default:
      break;
  }
  return ::DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

namespace pf {

bool EnsureControlClasses() {
  static const bool ok = [] {
    WNDCLASS st{};
    st.lpfnWndProc = &::DefWindowProc;
    st.lpszClassName = kStaticClass;
    WNDCLASS bt{};
    bt.style = CS_DBLCLKS;
    bt.lpfnWndProc = &ButtonProc;
    bt.lpszClassName = kButtonClass;
    const bool s = ::RegisterClass(&st) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    const bool b = ::RegisterClass(&bt) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return s && b;
  }();
  return ok;
}

}  // namespace pf

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!pf::EnsureControlClasses()) return FALSE;
  return CWnd::Create(kStaticClass, lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!pf::EnsureControlClasses()) return FALSE;
  return CWnd::Create(kButtonClass, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
