// Module entry of Relaydesk: serves the command center.
#include "ModuleProtocol.h"
#include "TradeCommandCenter.h"

namespace {
constexpr wchar_t kCommandCenterClassId[] = L"{7C1B3A8C-F12D-9fb2-CF8D-57E150CFADC9}";
}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId) || !IsClassId(classId, kCommandCenterClassId)) return E_FAIL;
  return ServeClassObject<CTradeCommandCenter>(out);
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
