// What the tests of the list controls built on the skinned-dialog kit share: the environment's skin
// palette and DPI service made fresh for a test and released after it, and pixel searches in a window.
#pragma once

#include <gtest/gtest.h>

#include "DuiTestApp.h"
#include "GlobalEnv.h"
#include "Palette.h"
#include "SysDPI.h"
#include "TestHost.h"
#include "dui/DGridCtrl.h"

namespace kittest {

class KitServices {
 public:
  // A palette and a DPI service at 100 % in the process environment.
  KitServices() {
    env = wtest::Environment();
    EXPECT_TRUE(env);
    palette = new CARPalette;
    env->m_pARPalette = palette;
    dpi = new CSysDPI;
    dpi->m_nScalePercent = dpi->m_nFirstScalePercent = 100;
    env->m_pSysDPI = dpi;
  }
  ~KitServices() {
    env->m_pARPalette.Release();
    env->m_pSysDPI.Release();
  }
  KitServices(const KitServices&) = delete;
  KitServices& operator=(const KitServices&) = delete;

  CComPtr<CGlobalEnv> env;
  CComPtr<CARPalette> palette;
  CComPtr<CSysDPI> dpi;
};

// A grid cell's rectangle in the window's coordinates.
inline RECT CellInWindow(DuiLib::DGridCtrl* grid, int row, int col) {
  RECT rc{};
  grid->GetCellRect(row, col, &rc);
  const RECT pos = grid->GetPos();
  return RECT{pos.left + rc.left, pos.top + rc.top, pos.left + rc.right, pos.top + rc.bottom};
}

// Whether any pixel of the rectangle, less `inset` on every side, has the colour (text colours).
inline bool AreaHas(HWND hwnd, RECT rc, COLORREF color, int inset = 1) {
  duitest::Picture pic(hwnd);
  for (int y = rc.top + inset; y < rc.bottom - inset; ++y)
    for (int x = rc.left + inset; x < rc.right - inset; ++x)
      if (pic.At(x, y) == color) return true;
  return false;
}

}  // namespace kittest
