// CObject and its run-time class records: IsKindOf, dynamic creation by class
// record or by name. Records are made at static initialisation and never
// change, so they may be read from any thread.
#pragma once

#include "win/types.h"

class CObject;
class CArchive;  // serialisation is not built: the overrides exist, nothing calls them

// An iterator position of the class library's lists (documents, views).
struct __POSITION;
using POSITION = __POSITION*;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();  // null: not dynamically creatable
  CRuntimeClass* (*m_pfnGetBaseClass)();

  // A new object of the class; null (ERROR_NOT_SUPPORTED) when the class is
  // not creatable.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // A class with IMPLEMENT_DYNAMIC/DYNCREATE by its exact name, or null.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
  static CRuntimeClass* FromName(LPCWSTR lpszClassName);
  static CObject* CreateObject(LPCSTR lpszClassName);
  static CObject* CreateObject(LPCWSTR lpszClassName);
};

namespace pf::detail {
// Adds a class to the by-name table for its library's lifetime.
struct ClassRegistration {
  explicit ClassRegistration(CRuntimeClass* cls);
  ~ClassRegistration();
  ClassRegistration(const ClassRegistration&) = delete;
  ClassRegistration& operator=(const ClassRegistration&) = delete;
  CRuntimeClass* cls_;
};
}  // namespace pf::detail

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                         \
 public:                                                    \
  static CRuntimeClass class##class_name;                   \
  static CRuntimeClass* GetThisClass();                     \
  static CRuntimeClass* _GetBaseClass();                    \
  virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define PF_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                       \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }                      \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class class_name)),    \
                                                 0xFFFF, pfnNew, &class_name::_GetBaseClass};               \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                       \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                   \
  static const pf::detail::ClassRegistration _pf_register_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) PF_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)              \
  CObject* class_name::CreateObject() { return new class_name; }      \
  PF_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// The root of the class library's hierarchy. Not copyable, as in the original.
class CObject {
 public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& ar);
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();

 protected:
  CObject() = default;

 private:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// The checked cast of the original: null when the object is not of the class.
template <typename T>
T* DYNAMIC_DOWNCAST_IMPL(CObject* p) {
  return p && p->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(p) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) DYNAMIC_DOWNCAST_IMPL<class_name>(object)
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
