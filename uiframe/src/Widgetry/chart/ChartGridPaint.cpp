// Chart grid painting: frame, candles or lines, marks, and the series.
#include <algorithm>
#include <cmath>

#include "ChartAxes.h"
#include "ChartGrid.h"
#include "ChartPane.h"
#include "ChartStyle.h"
#include "D2DResources.h"
#include "Marketcore/ColorConfig.h"
#include "RenderWindow.h"

using namespace chartstyle;

namespace {

const D2D1_COLOR_F kRising = D2D1::ColorF(0xFF3D3B);
const D2D1_COLOR_F kFalling = D2D1::ColorF(0x43BC7C);
const D2D1_COLOR_F kMarkText = D2D1::ColorF(0xFD6B3A);

int SkinColor() {
  ColorConfig* c = ColorConfig::GetInstance();
  return c ? static_cast<int>(c->GetClientSkinColor()) : 0;
}

D2D1_COLOR_F Style(ColorEntry e, float opacity = 1.f) { return ChartStyle::GetInstance()->D2DColor(e, opacity); }

std::wstring FormatPrice(double v, int decimals) {
  if (IsNearZero(v)) return L"0";
  wchar_t buf[64];
  swprintf(buf, 64, L"%.*f", std::clamp(decimals, 0, 8), v);
  return buf;
}

}  // namespace

D2DResources* ChartGrid::Res() const { return m_context ? m_context->resources : nullptr; }

double ChartGrid::LatestPrice() const {
  const auto& bars = GetPaneBars();
  return bars.empty() ? 0 : bars.back().close;
}

