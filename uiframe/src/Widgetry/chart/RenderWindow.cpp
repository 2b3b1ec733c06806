// Render windows and their manager.
#include "RenderWindow.h"

#include <algorithm>

#include "ChartStyle.h"
#include "D2DResources.h"
#include "Marketcore/TradeLog.h"
#include "win/paint.h"

int RenderContext::ScaleByDpi(int value) const { return MulDiv(value, dpiPercent, 100); }

RenderWindow::RenderWindow(RenderContext* context, const char* name, float x, float y, int width, int height,
                           int zOrder, int dpiPercent)
    : m_name(name ? name : ""),
      m_left(x),
      m_top(y),
      m_width(static_cast<float>(width)),
      m_height(static_cast<float>(height)),
      m_resources(context ? context->resources : nullptr),
      m_context(context),
      m_zOrder(zOrder),
      m_dpiPercent(dpiPercent) {
  CreateOffscreenTargets(width, height);
}

RenderWindow::~RenderWindow() = default;

void RenderWindow::OnMouseMove(UINT, int, int, int*) {}
int RenderWindow::OnMouseWheel(UINT, short, int, int, int*) { return 0; }
void RenderWindow::OnMouseLeave(int*) {}
void RenderWindow::OnLButtonDown(UINT, int, int, int*) {}
void RenderWindow::OnLButtonUp(UINT, int, int, int*) {}
void RenderWindow::OnLButtonDblClk(UINT, int, int, int*) {}
void RenderWindow::OnRButtonDown(UINT, int, int, int*) {}
void RenderWindow::OnRButtonUp(UINT, int, int, int*) {}
void RenderWindow::OnSetCursor(int*, int*) {}
void RenderWindow::OnCreated() {}
void RenderWindow::Draw() {}
void RenderWindow::DrawFloat() {}

void RenderWindow::SetRect(int x, int y, int width, int height) {
  m_left = static_cast<float>(x);
  m_top = static_cast<float>(y);
  m_width = static_cast<float>(width);
  m_height = static_cast<float>(height);
  CreateOffscreenTargets(width, height);
}

void RenderWindow::SetResetState(bool reset) { m_resetState = reset; }
bool RenderWindow::IsResetState() const { return m_resetState; }
void RenderWindow::SetCode(const CodePeriod& code) { m_codePeriod = code; }
CD2DRectF RenderWindow::GetRect() const { return CD2DRectF(m_left, m_top, m_left + m_width, m_top + m_height); }
void RenderWindow::SetHistoryDay(int, int) {}
void RenderWindow::OnPercentageChangeModeChanged() {}

void RenderWindow::Invalidate() {
  m_dirty = true;
  if (HWND h = m_resources ? m_resources->GetHwnd() : nullptr) ::InvalidateRect(h, nullptr, TRUE);
}

int RenderWindow::ScaleByDpi(int value) const { return MulDiv(value, m_dpiPercent, 100); }

bool RenderWindow::Contains(float x, float y) const {
  return x >= m_left && x < m_left + m_width && y >= m_top && y < m_top + m_height;
}

void RenderWindow::CreateOffscreenTargets(int width, int height) {
  CRenderTarget* window = m_resources ? m_resources->GetWindowTarget() : nullptr;
  // the two integers are read as unsigned, as the platform call takes them
  const CD2DSizeF size(static_cast<float>(static_cast<unsigned>(width)), static_cast<float>(static_cast<unsigned>(height)));
  auto make = [&](std::unique_ptr<CBitmapRenderTarget>& layer) {
    if (!layer) layer = std::make_unique<CBitmapRenderTarget>();
    if (window && width > 0 && height > 0 && window->CreateCompatibleRenderTarget(*layer, size)) {
      layer->SetDpi(CD2DSizeF(96, 96));
    } else if (window) {
      // no surface: the window is skipped until the next SetRect
      CRenderTarget scratch;
      scratch.CreateCompatibleRenderTarget(*layer, CD2DSizeF(0, 0));
    }
  };
  make(m_mainLayer);
  if (m_hasFloatLayer) make(m_floatLayer);
  m_dirty = true;
}

