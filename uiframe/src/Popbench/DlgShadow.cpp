#include "DlgShadow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Marketcore/TradeLog.h"
#include "MissingPiece.h"
#include "gfx/gdiplus.h"
#include "mfc/modulestate.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/module.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

struct BlendFunction {
  BYTE op, flags, constantAlpha, alphaFormat;
};
static_assert(sizeof(BlendFunction) == 4);

using UpdateLayeredWindowFn = BOOL (*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BlendFunction*, DWORD);
constexpr DWORD kUlwAlpha = 2;
UpdateLayeredWindowFn g_updateLayeredWindow = nullptr;

void TakeUpdateLayeredWindow() {
  if (HMODULE user32 = ::LoadLibraryW(L"User32.DLL")) {
    g_updateLayeredWindow = reinterpret_cast<UpdateLayeredWindowFn>(::GetProcAddress(user32, "UpdateLayeredWindow"));
    return;
  }
  if (!g_updateLayeredWindow)
    NoteMissingPiece(L"Popbench", L"UpdateLayeredWindow of User32.DLL (shadow frames stay unrendered)");
}

struct ZoneRule {
  ShadowZone zone;
  LPCWSTR cursor;
  WPARAM command;
};

ZoneRule RuleOf(ShadowZone zone) {
  switch (zone) {
    case kZoneLeft: return {zone, IDC_SIZEWE, 0xF001};
    case kZoneRight: return {zone, IDC_SIZEWE, 0xF002};
    case kZoneTop: return {zone, IDC_SIZENS, 0xF003};
    case kZoneTopLeft: return {zone, IDC_SIZENWSE, 0xF004};
    case kZoneTopRight: return {zone, IDC_SIZENESW, 0xF005};
    case kZoneBottom: return {zone, IDC_SIZENS, 0xF006};
    case kZoneBottomLeft: return {zone, IDC_SIZENESW, 0xF007};
    case kZoneBottomRight: return {zone, IDC_SIZENWSE, 0xF008};
    default: return {kZoneNone, IDC_ARROW, 0};
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgShadow, CTVXDialog)
BEGIN_MESSAGE_MAP(CDlgShadow, CTVXDialog)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONUP()
ON_WM_SIZE()
ON_WM_MOVE()
END_MESSAGE_MAP()

CDlgShadow::CDlgShadow(CWnd* parent) : CTVXDialog(10, parent) {}
CDlgShadow::~CDlgShadow() = default;

HWND CDlgShadow::Owner() const {
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  return owner ? owner : ::GetParent(m_hWnd);
}

BOOL CDlgShadow::OnInitDialog() {
  CTVXDialog::OnInitDialog();
  TakeUpdateLayeredWindow();
  m_blend = 0x01FF0000;
  UpdateShadow();
  return TRUE;
}

void CDlgShadow::UpdateShadow() {
  if (!g_updateLayeredWindow || !::IsWindow(m_hWnd)) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int w = client.right, h = client.bottom;
  const LONG_PTR exStyle = ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE);
  if (!(exStyle & WS_EX_LAYERED)) ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  HDC windowDc = ::GetDC(m_hWnd);
  HDC memory = windowDc ? ::CreateCompatibleDC(windowDc) : nullptr;
  HBITMAP compatible = memory ? ::CreateCompatibleBitmap(windowDc, w, h) : nullptr;
  if (!windowDc || !memory || !compatible) {
    if (compatible) ::DeleteObject(compatible);
    if (memory) ::DeleteDC(memory);
    if (windowDc) ::ReleaseDC(m_hWnd, windowDc);
    return;
  }
  HGDIOBJ previous = ::SelectObject(memory, compatible);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = DWORD(w * h);
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) {
    CString line;
    line.Format(L"shadow paint error : %d", int(::GetLastError()));
    CTradeLog::GetInstance()->TradeLog(line.GetString());
  } else {
    std::fill_n(static_cast<DWORD*>(bits), size_t(w) * size_t(h), DWORD{0});
    ::SelectObject(memory, dib);
    {
      Gdiplus::Graphics graphics(memory);
      Gdiplus::SolidBrush band(Gdiplus::Color(0x02, 0, 0, 0));
      graphics.FillRectangle(&band, 0, 0, w, kShadowBand);
      graphics.FillRectangle(&band, 0, 0, kShadowBand, h);
      graphics.FillRectangle(&band, w - kShadowBand, 0, kShadowBand, h);
      graphics.FillRectangle(&band, 0, h - kShadowBand, w, kShadowBand);
    }
    POINT destination{window.left, window.top}, source{0, 0};
    SIZE size{w, h};
    BlendFunction blend{};
    static_assert(sizeof(blend) == sizeof(m_blend));
    std::memcpy(&blend, &m_blend, sizeof(blend));
    m_bRendered = g_updateLayeredWindow(m_hWnd, windowDc, &destination, &size, memory, &source, 0, &blend, kUlwAlpha);
  }
  ::SelectObject(memory, previous);
  if (dib) ::DeleteObject(dib);
  ::DeleteObject(compatible);
  ::DeleteDC(memory);
  ::ReleaseDC(m_hWnd, windowDc);
}

