// The parameter record of the passport login dialog (dialog 37 of the dialog factory), handed over as a
// CPackager<Derurir_Logon_PARAM>; the dialog accepts no other package.
#pragma once

#include <cstdint>

#include "Unknown.h"

struct Derurir_Logon_PARAM {
  int32_t first = 0;   // 0: the start-up login (no passport user yet); else a re-login from a running terminal
  int32_t second = 0;  // non-zero: centred on the desktop instead of on the parent
  int32_t third = 0;   // non-zero: the drawing-tool manager hears of a successful login
};
static_assert(sizeof(Derurir_Logon_PARAM) == 12);

// The dialog's answer after a login (result of its modal run).
constexpr int kLogonDialogLoggedOn = 1;
// The dialog id of the passport login dialog.
constexpr unsigned kPassportLogonDialogId = 37;
