// The UI thread's two loops. Inside GetMessage/PeekMessage the window
// manager calls Pump to serve Qt's events; while Qt runs a loop of its own,
// a post to the thread wakes Qt, which drains the queue, and the next due
// timer arms one Qt timer.
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

#include <atomic>
#include <climits>
#include <vector>

#include "ui_internal.h"
#include "win/message.h"

namespace pf::ui::detail {
namespace {

const QEvent::Type kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::atomic<bool> g_wakePending{false};
int g_pumpDepth = 0;     // inside Pump: the window manager's loop takes the messages itself
bool g_draining = false;
std::vector<QEventLoop*> g_qtLoops;  // RunQtLoop's loops, innermost last
QObject* g_drainer = nullptr;
QTimer* g_timerWake = nullptr;  // the next due window timer, while Qt's loop runs
QTimer* g_pumpLimit = nullptr;  // bounds a waiting Pump by the next timer

void ArmTimer() {
  const DWORD delay = pf::NextTimerDelay();
  if (delay == INFINITE) g_timerWake->stop();
  else g_timerWake->start(static_cast<int>(std::min<DWORD>(delay, INT_MAX)));
}

// Dispatches what the queue holds, leaving WM_QUIT to the loop it belongs to.
void Drain() {
  if (g_pumpDepth > 0 || g_draining) return;
  g_draining = true;
  MSG m{};
  while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
    if (m.message == WM_QUIT && g_qtLoops.empty()) break;  // for the window manager's loop outside
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) break;
    if (m.message == WM_QUIT) {
      g_qtLoops.back()->exit(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  g_draining = false;
  ArmTimer();
}

class Drainer final : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != kDrainEvent) return QObject::event(e);
    g_wakePending.store(false);
    Drain();
    return true;
  }
};

}  // namespace

PumpPause::PumpPause() : saved(g_pumpDepth) { g_pumpDepth = 0; }
PumpPause::~PumpPause() { g_pumpDepth = saved; }

void InstallLoop() {
  g_drainer = new Drainer;
  g_timerWake = new QTimer;
  g_timerWake->setSingleShot(true);
  QObject::connect(g_timerWake, &QTimer::timeout, [] { Drain(); });
  g_pumpLimit = new QTimer;
  g_pumpLimit->setSingleShot(true);
  QObject* drainer = g_drainer;
  // Under the queue's lock, from any thread: only schedules the drain.
  pf::SetThreadWakeHook([drainer] {
    if (!g_wakePending.exchange(true)) QCoreApplication::postEvent(drainer, new QEvent(kDrainEvent));
  });
}

void RemoveLoop() {
  pf::SetThreadWakeHook(nullptr);
  delete g_timerWake;
  delete g_pumpLimit;
  delete g_drainer;
  g_timerWake = g_pumpLimit = nullptr;
  g_drainer = nullptr;
  g_wakePending.store(false);
}

void Pump(DWORD waitMs) {
  if (g_draining || !g_drainer) return;  // Qt's own loop is running: it serves its events
  ++g_pumpDepth;
  if (waitMs == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // widgets of windows destroyed meanwhile
  } else {
    if (waitMs != INFINITE) g_pumpLimit->start(static_cast<int>(std::min<DWORD>(waitMs, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    g_pumpLimit->stop();
  }
  --g_pumpDepth;
}

}  // namespace pf::ui::detail

namespace pf::ui {

int RunQtLoop() {
  using namespace detail;
  QEventLoop loop;
  g_qtLoops.push_back(&loop);
  const int saved = g_pumpDepth;
  g_pumpDepth = 0;
  QTimer::singleShot(0, [] { Drain(); });
  const int code = loop.exec();
  g_pumpDepth = saved;
  g_qtLoops.pop_back();
  return code;
}

}  // namespace pf::ui
