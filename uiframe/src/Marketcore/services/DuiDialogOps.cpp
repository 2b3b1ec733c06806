#include "Marketcore/DuiDialogOps.h"

namespace {
DuiDialogOps& Ops() {
  static DuiDialogOps ops;
  return ops;
}
}  // namespace

const DuiDialogOps& GetDuiDialogOps() { return Ops(); }

void SetDuiDialogOps(const DuiDialogOps& ops) { Ops() = ops; }
