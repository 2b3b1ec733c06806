// Artbin's module entry: the bitmap factory and the key store by class id.
#include "BitmapFactory.h"
#include "ModuleProtocol.h"

int ServeKeyStore(IUnknown** out);

namespace {

constexpr wchar_t kKeyStoreClassId[] = L"{A9514EDB-7405-54fd-68DA-2629CCBFD00E}";
constexpr wchar_t kBitmapFactoryClassId[] = L"{F0B0BFAB-E64F-4e34-5C6D-41D622C2441E}";

}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, kKeyStoreClassId)) return ServeKeyStore(out);
  if (IsClassId(classId, kBitmapFactoryClassId)) return ServeClassObject<CBitmapFactory>(out);
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
