// Chart cross-hair: positioning and the axis labels.
#include "ChartCrossHair.h"

#include <algorithm>
#include <cmath>

#include "ChartGrid.h"
#include "ChartPane.h"
#include "ChartStyle.h"
#include "D2DResources.h"
#include "RenderWindow.h"

using namespace chartstyle;

ChartCrossHair::ChartCrossHair(RenderContext* context, ChartPane* pane) : m_context(context), m_pane(pane) {
  m_grid = pane ? pane->GetMainGrid() : nullptr;
}

int ChartCrossHair::Count() const { return m_pane ? static_cast<int>(m_pane->Bars().size()) : 0; }

int ChartCrossHair::XToIndex(int x) const {
  ChartGrid* g = m_pane ? m_pane->GetMainGrid() : nullptr;
  return g ? g->XToIndex(x) : 0;
}

double ChartCrossHair::IndexToX(int i) const { return m_pane ? m_pane->IndexToX(i) : 0; }

void ChartCrossHair::SetVisible(bool visible) {
  m_visible = visible;
  Sync();
  if (m_pane && m_pane->Owner()) m_pane->Owner()->Invalidate();
}

void ChartCrossHair::GetBarPrices(double& close, double& second) const {
  close = second = 0;
  const int n = Count();
  if (n == 0) return;
  int i = n - 1;
  if (m_visible && m_index >= 0 && m_index < n && m_inGrid) i = m_index;
  close = m_pane->Bars()[i].close;
  second = m_pane->Bars()[i].average;
}

void ChartCrossHair::MoveTo(int px, int py) {
  m_pointerX = px;
  m_pointerY = py;
  // no linked time range is shown by this build (its marker is another overlay)
  m_followPointer = 1;
  m_x = px;
  m_y = py;
  ChartGrid* hit = nullptr;
  for (int i = 0; m_pane && i < m_pane->GetGridCount() && !hit; ++i)
    if (m_pane->GetGrid(i)->ContainsPoint(px, py)) hit = m_pane->GetGrid(i);
  if (!hit) {
    m_followPointer = 1;
    m_inGrid = false;
    MoveToLast();
    return;
  }
  m_inGrid = true;
  m_grid = hit;
  Sync();
  UpdateContractLabel(m_index);
}

void ChartCrossHair::MoveToPoint(POINT p, int index) {
  m_x = p.x;
  m_y = p.y;
  for (int i = 0; m_pane && i < m_pane->GetGridCount(); ++i) {
    ChartGrid* g = m_pane->GetGrid(i);
    if (!g->ContainsPoint(p.x, p.y)) continue;
    m_grid = g;
    m_index = index >= 0 ? index : g->XToIndex(p.x);
    break;
  }
  Sync();
}

void ChartCrossHair::Sync() {
  if (!m_grid && m_pane) m_grid = m_pane->GetMainGrid();
  if (!m_grid || !m_pane) return;
  const ChartViewState& v = m_pane->View();
  const int first = v.firstVisible, last = v.lastVisible;
  if (m_followPointer) {
    m_x = m_pointerX;
    m_y = m_pointerY;
    m_index = std::max(std::min(XToIndex(m_pointerX), last), first);
    if (m_pointerX > IndexToX(last)) m_x = IndexToX(last);
  } else {
    const int before = m_index;
    m_index = std::max(std::min(m_index, last), first);
    if (m_index != before) m_x = IndexToX(m_index);
  }
  const int n = Count();
  if (m_index >= n && n > 0) {
    m_index = n - 1;
    m_x = IndexToX(n - 1);
  }
}

void ChartCrossHair::SetIndex(int i) {
  const int n = Count();
  if (n == 0) return;
  m_followPointer = 0;
  m_index = std::clamp(i, 0, n - 1);
  m_x = IndexToX(m_index);
  ChartGrid* main = m_pane->GetMainGrid();
  if (main) {
    const RECT area = main->GetDrawRect();
    m_y = std::clamp(main->ValueToY(m_pane->Bars()[m_index].close), static_cast<double>(area.top),
                     static_cast<double>(std::max(area.top, area.bottom)));
  }
  ChartViewState& v = m_pane->View();
  const int fits = std::max(1, v.capacity);
  bool moved = false;
  if (m_index >= 0 && m_index < v.firstVisible) {
    v.firstVisible = m_index;
    if (v.lastVisible - m_index + 1 > fits) v.lastVisible = m_index + fits - 1;
    moved = true;
  } else if (m_index > v.lastVisible && m_index < n) {
    v.firstVisible += m_index - v.lastVisible;
    v.lastVisible = m_index;
    moved = true;
  }
  if (moved) {
    m_pane->RecalcVisibleRange();
    m_x = IndexToX(m_index);
  }
  UpdateContractLabel(m_index);
}

