// Chart pane: bars, the shared time axis and the stack of grids.
#include "ChartPane.h"

#include <algorithm>
#include <cmath>

#include "ChartStyle.h"
#include "D2DResources.h"
#include "Marketcore/HotkeyMgr.h"
#include "RenderWindow.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"

ChartPane::ChartPane(RenderWindow* owner, const RECT& rect, RenderContext* context)
    : m_owner(owner), m_context(context), m_resources(context ? context->resources : nullptr) {
  const bool hot = context && context->chartKind == 12;
  m_leftAxisWidth = Scale(hot ? 46 : 56);
  m_rightAxisWidth = Scale(hot ? 5 : 56);
  m_timeAxisHeight = Scale(20);
  m_rect = rect;
  m_maxBarWidth = Scale(45);
  m_defaultBarWidth = Scale(10);
  m_rightBlank = Scale(24) + 20;
  m_bars.reserve(8000);
  m_savedBarWidth = m_defaultBarWidth;
  m_view.barWidth = m_defaultBarWidth;
  SetPaneRect(&rect);
  m_crossHair = std::make_unique<ChartCrossHair>(context, this);
  m_axisTitle = std::make_unique<RenderAxisTitle>(context, this);
}

ChartPane::~ChartPane() = default;

int ChartPane::Scale(int v) const { return m_context ? m_context->ScaleByDpi(v) : v; }

ChartGrid* ChartPane::AddGrid() {
  m_grids.push_back(std::make_unique<ChartGrid>(m_context, this, false));
  ChartGrid* g = m_grids.back().get();
  g->SetIndex(static_cast<int>(m_grids.size()) - 1);
  g->SetCodePeriod(m_codePeriod);
  LayoutGrids();
  return g;
}

ChartGrid* ChartPane::GetGrid(int index) const {
  return index >= 0 && index < GetGridCount() ? m_grids[index].get() : nullptr;
}

ChartGrid* ChartPane::GetMainGrid() const {
  for (const auto& g : m_grids)
    if (g->IsMainGrid()) return g.get();
  return nullptr;
}

bool ChartPane::HitGrid(int x, int y) const {
  for (const auto& g : m_grids)
    if (g->ContainsPoint(x, y)) return true;
  return false;
}

void ChartPane::SetLowestHighest(int lowest, int highest) {
  m_view.lowestBar = lowest;
  m_view.highestBar = highest;
}

void ChartPane::SetCollapsed(int, bool) {}

void ChartPane::SetBars(const CodePeriod& cp, std::vector<tagQuoteKLine> bars) {
  const bool changed = !(cp == m_codePeriod);
  m_codePeriod = cp;
  m_bars = std::move(bars);
  m_view.count = static_cast<int>(m_bars.size());
  for (auto& g : m_grids) g->SetCodePeriod(cp);
  if (m_codePeriod.period == 0) {
    RecalcMinuteRange();
    RecalcVisibleRange();
  } else if (changed || m_view.lastVisible >= m_view.count - 1 || m_view.lastVisible < 0) {
    ShowNewest();
  } else {
    RecalcVisibleRange();
  }
}

void ChartPane::UpdateLastBar(const tagQuoteKLine& bar) {
  const bool atEnd = m_view.lastVisible >= static_cast<int>(m_bars.size()) - 1;
  if (!m_bars.empty() && m_bars.back().stamp == bar.stamp) {
    m_bars.back() = bar;
  } else {
    m_bars.push_back(bar);
    m_view.count = static_cast<int>(m_bars.size());
    // following the newest bar: the range moves with it
    if (atEnd && m_codePeriod.period != 0) {
      ++m_view.lastVisible;
      if (m_view.lastVisible - m_view.firstVisible + 1 > m_view.capacity) ++m_view.firstVisible;
    }
  }
  if (m_codePeriod.period == 0) RecalcMinuteRange();
  RecalcVisibleRange();
  m_crossHair->OnDataChanged();
}

