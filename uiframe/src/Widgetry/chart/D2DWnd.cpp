// The chart window.
#include "D2DWnd.h"

#include "ChartStyle.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteCenterKline.h"
#include "MissingPiece.h"
#include "win/input.h"
#include "win/keyboard.h"

#ifndef VK_F11
#define VK_F11 0x7A
#endif

namespace {
// a process-wide serial per chart window (the K-line window keeps it)
int g_chartSerial = 0;
constexpr UINT kFirstDrawMessage = 4044;
constexpr UINT kQuoteDataMessage = 1341;

bool In(WPARAM id, std::initializer_list<unsigned> ids) {
  for (unsigned i : ids)
    if (id == i) return true;
  return false;
}
}  // namespace

BEGIN_MESSAGE_MAP(CD2DWnd, CWnd)
  ON_REGISTERED_MESSAGE(AFX_WM_DRAW2D, OnDraw2D)
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_MOUSELEAVE()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_MESSAGE(kQuoteDataMessage, OnQuoteData)
END_MESSAGE_MAP()

CD2DWnd::CD2DWnd(int dpiPercent)
    : m_dpiPercent(dpiPercent), m_resources(std::make_unique<D2DResources>(dpiPercent)) {
  m_manager = std::make_unique<RenderWindowManager>(m_resources.get());
}

CD2DWnd::~CD2DWnd() {
  if (m_hWnd) DestroyWindow();
  m_kline.reset();
  m_manager.reset();
}

BOOL CD2DWnd::Create(CWnd* parent, long hostTarget, const RECT& rect, unsigned char kind) {
  m_hostTarget = hostTarget;
  m_kind = kind;
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_CLIPCHILDREN;
  if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"D2DChartCtrl1", style, rect, parent, 0)) return FALSE;
  EnableD2DSupport();
  m_context.resources = m_resources.get();
  m_context.dpiPercent = m_dpiPercent;
  m_context.chartKind = kind;
  m_resources->Create(GetRenderTarget());
  m_resources->ResetTextFormat();
  const ChartStyle* style0 = ChartStyle::GetInstance();
  for (auto image : {chartstyle::kImgDXGridKLineReturn, chartstyle::kImgCommonCloseSmall}) {
    const std::wstring& path = style0->Image(image);
    if (!path.empty()) m_resources->PreloadBitmap(std::string(path.begin(), path.end()));
  }
  CRect client;
  GetClientRect(&client);
  m_kline = std::make_shared<RenderKLineWindow>(&m_context, "windows1", 0.f, 0.f, client.Width(), client.Height(), 10,
                                                m_dpiPercent);
  m_kline->m_chartSerial = ++g_chartSerial;
  m_manager->AddRenderWindow(m_kline);
  m_manager->SetHostTarget(hostTarget);
  m_manager->SetChartKind(kind);
  m_manager->SetChartWindow(nullptr, m_hWnd);
  m_manager->NotifyCreated();
  m_manager->SetResetState(kind != 13);
  SetTimer(1001, 1000);
  SetTimer(1002, 60);
  ResizePosition();
  return TRUE;
}

void CD2DWnd::SetCode(const CodePeriod& code) {
  m_code = code;
  m_manager->SetResetState(false);
  m_manager->SetCode(code);
  m_quoteArrived = m_kLineArrived = false;
  if (m_kind != 14) RefreshQuoteRequest();
  Invalidate(FALSE);
}

void CD2DWnd::RefreshQuoteRequest() {
  if (m_code.code.empty()) return;
  const long id = static_cast<long>(reinterpret_cast<intptr_t>(m_hWnd));
  const unsigned n = m_kline ? static_cast<unsigned>(std::max(250, m_kline->Pane()->View().capacity)) : 250;
  if (QuoteCenterKline* kline = QuoteCenterKline::GetInstance()) kline->RequestKlineData(id, m_code, n);
  if (QuoteCenter::IsInstanced()) {
    QuoteCenter* qc = QuoteCenter::GetInstance();
    qc->StopRequestSnapshot(id);
    qc->RequestSnapshot(id, MarketCode(m_code.market, m_code.code));
  }
}

