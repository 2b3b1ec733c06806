// The picture button: five state bitmaps, a window shape cut from the normal bitmap.
#include "NotifyIconWnd.h"

#include "LightCanvas.h"
#include "ui/cursor.h"
#include "win/input.h"

BEGIN_MESSAGE_MAP(CPictureButton, CButton)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CPictureButton::Create(const wchar_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                            _PICTURE_BUTTON_INFO* info) {
  if (!info || !info->pNormal) return FALSE;
  m_pNormal = info->pNormal;
  m_pHover = info->pHover;
  m_pFocus = info->pFocus;
  m_pPressed = info->pPressed;
  m_pDisabled = info->pDisabled;
  m_crTransparent = info->crTransparent;
  // Filled in before creation, so that the subclassing step already finds a disabled bitmap.
  for (CBitmap** b : {&m_pHover, &m_pFocus, &m_pPressed, &m_pDisabled})
    if (!*b) *b = m_pNormal;
  if (!CButton::Create(caption, style, rect, parent, id)) return FALSE;

  // The shape: every run of non-transparent pixels of each row.
  const SIZE size = CLightCanvas::BitmapSize(m_pNormal);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ previous = mem.SelectObject(m_pNormal->m_hObject);
  HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < size.cy; ++y) {
    int x = 0;
    while (x < size.cx) {
      while (x < size.cx && mem.GetPixel(x, y) == m_crTransparent) ++x;
      const int start = x;
      while (x < size.cx && mem.GetPixel(x, y) != m_crTransparent) ++x;
      if (x > start) {
        HRGN run = ::CreateRectRgn(start, y, x, y + 1);
        ::CombineRgn(shape, shape, run, RGN_OR);
        ::DeleteObject(run);
      }
    }
  }
  mem.SelectObject(previous);
  if (!SetWindowRgn(shape, TRUE)) ::DeleteObject(shape);  // taken by the window only on success
  m_bTracking = FALSE;
  return TRUE;
}

void CPictureButton::PreSubclassWindow() {
  ModifyStyle(0, BS_OWNERDRAW);
  m_pCurrent = IsWindowEnabled() ? m_pNormal : m_pDisabled;
  CButton::PreSubclassWindow();
}

CBitmap* CPictureButton::FocusOrNormal() const { return ::GetFocus() == m_hWnd ? m_pFocus : m_pNormal; }

void CPictureButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!(dis->itemState & ODS_SELECTED) && m_pCurrent == m_pPressed) m_pCurrent = m_pNormal;
  if (dis->itemState & ODS_DISABLED) m_pCurrent = m_pDisabled;
  if (!m_pCurrent) return;
  CLightCanvas canvas(CDC::FromHandle(dis->hDC));
  canvas.DrawBitmap(0, 0, m_pCurrent, m_crTransparent);
}

void CPictureButton::OnLButtonDown(UINT flags, CPoint point) {
  if (IsWindowEnabled()) m_pCurrent = m_pPressed;
  CButton::OnLButtonDown(flags, point);
}

void CPictureButton::OnLButtonUp(UINT flags, CPoint point) {
  if (IsWindowEnabled()) m_pCurrent = FocusOrNormal();
  CButton::OnLButtonUp(flags, point);
}

void CPictureButton::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  if (IsWindowEnabled() && !(flags & MK_LBUTTON) && m_pCurrent != m_pHover) {
    m_pCurrent = m_pHover;
    Invalidate(TRUE);
  }
  CButton::OnMouseMove(flags, point);
}

void CPictureButton::OnMouseLeave() {
  m_bTracking = FALSE;
  if (!IsWindowEnabled()) return;
  m_pCurrent = FocusOrNormal();
  Invalidate(TRUE);
}

BOOL CPictureButton::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (hitTest != HTCLIENT) return CButton::OnSetCursor(wnd, hitTest, message);
  ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  return TRUE;
}