void ChartPane::SetPaneRect(const RECT* rect) {
  if (!rect) return;
  m_rect = *rect;
  m_plotTop = rect->top;
  m_plotLeft = rect->left + m_leftAxisWidth;
  m_plotRight = rect->right - m_rightAxisWidth;
  m_plotBottom = rect->bottom;
  m_plotWidth = std::max(0, m_plotRight - m_rightBlank - m_plotLeft);
  LayoutGrids();
  if (m_codePeriod.period == 0) RecalcMinuteRange();
  if (m_crossHair) m_crossHair->OnLayoutChanged();
}

void ChartPane::LayoutGrids() {
  if (m_grids.empty()) return;
  const int N = GetGridCount();
  const int D = Scale(6);
  const int u = std::max(0, (m_rect.bottom - m_timeAxisHeight - m_rect.top) / (N + 2));
  int used = m_rect.top;
  const int kind = m_context ? m_context->chartKind : 0;
  for (int i = 0; i < N; ++i) {
    RECT r{m_rect.left + m_leftAxisWidth, used + (i == 0 ? 0 : 1), m_rect.right - m_rightAxisWidth, 0};
    r.bottom = r.top + (i == 0 ? 3 * u : u);
    used = r.bottom;
    if (i < N - 1 && kind != 1) r.bottom -= D;
    ChartGrid* g = m_grids[i].get();
    if ((kind == 12 && i == 0) || (kind == 1 && i > 0)) {
      g->SetRectCompact(r);
    } else {
      g->SetRect(r);
    }
  }
}

void ChartPane::RecalcVisibleRange() {
  const int count = static_cast<int>(m_bars.size());
  m_view.count = count;
  if (m_codePeriod.period == 0) {
    const double width = m_rect.right - m_rect.left - Scale(112);
    const int slots = count + m_view.rightSlots - m_view.firstVisible;
    m_view.barWidth = slots > 0 && width > 0 ? width / slots : m_defaultBarWidth;
  } else {
    if (m_view.barWidth < 0) m_view.barWidth = m_defaultBarWidth;
    if (m_view.barWidth > m_maxBarWidth) {
      const int f = static_cast<int>(std::floor(m_plotWidth / m_maxBarWidth));
      const int g = static_cast<int>(std::floor(m_plotWidth / m_view.barWidth));
      const int t = (f - g) / 2;
      m_view.barWidth = m_maxBarWidth;
      if (m_view.lastVisible + t > count - 1) {
        const int uRight = count - m_view.lastVisible - 1;
        m_view.lastVisible += uRight;
        m_view.firstVisible -= 2 * t - uRight;
      } else if (m_view.firstVisible - t >= 0) {
        m_view.lastVisible += t;
        m_view.firstVisible -= t;
      } else {
        const int len = m_view.lastVisible - m_view.firstVisible;
        m_view.firstVisible = 0;
        m_view.lastVisible = len;
      }
      m_view.capacity = f;
    }
  }
  m_view.lastVisible = std::max(m_view.lastVisible, -1);
  m_view.firstVisible = std::max(m_view.firstVisible, 0);
  m_view.lastVisible = std::min(m_view.lastVisible, count - 1);
  m_view.firstVisible = std::min(m_view.firstVisible, std::max(count - 1, 0));
  if (m_view.lastVisible < m_view.firstVisible && m_view.lastVisible >= 0) m_view.firstVisible = m_view.lastVisible;
  for (auto& g : m_grids) g->UpdateScale(m_view);
  if (m_owner) m_owner->Invalidate();
}

void ChartPane::RecalcMinuteRange() {
  m_view.firstVisible = 0;
  m_view.capacity = m_view.barWidth > 0 ? static_cast<int>((m_plotRight - m_rightBlank - m_plotLeft) / m_view.barWidth) : 0;
  m_view.lastVisible = static_cast<int>(m_bars.size()) - 1;
  // without the trading sessions the day is taken as its fixed minute count
  m_view.rightSlots = std::max(0, m_dayMinutes - m_view.lastVisible);
}

