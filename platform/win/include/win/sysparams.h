// System parameters the headless layer can answer. The work area is what the window layer reported
// (pf::SetWorkArea); without a window layer it is a 1920 x 1040 desktop at the origin.
#pragma once

#include "win/types.h"

#ifndef SPI_GETWORKAREA
#define SPI_GETWORKAREA 0x0030u
#endif

// SPI_GETWORKAREA fills the RECT `param` points to; every other action fails (FALSE).
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW

namespace pf {
void SetWorkArea(const RECT& area);
}  // namespace pf
