// Chart grid: layout, transforms and the value range.
#include "ChartGrid.h"

#include <algorithm>
#include <cmath>

#include "ChartAxes.h"
#include "ChartPane.h"
#include "RenderWindow.h"

namespace {

bool Usable(double v) { return std::isfinite(v) && v != DBL_MAX && v != -DBL_MAX && v != DBL_MIN; }

// A bar's extremes, clamped: a high below its low (or below open/close) never
// narrows the range; non-finite prices make the bar unusable.
bool BarExtremes(const tagQuoteKLine& b, double& lo, double& hi) {
  const double o = b.open, h = b.high, l = b.low, c = b.close;
  if (!std::isfinite(o) || !std::isfinite(h) || !std::isfinite(l) || !std::isfinite(c)) return false;
  hi = std::max(h, l);
  lo = std::min(h, l);
  return true;
}

constexpr double kMargin = static_cast<double>(0.025f);
constexpr double kFlatLimit = static_cast<double>(2e-5f);

}  // namespace

bool IsNearZero(double x) { return x > -1e-5 && x < 1e-5; }

AntialiasModeGuard::AntialiasModeGuard(CRenderTarget* target, D2D1_ANTIALIAS_MODE mode)
    : m_target(target && target->IsValid() ? target : nullptr) {
  if (!m_target) return;
  m_saved = m_target->GetAntialiasMode();
  m_target->SetAntialiasMode(mode);
}

AntialiasModeGuard::~AntialiasModeGuard() {
  if (m_target) m_target->SetAntialiasMode(m_saved);
}

ChartGrid::ChartGrid(RenderContext* context, ChartPane* pane, bool main)
    : m_view(std::make_unique<ChartViewState>()),
      m_secondView(std::make_unique<ChartViewState>()),
      m_workView(std::make_unique<ChartViewState>()),
      m_main(main),
      m_context(context),
      m_pane(pane),
      m_lines(std::make_shared<std::vector<ChartOutputLine>>()) {
  m_leftAxis = std::make_unique<ValueAxis>(context, this, 0);
  m_rightAxis = std::make_unique<ValueAxis>(context, this, 1);
  m_timeAxis = std::make_unique<TimeAxisLayout>(context, this);
  m_points.reserve(1024);
}

ChartGrid::~ChartGrid() = default;

int ChartGrid::ScaleByDpi(int v) const { return m_context ? m_context->ScaleByDpi(v) : v; }

void ChartGrid::SetIndex(int index) {
  m_index = index;
  if (index == 0) m_main = true;
  m_topMargin = m_bottomMargin = 0;
  const bool lastOfReplay = m_context && m_context->chartKind == 14 && m_pane &&
                            index == m_pane->GetGridCount() - 1;
  m_replayStrip = lastOfReplay ? ScaleByDpi(7) + 5 : 0;
}

void ChartGrid::FinishLayout(const RECT& r, int titleStrip, bool keepFull, bool compactTitle) {
  RECT full = r;
  if (!keepFull) m_fullRect = r;
  m_chartRect = r;
  m_chartRect.top += titleStrip;
  const bool last = m_pane && m_index == m_pane->GetGridCount() - 1;
  if (!compactTitle && last && m_context && m_context->chartKind == 14) m_chartRect.bottom -= m_replayStrip;
  if (m_chartRect.bottom < m_chartRect.top) {
    const int h = ScaleByDpi(m_main ? 3 : 1);
    m_chartRect.top -= h;
    m_chartRect.bottom = m_chartRect.top + h;
    full.bottom = m_chartRect.bottom;
    if (!keepFull) m_fullRect.bottom = full.bottom;
    if (m_pane) m_pane->SetCollapsed(m_index, true);
  } else if (m_pane) {
    m_pane->SetCollapsed(m_index, false);
  }
  m_titleRect = full;
  if (!compactTitle && m_pane) m_titleRect.right = m_pane->Rect().right;
  m_titleRect.bottom = m_chartRect.top;
  if (m_context && m_index >= 0 && m_index < static_cast<int>(m_context->gridRects.size()))
    m_context->gridRects[m_index] = full;
  m_valueArea = RECT{m_chartRect.left, m_chartRect.top + m_topMargin, m_chartRect.right,
                     m_chartRect.bottom - m_bottomMargin};
}

