// Waiting on the test thread for what other threads post to it: bounded by real time, never a fixed
// sleep.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "win/message.h"
#include "win/thread.h"

// Handles the test thread's messages until `pred` holds or `ms` of real time passed.
inline bool PumpUntil(const std::function<bool()>& pred, int ms = 60000) {
  if (pred()) return true;
  const DWORD self = GetCurrentThreadId();
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  // One deadline for both: the watchdog's wake-up comes when the loop sees the time as up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (!cv.wait_until(lock, deadline, [&] { return done; })) PostThreadMessage(self, WM_NULL, 0, 0);
  });
  bool ok = false;
  MSG msg;
  while (!(ok = pred()) && std::chrono::steady_clock::now() < deadline && GetMessage(&msg, nullptr, 0, 0) > 0)
    DispatchMessage(&msg);
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  return ok || pred();
}

// Handles everything already queued, however long that takes (a marker posted now comes out after it),
// then what arrives within a short real-time grace.
inline void PumpPending(int graceMs = 200) {
  constexpr UINT kQueuedMarker = WM_APP + 0x3F31;
  if (PostThreadMessage(GetCurrentThreadId(), kQueuedMarker, 0, 0)) {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0 && !(msg.hwnd == nullptr && msg.message == kQueuedMarker))
      DispatchMessage(&msg);
  }
  PumpUntil([] { return false; }, graceMs);
}

// For conditions that other threads change without posting to this one: pumps in short turns.
inline bool PollUntil(const std::function<bool()>& pred, int ms = 60000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!PumpUntil(pred, 20))
    if (std::chrono::steady_clock::now() >= deadline) return pred();
  return true;
}
