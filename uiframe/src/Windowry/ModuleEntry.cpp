// Windowry's module entry: the element event processor base by class id.
#include "ElementEventProcessorBase.h"
#include "ModuleProtocol.h"

namespace {
constexpr wchar_t kEventProcessorBaseClassId[] = L"{6A232C3A-87AA-0237-0402-DBAD9FCCE1E0}";
}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId) || !IsClassId(classId, kEventProcessorBaseClassId)) return E_FAIL;
  return ServeClassObject<CElementEventProcessorBase>(out);
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
