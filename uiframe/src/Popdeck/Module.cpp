// Module entry of Popdeck: serves the common dialog factory.
#include "DDuidlgFactory.h"
#include "ModuleProtocol.h"

namespace {
constexpr wchar_t kDuidlgFactoryClassId[] = L"{B964E42A-6FCE-7FD3-DBCD-95BA001AD372}";
}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId) || !IsClassId(classId, kDuidlgFactoryClassId)) return E_FAIL;
  return ServeClassObject<DDuidlgFactory>(out);
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
