// The chart's main layer, against the same scene drawn straight with QPainter
// in the same run: three grids (candles with four MA lines, VOL sticks, a
// MACD-shaped pair of lines with sticks about zero) at 1920 x 1080, with 300,
// 1,500 and 6,000 bars in view. Counters: allocations per paint (the grid's
// own drawing allocates only for texts).
#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <algorithm>
#include <chrono>

#include "ChartPane.h"
#include "D2DWnd.h"
#include "D2DResources.h"
#include "RenderWindow.h"
#include "d2d/d2d_impl.h"
#include "ui/app.h"
#include "ui/qt_seam.h"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kW = 1920, kH = 1080, kBars = 6000;

void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

std::vector<tagQuoteKLine> Walk(int n) {
  std::vector<tagQuoteKLine> bars(n);
  double p = 3500;
  uint32_t seed = 11;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double step = ((seed >> 16) % 41) - 20.0;
    tagQuoteKLine& b = bars[i];
    b.open = static_cast<float>(p);
    b.close = static_cast<float>(p + step);
    b.high = std::max(b.open, b.close) + (seed >> 8) % 9;
    b.low = std::min(b.open, b.close) - (seed >> 4) % 9;
    b.volume = 1000 + (seed >> 20) % 5000;
    b.stamp = 20000101000000ull + i;
    p += step;
  }
  return bars;
}

std::vector<double> Ma(const std::vector<tagQuoteKLine>& bars, int n) {
  std::vector<double> out(bars.size(), DBL_MAX);
  double s = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    s += bars[i].close;
    if (i >= static_cast<size_t>(n)) s -= bars[i - n].close;
    if (i + 1 >= static_cast<size_t>(n)) out[i] = s / n;
  }
  return out;
}

struct Scene {
  explicit Scene(int visible) : res(100) {
    EnsureUi();
    root.CreateCompatibleRenderTarget(layer, CD2DSizeF(kW, kH));
    res.Create(&layer);
    ctx.resources = &res;
    ctx.highLowMarks = false;  // texts stay out of the measured path
    pane = std::make_unique<ChartPane>(nullptr, RECT{0, 0, kW, kH}, &ctx);
    pane->AddGrid();
    pane->AddGrid();
    pane->AddGrid();
    bars = Walk(kBars);
    std::vector<double> vol(bars.size()), dif(bars.size()), dea(bars.size()), macd(bars.size());
    const std::vector<double> m12 = Ma(bars, 12), m26 = Ma(bars, 26);
    for (size_t i = 0; i < bars.size(); ++i) {
      vol[i] = static_cast<double>(bars[i].volume);
      dif[i] = m12[i] == DBL_MAX || m26[i] == DBL_MAX ? 0 : m12[i] - m26[i];
    }
    double e = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
      e = e + (dif[i] - e) * 0.2;
      dea[i] = e;
      macd[i] = 2 * (dif[i] - dea[i]);
    }
    pane->GetGrid(0)->SetIndicator("MA", {ChartOutputLine{"MA5", 0, 0xF0C040, 1.f, true, Ma(bars, 5)},
                                          ChartOutputLine{"MA10", 0, 0x40C0F0, 1.f, true, Ma(bars, 10)},
                                          ChartOutputLine{"MA20", 0, 0xF040C0, 1.f, true, Ma(bars, 20)},
                                          ChartOutputLine{"MA60", 0, 0x40F080, 1.f, true, Ma(bars, 60)}});
    pane->GetGrid(1)->SetIndicator("VOL", {ChartOutputLine{"VOL", 1, 0xFFFFFF, 1.f, true, vol}});
    pane->GetGrid(2)->SetIndicator("MACD", {ChartOutputLine{"DIF", 0, 0xFFFFFF, 1.f, true, dif},
                                            ChartOutputLine{"DEA", 0, 0xF0C040, 1.f, true, dea},
                                            ChartOutputLine{"MACD", 2, 0xFFFFFF, 1.f, true, macd}});
    pane->SetBars(CodePeriod(1, 7, "rb2501"), bars);
    pane->ShowRange(kBars - visible, kBars - 1);
    lines[0] = &pane->GetGrid(0)->OutputLines();
    lines[1] = &pane->GetGrid(1)->OutputLines();
    lines[2] = &pane->GetGrid(2)->OutputLines();
  }
  QImage& Image() { return *layer.impl().image; }

  CRenderTarget root;
  CBitmapRenderTarget layer;
  D2DResources res;
  RenderContext ctx;
  std::unique_ptr<ChartPane> pane;
  std::vector<tagQuoteKLine> bars;
  std::vector<ChartOutputLine>* lines[3];
};

