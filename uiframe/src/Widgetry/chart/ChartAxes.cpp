// Value-axis numbers and the time-axis labels of a chart grid.
#include "ChartAxes.h"

#include <algorithm>
#include <cmath>

#include "ChartGrid.h"
#include "ChartPane.h"
#include "ChartStyle.h"
#include "D2DResources.h"
#include "RenderWindow.h"

using namespace chartstyle;

namespace {

D2D1_COLOR_F Style(ColorEntry e) { return ChartStyle::GetInstance()->D2DColor(e); }

std::wstring Fixed(double v, int decimals) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%.*f", std::clamp(decimals, 0, 8), v);
  return buf;
}

// Indicator values: 万, 亿 and 万亿 units from ten thousand on.
std::wstring IndicatorValue(double v) {
  const double a = std::fabs(v);
  wchar_t buf[64];
  if (a >= 1e12) {
    swprintf(buf, 64, L"%.2f万亿", v / 1e12);
  } else if (a >= 1e8) {
    swprintf(buf, 64, L"%.2f亿", v / 1e8);
  } else if (a >= 1e4) {
    swprintf(buf, 64, L"%.2f万", v / 1e4);
  } else {
    swprintf(buf, 64, L"%.2f", v);
  }
  return buf;
}

int SpanLevel(int y1, int m1, int d1, int y2, int m2, int d2) {
  if (y2 - y1 > 2 || (y2 - y1 == 2 && m2 >= m1)) return 3;
  if (y1 == y2 && (m1 == m2 || (m2 == m1 + 1 && d2 < d1))) return 1;
  return 2;
}

}  // namespace

// --- value axis -------------------------------------------------------------

ValueAxis::ValueAxis(RenderContext* context, ChartGrid* grid, int side)
    : m_side(side), m_grid(grid), m_context(context) {
  const int scale = context ? context->dpiPercent : 100;
  m_fontSize = MulDiv(context && context->chartKind == 12 ? 10 : 12, scale, 100);
}

int ValueAxis::S(int v) const { return m_context ? m_context->ScaleByDpi(v) : v; }

double ValueAxis::ScaleStep(double span, int tickCount) {
  struct Small {
    double below, step;
  };
  static const Small kSmall[] = {{0.002, 0.0004}, {0.005, 0.001}, {0.01, 0.002}, {0.02, 0.004}, {0.05, 0.01},
                                 {0.1, 0.02},     {0.2, 0.04},     {0.8, 0.16},   {2, 0.4},      {5, 1}};
  if (span < 0.001) return span / 5;
  for (const Small& s : kSmall)
    if (span < s.below) return s.step;
  double m = span / std::max(1, tickCount) * 1000;
  const long long n = static_cast<long long>(m);
  if (n > 1) {
    long long q = n;
    int k = 0;
    while (q > 1) {
      q /= 10;
      ++k;
    }
    long long p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    if (p >= 1000) m -= static_cast<double>(n % (p / 10));
  }
  return std::max(1.0, std::floor(m / 1000));
}

void ValueAxis::DrawNumber(CRenderTarget* target, const std::wstring& text, double y, D2D1_COLOR_F colour) {
  D2DResources* res = m_context->resources;
  const RECT W = m_grid->GetDrawRect();
  const int size = text.size() == 9 ? MulDiv(10, m_context->dpiPercent, 100)
                   : text.size() > 9 ? MulDiv(9, m_context->dpiPercent, 100)
                                     : MulDiv(12, m_context->dpiPercent, 100);
  const float H = res->MeasureText(target, text, static_cast<float>(size)).height;
  const float top = static_cast<float>(y - H / 2), bottom = static_cast<float>(y + H / 2);
  if (m_side == 1) {
    res->DrawText(target, colour, text, D2D1::RectF(static_cast<float>(W.right + S(5)), top, static_cast<float>(W.right + S(55)), bottom), 0,
                  static_cast<float>(size));
  } else {
    res->DrawText(target, colour, text, D2D1::RectF(static_cast<float>(W.left - S(55)), top, static_cast<float>(W.left - S(5)), bottom), 2,
                  static_cast<float>(size));
  }
}

