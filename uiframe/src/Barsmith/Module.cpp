// Module entry of Barsmith: the window tool factory, and the vertical navigation bar element.
#include "CWToolFactory.h"
#include "MissingPiece.h"
#include "ModuleProtocol.h"

namespace {
constexpr wchar_t kToolFactoryClassId[] = L"{D07D8A0C-DBB5-58a6-0131-34C6590C7EB1}";
constexpr wchar_t kNavigationBarClassId[] = L"{A3513E96-E324-98e7-E3C5-40A2FE2310D1}";
}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, kToolFactoryClassId)) return ServeClassObject<CWToolFactory>(out);
  if (IsClassId(classId, kNavigationBarClassId)) {
    // The element is built on the element framework, which this library does not have yet.
    NoteMissingPiece(L"Barsmith", L"element CElementNavigationBarV");
  }
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