void BM_MainLayer(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  long allocs = 0, paints = 0;
  for (auto _ : state) {
    const long before = g_allocs.load();
    scene.layer.BeginDraw();
    scene.layer.Clear(D2D1::ColorF(0x101014));
    scene.pane->Paint(&scene.layer);
    scene.layer.EndDraw();
    allocs += g_allocs.load() - before;
    ++paints;
  }
  state.counters["allocs_per_paint"] = static_cast<double>(allocs) / std::max(1L, paints);
  scene.Image().save(QStringLiteral("chart_bench_%1.png").arg(state.range(0)));
}

// The same primitives, straight through QPainter with the grid's geometry.
void BM_MainLayerQPainterBaseline(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  QImage& img = scene.Image();
  const QColor rising(0xFF, 0x3D, 0x3B), falling(0x43, 0xBC, 0x7C), white(255, 255, 255);
  std::vector<QPointF> pts;
  pts.reserve(kBars);
  for (auto _ : state) {
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(0x10, 0x10, 0x14));
    for (int gi = 0; gi < 3; ++gi) {
      ChartGrid& g = *scene.pane->GetGrid(gi);
      const RECT c = g.GetChartRect();
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillRect(QRect(c.left, c.top, c.right - c.left, 1), white);
      p.fillRect(QRect(c.right - 1, c.top, 1, c.bottom - c.top), white);
      p.fillRect(QRect(c.left, c.bottom - 1, c.right - c.left, 1), white);
      p.fillRect(QRect(c.left, c.top, 1, c.bottom - c.top), white);
      const RECT v = g.GetDrawRect();
      p.setClipRect(QRect(v.left, v.top, v.right - v.left, v.bottom - v.top));
      const ChartViewState& view = g.MainView();
      const int d = static_cast<int>(view.barWidth / 3);
      if (gi == 0) {
        // the same primitives as the grid: two wick segments, the body, a hollow inside
        const QColor hollow(0x10, 0x10, 0x14);
        for (int i = view.firstVisible; i <= view.lastVisible; ++i) {
          const tagQuoteKLine& b = scene.bars[i];
          const QColor& col = b.close > b.open ? rising : b.close < b.open ? falling : white;
          const int X = static_cast<int>(g.IndexToX(i));
          const int yh = static_cast<int>(g.ValueToY(b.high)), yl = static_cast<int>(g.ValueToY(b.low));
          const int yo = static_cast<int>(g.ValueToY(b.open)), yc = static_cast<int>(g.ValueToY(b.close));
          const int top = std::min(yo, yc), bottom = std::max(yo, yc);
          p.fillRect(QRect(X - 1, yh, 1, std::max(1, top - yh)), col);
          p.fillRect(QRect(X - 1, bottom, 1, std::max(1, yl - bottom)), col);
          if (d > 0) {
            p.fillRect(QRect(X - d - 1, top, 2 * d + 1, std::max(1, bottom - top + 1)), col);
            if (b.close > b.open && bottom - top >= 3) p.fillRect(QRect(X - d, top + 1, 2 * d - 1, bottom - top - 2), hollow);
          }
        }
      }
      for (const ChartOutputLine& line : *scene.lines[gi]) {
        if (line.type == 0) {
          pts.clear();
          for (int i = view.firstVisible; i <= view.lastVisible; ++i)
            if (line.values[i] != DBL_MAX) pts.emplace_back(g.IndexToX(i), g.ValueToY(line.values[i]));
          p.setRenderHint(QPainter::Antialiasing, true);
          p.setPen(QPen(QColor::fromRgb(line.color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
          p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
        } else {
          p.setRenderHint(QPainter::Antialiasing, false);
          const double zero = g.ValueToY(0.0);
          for (int i = view.firstVisible; i <= view.lastVisible; ++i) {
            const double y = g.ValueToY(line.values[i]);
            const bool up = line.type == 1 ? scene.bars[i].close >= scene.bars[i].open : line.values[i] > 0;
            const int X = static_cast<int>(g.IndexToX(i)) - 1;
            const int top = static_cast<int>(std::min(y, zero)), bottom = static_cast<int>(std::max(y, zero));
            const int half = line.type == 1 ? d : 0;
            p.fillRect(QRect(X - half - 1, top, 2 * half + 1, std::max(1, bottom - top)), up ? rising : falling);
          }
        }
      }
      p.setClipping(false);
    }
    p.end();
  }
  img.save(QStringLiteral("chart_bench_baseline_%1.png").arg(state.range(0)));
}

// Pointer moves over a 1920 x 1080 chart window showing 300 bars: from the
// mouse message to the window's backing image (the main layer re-renders on
// every move, then the float layer and the composition), p50 and p99.
void BM_CrossHairMove(benchmark::State& state) {
  EnsureUi();
  CD2DWnd wnd;
  wnd.Create(nullptr, 0, RECT{0, 0, kW, kH}, 6);
  wnd.Manager().SetResetState(false);
  wnd.KLineWindow()->SetData(CodePeriod(113, 7, "cu2505"), Walk(kBars));
  wnd.KLineWindow()->Pane()->ShowRange(kBars - 300, kBars - 1);
  wnd.Invalidate(FALSE);
  wnd.UpdateWindow();
  const RECT main = wnd.KLineWindow()->Pane()->GetGrid(0)->GetDrawRect();
  std::vector<double> samples;
  int step = 0;
  for (auto _ : state) {
    const int x = main.left + 50 + (step * 7) % (main.right - main.left - 100);
    const int y = main.top + 50 + (step * 5) % (main.bottom - main.top - 100);
    ++step;
    const auto t0 = std::chrono::steady_clock::now();
    wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    wnd.UpdateWindow();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  }
  pf::ui::BackingImage(wnd)->save(QStringLiteral("chart_bench_window.png"));
  wnd.DestroyWindow();
}

// The same move drawn straight with QPainter: the whole scene again, the two
// lines, and the picture copied into a window-size image.
void BM_CrossHairMoveQPainterBaseline(benchmark::State& state) {
  Scene scene(300);
  QImage& img = scene.Image();
  QImage window(kW, kH, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> samples;
  ChartGrid& g = *scene.pane->GetGrid(0);
  const ChartViewState& view = g.MainView();
  int step = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(0x10, 0x10, 0x14));
    for (int i = view.firstVisible; i <= view.lastVisible; ++i) {
      const tagQuoteKLine& b = scene.bars[i];
      const int X = static_cast<int>(g.IndexToX(i));
      const int yh = static_cast<int>(g.ValueToY(b.high)), yl = static_cast<int>(g.ValueToY(b.low));
      p.fillRect(QRect(X - 1, yh, 1, std::max(1, yl - yh)), QColor(0xFF, 0x3D, 0x3B));
      const int a = static_cast<int>(g.ValueToY(std::max(b.open, b.close)));
      const int z = static_cast<int>(g.ValueToY(std::min(b.open, b.close)));
      p.fillRect(QRect(X - 4, a, 7, std::max(1, z - a + 1)), QColor(0x43, 0xBC, 0x7C));
    }
    const int x = 100 + (step * 7) % 1500, y = 100 + (step * 5) % 500;
    ++step;
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawLine(x, 0, x, kH);
    p.drawLine(0, y, kW, y);
    p.end();
    QPainter w(&window);
    w.drawImage(QPoint(0, 0), img);
    w.end();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  }
}

BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossHairMoveQPainterBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainLayer)->Arg(300)->Arg(1500)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainLayerQPainterBaseline)->Arg(300)->Arg(1500)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace

