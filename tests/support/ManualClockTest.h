// One hand-moved clock for a whole test program: installed before the first test, removed after the
// last, and moved in steps until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "MessagePump.h"
#include "win/clock.h"

inline pf::ManualClock& TestClock() {
  static pf::ManualClock clock(1000000);
  return clock;
}

class ManualClockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { pf::SetClock(&TestClock()); }
  void TearDown() override { pf::SetClock(nullptr); }
};

// Moves the clock in steps until `pred` holds; a step that lands while a worker is busy only means
// that one more is needed.
inline bool AdvanceUntil(DWORD step, const std::function<bool()>& pred, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    TestClock().Advance(step);
    if (PumpUntil(pred, 100)) return true;
  }
  return false;
}
