// Little-endian field reads at an offset the caller has checked, and the saturating conversion of wire
// doubles into integer fields, shared by the fixed-record K-line answers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "dict/LittleEndian.h"

namespace klinewire {

template <class T>
T At(const unsigned char* p, size_t offset) {
  const unsigned char* at = p + offset;
  return le::Get<T>(at);
}
inline float F32(const unsigned char* p, size_t at) { return std::bit_cast<float>(At<uint32_t>(p, at)); }
inline double F64(const unsigned char* p, size_t at) { return std::bit_cast<double>(At<uint64_t>(p, at)); }

// Out-of-range values (and NaN, as 0) saturate instead of being undefined.
template <class T>
T Saturated(double v) {
  if (!(v == v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

}  // namespace klinewire
