#include "popup.h"

#include "dui/UIControl.h"
#include "win/windowpos.h"

namespace DuiLib::detail {

bool PopupWnd::Open(CControlUI* owner, int cx, int cy) {
  m_pOwnerPm = owner ? owner->GetManager() : nullptr;
  if (!m_pOwnerPm) return false;
  const RECT pos = owner->GetPos();
  POINT origin{pos.left, pos.bottom};
  ::ClientToScreen(m_pOwnerPm->GetPaintWindow(), &origin);
  Create(m_pOwnerPm->GetPaintWindow(), nullptr, WS_POPUP, WS_EX_TOOLWINDOW,
         RECT{origin.x, origin.y, origin.x + cx, origin.y + cy});
  if (!m_hWnd) return false;
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::SetFocus(m_hWnd);
  return true;
}

void PopupWnd::Finish() {
  if (m_bDone) return;
  m_bDone = true;
  OnFinish();
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

LRESULT PopupWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      m_pm.Init(m_hWnd);
      if (TFontInfo* f = m_pOwnerPm->GetDefaultFontInfo())
        m_pm.SetDefaultFont(f->sFontName, f->iSize, f->bBold, f->bUnderline, f->bItalic);
      m_pm.SetDPIScale(m_pOwnerPm->GetDPIScale());
      OnCreate();
      return 0;
    case WM_CLOSE:
      Finish();
      return 0;
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != m_hWnd && !m_bDone) ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
      break;
    case WM_KEYDOWN:
      if (!m_bDone && OnKey(wParam)) return 0;
      break;
    case WM_DESTROY:
      Finish();
      break;
    default:
      break;
  }
  LRESULT res = 0;
  if (m_pm.MessageHandler(msg, wParam, lParam, res)) return res;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

}  // namespace DuiLib::detail
