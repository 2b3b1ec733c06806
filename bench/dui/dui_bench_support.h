// What the kit benchmarks share: the UI library started offscreen once, and
// draining the message queue.
#pragma once

#include "ui/app.h"
#include "win/message.h"

namespace duibench {

inline void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

inline void Drain() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

}  // namespace duibench
