// Chart pane: bars, the shared time axis and the stack of grids.
#include "ChartPane.h"

#include <algorithm>
#include <cmath>

#include "ChartStyle.h"
#include "D2DResources.h"
#include "RenderWindow.h"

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

void ChartPane::Zoom(bool in) {
  if (m_codePeriod.period == 0 || m_bars.empty()) return;
  // one step: a quarter more or fewer bars, right edge kept
  const double w = m_view.barWidth;
  double next = in ? w * 1.25 : w / 1.25;
  next = std::clamp(next, m_view.minBarWidth, m_maxBarWidth);
  if (next == w) return;
  m_view.barWidth = next;
  m_view.capacity = static_cast<int>(m_plotWidth / next);
  m_view.firstVisible = std::max(0, m_view.lastVisible - m_view.capacity + 1);
  m_savedBarWidth = next;
  RecalcVisibleRange();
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

void ChartPane::Paint(CRenderTarget* target) {
  if (!target) return;
  const int N = GetGridCount();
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