void ChartGrid::SetRect(const RECT& r) { FinishLayout(r, ScaleByDpi(24), false, false); }

void ChartGrid::SetRectCompact(const RECT& r) {
  FinishLayout(r, ScaleByDpi(m_main ? 5 : 12), true, true);
}

RECT ChartGrid::GetDrawRect() const { return m_valueArea; }

bool ChartGrid::ContainsPoint(int x, int y) const {
  return x >= m_chartRect.left && x <= m_chartRect.right && y >= m_chartRect.top && y <= m_chartRect.bottom;
}

int ChartGrid::GetVisibleCount() const {
  if (!m_view || m_view->firstVisible < 0 || m_view->lastVisible < 0) return 0;
  return m_view->lastVisible - m_view->firstVisible + 1;
}

const std::vector<tagQuoteKLine>& ChartGrid::GetPaneBars() const {
  static const std::vector<tagQuoteKLine> none;
  return m_pane ? m_pane->Bars() : none;
}

bool ChartGrid::IsLogAxis() const {
  return m_codePeriod.period != 0 && m_codePeriod.period != 600 && m_index == 0 && m_context &&
         m_context->klineAxisType == 1 && m_view->topValue > 1e-6 && m_view->bottomValue > 1e-6;
}

bool ChartGrid::IsDualAxisIndicator() const {
  return m_indicatorName == "PA" || (m_indicatorName == "VOL/PA" && !m_main);
}

// --- transforms -----------------------------------------------------------

double ChartGrid::IndexToX(int i) const {
  const double w = m_view->barWidth;
  const int z = std::max(1, m_view->barsPerStep);
  const double L = m_valueArea.left;
  double x = (i - m_view->firstVisible) * w / z + (w * 0.5 + L);
  if (static_cast<long long>(x) == static_cast<long long>(L)) x += 1;
  return x;
}

double ChartGrid::IndexToSlotRight(int i) const {
  const int z = std::max(1, m_view->barsPerStep);
  return (i - m_view->firstVisible) * m_view->barWidth / z + (m_valueArea.left + m_view->barWidth);
}

int ChartGrid::XToIndex(int x) const {
  const int z = std::max(1, m_view->barsPerStep);
  if (m_view->barWidth <= 0) return m_view->firstVisible;
  return static_cast<int>((x - m_valueArea.left) / m_view->barWidth * z + m_view->firstVisible);
}

int ChartGrid::PixelsToBars(int p) const {
  if (!m_view || m_view->barWidth <= 0) return 0;
  return static_cast<int>(p / m_view->barWidth * std::max(1, m_view->barsPerStep));
}

int ChartGrid::GetRightEdgeIndex() const {
  if (m_view->barWidth <= 0) return m_view->firstVisible;
  return static_cast<int>((m_valueArea.right - m_valueArea.left) / m_view->barWidth + m_view->firstVisible);
}

int ChartGrid::GetLastBarX() const {
  const int n = static_cast<int>(GetPaneBars().size());
  return n == 0 ? m_chartRect.left : static_cast<int>(IndexToX(n - 1));
}

int ChartGrid::GetFirstBarX() const {
  return GetPaneBars().empty() ? m_chartRect.left : static_cast<int>(IndexToX(0));
}

double ChartGrid::ValueToY(double v, const RECT& rect, const ChartViewState& view) const {
  const double T = rect.top, B = rect.bottom, H = std::fabs(B - T);
  const double top = view.topValue, bottom = view.bottomValue, p = view.pixelOffset;
  if (IsLogAxis() && v > 1e-6 && top > 1e-6 && bottom > 1e-6) {
    const double span = std::log10(top) - std::log10(bottom);
    if (span != 0) return B - (std::log10(v) - std::log10(bottom)) * H / span + p;
  }
  const double span = top - bottom;
  if (span == 0 || !std::isfinite(span)) return B + p;  // no usable mapping yet
  return B - (v - bottom) * H / span + p;
}

