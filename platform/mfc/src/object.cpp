#include "mfc/object.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>


namespace {

struct ClassTable {
  std::mutex m;
  std::unordered_map<std::string, CRuntimeClass*> byName;
};

ClassTable& Classes() {
  static ClassTable* t = new ClassTable;  // libraries may unregister after static destruction
  return *t;
}

CRuntimeClass* ObjectBase() { return nullptr; }

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, &ObjectBase};
CRuntimeClass* CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnCreateObject) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (!pBaseClass) return FALSE;
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  if (std::strcmp(lpszClassName, "CObject") == 0) return &CObject::classCObject;
  ClassTable& t = Classes();
  std::lock_guard lock(t.m);
  auto it = t.byName.find(lpszClassName);
  return it == t.byName.end() ? nullptr : it->second;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  std::string narrow;
  for (const wchar_t* p = lpszClassName; *p; ++p) {
    if (*p > 0x7F) return nullptr;  // class names are plain identifiers
    narrow += static_cast<char>(*p);
  }
  return FromName(narrow.c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

namespace pf::detail {

ClassRegistration::ClassRegistration(CRuntimeClass* cls) : cls_(cls) {
  ClassTable& t = Classes();
  std::lock_guard lock(t.m);
  t.byName.emplace(cls->m_lpszClassName, cls);  // the first library to register a name keeps it
}

ClassRegistration::~ClassRegistration() {
  ClassTable& t = Classes();
  std::lock_guard lock(t.m);
  auto it = t.byName.find(cls_->m_lpszClassName);
  if (it != t.byName.end() && it->second == cls_) t.byName.erase(it);
}

}  // namespace pf::detail
