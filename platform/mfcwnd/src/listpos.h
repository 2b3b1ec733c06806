// POSITION over a vector, as the class library's lists hand them out:
// index + 1, NULL past the end.
#pragma once

#include <vector>

#include "mfc/object.h"

namespace pf::mfc {

template <typename T>
POSITION FirstPosition(const std::vector<T>& items) {
  return items.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

template <typename T>
T NextAt(const std::vector<T>& items, POSITION& pos) {
  const auto i = reinterpret_cast<uintptr_t>(pos);
  if (i == 0 || i > items.size()) {
    pos = nullptr;
    return T{};
  }
  pos = i < items.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  return items[i - 1];
}

// A new object of `cls` when it is of kind `base`; null (and nothing left
// over) otherwise.
inline CObject* CreateOfKind(CRuntimeClass* cls, CRuntimeClass* base) {
  CObject* object = cls ? cls->CreateObject() : nullptr;
  if (object && !object->IsKindOf(base)) {
    delete object;
    return nullptr;
  }
  return object;
}

}  // namespace pf::mfc