void ChartGrid::Paint(CRenderTarget* target) {
  D2DResources* res = Res();
  if (!target || !res) return;
  const RECT& c = m_chartRect;
  {
    AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
    const D2D1_COLOR_F line = Style(kColorGridLine);
    const D2D1_POINT_2F p[4] = {{c.left + 1.f, c.top + 1.f}, {static_cast<float>(c.right), c.top + 1.f},
                                {static_cast<float>(c.right), static_cast<float>(c.bottom)},
                                {c.left + 1.f, static_cast<float>(c.bottom)}};
    for (int i = 0; i < 4; ++i) res->DrawLine(target, line, p[i], p[(i + 1) % 4], 1.f);
  }
  if (m_pane && m_pane->Owner() && m_pane->Owner()->IsResetState()) return;
  const int period = m_pane ? m_pane->GetCodePeriod().period : m_codePeriod.period;
  if (period >= 0) {
    const bool minuteScale = period == 0 && m_index == 0;
    for (ValueAxis* axis : {m_leftAxis.get(), m_rightAxis.get()}) {
      if (axis == m_rightAxis.get() && m_context && m_context->chartKind == 12) continue;
      axis->SetShowLatestPrice(axis == m_rightAxis.get() && m_main);
      if (minuteScale) {
        axis->DrawMinuteScale(target);
      } else {
        axis->DrawScale(target);
      }
    }
  }
  if (c.right - c.left < 1) return;
  const bool axisCarrier = m_pane && m_index == m_pane->GetGridCount() - 1;
  const RECT& v = m_valueArea;
  const CD2DRectF valueClip(static_cast<float>(v.left), static_cast<float>(v.top), static_cast<float>(v.right),
                            static_cast<float>(v.bottom));
  if (m_main && period > 0 && period != 600) {
    m_timeAxis->Draw(target, axisCarrier);
    target->PushAxisAlignedClip(valueClip, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    if (m_chartStyle == 2) {
      DrawCloseLine(target);
    } else {
      DrawCandles(target);
    }
    if (m_context && m_context->highLowMarks) {
      for (int i : m_localHighs) DrawLocalHighMark(target, i);
      for (int i : m_localLows) DrawLocalLowMark(target, i);
    }
    DrawLastPriceMark(target);
    DrawReturnButton(target);
    target->PopAxisAlignedClip();
  } else if (m_main && period == 0) {
    target->PushAxisAlignedClip(CD2DRectF(valueClip.left, valueClip.top - 1, valueClip.right, valueClip.bottom + 1),
                                D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    DrawMinuteLine(target);
    target->PopAxisAlignedClip();
    return;
  } else if (m_main && period == 600) {
    m_timeAxis->Draw(target, axisCarrier);
    return;
  } else if (!m_main) {
    m_timeAxis->Draw(target, axisCarrier);
  }
  target->PushAxisAlignedClip(valueClip, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  DrawSeries(target);
  target->PopAxisAlignedClip();
}

void ChartGrid::DrawCandles(CRenderTarget* target) {
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  if (!target || !res || bars.empty()) return;
  AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
  const int skin = SkinColor();
  const bool widget = m_context && m_context->chartKind == 15;
  const D2D1_COLOR_F flat = D2D1::ColorF(skin == 1 || skin == 3 ? 0xFFFFFF : 0x000000);
  const D2D1_COLOR_F hollow =
      D2D1::ColorF(skin == 3 ? 0x000000 : skin == 1 ? (widget ? 0x1F1F1F : 0x191919) : (widget ? 0xFAFAFA : 0xFFFFFF));
  const bool reversed = m_context && m_context->axisReverse == 1;
  const int d = static_cast<int>(m_view->barWidth / 3);
  const int n = static_cast<int>(bars.size());
  for (int i = std::max(0, m_view->firstVisible); i <= m_view->lastVisible && i < n; ++i) {
    const tagQuoteKLine& b = bars[i];
    if (!std::isfinite(b.open) || !std::isfinite(b.high) || !std::isfinite(b.low) || !std::isfinite(b.close))
      continue;  // a bar without usable prices is skipped
    const double hi = std::max(b.high, b.low), lo = std::min(b.high, b.low);
    const double xc = IndexToX(i);
    const double yo = ValueToY(b.open), yh = ValueToY(hi), yl = ValueToY(lo), yc = ValueToY(b.close);
    const double diff = static_cast<double>(b.close) - b.open;
    const D2D1_COLOR_F col = diff > 0 ? kRising : diff < 0 ? kFalling : flat;
    const float X = static_cast<float>(static_cast<int>(xc));
    auto vline = [&](double y1, double y2) {
      res->DrawLine(target, col, {X, static_cast<float>(static_cast<int>(y1))}, {X, static_cast<float>(static_cast<int>(y2))},
                    1.f);
    };
    if (d == 0) {
      if (static_cast<int>(yh) == static_cast<int>(yl)) {
        res->DrawPoint(target, col, {X, static_cast<float>(static_cast<int>(yh))});
      } else {
        vline(yh, yl);
      }
      continue;
    }
    if (diff > 0) {
      vline(yh, yc);
      vline(yo, yl);
    } else if (diff < 0) {
      vline(yh, yo);
      vline(yc, yl);
    } else {
      vline(yh, yl);
    }
    float a = static_cast<float>(static_cast<int>(yo)), bb = static_cast<float>(static_cast<int>(yc));
    if (reversed) std::swap(a, bb);
    if (static_cast<int>(yo) == static_cast<int>(yc)) {
      res->DrawLine(target, col, {X - d - 1, bb}, {X + d, a}, 1.f);
    } else if (diff < 0) {
      res->DrawRect(target, col, D2D1::RectF(X - d - 0.5f, a - 0.5f, X + d, bb + 0.5f), true);
    } else if (m_chartStyle == 1 || diff == 0) {
      res->DrawRect(target, col, D2D1::RectF(X - d - 0.5f, bb - 0.5f, X + d, a + 0.5f), true);
    } else {
      res->DrawRect(target, col, D2D1::RectF(X - d - 0.5f, bb, X + d, a), true);
      if (std::fabs(a - bb) >= 3) res->DrawRect(target, hollow, D2D1::RectF(X - d + 0.5f, bb + 1, X + d - 1, a - 1), true);
    }
  }
}

void ChartGrid::DrawCloseLine(CRenderTarget* target) {
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  if (!target || !res || bars.empty()) return;
  m_points.clear();
  const int n = static_cast<int>(bars.size());
  for (int i = std::max(0, m_view->firstVisible); i <= m_view->lastVisible && i < n; ++i) {
    if (!std::isfinite(bars[i].close)) continue;
    m_points.push_back({static_cast<float>(static_cast<int>(IndexToX(i))),
                        static_cast<float>(static_cast<int>(ValueToY(bars[i].close)))});
  }
  const D2D1_COLOR_F col = Style(kColorMlinePriceLine);
  for (size_t k = 1; k < m_points.size(); ++k) res->DrawLine(target, col, m_points[k - 1], m_points[k], 2.f);
}

void ChartGrid::DrawMinuteLine(CRenderTarget* target) {
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  if (!target || !res || bars.empty()) return;
  const int n = static_cast<int>(bars.size());
  const int first = std::max(0, m_view->firstVisible), last = std::min(m_view->lastVisible, n - 1);
  bool any = false;
  for (int i = first; i <= last; ++i) any = any || !IsNearZero(bars[i].close);
  if (!any) return;
  AntialiasModeGuard aa(target, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  m_points.clear();
  std::vector<D2D1_POINT_2F> avg;
  const D2D1_COLOR_F avgColour = Style(kColorMlineAvgLine);
  const float avgWidth = static_cast<float>(MulDiv(100, m_context ? m_context->dpiPercent : 100, 100)) / 100.f;
  auto flushAvg = [&] {
    if (avg.size() == 1) res->DrawPoint(target, avgColour, avg[0]);
    if (avg.size() > 1) res->DrawPolyline(target, avgColour, avg, avgWidth);
    avg.clear();
  };
  const std::vector<int>& breaks = m_pane->DayBarCounts();
  for (int j = first; j <= last; ++j) {
    const float X = static_cast<float>(static_cast<int>(IndexToX(j)));
    if (j == 0 && X > m_chartRect.left + 10) return;
    const tagQuoteKLine& b = bars[j];
    if (std::isfinite(b.close) && b.close > 0)
      m_points.push_back({X, static_cast<float>(static_cast<int>(ValueToY(b.close)))});
    const bool isBreak = std::find(breaks.begin(), breaks.end(), j) != breaks.end();
    if (std::isfinite(b.average) && b.average > 0 && !isBreak) {
      avg.push_back({X, static_cast<float>(static_cast<int>(ValueToY(b.average)))});
    } else {
      flushAvg();
    }
  }
  const D2D1_COLOR_F price = Style(kColorMlinePriceLine);
  if (m_points.size() == 1) res->DrawPoint(target, price, m_points[0]);
  for (size_t k = 1; k < m_points.size(); ++k) {
    if (std::find(breaks.begin(), breaks.end(), static_cast<int>(k)) != breaks.end()) continue;
    res->DrawLine(target, price, m_points[k - 1], m_points[k], 1.f);
  }
  flushAvg();
  if (!m_points.empty() && m_points.back().x > 0 && m_points.back().y > 0) {
    const D2D1_POINT_2F p = m_points.back();
    if (m_context && m_context->newPriceLine) {
      AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
      res->DrawDashedLine(target, Style(kColorPriceArrow), {static_cast<float>(m_valueArea.left), p.y},
                          {static_cast<float>(m_valueArea.right), p.y}, 1.f);
    }
    const double close = bars.back().close;
    if (m_context && m_context->blink && m_context->blinkPhase && m_prevLastPrice > 1e-6 && close > 1e-6) {
      const ColorEntry e = close > m_prevLastPrice   ? kColorCandlestickRedBorder
                           : close < m_prevLastPrice ? kColorCandlestickGreenBorder
                                                     : kColorMlinePriceLine;
      res->DrawEllipse(target, Style(e), p, 3.f, true);
    }
  }
  m_prevLastPrice = bars.back().close;
}

void ChartGrid::DrawLocalHighMark(CRenderTarget* target, int i) {
  DrawLocalLowMark(target, -1 - i);  // one routine: negative index = high mark
}

void ChartGrid::DrawLocalLowMark(CRenderTarget* target, int code) {
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  const bool high = code < 0;
  const int i = high ? -1 - code : code;
  if (!target || !res || i < 0 || i >= static_cast<int>(bars.size())) return;
  double lo, hi;
  lo = std::min(bars[i].high, bars[i].low);
  hi = std::max(bars[i].high, bars[i].low);
  const double price = high ? hi : lo;
  if (!std::isfinite(price)) return;
  const std::wstring text = FormatPrice(price, m_pane ? m_pane->GetDecimals() : 2);
  const D2D1_SIZE_F size = res->MeasureText(target, text);
  const float w = size.width, h = size.height;
  const float X = static_cast<float>(static_cast<int>(IndexToX(i)));
  const float Y = static_cast<float>(static_cast<int>(ValueToY(price)));
  const bool reversed = m_context && m_context->axisReverse == 1;
  const bool above = high != reversed;
  D2D1_RECT_F r = above ? D2D1::RectF(X - w / 2, Y - h - 1, X + w / 2, Y) : D2D1::RectF(X - w / 2, Y, X + w / 2, Y + h + 1);
  const float chartRight = static_cast<float>(m_chartRect.right), chartLeft = static_cast<float>(m_chartRect.left);
  bool leader = false;
  if (!high && X + w / 2 > chartRight - ScaleByDpi(60) - 10 && Y + h + 2 > m_chartRect.bottom - ScaleByDpi(18)) {
    r.left = chartRight - ScaleByDpi(60) - w - 10;
    r.right = r.left + w;
    leader = X > r.right;
  } else if (r.left < chartLeft + 1) {
    const float shift = static_cast<float>(static_cast<int>(chartLeft + 1 - r.left));
    r.left += shift;
    r.right += shift;
  } else if (r.right > chartRight - 1) {
    const float shift = static_cast<float>(static_cast<int>(r.right - (chartRight - 1)));
    r.left -= shift;
    r.right -= shift;
  }
  if (leader)
    res->DrawLine(target, D2D1::ColorF(SkinColor() == 2 ? 0x737373 : 0x9B9B99), {X, Y}, {r.right, Y + h / 2 + 2}, 1.f);
  res->DrawText(target, kMarkText, text, r, 1);
}

void ChartGrid::DrawLastPriceMark(CRenderTarget* target) {
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  if (!target || !res || !m_lastPriceMarkShown || bars.empty() || IsNearZero(LatestPrice())) return;
  const double y = ValueToY(bars.back().close);
  const bool atEnd = m_view->lastVisible >= static_cast<int>(bars.size()) - 1;
  const D2D1_COLOR_F col = Style(atEnd ? kColorPriceArrow : kColorPriceArrowGray);
  const RECT& v = m_valueArea;
  if (m_lastPriceMarkMode == 0) {
    const int Y = static_cast<int>(y);
    if (Y < v.top || Y > v.bottom) return;
    const float right = static_cast<float>(v.right);
    const D2D1_POINT_2F pts[3] = {{right - ScaleByDpi(1), static_cast<float>(Y - ScaleByDpi(5))},
                                  {right - ScaleByDpi(1), static_cast<float>(Y + ScaleByDpi(5))},
                                  {right - ScaleByDpi(11), static_cast<float>(Y)}};
    res->FillTriangle(target, col, pts, 1.f);
  } else {
    const float Y = static_cast<float>(static_cast<int>(y)) + 0.5f;
    if (Y < v.top || Y > v.bottom) return;
    AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
    res->DrawDashedLine(target, col, {static_cast<float>(v.left), Y}, {static_cast<float>(v.right), Y}, 1.f);
  }
}

void ChartGrid::DrawReturnButton(CRenderTarget* target) {
  m_returnRect = RECT{-1, -1, -1, -1};
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  const int kind = m_context ? m_context->chartKind : 0;
  if (!target || !res || bars.empty() || kind == 6 || kind == 7 || kind == 8 || kind == 15 || !m_pane) return;
  const ChartViewState& v = *m_view;
  const int last = static_cast<int>(bars.size()) - 1;
  const bool shown = v.barWidth != m_pane->DefaultBarWidth() || v.lastVisible < last || v.priceOffset != 0 ||
                     (v.firstVisible > 0 && GetVisibleCount() < v.capacity);
  if (!shown) return;
  const int T = m_chartRect.top + m_topMargin + ScaleByDpi(21);
  m_returnRect = RECT{m_chartRect.right - ScaleByDpi(24) - 10, T, m_chartRect.right - 10, T + ScaleByDpi(24)};
  const std::wstring& image = ChartStyle::GetInstance()->Image(kImgDXGridKLineReturn);
  if (image.empty()) return;
  std::string narrow(image.begin(), image.end());
  res->DrawBitmap(target, narrow,
                  D2D1::RectF(static_cast<float>(m_returnRect.left), static_cast<float>(m_returnRect.top),
                              static_cast<float>(m_returnRect.right), static_cast<float>(m_returnRect.bottom)),
                  0, 3);
}

// The indicator's output lines: polylines (type 0), volume sticks (1) and
// sticks about zero (2); other kinds belong to the series painter.
void ChartGrid::DrawSeries(CRenderTarget* target) {
  D2DResources* res = Res();
  const auto& bars = GetPaneBars();
  if (!target || !res || bars.empty()) return;
  const int n = static_cast<int>(bars.size());
  const int first = std::max(0, m_view->firstVisible), last = std::min(m_view->lastVisible, n - 1);
  const int d = static_cast<int>(m_view->barWidth / 3);
  const double zeroY = ValueToY(0.0);
  for (const ChartOutputLine& line : *m_lines) {
    const int count = static_cast<int>(line.values.size());
    if (line.type == 100) continue;
    if (line.type == 1 || line.type == 2) {
      AntialiasModeGuard aliased(target, D2D1_ANTIALIAS_MODE_ALIASED);
      for (int i = first; i <= last; ++i) {
        const int j = i - m_leadingOffset;
        if (j < 0 || j >= count || line.values[j] == DBL_MAX || !std::isfinite(line.values[j])) continue;
        const double value = line.values[j];
        const bool up = line.type == 1 ? bars[i].close >= bars[i].open : value > 0;
        const D2D1_COLOR_F col = up ? kRising : kFalling;
        const float X = static_cast<float>(static_cast<int>(IndexToX(i)));
        const double y = ValueToY(value);
        if (line.type == 2 || d == 0) {
          res->DrawLine(target, col, {X, static_cast<float>(static_cast<int>(zeroY))},
                        {X, static_cast<float>(static_cast<int>(y))}, 1.f);
        } else {
          res->DrawRect(target, col,
                        D2D1::RectF(X - d - 0.5f, static_cast<float>(std::min(y, zeroY)), X + d,
                                    static_cast<float>(std::max(y, zeroY))),
                        true);
        }
      }
      continue;
    }
    AntialiasModeGuard aa(target, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    m_points.clear();
    const D2D1_COLOR_F col = ChartColor(line.color);
    auto flush = [&] {
      if (m_points.size() == 1) res->DrawPoint(target, col, m_points[0]);
      if (m_points.size() > 1) res->DrawPolyline(target, col, m_points, line.width);
      m_points.clear();
    };
    for (int i = first; i <= last; ++i) {
      const int j = i - m_leadingOffset;
      const bool has = j >= 0 && j < count && line.values[j] != DBL_MAX && std::isfinite(line.values[j]);
      if (!has) {
        flush();
        continue;
      }
      m_points.push_back({static_cast<float>(IndexToX(i)), static_cast<float>(ValueToY(line.values[j]))});
    }
    flush();
  }
}

void ChartGrid::DrawMarker(CRenderTarget* target, const ChartShape& shape) {
  D2DResources* res = Res();
  if (!target || !res) return;
  const size_t pairs = shape.points.size() / 2;
  auto P = [&](size_t i) {
    return D2D1::Point2F(static_cast<float>(shape.points[2 * i]), static_cast<float>(shape.points[2 * i + 1]));
  };
  const D2D1_COLOR_F c = ChartColor(shape.color, shape.opacity);
  const float w = static_cast<float>(shape.width);
  switch (shape.kind) {
    case 0:
    case 1:
      if (pairs >= 2) res->DrawStyledLine(target, c, P(0), P(1), w, shape.lineType);
      break;
    case 100:
      if (pairs >= 2) res->DrawArc(target, c, P(0), P(1), shape.radiusX, shape.sweep, w, shape.lineType);
      break;
    case 200:
    case 201:
      if (pairs >= 1) res->DrawEllipse(target, c, P(0), shape.radiusX, shape.fill != 0, w, shape.lineType);
      break;
    case 300:
      if (pairs >= 2) res->DrawRect(target, c, D2D1::RectF(P(0).x, P(0).y, P(1).x, P(1).y), shape.fill != 0, 1.f);
      break;
    case 301:
      if (pairs < 2) break;
      if (shape.fill) res->DrawRect(target, c, D2D1::RectF(P(0).x + 1, P(0).y + 1, P(1).x - 1, P(1).y - 1), true);
      res->DrawRect(target, ChartColor(shape.color2, shape.opacity), D2D1::RectF(P(0).x, P(0).y, P(1).x, P(1).y), false,
                    1.f);
      break;
    case 400: {
      if (pairs < 2) break;
      res->SetDefaultFontSize(w);  // 0 is refused and leaves the size
      const D2D1_SIZE_F size = res->MeasureTextTight(target, shape.text);
      if (shape.lineType == 1) {
        res->DrawTextInRect(target, c, shape.text, D2D1::RectF(P(0).x, P(0).y, P(1).x + 1, P(1).y), 1, w);
      } else {
        res->DrawTextInRect(target, c, shape.text,
                            D2D1::RectF(P(0).x, P(0).y, P(0).x + size.width + 2 + 1, P(0).y + size.height), 0, w);
      }
      res->ResetTextFormat();
      break;
    }
    case 500:
      if (pairs >= 1) {
        m_points.clear();
        for (size_t i = 0; i < pairs; ++i) m_points.push_back(P(i));
        res->DrawPolygon(target, c, m_points.data(), static_cast<int>(m_points.size()), true, 1.f);
      }
      break;
    case 600:
      if (pairs >= 1) res->DrawEllipseXY(target, c, P(0), shape.radiusX, shape.radiusY, shape.fill != 0, w, shape.lineType);
      break;
    default:
      break;
  }
}