void ValueAxis::DrawScale(CRenderTarget* target) {
  D2DResources* res = m_context ? m_context->resources : nullptr;
  ChartPane* pane = m_grid->Pane();
  if (!target || !res || !pane) return;
  AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
  const RECT W = m_grid->GetDrawRect();
  m_tickCount = std::max(1, (W.bottom - W.top) / S(m_context->chartKind == 6 ? 100 : 75));
  const ChartViewState& v = m_grid->IsDualAxisIndicator() && m_side == 1 ? m_grid->SecondView() : m_grid->MainView();
  const double hi = std::max(v.topValue, v.bottomValue), lo = std::min(v.topValue, v.bottomValue);
  if (!std::isfinite(hi) || !std::isfinite(lo) || (hi == 1 && lo == -1 && pane->Bars().empty())) return;
  if (m_grid->IsMainGrid()) {
    const double top = m_grid->YToValue(W.top), bottom = m_grid->YToValue(W.bottom);
    const double span = std::fabs(top - bottom);
    if (span <= 0.000001) return;
    const double step = ScaleStep(span, m_tickCount);
    const double s = std::trunc(bottom / step) * step;
    const int d = top < bottom ? -1 : 1;
    const int count = std::fabs(step) < 0.00001 ? 1 : 20;
    const int period = pane->GetCodePeriod().period;
    const bool percent = m_side == 1 && m_context->klineAxisType == 2 && period != 0 && period != 600;
    const double r = pane->Bars().empty() ? 0 : pane->Bars()[std::max(0, pane->View().firstVisible)].open;
    double lastY = 0;
    bool first = true;
    for (int k = 0; k < count; ++k) {
      const double value = s + k * step * d;
      const double y = m_grid->ValueToY(value);
      if (y < W.top || y > W.bottom) continue;
      std::wstring text = Fixed(value, pane->GetDecimals());
      D2D1_COLOR_F colour = Style(kColorLabel);
      if (percent && std::fabs(r) > 0) {
        wchar_t buf[64];
        swprintf(buf, 64, L"%.2f%%", (value - r) / std::fabs(r) * 100);
        text = buf;
        if (value > r) colour = Style(kColorCandlestickRedBorder);
        if (value < r) colour = Style(kColorCandlestickGreenBorder);
      }
      if (std::fabs(y - (first ? 0.0 : lastY)) <= S(5)) continue;
      DrawNumber(target, text, y, colour);
      lastY = y;
      first = false;
      if (m_side == 0) {
        const float gy = static_cast<float>(static_cast<int>(y)) + 0.5f;
        res->DrawLine(target, Style(kColorGridLine), {static_cast<float>(W.left), gy}, {static_cast<float>(W.right), gy},
                      1.f);
      }
    }
    DrawLatestPriceTag(target, false);
    return;
  }
  // indicator grids
  if (m_grid->MainView().lastVisible < 0) return;
  const float H = res->MeasureText(target, L"1234567890").height;
  const int height = W.bottom - W.top;
  if (H > height) return;
  std::vector<double> values;
  if (height < 2 * H) {
    values = {hi};
  } else if (height < 4 * H) {
    values = {lo, hi};
  } else if (hi != lo) {
    const int c = std::max(1, static_cast<int>(height / (3 * H)));
    for (int i = 0; i <= c; ++i) values.push_back(lo + i * (hi - lo) / c);
  } else {
    values = {lo};
  }
  for (size_t i = 0; i < values.size(); ++i) {
    double y = m_grid->ValueToY(values[i], v);
    if (values.size() > 1) {
      if (i == 0) y -= H / 2;
      if (i + 1 == values.size()) y += H / 2;
    } else {
      y += values[i] != v.topValue ? H / 2 : -H / 2;
    }
    DrawNumber(target, std::fabs(values[i]) >= 10000 ? IndicatorValue(values[i]) : Fixed(values[i], 2), y,
               Style(kColorLabel));
  }
}

