// Dispatch latency on the UI thread: 10,000 messages posted from another
// thread at a steady pace, every tenth asking for a repaint, so paints
// interleave with the posts. The layer's post against a plain Qt posted
// event to a widget that repaints the same way, in the same run; the layer
// both under its own GetMessage loop and under Qt's loop (RunQtLoop).
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gfx/gdi.h"
#include "ui/app.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 10000;
constexpr int kPaintEvery = 10;
constexpr auto kPace = std::chrono::microseconds(20);  // 50,000 posts a second

int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

// Posts kMessages at the pace, each carrying its send time.
template <class Post>
std::thread Poster(Post post) {
  return std::thread([post] {
    auto next = Clock::now();
    for (int i = 0; i < kMessages; ++i) {
      while (Clock::now() < next) {
      }
      post(i, NowNs());
      next += kPace;
    }
  });
}

void Report(benchmark::State& state, std::vector<int64_t>& lat) {
  std::sort(lat.begin(), lat.end());
  auto at = [&](double q) { return static_cast<double>(lat[static_cast<size_t>(q * (lat.size() - 1))]) / 1000.0; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = at(1.0);
}

struct LayerRun {
  std::vector<int64_t> latencies;
  int seen = 0;
  int paints = 0;
};
LayerRun* g_run = nullptr;

LRESULT BenchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_USER: {
      g_run->latencies.push_back(NowNs() - static_cast<int64_t>(lp));
      if (static_cast<int>(wp) % kPaintEvery == 0) {
        const RECT r{0, 0, 200, 20};
        InvalidateRect(h, &r, FALSE);
      }
      if (++g_run->seen == kMessages) PostQuitMessage(0);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(h, &ps);
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
      EndPaint(h, &ps);
      ++g_run->paints;
      return 0;
    }
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

HWND BenchWindow() {
  static HWND h = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = L"UiLoopBench";
    RegisterClass(&wc);
    return CreateWindowEx(0, L"UiLoopBench", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }();
  return h;
}

void RunLayer(benchmark::State& state, bool qtLoop) {
  EnsureUi();
  const HWND h = BenchWindow();
  std::vector<int64_t> all;
  int paints = 0;
  for (auto _ : state) {
    LayerRun run;
    run.latencies.reserve(kMessages);
    g_run = &run;
    std::thread poster = Poster([h](int i, int64_t t) { PostMessage(h, WM_USER, static_cast<WPARAM>(i), static_cast<LPARAM>(t)); });
    if (qtLoop) {
      pf::ui::RunQtLoop();
    } else {
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
    poster.join();
    all.insert(all.end(), run.latencies.begin(), run.latencies.end());
    paints += run.paints;
    g_run = nullptr;
  }
  Report(state, all);
  state.counters["paints"] = paints;
}

void BM_LayerPostUnderGetMessage(benchmark::State& state) { RunLayer(state, false); }
void BM_LayerPostUnderQtLoop(benchmark::State& state) { RunLayer(state, true); }

// The baseline: Qt's own posted events and repaints.
const QEvent::Type kStamp = static_cast<QEvent::Type>(QEvent::registerEventType());

struct StampEvent : QEvent {
  StampEvent(int i, int64_t t) : QEvent(kStamp), index(i), sent(t) {}
  int index;
  int64_t sent;
};

class QtTarget final : public QWidget {
 public:
  std::vector<int64_t> latencies;
  int paints = 0;
  QEventLoop* loop = nullptr;
  QImage image{400, 300, QImage::Format_RGB32};

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kStamp) return QWidget::event(e);
    auto* s = static_cast<StampEvent*>(e);
    latencies.push_back(NowNs() - s->sent);
    if (s->index % kPaintEvery == 0) update(0, 0, 200, 20);
    if (static_cast<int>(latencies.size()) == kMessages) loop->quit();
    return true;
  }
  void paintEvent(QPaintEvent*) override {
    {
      QPainter p(&image);
      p.fillRect(0, 0, 200, 20, Qt::gray);
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), image, QRect(0, 0, 200, 20));
    ++paints;
  }
};

void BM_QtPostedEvent(benchmark::State& state) {
  EnsureUi();
  QtTarget target;
  target.setGeometry(0, 0, 400, 300);
  target.show();
  QCoreApplication::processEvents();
  std::vector<int64_t> all;
  int paints = 0;
  for (auto _ : state) {
    target.latencies.clear();
    target.latencies.reserve(kMessages);
    target.paints = 0;
    QEventLoop loop;
    target.loop = &loop;
    QtTarget* receiver = &target;
    std::thread poster = Poster([receiver](int i, int64_t t) { QCoreApplication::postEvent(receiver, new StampEvent(i, t)); });
    loop.exec();
    poster.join();
    all.insert(all.end(), target.latencies.begin(), target.latencies.end());
    paints += target.paints;
  }
  Report(state, all);
  state.counters["paints"] = paints;
}

BENCHMARK(BM_QtPostedEvent)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayerPostUnderGetMessage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayerPostUnderQtLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