void CDlgShadow::OnMouseMove(UINT, CPoint point) {
  const HWND owner = Owner();
  RECT c{};
  ::GetClientRect(m_hWnd, &c);
  if (owner && ::IsZoomed(owner)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    m_nZone = kZoneNone;
  } else if (::PtInRect(&c, point)) {
    const int x = point.x, y = point.y;
    ShadowZone zone = kZoneNone;
    if (x <= c.left + 10 && y <= c.top + 10) zone = kZoneTopLeft;
    else if (x >= c.right - 10 && y <= c.top + 10) zone = kZoneTopRight;
    else if (x <= c.left + 10 && y >= c.bottom - 10) zone = kZoneBottomLeft;
    else if (x >= c.right - 10 && y >= c.bottom - 10) zone = kZoneBottomRight;
    else if (x <= c.left + 7) zone = kZoneLeft;
    else if (x >= c.right - 7) zone = kZoneRight;
    else if (y <= c.top + 7) zone = kZoneTop;
    else if (y >= c.bottom - 7) zone = kZoneBottom;
    if (zone != kZoneNone) {
      m_nZone = zone;
      ::SetCursor(::LoadCursor(nullptr, RuleOf(zone).cursor));
    } else if (m_nZone != kZoneNone) {
      m_nZone = kZoneNone;
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }
  }
  Default();
}

void CDlgShadow::OnLButtonDown(UINT, CPoint point) {
  const ZoneRule rule = RuleOf(m_nZone);
  if (rule.command) {
    ::SetCursor(::LoadCursor(nullptr, rule.cursor));
    if (const HWND owner = Owner()) ::PostMessage(owner, WM_SYSCOMMAND, rule.command, MAKELPARAM(point.x, point.y));
  }
  Default();
}

void CDlgShadow::OnSize(UINT, int, int) {
  Default();
  UpdateShadow();
}

void CDlgShadow::OnMove(int, int) {
  Default();
  UpdateShadow();
}

IMPLEMENT_DYNAMIC(CDlgShadowCTP, CDlgShadow)

IMPLEMENT_DYNAMIC(CDlgShadowZiXun, CDlgShadow)
BEGIN_MESSAGE_MAP(CDlgShadowZiXun, CDlgShadow)
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

void CDlgShadowZiXun::OnActivate(UINT state, CWnd*, BOOL) {
  if (state == WA_ACTIVE)
    if (const HWND owner = ::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd))
      ::SetFocus(owner);
}

CDialog* ShowShadowAround(IDialogFactory* factory, UINT id, HWND owner) {
  if (!factory || !::IsWindow(owner)) return nullptr;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CDialog* shadow = factory->CreateModelessDialog(id, owner, false);
  if (!shadow || !::IsWindow(shadow->GetSafeHwnd())) return nullptr;
  RECT r{};
  ::GetWindowRect(owner, &r);
  ::InflateRect(&r, kShadowBand, kShadowBand);
  ::SetWindowPos(shadow->GetSafeHwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return shadow;
}