void ChartPane::ShowNewest() {
  m_view.barWidth = std::max(m_view.minBarWidth, m_savedBarWidth);
  m_view.capacity = m_view.barWidth > 0 ? static_cast<int>(m_plotWidth / m_view.barWidth) : 0;
  const int n = static_cast<int>(m_bars.size());
  m_view.lastVisible = n - 1;
  const int first = m_view.lastVisible - m_view.capacity + 1;
  m_view.firstVisible = m_view.capacity < n && first >= 0 ? first : 0;
  if (n == 0) m_view.firstVisible = m_view.lastVisible = -1;
  RecalcVisibleRange();
}

void ChartPane::ShowRange(int first, int last) {
  if (last < m_view.count && last != first) {
    m_view.lastVisible = last;
    m_view.firstVisible = first;
    m_view.rightSlots = 0;
    m_view.barWidth = m_plotWidth / std::abs(last - first);
  }
  RecalcVisibleRange();
  if (m_codePeriod.period != 0) m_savedBarWidth = m_view.barWidth;
}

bool ChartPane::ZoomStep(bool out, int anchor) {
  const int count = static_cast<int>(m_bars.size());
  if (count == 0) return false;
  ChartViewState& v = m_view;
  if (out && v.lastVisible - v.firstVisible >= 6000) return false;
  const double oldWidth = v.barWidth;
  const int oldFits = oldWidth > 0 ? static_cast<int>(m_plotWidth / oldWidth) : 0;
  if (out) {
    v.barWidth = std::max(v.minBarWidth, oldWidth / 1.2);
  } else {
    if (oldWidth >= m_maxBarWidth) return false;
    v.barWidth = std::min(m_maxBarWidth, oldWidth * 1.2);
  }
  const int fits = static_cast<int>(m_plotWidth / v.barWidth);
  const int h = std::abs(fits - oldFits);
  int first = v.firstVisible, last = v.lastVisible;
  if (anchor < 0) {
    const bool full = last - first + 1 == oldFits, atEnd = last == count - 1;
    if (out && full) {
      if (atEnd) {
        first -= h;
      } else {
        const int r = std::min(count - last - 1, static_cast<int>(h * 0.5));
        last += r;
        first -= h - r;
      }
    } else if (out) {
      const int s = std::min(first, h);
      last += h - s;
      first = std::max(0, first - h);
    } else if (full) {
      if (atEnd) {
        first += h;
      } else {
        const int k = static_cast<int>(h * -0.5);
        first -= k;
        last -= h + k;
      }
    } else if (last - first + 1 + h > oldFits) {
      first += last - first + 1 - oldFits + h;
    }
  } else {
    ChartGrid* main = GetMainGrid();
    if (!main || main->GetDrawRect().right - main->GetDrawRect().left < 20) {
      v.barWidth = oldWidth;
      return false;
    }
    const int r = oldFits > 0 ? static_cast<int>(static_cast<double>(anchor - first) / oldFits * h) : 0;
    if (out) {
      first -= r;
      last += h - r;
    } else {
      last = first + oldFits + r - h - 1;
      first += r;
    }
  }
  v.capacity = fits;
  int lo = std::min(first, last), hi = std::max(first, last);
  if (lo < 0) {
    hi -= lo;
    lo = 0;
  }
  v.firstVisible = std::max(lo, 0);
  v.lastVisible = std::min(hi, count - 1);
  return true;
}

void ChartPane::ZoomIn() {
  const int kind = m_context ? m_context->chartKind : 0;
  if (m_codePeriod.period == 0 || kind == 2 || kind == 14) return;
  const int anchor = m_crossHair->GetSelectedIndex();
  ZoomStep(false, anchor);
  RecalcVisibleRange();
  if (anchor >= 0) m_crossHair->SetIndex(anchor);
  m_savedBarWidth = m_view.barWidth;
}

void ChartPane::ZoomOut() {
  const int kind = m_context ? m_context->chartKind : 0;
  if (m_codePeriod.period == 0 || kind == 2 || kind == 14) return;
  const int anchor = m_crossHair->GetSelectedIndex();
  ZoomStep(true, anchor);
  RecalcVisibleRange();
  if (anchor >= 0) m_crossHair->SetIndex(anchor);
  m_savedBarWidth = m_view.barWidth;
}

