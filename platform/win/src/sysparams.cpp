#include "win/sysparams.h"

#include <mutex>

namespace {
std::mutex g_lock;
RECT g_workArea{0, 0, 1920, 1040};
}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT) {
  if (action != SPI_GETWORKAREA || !param) return FALSE;
  std::lock_guard<std::mutex> hold(g_lock);
  *static_cast<RECT*>(param) = g_workArea;
  return TRUE;
}

namespace pf {
void SetWorkArea(const RECT& area) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_workArea = area;
}
}  // namespace pf