void ValueAxis::DrawMinuteScale(CRenderTarget* target) {
  D2DResources* res = m_context ? m_context->resources : nullptr;
  ChartPane* pane = m_grid->Pane();
  if (!target || !res || !pane) return;
  AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
  const RECT W = m_grid->GetDrawRect();
  const ChartViewState& v = m_grid->MainView();
  const double hi = std::max(v.topValue, v.bottomValue), lo = std::min(v.topValue, v.bottomValue);
  const D2D1_COLOR_F gridLine = Style(kColorGridLine);
  if (hi <= 2 && lo >= -2 && pane->Bars().empty()) {
    const double y0 = m_grid->ValueToY(0.0);
    if (m_side == 0 && y0 >= W.top && y0 <= W.bottom)
      res->DrawLine(target, gridLine, {static_cast<float>(W.left), static_cast<float>(static_cast<int>(y0)) + 0.5f},
                    {static_cast<float>(W.right), static_cast<float>(static_cast<int>(y0)) + 0.5f}, 1.f);
    return;
  }
  const double r = pane->GetMinuteRefPrice();
  const int h = W.bottom - W.top;
  const int n = h > S(400) ? 10 : h > S(250) ? 8 : h > S(150) ? 6 : h > S(80) ? 4 : 2;
  const double step = (hi - lo) / n;
  if (lo < r && r < hi && r > 0 && m_side == 0) {
    const float y = static_cast<float>(static_cast<int>(m_grid->ValueToY(r))) + 0.5f;
    res->DrawLine(target, gridLine, {static_cast<float>(W.left), y}, {static_cast<float>(W.right), y}, 3.f);
  }
  for (int i = 0; i <= n; ++i) {
    const double value = lo + i * step;
    const double y = m_grid->ValueToY(value);
    const D2D1_COLOR_F colour = std::fabs(value - r) < 0.00001 ? Style(kColorLabel)
                                : value > r                   ? Style(kColorCandlestickRedBorder)
                                                              : Style(kColorCandlestickGreen);
    if (m_side == 0) {
      DrawNumber(target, Fixed(value, value >= 100000 ? 0 : pane->GetDecimals()), y, colour);
      if (y - W.top > S(5)) {
        const float gy = static_cast<float>(static_cast<int>(y)) + 0.5f;
        res->DrawLine(target, gridLine, {static_cast<float>(W.left), gy}, {static_cast<float>(W.right), gy}, 1.f);
      }
    } else if (r != 0) {
      const double pct = (value - r) / r * 100;
      if (!std::isfinite(pct)) continue;
      DrawNumber(target, Fixed(pct, 2) + L"%", y, colour);
    } else {
      DrawNumber(target, Fixed(value, value >= 100000 ? 0 : pane->GetDecimals()), y, colour);
    }
  }
  DrawLatestPriceTag(target, true);
}

void ValueAxis::DrawLatestPriceTag(CRenderTarget* target, bool minute) {
  D2DResources* res = m_context->resources;
  ChartPane* pane = m_grid->Pane();
  if (pane->Bars().empty() || (!minute && (m_side != 1 || !m_showLatestPrice))) return;
  const ChartViewState& v = m_grid->MainView();
  if (v.topValue == v.bottomValue) return;
  const RECT W = m_grid->GetDrawRect();
  const double close = pane->Bars().back().close;
  const double y = m_grid->ValueToY(close);
  if (y < W.top || y > W.bottom) return;
  double top = y - S(20) / 2.0, bottom = y + S(20) / 2.0;
  if (bottom > W.bottom) {
    bottom = W.bottom;
    top = W.bottom - S(20);
  }
  if (top < W.top) {
    top = W.top;
    bottom = W.top + S(20);
  }
  std::wstring text;
  float l, r;
  if (minute && m_side == 0) {
    l = static_cast<float>(W.left + 1 - S(54));
    r = static_cast<float>(W.left + 1 - S(3));
    text = Fixed(close, pane->GetDecimals());
  } else {
    l = static_cast<float>(W.right + S(3));
    r = static_cast<float>(W.right + S(54));
    if (minute) {
      const double ref = pane->GetMinuteRefPrice();
      const double pct = ref != 0 ? (close - ref) / ref * 100 : NAN;
      if (!std::isfinite(pct)) return;
      text = Fixed(pct, 2) + L"%";
    } else {
      text = Fixed(close, pane->GetDecimals());
    }
  }
  const bool grey = !minute && v.lastVisible < static_cast<int>(pane->Bars().size()) - 1;
  const D2D1_RECT_F box = D2D1::RectF(l, static_cast<float>(top), r, static_cast<float>(bottom));
  res->DrawRect(target, Style(grey ? kColorNewpriceRectGray : kColorNewpriceRect), box, true);
  res->DrawRect(target, Style(grey ? kColorPriceArrowGray : kColorPriceArrow),
                D2D1::RectF(l + 0.5f, static_cast<float>(top) + 0.5f, r - 0.5f, static_cast<float>(bottom) - 0.5f), false);
  res->DrawText(target, Style(kColorNewpriceRectText), text,
                D2D1::RectF(l, static_cast<float>(top), r, static_cast<float>(bottom - S(1))), 1);
}

