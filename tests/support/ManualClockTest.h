// A clock the tests of a program move by hand, installed for the whole program.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "MessagePump.h"
#include "win/clock.h"

inline pf::ManualClock g_clock(1000000);

class ManualClockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { pf::SetClock(&g_clock); }
  void TearDown() override { pf::SetClock(nullptr); }
};

inline const auto* const g_manualClockEnvironment =
    ::testing::AddGlobalTestEnvironment(new ManualClockEnvironment);

// Moves the clock in steps until `pred` holds, handling this thread's messages between them; a step that
// lands while another thread is busy only means that one more is needed.
inline bool AdvanceClockUntil(DWORD step, const std::function<bool()>& pred, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    g_clock.Advance(step);
    if (PumpUntil(pred, 100)) return true;
  }
  return false;
}
