// Module entry of Keyward: the hot-key manager and the add-to-watch-list keyboard manager.
#include "CKeyward.h"
#include "ModuleProtocol.h"

namespace {
constexpr wchar_t kKeywardClassId[] = L"{67E50538-1126-769d-D90B-1EC3B70393F8}";
constexpr wchar_t kAddChoiceClassId[] = L"{C1926EEC-EEDC-2DB0-2E44-8318C482B2E1}";
}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, kKeywardClassId)) return ServeClassObject<CKeyward>(out);
  if (IsClassId(classId, kAddChoiceClassId)) return ServeClassObject<CAddChoiceKeyBoardManager>(out);
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