// --- manager ------------------------------------------------------------

RenderWindowManager::RenderWindowManager(D2DResources* resources) : m_resources(resources) {}

bool RenderWindowManager::AddRenderWindow(std::shared_ptr<RenderWindow> window) {
  if (!window || m_windows.count(window->m_name)) return false;
  window->m_manager = this;
  m_windows.emplace(window->m_name, std::move(window));
  return true;
}

std::vector<std::shared_ptr<RenderWindow>> RenderWindowManager::GetSortedWindows() const {
  std::vector<std::shared_ptr<RenderWindow>> out;
  out.reserve(m_windows.size());
  for (const auto& [name, w] : m_windows) out.push_back(w);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->m_zOrder < b->m_zOrder; });
  return out;
}

std::shared_ptr<RenderWindow> RenderWindowManager::Find(const std::string& name) const {
  auto it = m_windows.find(name);
  return it == m_windows.end() ? nullptr : it->second;
}

void RenderWindowManager::SetHostTarget(long id) {
  for (auto& w : GetSortedWindows()) w->m_hostTarget = id;
}
void RenderWindowManager::SetChartKind(unsigned char kind) {
  m_chartKind = kind;
  for (auto& w : GetSortedWindows()) w->m_chartKind = kind;
}
void RenderWindowManager::SetChartWindow(CD2DWnd* wnd, HWND hwnd) {
  m_chartWnd = wnd;
  m_hChartWnd = wnd ? hwnd : nullptr;
  for (auto& w : GetSortedWindows()) w->m_hChartWnd = m_hChartWnd;
}
void RenderWindowManager::NotifyCreated() {
  for (auto& w : GetSortedWindows()) w->OnCreated();
}
void RenderWindowManager::SetResetState(bool reset) {
  for (auto& w : GetSortedWindows()) w->SetResetState(reset);
}
void RenderWindowManager::InvalidateAll() {
  for (auto& w : GetSortedWindows()) {
    w->m_dirty = true;
    if (m_hChartWnd) ::InvalidateRect(m_hChartWnd, nullptr, TRUE);
  }
}
void RenderWindowManager::SetChartIndex(int index) {
  for (auto& w : GetSortedWindows()) w->m_chartIndex = index;
}
void RenderWindowManager::SetCode(const CodePeriod& code) {
  for (auto& w : GetSortedWindows()) w->SetCode(code);
}
void RenderWindowManager::SetHistoryDay(int day, int flag) {
  for (auto& w : GetSortedWindows()) w->SetHistoryDay(day, flag);
}
void RenderWindowManager::SetPercentageChangeMode() {
  for (auto& w : GetSortedWindows()) w->OnPercentageChangeModeChanged();
}

namespace {
int Local(int v, float origin) { return v + static_cast<int>(-origin); }
}  // namespace

template <typename Call>
void RenderWindowManager::Route(int x, int y, Call call) {
  for (auto& w : GetSortedWindows()) {
    if (!w->m_visible || !w->Contains(static_cast<float>(x), static_cast<float>(y))) continue;
    if (call(*w, Local(x, w->m_left), Local(y, w->m_top))) return;
  }
}