LRESULT CD2DWnd::OnQuoteData(WPARAM packet, LPARAM) {
  if (!IsWindowVisible()) return 0;
  if (m_code.period != 0) {
    if (In(packet, {1045, 1060, 1070, 1071})) {
      m_quoteArrived = true;
      m_dataDirty = true;
    } else if (In(packet, {737, 784, 812, 8104, 8111, 8537, 8542, 8544, 10000, 10001})) {
      m_kLineArrived = true;
      m_dataDirty = true;
    }
  } else if (In(packet, {3020, 8103, 1015, 1061})) {
    // which of these refresh depends on the market kind (domestic or not); every one reloads here
    m_dataDirty = true;
  }
  return 0;
}

void CD2DWnd::ResizePosition() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  if (m_kline) m_kline->SetRect(0, 0, client.Width(), client.Height());
  if (client.Width() >= 1 && client.Height() >= 1)
    m_resources->Resize(static_cast<float>(client.Width()), static_cast<float>(client.Height()));
}

LRESULT CD2DWnd::OnDraw2D(WPARAM, LPARAM lParam) {
  if (m_firstDraw) {
    m_firstDraw = false;
    PostMessage(kFirstDrawMessage, 0, 0);
  }
  auto* target = reinterpret_cast<CHwndRenderTarget*>(lParam);
  if (!target || !target->IsValid()) return FALSE;
  target->Clear(ChartColor(ChartStyle::GetInstance()->GetBackgroundColor(m_kind)));
  if (m_kind != 1 && m_kind != 12) target->SetDpi(CD2DSizeF(96, 96));
  m_manager->OnDraw2D();
  return TRUE;
}

void CD2DWnd::OnSize(UINT, int, int) { ResizePosition(); }

void CD2DWnd::OnMouseMove(UINT flags, CPoint point) {
  m_mousePoint = point;
  m_mouseFlags = flags;
  OnTimerMouseMove();
}

void CD2DWnd::OnTimerMouseMove() {
  if (Reset()) return;
  if (m_mousePoint == m_lastSeen) return;
  m_lastSeen = m_mousePoint;
  m_manager->OnMouseMove(m_mouseFlags, m_mousePoint.x, m_mousePoint.y);
  Invalidate(FALSE);
  if (!m_tracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&tme) != FALSE;
  }
}

void CD2DWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (Reset()) return;
  SetFocus();
  m_manager->OnLButtonDown(flags, point.x, point.y);
  Invalidate(FALSE);
}

void CD2DWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (Reset()) return;
  m_manager->OnLButtonUp(flags, point.x, point.y);
  Invalidate(FALSE);
}

void CD2DWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  if (Reset()) return;
  int handled = 0;
  m_manager->OnLButtonDblClk(flags, point.x, point.y, &handled);
  if (handled) Invalidate(FALSE);
}

void CD2DWnd::OnRButtonDown(UINT flags, CPoint point) {
  if (Reset()) return;
  m_manager->OnRButtonDown(flags, point.x, point.y);
}

void CD2DWnd::OnRButtonUp(UINT flags, CPoint point) {
  if (Reset()) return;
  m_manager->OnRButtonUp(flags, point.x, point.y);
}

BOOL CD2DWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (Reset()) return FALSE;
  ScreenToClient(&point);
  if (m_manager->OnMouseWheel(flags, delta, point.x, point.y)) {
    Invalidate(FALSE);
    return TRUE;
  }
  return FALSE;
}

void CD2DWnd::OnMouseLeave() {
  m_tracking = false;
  m_lastSeen = CPoint(-10000, -10000);
  m_manager->OnMouseLeave();
  Invalidate(FALSE);
}

void CD2DWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_BACK || key == VK_ESCAPE || key == VK_F11) {
    if (HWND host = reinterpret_cast<HWND>(static_cast<intptr_t>(m_hostTarget)); host && ::IsWindow(host))
      ::PostMessage(host, 12501, 0, static_cast<LPARAM>(key));
    return;
  }
  if (!m_kline) return;
  unsigned mask = 0;
  if (::GetKeyState(VK_CONTROL) < 0) mask |= 2;
  if (::GetKeyState(VK_SHIFT) < 0) mask |= 4;
  if (::GetKeyState(VK_MENU) < 0) mask |= 1;
  m_kline->OnKeyDown(key, mask);
  Invalidate(FALSE);
}

void CD2DWnd::OnTimer(UINT_PTR id) {
  if (id == 1001 && m_resources->CheckPendingBitmaps()) m_manager->InvalidateAll();
  if (id == 1002 && m_dataDirty && m_kline) {
    m_dataDirty = false;
    m_kline->LoadData(m_code);
    m_manager->InvalidateAll();
  }
}
