// Module entry of Tilebench: serves the page elements by class id from the element class table.
#include "ElementClassRegistry.h"
#include "ModuleProtocol.h"
#include "QuoteCenterSeam.h"

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  // Before the first element exists, so its quote data can reach it.
  InstallQuoteCenterViewSeam();
  CUnknown* made = CreateElementByClassId(CString(classId));
  if (!made) return E_FAIL;
  made->AddRef();
  *out = made;
  return S_OK;
}

namespace {
int NothingToDo() { return 0; }
}  // namespace

extern "C" int Init() { return NothingToDo(); }
extern "C" int Release() { return NothingToDo(); }