// --- time axis --------------------------------------------------------------

TimeAxisLayout::TimeAxisLayout(RenderContext* context, ChartGrid* grid) : m_grid(grid), m_context(context) {
  const int scale = context ? context->dpiPercent : 100;
  m_fontSize = MulDiv(context && context->chartKind == 12 ? 10 : 12, scale, 100);
}

int TimeAxisLayout::S(int v) const { return m_context ? m_context->ScaleByDpi(v) : v; }

void TimeAxisLayout::BuildPeriodLabels() {
  ChartPane* pane = m_grid->Pane();
  if (!pane) return;
  const int period = pane->GetCodePeriod().period;
  const auto& bars = pane->Bars();
  const ChartViewState& v = m_grid->MainView();
  const int n = static_cast<int>(bars.size());
  const int first = v.firstVisible, last = std::min(v.lastVisible, n - 1);
  auto far = [&](int x, const std::vector<Label>& list) { return list.empty() || x - list.back().x > S(90); };
  wchar_t buf[32];
  if ((period >= 7 && period <= 12) || (period >= 3000 && period <= 4999)) {
    m_main.clear();
    m_hour.clear();
    m_period.clear();
    if (first < 0 || last < first) return;
    auto ymd = [&](int i, int& Y, int& M, int& D) {
      const uint64_t t = bars[i].stamp;
      Y = static_cast<int>(t / 10000000000ull);
      M = static_cast<int>(t / 100000000ull % 100);
      D = static_cast<int>(t / 1000000ull % 100);
    };
    int y1, m1, d1, y2, m2, d2;
    ymd(first, y1, m1, d1);
    ymd(last, y2, m2, d2);
    const int level = SpanLevel(y1, m1, d1, y2, m2, d2);
    int lastYear = y1, prevMonth = m1;
    for (int i = first; i <= last; ++i) {
      int Y, M, D;
      ymd(i, Y, M, D);
      const int x = static_cast<int>(m_grid->IndexToX(i));
      if (i == first) {
        swprintf(buf, 32, L"%d/%02d", Y, M);
        m_main.push_back({x, buf});
      } else if (far(x, m_main)) {
        bool add = false;
        if (level <= 2 && M != prevMonth) {
          if (Y == lastYear) {
            swprintf(buf, 32, L"%02d", M);
          } else {
            swprintf(buf, 32, L"%d/%02d", Y, M);
          }
          add = true;
        } else if (level == 3 && Y != lastYear && (period == 12 || M != prevMonth)) {
          swprintf(buf, 32, L"%d/%02d", Y, M);
          add = true;
        }
        if (add) {
          m_main.push_back({x, buf});
          lastYear = Y;
        }
      }
      prevMonth = M;
    }
  } else if (period == 600) {
    m_hour.clear();
    m_period.clear();
    m_main.clear();
    if (first < 0 || last < first || v.barWidth <= 0) return;
    const double g = S(90) / v.barWidth;
    int kept = -1000000;
    uint64_t prevMinute = first > 0 ? bars[first - 1].stamp / 10000 : 0;
    for (int i = first; i <= last; ++i) {
      const uint64_t minute = bars[i].stamp / 10000;
      if (minute <= prevMinute && i != first) continue;
      prevMinute = minute;
      if (i - kept < g) continue;
      kept = i;
      uint64_t t = bars[i].stamp % 100000000ull;
      if (t > 30000000ull) t -= 30000000ull;
      t /= 100;
      const int hour = static_cast<int>(t / 10000), mm = static_cast<int>(t / 100 % 100);
      if (hour == 23 && mm == 0) continue;
      swprintf(buf, 32, L"%02d:%02d", hour, mm);
      m_main.push_back({static_cast<int>(m_grid->IndexToX(i)), buf});
    }
  } else if (period != 0) {
    m_hour.clear();
    m_period.clear();
    m_main.clear();
    if (first < 0 || last < first) return;
    auto parts = [&](int i, int& Y, int& M, int& D) {
      const uint64_t t = bars[i].stamp;
      Y = static_cast<int>(t / 10000000000ull);
      M = static_cast<int>(t / 100000000ull % 100);
      D = static_cast<int>(t / 1000000ull % 100);
    };
    int y1, m1, d1, y2, m2, d2;
    parts(first, y1, m1, d1);
    parts(last, y2, m2, d2);
    const int level = SpanLevel(y1, m1, d1, y2, m2, d2);
    int pY = y1, pM = m1, pD = d1;
    for (int i = first; i <= last; ++i) {
      int Y, M, D;
      parts(i, Y, M, D);
      const int x = static_cast<int>(m_grid->IndexToX(i));
      if (i == first) {
        swprintf(buf, 32, L"%d/%02d", Y, M);
        m_period.push_back({x, buf});
      } else if (far(x, m_period)) {
        if (level == 3 && Y != pY && M != pM) {
          swprintf(buf, 32, L"%d/%02d", Y, M);
          m_period.push_back({x, buf});
        } else if (level == 1 && D != pD) {
          swprintf(buf, 32, L"%02d/%02d", M, D);
          m_period.push_back({x, buf});
        } else if (level == 2 && M != pM) {
          if (Y == pY) {
            swprintf(buf, 32, L"%02d", M);
          } else {
            swprintf(buf, 32, L"%d/%02d", Y, M);
          }
          m_period.push_back({x, buf});
        }
      }
      pY = Y;
      pM = M;
      pD = D;
    }
  }
}