void RenderWindowManager::OnLButtonDown(UINT flags, int x, int y) {
  Route(x, y, [&](RenderWindow& w, int lx, int ly) {
    int handled = 0;
    w.OnLButtonDown(flags, lx, ly, &handled);
    return handled != 0;
  });
}
void RenderWindowManager::OnLButtonUp(UINT flags, int x, int y) {
  Route(x, y, [&](RenderWindow& w, int lx, int ly) {
    int handled = 0;
    w.OnLButtonUp(flags, lx, ly, &handled);
    return handled != 0;
  });
}
void RenderWindowManager::OnLButtonDblClk(UINT flags, int x, int y, int* handled) {
  int local = 0;
  int* flag = handled ? handled : &local;
  Route(x, y, [&](RenderWindow& w, int lx, int ly) {
    w.OnLButtonDblClk(flags, lx, ly, flag);
    return *flag != 0;
  });
}
void RenderWindowManager::OnRButtonDown(UINT flags, int x, int y) {
  Route(x, y, [&](RenderWindow& w, int lx, int ly) {
    int handled = 0;
    w.OnRButtonDown(flags, lx, ly, &handled);
    return handled != 0;
  });
}
void RenderWindowManager::OnRButtonUp(UINT flags, int x, int y) {
  Route(x, y, [&](RenderWindow& w, int lx, int ly) {
    int handled = 0;
    w.OnRButtonUp(flags, lx, ly, &handled);
    return handled != 0;
  });
}
int RenderWindowManager::OnMouseWheel(UINT flags, short delta, int x, int y) {
  int handled = 0;
  Route(x, y, [&](RenderWindow& w, int lx, int ly) {
    w.OnMouseWheel(flags, delta, lx, ly, &handled);
    return handled != 0;
  });
  return handled;
}

void RenderWindowManager::OnMouseMove(UINT flags, int x, int y) {
  if (auto hovered = m_hovered.lock(); hovered && !hovered->Contains(static_cast<float>(x), static_cast<float>(y))) {
    int dummy = 0;
    hovered->OnMouseLeave(&dummy);
  }
  for (auto& w : GetSortedWindows()) {
    if (!w->m_visible || !w->Contains(static_cast<float>(x), static_cast<float>(y))) continue;
    m_hovered = w;
    int handled = 0;
    w->OnMouseMove(flags, Local(x, w->m_left), Local(y, w->m_top), &handled);
    if (handled) return;
  }
}

void RenderWindowManager::OnMouseLeave() {
  for (auto& w : GetSortedWindows()) {
    if (!w->m_visible) continue;
    int dummy = 0;
    w->OnMouseLeave(&dummy);
  }
}

void RenderWindowManager::OnSetCursor(int* handled, int* cursorKind) {
  int localHandled = 0, localKind = 0;
  if (!handled) handled = &localHandled;
  if (!cursorKind) cursorKind = &localKind;
  for (auto& w : GetSortedWindows()) {
    w->OnSetCursor(handled, cursorKind);
    if (*handled) return;
  }
}

void RenderWindowManager::OnDraw2D() {
  CRenderTarget* target = m_resources ? m_resources->GetWindowTarget() : nullptr;
  if (!target) return;
  target->Clear(ChartColor(ChartStyle::GetInstance()->GetBackgroundColor(m_chartKind)));
  static bool mainLogged = false, floatLogged = false;
  for (auto& w : GetSortedWindows()) {
    if (!w->m_visible) continue;
    if (!w->m_mainLayer || !w->m_mainLayer->IsValid()) continue;  // no surface: skip the window
    w->Draw();
    CD2DBitmap bitmap(target);
    if (w->m_mainLayer->GetBitmap(bitmap)) {
      target->DrawBitmap(&bitmap, w->GetRect(), 1.f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    } else if (!mainLogged) {
      mainLogged = true;
      CTradeLog::GetInstance()->TradeLog(L"WindowManager GetBitmap: -2147467259");
    }
    if (w->m_floatLayer && w->m_floatLayer->IsValid()) {
      w->DrawFloat();
      CD2DBitmap floatBitmap(target);
      if (w->m_floatLayer->GetBitmap(floatBitmap)) {
        target->DrawBitmap(&floatBitmap, w->GetRect(), 1.f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
      } else if (!floatLogged) {
        floatLogged = true;
        CTradeLog::GetInstance()->TradeLog(L"WindowManager Float GetBitmap: -2147467259");
      }
    }
  }
}
