// Pieces shared by the quote center's own sources.
#pragma once

#include <vector>

#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TradeLog.h"

namespace center {

// Installs the quote center's functions into the hook tables of the libraries that call it, and takes
// them out again when the quote center goes.
void InstallQuoteCenterHooks();
void UninstallQuoteCenterHooks();
// Frees the request classes the quote center owns at shutdown.
void ReleaseRequestClasses();
// Forgets the "not available" notes (tests).
void ResetNotes();

}  // namespace center
