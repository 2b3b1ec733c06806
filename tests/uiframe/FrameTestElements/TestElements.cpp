#include "TestElements.h"

#include <cwchar>
#include <map>
#include <string>

#include "ElementContainer.h"
#include "LogicalBase.h"
#include "ModuleProtocol.h"
#include "mfc/dcwnd.h"

namespace {

std::map<std::wstring, int>& Made() {
  static std::map<std::wstring, int> made;
  return made;
}

class TestTile : public CElementContainer {
 public:
  explicit TestTile(COLORREF colour) : m_colour(colour) {}
  int InitObject(const wchar_t* param, _CONTAINER_INFO* info) override {
    if (!CElementContainer::InitObject(param, info)) return 0;
    RegisterMessage(WM_PAINT);
    return 1;
  }
  int OnPaint(CPaintDC* dc) override {
    RECT rc{};
    GetDrawRect(&rc);
    dc->FillSolidRect(&rc, m_colour);
    return 1;
  }

 private:
  COLORREF m_colour;
};

class TestLogic : public CLogicalBase {};

}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" FRAME_EXPORT int TestElementsMade(const wchar_t* classId) {
  auto it = Made().find(classId ? classId : L"");
  return it == Made().end() ? 0 : it->second;
}

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, testelements::kLogicClassId)) return ServeClassObject<TestLogic>(out);
  for (const auto& kind : testelements::kKinds) {
    if (!IsClassId(classId, kind.classId)) continue;
    auto* tile = new TestTile(kind.colour);
    tile->AddRef();
    *out = tile;
    ++Made()[classId];
    return S_OK;
  }
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
