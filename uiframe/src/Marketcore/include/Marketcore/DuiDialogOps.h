// The operations a common dialog has on its DuiLib window: taking its parameter and showing modally.
// The dialog factory only makes the window; the DuiLib dialog layer installs these two when it starts.
// Until then both are empty and callers log that once and do not show anything. UI thread only.
#pragma once

#include "Unknown.h"

namespace DuiLib {
class CWindowWnd;
}  // namespace DuiLib

struct DuiDialogOps {
  // The dialog takes its own reference on the parameter.
  void (*setParam)(DuiLib::CWindowWnd* dialog, IUnknown* param) = nullptr;
  // Shows the dialog modally and returns its result when it closes.
  int (*doModal)(DuiLib::CWindowWnd* dialog) = nullptr;

  bool Complete() const { return setParam && doModal; }
};

const DuiDialogOps& GetDuiDialogOps();
void SetDuiDialogOps(const DuiDialogOps& ops);
