#include <new>

#include "loadwell/ModuleLoaderManager.h"
#include "testobjects.h"

int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!out || *out || !classId) return E_FAIL;
  const std::wstring id = classId;
  if (id != BETA_ID && id != SHARED_ID) return E_FAIL;
  auto* made = new (std::nothrow) CPackager<MadeBy>;
  if (!made) return E_FAIL;
  made->m_data = {L"beta", id};
  made->AddRef();
  *out = made;
  return S_OK;
}

int ReadMadeBy(IUnknown* object, wchar_t* module, int size) {
  auto* packaged = dynamic_cast<CPackager<MadeBy>*>(object);
  if (!packaged || size <= static_cast<int>(packaged->m_data.module.size())) return 0;
  packaged->m_data.module.copy(module, packaged->m_data.module.size());
  module[packaged->m_data.module.size()] = L'\0';
  return 1;
}

int ReadInt(IUnknown* object, int* value) {
  auto* packaged = dynamic_cast<CPackager<int>*>(object);
  if (!packaged) return 0;
  *value = packaged->m_data;
  return 1;
}

int IsModuleManager(IUnknown* object) { return dynamic_cast<CModuleLoaderManager*>(object) != nullptr; }
