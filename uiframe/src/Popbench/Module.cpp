// Module entry of Popbench: serves the trade dialog factory.
#include "CDialogFactory.h"
#include "ModuleProtocol.h"

namespace {
constexpr wchar_t kDialogFactoryClassId[] = L"{ED71EFFC-197B-7d22-16B9-60538EFD16F5}";
}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId) || !IsClassId(classId, kDialogFactoryClassId)) return E_FAIL;
  return ServeClassObject<CDialogFactory>(out);
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