double ChartGrid::ValueToY(double v) const { return ValueToY(v, m_valueArea, *m_view); }
double ChartGrid::ValueToY(double v, const ChartViewState& view) const { return ValueToY(v, m_valueArea, view); }
double ChartGrid::ValueToY(double v, const RECT& rect) const { return ValueToY(v, rect, *m_view); }

double ChartGrid::YToValue(double y, const ChartViewState& view) const {
  const double T = m_valueArea.top, B = m_valueArea.bottom;
  const double top = view.topValue, bottom = view.bottomValue, p = view.pixelOffset;
  if (B == T) return bottom;
  if (IsLogAxis() && top > 1e-6 && bottom > 1e-6 && top != bottom) {
    return std::pow(10.0, (B - y + p) / (std::fabs(B - T) / (std::log10(top) - std::log10(bottom))) +
                              std::log10(bottom));
  }
  const float t = static_cast<float>((B - (y - p)) / (B - T));
  return t * (top - bottom) + bottom;
}

double ChartGrid::YToValue(double y) const { return YToValue(y, *m_view); }

// --- value range ------------------------------------------------------------

void ChartGrid::SetIndicator(const std::string& name, std::vector<ChartOutputLine> lines, int leadingOffset,
                             std::vector<double> referenceValues) {
  m_indicatorName = name;
  *m_lines = std::move(lines);
  m_leadingOffset = leadingOffset;
  m_referenceValues = std::move(referenceValues);
}

void ChartGrid::GetValueRange(double& min, double& max) {
  min = DBL_MAX;
  max = -DBL_MAX;
  const ChartViewState& v = *m_view;
  m_view->lowestBar = m_view->highestBar = v.firstVisible;
  const std::vector<tagQuoteKLine>& bars = GetPaneBars();
  const int n = static_cast<int>(bars.size());
  const int first = std::max(0, v.firstVisible);
  const int last = std::min(v.lastVisible, n - 1);
  const int period = m_pane ? m_pane->GetCodePeriod().period : m_codePeriod.period;
  if (m_main && period != 0) {
    for (int i = first; i <= last; ++i) {
      double lo, hi;
      if (!BarExtremes(bars[i], lo, hi)) continue;
      if (hi > max) {
        max = hi;
        m_view->highestBar = i;
      }
      if (lo < min) {
        min = lo;
        m_view->lowestBar = i;
      }
    }
    m_localHighs.clear();
    m_localLows.clear();
    if (m_context && m_context->highLowMarks && last >= first) {
      const int W = std::max(5, static_cast<int>((last - first + 1) * m_context->highLowParam / 100));
      auto scan = [&](bool high) {
        std::vector<int> A, B;
        auto value = [&](int i) {
          double lo, hi;
          if (!BarExtremes(bars[i], lo, hi)) return high ? -1.0 : 9999999.0;
          return high ? hi : lo;
        };
        int M = -1;
        double best = high ? -1 : 9999999;
        for (int i = first; i <= last; ++i) {
          const double x = value(i);
          if (high ? x >= best : x <= best) {
            M = i;
            best = x;
          }
          if (M >= 0 && (i >= M + W || i == last)) {
            A.push_back(M);
            M = -1;
            best = high ? -1 : 9999999;
          }
        }
        M = -1;
        best = high ? -1 : 9999999;
        for (int i = last; i >= first; --i) {
          const double x = value(i);
          if (high ? x > best : x < best) {
            M = i;
            best = x;
          }
          if (M >= 0 && (M - W >= i || i == first)) {
            B.push_back(M);
            M = -1;
            best = high ? -1 : 9999999;
          }
        }
        std::vector<int>& out = high ? m_localHighs : m_localLows;
        for (int a : A)
          if (std::find(B.begin(), B.end(), a) != B.end()) out.push_back(a);
        std::sort(out.begin(), out.end());
      };
      scan(true);
      scan(false);
    }
    if (m_pane) m_pane->SetLowestHighest(m_view->lowestBar, m_view->highestBar);
  } else if (m_main && period == 0) {
    double envLo = DBL_MAX, envHi = -DBL_MAX;
    for (int i = 0; i <= last; ++i) {
      double lo, hi;
      if (!BarExtremes(bars[i], lo, hi)) continue;
      envLo = std::min(envLo, lo);
      envHi = std::max(envHi, hi);
      if (i >= first) {
        min = std::min(min, lo);
        max = std::max(max, hi);
      }
    }
    for (int i = first; i <= last; ++i) {
      const double a = bars[i].average;
      if (!std::isfinite(a) || a <= 0) continue;
      if (a >= envLo && a <= envHi) {
        if (a > max) max = a;
        if (a < min) min = a;
      }
    }
    return;
  }
  // indicator outputs
  if (m_lines->empty()) {
    if (!m_main) min = max = 0;
    return;
  }
  bool includeZero = false;
  for (const ChartOutputLine& line : *m_lines) {
    if (line.plain && line.type == 100) continue;
    if (line.type == 1 || line.type == 9) includeZero = true;
    if (line.type == 2) includeZero = false;
    const int count = static_cast<int>(line.values.size());
    for (int i = first; i <= last; ++i) {
      const int j = i - m_leadingOffset;
      if (j < 0 || j >= count) continue;
      const double x = line.values[j];
      if (!Usable(x)) continue;
      if (x >= max) max = x;
      if (x < min) min = x > -1e-6 && x < 1e-6 ? 0 : x;
    }
  }
  if (includeZero && max < 0 && min < 0) max = 0;
  if (includeZero && max > 0 && min > 0) min = 0;
  for (double r : m_referenceValues) {
    if (!Usable(r)) continue;
    max = std::max(max, r + std::fabs(r) * 0.2);
    min = std::min(min, r - std::fabs(r) * 0.2);
  }
}