void TimeAxisLayout::Draw(CRenderTarget* target, bool axisCarrier) {
  D2DResources* res = m_context ? m_context->resources : nullptr;
  ChartPane* pane = m_grid->Pane();
  if (!target || !res || !pane) return;
  AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
  BuildPeriodLabels();
  m_drawn.clear();
  const RECT W = m_grid->GetDrawRect();
  const int period = pane->GetCodePeriod().period;
  if (period == 0) return;  // the minute line's session labels need the pane's trading sessions
  const int lastX = pane->Bars().empty() ? W.right : static_cast<int>(m_grid->IndexToX(m_grid->MainView().lastVisible));
  const float axisH = static_cast<float>(S(20));
  const D2D1_COLOR_F label = Style(kColorLabel);
  auto text = [&](int x, int half, const std::wstring& t) {
    res->DrawTextInRect(target, label, t,
                        D2D1::RectF(static_cast<float>(x - S(half)), static_cast<float>(W.bottom), static_cast<float>(x + S(half)),
                                    static_cast<float>(W.bottom) + axisH),
                        1, static_cast<float>(m_fontSize));
  };
  if (!axisCarrier) return;
  for (const Label& l : m_main)
    if (l.x > W.left && l.x <= lastX) text(l.x, 25, l.text);
  for (const Label& l : m_period) text(l.x, 15, l.text);
}

int TimeAxisLayout::SnapToLabel(int x) const {
  for (const Label& l : m_main)
    if (std::abs(x - l.x) < 5) return l.x;
  return x;
}
