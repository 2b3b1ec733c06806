#include "DialogBases.h"

#include "mfc/modulestate.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/paint.h"

void RequestLeaveTracking(HWND hwnd) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hwnd;
  tme.dwHoverTime = 10;
  ::TrackMouseEvent(&tme);
}

IMPLEMENT_DYNAMIC(CDialogBase, CTVXNewDialog)
BEGIN_MESSAGE_MAP(CDialogBase, CTVXNewDialog)
END_MESSAGE_MAP()

CDialogBase::CDialogBase(UINT templateId, CWnd* parent) : CTVXNewDialog(templateId, parent), m_nTemplateId(templateId) {}
CDialogBase::CDialogBase(CWnd* parent) : CDialogBase(kBlankDialogTemplate, parent) {}

CDialogBase::~CDialogBase() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

INT_PTR CDialogBase::DoModal() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CTVXNewDialog::DoModal();
}

BOOL CDialogBase::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CDialogBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Ahead of the message map, so a derived map never sees 1281.
  if (message == WM_DIALOG_USER_DATA) return OnRecvUserData(wParam, lParam);
  return CTVXNewDialog::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CTVXDialogEx, CTVXNewDialog)
BEGIN_MESSAGE_MAP(CTVXDialogEx, CTVXNewDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CTVXDialogEx::CTVXDialogEx(UINT templateId, CWnd* parent) : CTVXNewDialog(templateId, parent) {}
CTVXDialogEx::~CTVXDialogEx() = default;

INT_PTR CTVXDialogEx::DoModal() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CTVXNewDialog::DoModal();
}

BOOL CTVXDialogEx::OnInitDialog() {
  CDialog::OnInitDialog();
  OnInitItems();
  return TRUE;
}

BOOL CTVXDialogEx::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    OnEscape();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CTVXDialogEx::OnPaint() {
  PAINTSTRUCT ps{};
  HDC screen = ::BeginPaint(m_hWnd, &ps);
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  if (client.IsRectEmpty()) {
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  CDC memory;
  memory.Attach(::CreateCompatibleDC(screen));
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
  const int saved = ::SaveDC(memory);
  ::SelectObject(memory, bitmap);
  DrawBackground(&memory, &client);
  for (HotItem item : m_items) DrawItem(&memory, item);
  ::BitBlt(screen, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
  ::RestoreDC(memory, saved);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory.Detach());
  ::EndPaint(m_hWnd, &ps);
}

void CTVXDialogEx::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    RequestLeaveTracking(m_hWnd);
    m_bTracking = true;
  }
  for (HotItem& item : m_items) {
    const bool inside = ::PtInRect(&item.rcItem, point);
    const bool hovered = item.nState & HotItem::kHovered;
    if (inside == hovered) continue;
    item.nState ^= HotItem::kHovered;
    ::InvalidateRect(m_hWnd, &item.rcItem, TRUE);
  }
  Default();
}

void CTVXDialogEx::OnMouseLeave() {
  m_bTracking = false;
  for (HotItem& item : m_items) {
    if (!(item.nState & HotItem::kHovered)) continue;
    item.nState &= ~HotItem::kHovered;
    ::InvalidateRect(m_hWnd, &item.rcItem, TRUE);
  }
  Default();
}

BOOL CTVXDialogEx::OnSetCursor(CWnd*, UINT, UINT) {
  bool hot = false;
  for (const HotItem& item : m_items) hot = hot || (item.nState & (HotItem::kHovered | HotItem::kPressed));
  ::SetCursor(::LoadCursor(nullptr, hot ? IDC_HAND : IDC_ARROW));
  return TRUE;
}

void CTVXDialogEx::OnLButtonDown(UINT, CPoint point) {
  Default();
  ::SetCapture(m_hWnd);
  for (HotItem& item : m_items) {
    if (!::PtInRect(&item.rcItem, point)) continue;
    item.nState |= HotItem::kPressed;
    ::InvalidateRect(m_hWnd, &item.rcItem, TRUE);
  }
}

void CTVXDialogEx::OnLButtonUp(UINT, CPoint point) {
  Default();
  ::ReleaseCapture();
  // By index: a click handler may add items.
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (::PtInRect(&m_items[i].rcItem, point) && (m_items[i].nState & HotItem::kPressed)) OnItemClick(&m_items[i]);
    if (i >= m_items.size()) break;
    m_items[i].nState &= ~HotItem::kPressed;
    ::InvalidateRect(m_hWnd, &m_items[i].rcItem, TRUE);
  }
}

LRESULT CTVXDialogEx::OnNcHitTest(CPoint point) {
  POINT client = point;
  ::ScreenToClient(m_hWnd, &client);
  for (const HotItem& item : m_items) {
    if (!::PtInRect(&item.rcItem, client)) continue;
    Default();
    return HTCLIENT;
  }
  return HTCAPTION;
}