void ChartCrossHair::Reselect() {
  if (Count() > 0) SetIndex(m_index);
}

void ChartCrossHair::StepLeft() { SetIndex(m_index - 1); }
void ChartCrossHair::StepRight() { SetIndex(m_index + 1); }

int ChartCrossHair::MoveToLast() {
  const int n = Count();
  ChartGrid* main = m_pane ? m_pane->GetMainGrid() : nullptr;
  if (!main || n == 0) return 0;
  const double lastX = IndexToX(n - 1);
  if (std::fabs(m_x - lastX) > main->MainView().barWidth / 2) m_x = lastX;
  m_index = n - 1;
  return m_index;
}

void ChartCrossHair::Reset() {
  m_followPointer = 1;
  m_inGrid = false;
  MoveToLast();
}

void ChartCrossHair::OnDataChanged() {
  if (m_inGrid) {
    Sync();
  } else {
    MoveToLast();
  }
}

void ChartCrossHair::OnLayoutChanged() {
  if (m_visible) {
    Sync();
  } else {
    MoveToLast();
  }
  if (!m_visible) m_inGrid = false;
}

// The contract behind a bar of a continuous contract needs the continuation
// segments, which this build does not deliver: the label stays empty.
void ChartCrossHair::UpdateContractLabel(int) { m_contractLabel.clear(); }

std::wstring ChartCrossHair::BarTimeText(uint64_t t, int period) {
  wchar_t buf[64];
  const int Y = static_cast<int>(t / 10000000000ull), M = static_cast<int>(t / 100000000ull % 100),
            D = static_cast<int>(t / 1000000ull % 100), h = static_cast<int>(t / 10000ull % 100),
            m = static_cast<int>(t / 100ull % 100), s = static_cast<int>(t % 100);
  if (period == 0) {
    swprintf(buf, 64, L"%02d/%02d %02d:%02d", M, D, h, m);
  } else if (period == 600) {
    uint64_t v = t % 100000000ull;
    if (v > 30000000ull) v -= 30000000ull;
    v /= 100;
    swprintf(buf, 64, L"%02d:%02d:%02d", static_cast<int>(v / 10000), static_cast<int>(v / 100 % 100),
             static_cast<int>(v % 100));
  } else if ((period >= 7 && period <= 12) || (period >= 3001 && period <= 4999)) {
    // Zeller's congruence: 0 Saturday, 1 Sunday, ... 6 Friday
    int y = Y, mm = M;
    if (mm < 3) {
      mm += 12;
      y -= 1;
    }
    static const wchar_t* const kDays[] = {L"周六", L"周日", L"周一", L"周二", L"周三", L"周四", L"周五"};
    if (M >= 1 && M <= 12 && D >= 1 && D <= 31) {
      const int K = y % 100, J = y / 100;
      const int w = (D + 13 * (mm + 1) / 5 + K + K / 4 + J / 4 + 5 * J) % 7;
      swprintf(buf, 64, L"%04d/%02d/%02d %ls", Y, M, D, kDays[w]);
    } else {
      swprintf(buf, 64, L"%04d/%02d/%02d", Y, M, D);
    }
  } else if (period >= 501 && period <= 506) {
    swprintf(buf, 64, L"%02d/%02d %02d:%02d:%02d", M, D, h, m, s);
  } else {
    swprintf(buf, 64, L"%04d/%02d/%02d %02d:%02d", Y, M, D, h, m);
  }
  return buf;
}