void ChartPane::Scroll(int bars) {
  const int n = static_cast<int>(m_bars.size());
  if (n == 0 || m_codePeriod.period == 0) return;
  const int len = m_view.lastVisible - m_view.firstVisible;
  int last = std::clamp(m_view.lastVisible + bars, std::min(len, n - 1), n - 1);
  m_view.lastVisible = last;
  m_view.firstVisible = std::max(0, last - len);
  RecalcVisibleRange();
}

int ChartPane::IndexToX(int index) const {
  double x = (index - m_view.firstVisible) * m_view.barWidth / std::max(1, m_view.barsPerStep) +
             m_view.barWidth * 0.5 + m_plotLeft;
  int r = static_cast<int>(std::lround(x));
  if (r == m_plotLeft) ++r;
  return r;
}

int ChartPane::XToIndexInGrid(int x, int gridIndex) const {
  const ChartGrid* g = GetGrid(gridIndex);
  return g ? g->XToIndex(x) : 0;
}

void ChartPane::SyncCrossHairBar() {
  const int n = static_cast<int>(m_bars.size());
  const int i = m_crossHair->Index();
  if (i < 0 || i >= n) return;
  const tagQuoteKLine& bar = m_bars[i];
  const tagQuoteKLine& prev = i > 0 ? m_bars[i - 1] : bar;
  // the change is measured from the previous close (the bar's own open for the first bar)
  double ref = bar.prevClose > 0 ? bar.prevClose : (i > 0 ? prev.close : bar.open);
  m_axisTitle->SetBar(bar, prev, ref, m_decimals);
}

void ChartPane::Paint(CRenderTarget* target) {
  if (!target) return;
  const int N = GetGridCount();
  ChartGrid* main = GetMainGrid();
  if (m_tipInAxisTitle && main && !m_bars.empty() && m_crossHair->IsVisible() && m_crossHairOn) {
    SyncCrossHairBar();
    m_axisTitle->m_period = m_codePeriod.period;
    m_axisTitle->m_openInterest = true;  // futures carry open interest
    m_axisTitle->m_top = main->GetTitleRect().top;
    m_axisTitle->m_availableWidth = m_rect.right;
    m_axisTitle->DrawTitleRow(target);
  }
  for (int i = 0; i < N; ++i) {
    ChartGrid* g = m_grids[i].get();
    g->Paint(target);
    const int kind = m_context ? m_context->chartKind : 0;
    if (i != N - 1 && kind != 1 && kind != 2 && m_resources) {
      AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
      const float y = static_cast<float>(g->GetDrawRect().bottom + Scale(6) + 1);
      m_resources->DrawLine(target, ChartStyle::GetInstance()->D2DColor(chartstyle::kColorGridLine), {0.f, y},
                            {static_cast<float>(m_rect.right), y}, 1.f);
    }
  }
}

void ChartPane::PaintOverlays(CRenderTarget* target) {
  if (!target) return;
  AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
  if (m_crossHairOn) m_crossHair->Draw(target);
}

void ChartPane::PostToHost(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_owner) return;
  if (HWND h = reinterpret_cast<HWND>(static_cast<intptr_t>(m_owner->m_hostTarget)); h && ::IsWindow(h))
    ::PostMessage(h, message, wParam, lParam);
}

