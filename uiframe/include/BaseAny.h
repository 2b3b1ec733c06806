// A copyable holder of any one value, empty or not; copies are independent.
#pragma once

#include <any>

namespace base {

class Any : public std::any {
 public:
  using std::any::any;
  Any() = default;
  bool IsEmpty() const { return !has_value(); }
  // The value when it is a T, else null.
  template <class T>
  const T* Get() const {
    return std::any_cast<T>(static_cast<const std::any*>(this));
  }
};

}  // namespace base
