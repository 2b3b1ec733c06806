// A tiny counted object base and packaged value for the module tests. Both
// are header-only, so each module carries its own copy of their type
// information, as the terminal's libraries do with their templates.
#pragma once

#include <string>

#include "win/types.h"

class IUnknownImpl : public IUnknown {
 public:
  virtual ~IUnknownImpl() = default;
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!IsEqualIID(riid, IID_IUnknown)) return E_FAIL;
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
  ULONG Release() override {
    const LONG left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  LONG Count() const { return m_refs; }

 private:
  volatile LONG m_refs = 0;
};

template <class T>
class CPackager : public IUnknownImpl {
 public:
  T m_data{};
};

struct MadeBy {
  std::wstring module;
  std::wstring classId;
};

// Class ids the test modules serve.
#define ALPHA_ID L"{A17A0001-0000-0000-0000-000000000001}"
#define BETA_ID L"{BE7A0001-0000-0000-0000-000000000002}"
#define SHARED_ID L"{5A4ED001-0000-0000-0000-000000000003}"
#define INT_ID L"{1A7E0001-0000-0000-0000-000000000004}"

extern "C" {
// Exported by both modules (each answers for the ids it serves).
int GetClassObject(IUnknown** out, const wchar_t* classId);
// Exported by the beta module: casts done inside another library.
int ReadMadeBy(IUnknown* object, wchar_t* module, int size);
int ReadInt(IUnknown* object, int* value);
int IsModuleManager(IUnknown* object);
}
