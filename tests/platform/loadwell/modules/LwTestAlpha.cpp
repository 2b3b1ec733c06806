#include <new>

#include "testobjects.h"

int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!out || *out || !classId) return E_FAIL;
  const std::wstring id = classId;
  IUnknownImpl* made = nullptr;
  if (id == ALPHA_ID || id == SHARED_ID) {
    auto* p = new (std::nothrow) CPackager<MadeBy>;
    if (p) p->m_data = {L"alpha", id};
    made = p;
  } else if (id == INT_ID) {
    auto* p = new (std::nothrow) CPackager<int>;
    if (p) p->m_data = 42;
    made = p;
  } else {
    return E_FAIL;
  }
  if (!made) return E_FAIL;
  made->AddRef();
  *out = made;
  return S_OK;
}
