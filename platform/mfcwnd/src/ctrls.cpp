// The "Static" window class and its class-library shell (the button is in button.cpp).
#include "mfc/ctrls.h"

#include "gfx/gdi.h"
#include "win/input.h"
#include "win/paint.h"

namespace {

constexpr wchar_t kStaticClass[] = L"Static";

}  // namespace

namespace pf {

bool EnsureControlClasses() {
  static const bool ok = [] {
    WNDCLASS st{};
    st.lpfnWndProc = &::DefWindowProc;
    st.lpszClassName = kStaticClass;
    const bool s = ::RegisterClass(&st) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return s && pf::ButtonClass() != nullptr;
  }();
  return ok;
}

}  // namespace pf

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!pf::EnsureControlClasses()) return FALSE;
  return CWnd::Create(kStaticClass, lpszText, dwStyle, rect, pParentWnd, nID);
}
