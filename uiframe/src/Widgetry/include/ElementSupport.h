// Small helpers the skin element controls share. UI thread only.
#pragma once

#include "ElementContainer.h"

namespace ElementSupport {

// Half-open, as GDI rectangles are.
inline bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The element's own drawing rectangle: (0, 0) to its size.
inline RECT DrawRectOf(const CElementContainer& e) {
  const SIZE size = e.GetClientSize();
  return {0, 0, size.cx, size.cy};
}

// Stops every element timer, so that an element freed without ReleaseObject leaves none with its host.
inline void StopAllTimers(CElementContainer& e) {
  const auto timers = e.GetTimers();
  for (const CElementContainer::Timer& t : timers) e.StopTimer(t.id);
}

}  // namespace ElementSupport