void ChartGrid::GetLineValueRange(double& min, double& max, int k) const {
  min = DBL_MAX;
  max = -DBL_MAX;
  if (m_lines->empty()) return;
  if (k < 0 || k >= static_cast<int>(m_lines->size())) {
    min = max = 0;
    return;
  }
  const ChartOutputLine& line = (*m_lines)[k];
  if (line.plain && line.type == 100) return;
  const std::vector<tagQuoteKLine>& bars = GetPaneBars();
  const int first = std::max(0, m_view->firstVisible);
  const int last = std::min(m_view->lastVisible, static_cast<int>(bars.size()) - 1);
  for (int i = first; i <= last; ++i) {
    const int j = i - m_leadingOffset;
    if (j < 0 || j >= static_cast<int>(line.values.size())) continue;
    const double x = line.values[j];
    if (!Usable(x)) continue;
    max = std::max(max, x);
    min = std::min(min, x);
  }
  if ((line.type == 1 || line.type == 9) && Usable(min) && Usable(max)) {
    if (max < 0 && min < 0) max = 0;
    if (max > 0 && min > 0) min = 0;
  }
}

void ChartGrid::UpdateScale(const ChartViewState& view) {
  if (IsDualAxisIndicator()) {
    UpdateDualAxisScale(view);
  } else {
    UpdateSingleAxisScale(view);
  }
}