void ChartCrossHair::Draw(CRenderTarget* target) {
  const int n = Count();
  D2DResources* res = m_context ? m_context->resources : nullptr;
  if (!target || !res || n == 0) return;
  int b = m_index;
  if (!m_visible) {
    b = XToIndex(m_pointerX);
    UpdateContractLabel(b);
  }
  ChartGrid* hit = nullptr;
  int hitIndex = -1;
  for (int i = 0; i < m_pane->GetGridCount() && !hit; ++i) {
    ChartGrid* g = m_pane->GetGrid(i);
    const RECT r = g->GetChartRect();
    auto in = [&](double x, double y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    if (in(m_x, m_y) || in(m_pointerX, m_pointerY)) {
      hit = g;
      hitIndex = i;
    }
  }
  ChartGrid* grid0 = m_pane->GetGrid(0);
  ChartGrid* bottom = m_pane->GetGrid(m_pane->GetGridCount() - 1);
  if (!hit || !grid0 || !bottom) return;  // outside the data area: no labels
  const bool mainHit = hitIndex == 0;
  AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
  const ChartStyle& style = *ChartStyle::GetInstance();
  const int period = m_pane->GetCodePeriod().period;
  auto S = [&](int v) { return m_context->ScaleByDpi(v); };
  const RECT top = grid0->GetDrawRect(), last = bottom->GetDrawRect();
  if (m_visible) {
    const D2D1_COLOR_F line = style.D2DColor(kColorCrosslineLine);
    const float x = static_cast<float>(m_x), y = static_cast<float>(m_y);
    res->DrawDottedLine(target, line, {x, static_cast<float>(top.top)}, {x, static_cast<float>(last.bottom)}, 1.f);
    res->DrawDottedLine(target, line, {static_cast<float>(m_pane->PlotLeft()), y},
                        {static_cast<float>(m_pane->PlotRight()), y}, 1.f);
  }
  if (period == 0 && !m_visible && m_x < m_pointerX) b = n - 1;
  b = std::clamp(b, 0, n - 1);
  // value, and the second text of two-line labels
  const double value = hit->YToValue(m_y);
  wchar_t buf[64];
  swprintf(buf, 64, L"%.*f", std::clamp(m_pane->GetDecimals(), 0, 8), value);
  std::wstring valueText = buf, second;
  if (period != 0 && period != 600 && m_context->klineAxisType == 2 && mainHit) {
    const double B = m_pane->Bars()[std::max(0, m_pane->View().firstVisible)].open;
    if (std::fabs(B) >= 0.00001) {
      swprintf(buf, 64, L"%.2f%%", (value - B) / std::fabs(B) * 100);
      second = buf;
    }
  } else if (period == 0 && mainHit) {
    const double C = m_pane->GetMinuteRefPrice();
    if (C != 0) {
      const double change = std::fabs(C) < 0.00001 ? 0 : (value - C) / C * 100;
      swprintf(buf, 64, L"%.2f%%", change);
      second = buf;
    }
  }
  const D2D1_COLOR_F fill = style.D2DColor(kColorCrosslineRectfill), text = style.D2DColor(kColorCrosslineRecttext);
  const RECT hr = hit->GetDrawRect();
  const int h = S(second.empty() ? 10 : 15);
  double boxTop = m_y - h;
  boxTop = std::max(boxTop, static_cast<double>(hr.top));
  boxTop = std::min(boxTop, static_cast<double>(hr.bottom - 2 * h));
  const float t = static_cast<float>(boxTop), bt = static_cast<float>(boxTop + 2 * h);
  auto box = [&](float l, float r, float extra) {
    res->DrawRect(target, fill, D2D1::RectF(l, t, r + extra, bt), true);
    if (second.empty()) {
      res->DrawTextInRect(target, text, valueText, D2D1::RectF(l, t, r, bt), 1);
    } else {
      res->DrawTextInRect(target, text, valueText, D2D1::RectF(l, t, r, t + h), 1);
      res->DrawTextInRect(target, text, second, D2D1::RectF(l, t + h, r, bt), 1);
    }
  };
  box(static_cast<float>(hr.left - S(56)), static_cast<float>(hr.left), 0);
  box(static_cast<float>(hr.right), static_cast<float>(hr.right + S(56)), 1);
  // date box under the bottom grid
  const std::wstring date = BarTimeText(m_pane->Bars()[b].stamp, period);
  int width = S(100);
  if (!m_contractLabel.empty() && !(mainHit && period == 0))
    width = std::max(S(100), static_cast<int>(res->MeasureTextLayout(target, m_contractLabel).width) + S(10));
  double left;
  if (m_visible) {
    left = m_x - width / 2.0;
  } else {
    left = XToIndex(m_pointerX) > n - 1 ? IndexToX(n - 1) - S(50) : m_pointerX - S(50);
  }
  if (left < hr.left) left = hr.left;
  if (left + S(100) > hr.right) left = hr.right - S(100);
  const int axisH = S(20);
  const bool lastHit = hitIndex == m_pane->GetGridCount() - 1;
  const float dateTop = static_cast<float>(last.bottom + (mainHit && period != 0 ? 0 : lastHit ? 0 : S(6)));
  const float fillH = static_cast<float>(mainHit ? axisH : S(25));
  const float l = static_cast<float>(left);
  res->DrawRect(target, fill, D2D1::RectF(l, dateTop, l + width, dateTop + fillH), true);
  res->DrawTextInRect(target, text, date, D2D1::RectF(l, dateTop, l + width, dateTop + axisH), 1);
}