void ChartPane::OnMouseMove(int x, int y) {
  m_mouse = POINT{x, y};
  const int period = m_codePeriod.period;
  if (period != 0 && m_dragAnchor.x > 0 && m_dragAnchor.y > 0 && m_view.barWidth > 0) {
    const int n = static_cast<int>((x - m_dragAnchor.x) / m_view.barWidth);
    const int count = static_cast<int>(m_bars.size());
    if (n < 0) {
      const int m = std::min(std::max(1, m_view.capacity), 5);
      if (count > m) {
        const int shift = std::max(0, std::min(-n, count - m - m_view.firstVisible));
        m_view.firstVisible += shift;
        m_view.lastVisible = std::min(m_view.lastVisible + shift, count - 1);
      }
    } else if (n > 0 && m_view.firstVisible > 0) {
      const int g = std::min(n, m_view.firstVisible);
      m_view.firstVisible -= g;
      if (m_view.lastVisible - m_view.firstVisible + 1 > m_view.capacity)
        m_view.lastVisible = m_view.firstVisible + m_view.capacity - 1;
    }
    if (n != 0) {
      m_dragAnchor.x = x;
      m_dragMoved = true;
      RecalcVisibleRange();
    }
  }
  m_crossHairOn = HitGrid(x, y);
  m_crossHair->MoveTo(x, y);
  if (m_owner) m_owner->Invalidate();
}

void ChartPane::OnLButtonDown(int x, int y) {
  m_dragMoved = false;
  m_dragAnchor = HitGrid(x, y) ? POINT{x, y} : POINT{0, 0};
}

void ChartPane::OnLButtonUp(int x, int y) {
  const bool click = x >= 0 && y >= 0 && !m_dragMoved && m_dragAnchor.x == x && m_dragAnchor.y == y;
  if (click) {
    for (int i = 0; i < GetGridCount(); ++i) {
      const RECT r = m_grids[i]->GetDrawRect();
      if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
        m_crossHair->SetVisible(!m_crossHair->IsVisible());
        break;
      }
    }
  }
  m_dragAnchor = POINT{0, 0};
  m_dragMoved = false;
  if (m_owner) m_owner->Invalidate();
}

int ChartPane::OnMouseWheel(int x, int y, short delta) {
  const int kind = m_context ? m_context->chartKind : 0;
  if (kind == 14) return 0;
  bool inArea = false;
  for (const auto& g : m_grids) {
    const RECT r = g->GetDrawRect();
    inArea = inArea || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
  }
  if (!inArea) return 1;
  if (delta < 0) {
    ZoomOut();
  } else {
    ZoomIn();
  }
  return 1;
}

void ChartPane::OnMouseLeave() {
  OnLButtonUp(-1, -1);
  m_crossHairOn = false;
  m_crossHair->FollowPointer();
  m_crossHair->SetVisible(false);
  m_mouse = POINT{-1, -1};
}

void ChartPane::OnKeyDown(UINT key, unsigned modifiers) {
  const int count = static_cast<int>(m_bars.size());
  ChartViewState& v = m_view;
  const bool ctrl = (modifiers & 2) != 0, shift = (modifiers & 4) != 0;
  if ((key == VK_LEFT || key == VK_RIGHT) && (ctrl || shift)) {
    if (key == VK_LEFT) {
      const int s = std::min(v.firstVisible, ctrl ? v.lastVisible - v.firstVisible : (v.lastVisible - v.firstVisible) / 2);
      v.firstVisible -= s;
      v.lastVisible -= s;
    } else {
      int f = ctrl ? v.lastVisible - v.firstVisible : (v.lastVisible - v.firstVisible) / 2;
      if (v.lastVisible + f > count - 1) f = count - v.lastVisible - 1;
      v.firstVisible += f;
      v.lastVisible += f;
    }
    RecalcVisibleRange();
    return;
  }
  if (HotkeyMgr* hot = HotkeyMgr::GetInstance(); hot && hot->IsKLineSwitchEndKey(key, modifiers)) {
    ShowNewest();
    return;
  }
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      if (m_crossHair->IsVisible()) {
        if (key == VK_LEFT) {
          m_crossHair->StepLeft();
        } else {
          m_crossHair->StepRight();
        }
      } else {
        m_crossHair->SetVisible(true);
        m_crossHair->Reselect();
      }
      m_crossHairOn = true;
      if (m_owner) m_owner->Invalidate();
      return;
    case VK_UP:
      ZoomIn();
      return;
    case VK_DOWN:
      ZoomOut();
      return;
    default:
      PostToHost(12501, 0, static_cast<LPARAM>(key));
  }
}