void ChartGrid::UpdateSingleAxisScale(const ChartViewState& view) {
  const double oldSpan = std::fabs(m_view->topValue - m_view->bottomValue);
  *m_view = view;
  if (!m_main) {
    for (ChartViewState* v : {m_view.get(), m_secondView.get(), m_workView.get()}) {
      v->pixelOffset = 0;
      v->priceOffset = 0;
    }
  }
  double min, max;
  GetValueRange(min, max);
  double upper, lower;
  const int period = m_pane ? m_pane->GetCodePeriod().period : m_codePeriod.period;
  if (m_main) {
    if (max == min) {
      max += std::fabs(max) * 0.01;
      min -= std::fabs(min) * 0.01;
      if (IsNearZero(max) && IsNearZero(min)) {
        max = 1;
        min = -1;
      }
    }
    if (!Usable(min) || !Usable(max)) {
      const double r = m_pane ? m_pane->GetMinuteRefPrice() : 0;
      if (period == 0 && r != 0 && Usable(r)) {
        max = r + std::fabs(0.1 * r);
        min = r - std::fabs(0.1 * r);
      } else {
        max = 1;
        min = -1;
      }
    }
    if (period != 0) {
      upper = max;
      lower = min;
      const int a = m_context && m_context->highLowMarks ? ScaleByDpi(16) + 2 : ScaleByDpi(3);
      const int b = ScaleByDpi(18) + 3;
      const double D = a + b;
      const double H = m_valueArea.bottom - m_valueArea.top;
      if (H > D) {
        const double E = (upper - lower) * D / (H - D);
        upper += E * a / D;
        lower -= E * b / D;
      }
    } else {
      const double r = m_pane ? m_pane->GetMinuteRefPrice() : 0;
      const int type = m_context ? m_context->minuteAxisType : 0;
      if (type == 1 || r == 0 || !Usable(r)) {
        upper = max;
        lower = min;
      } else {
        const int decimals = m_pane ? m_pane->GetDecimals() : 2;
        const double unit = static_cast<double>(5.0f / static_cast<float>(std::pow(10.0, decimals)));
        const double d = std::max(std::fabs(max - r), std::fabs(r - min));
        const double h = std::max(unit, d);
        upper = r + h;
        lower = r - h;
      }
    }
  } else {
    if (max == min && max < kFlatLimit) {
      upper = 1;
      lower = 0;
    } else if (!Usable(min) || !Usable(max)) {
      upper = 1;
      lower = -1;
    } else {
      upper = max + (max - min) * kMargin;
      lower = min == 0 ? 0 : min < 0 ? min - (max - min) * kMargin : min;
    }
  }
  double o = m_main ? m_view->priceOffset : 0;
  const double newSpan = std::fabs(lower - upper);
  if (m_main && std::fabs(o) >= 1e-5 && oldSpan > newSpan) {
    const double step = oldSpan - newSpan;
    o = o > 0 ? std::max(0.0, o - step) : std::min(0.0, o + step);
    m_view->priceOffset = o;
    if (m_pane) m_pane->SetPriceOffset(o);
  }
  m_view->upperBound = upper;
  m_view->lowerBound = lower;
  const bool reversed = m_context && m_context->axisReverse == 1;
  m_view->topValue = (reversed ? lower : upper) + o;
  m_view->bottomValue = (reversed ? upper : lower) + o;
}

void ChartGrid::UpdateDualAxisScale(const ChartViewState& view) {
  *m_view = *m_secondView = *m_workView = view;
  if (!m_main) {
    for (ChartViewState* v : {m_view.get(), m_secondView.get(), m_workView.get()}) {
      v->pixelOffset = 0;
      v->priceOffset = 0;
    }
  }
  const int period = m_pane ? m_pane->GetCodePeriod().period : m_codePeriod.period;
  const double r = m_pane ? m_pane->GetMinuteRefPrice() : 0;
  auto symmetric = [&](double& min, double& max) {
    if (m_main && period == 0 && r != 0 && Usable(min) && Usable(max)) {
      const double d = std::max(std::fabs(max - r), std::fabs(r - min));
      max = r + d;
      min = r - d;
    }
  };
  auto bounds = [&](double min, double max, bool clampZero, double& upper, double& lower) {
    if (max == min && max < kFlatLimit) {
      upper = 1;
      lower = 0;
    } else if (!Usable(min) || !Usable(max)) {
      upper = 1;
      lower = -1;
    } else {
      upper = max + (max - min) * kMargin;
      lower = min == 0 ? 0 : min - (max - min) * kMargin;
      if (clampZero && lower < 0) lower = 0;
    }
  };
  double min, max, upper, lower;
  GetLineValueRange(min, max, 0);
  symmetric(min, max);
  bounds(min, max, true, upper, lower);
  const double o = m_main ? view.priceOffset : 0;
  const bool reversed = m_context && m_context->axisReverse == 1;
  m_workView->upperBound = upper;
  m_workView->lowerBound = lower;
  m_workView->topValue = (reversed ? lower : upper) + o;
  m_workView->bottomValue = (reversed ? upper : lower) + o;
  GetLineValueRange(min, max, m_indicatorName == "PA" ? 2 : 1);
  symmetric(min, max);
  bounds(min, max, false, upper, lower);
  m_secondView->upperBound = upper;
  m_secondView->lowerBound = lower;
  m_secondView->topValue = (reversed ? lower : upper) + o;
  m_secondView->bottomValue = (reversed ? upper : lower) + o;
  *m_view = *m_workView;
}
