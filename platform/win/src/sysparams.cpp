#include "win/sysparams.h"

#include <mutex>

namespace {
std::mutex g_lock;
RECT g_workArea{0, 0, 1920, 1040};
}  // namespace

namespace pf {
void GetWorkArea(RECT& area) {
  std::lock_guard<std::mutex> hold(g_lock);
  area = g_workArea;
}
void SetWorkArea(const RECT& area) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_workArea = area;
}
}  // namespace pf
