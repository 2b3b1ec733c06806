// The three functions every library that serves objects by class id exports, and the helper that
// serves one class. Class ids are compared exactly, character by character and case-sensitively.
#pragma once

#include <cwchar>
#include <new>

#include "win/types.h"

#define FRAME_EXPORT __attribute__((visibility("default")))

// Declared per library (each defines its own); callers never call them directly but go through the
// module manager, which finds them with GetProcAddress.
#define DECLARE_MODULE_PROTOCOL()                                                   \
  extern "C" FRAME_EXPORT int GetClassObject(IUnknown** out, const wchar_t* classId); \
  extern "C" FRAME_EXPORT int Init();                                                \
  extern "C" FRAME_EXPORT int Release();

inline bool IsClassId(const wchar_t* classId, const wchar_t* served) {
  return classId && std::wcscmp(classId, served) == 0;
}

// The checks every GetClassObject makes before comparing ids.
inline bool CanServeClassObject(IUnknown** out, const wchar_t* classId) { return out && !*out && classId; }

// Makes a new T with the one reference the caller owns.
template <class T>
int ServeClassObject(IUnknown** out) {
  T* object = new (std::nothrow) T;
  if (!object) return E_FAIL;
  object->AddRef();
  *out = object;
  return S_OK;
}
