// Field-by-field little-endian reads and writes over raw byte pointers whose room the caller checked.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace le {

template <class T>
inline void Put(unsigned char*& p, T value) {
  using U = std::make_unsigned_t<T>;
  const U v = static_cast<U>(value);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) *p++ = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
  }
}

template <class T>
inline T Get(const unsigned char*& p) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    uint64_t acc = 0;
    for (size_t i = 0; i < sizeof(T); ++i) acc |= static_cast<uint64_t>(p[i]) << (8 * i);
    v = static_cast<U>(acc);
  }
  p += sizeof(T);
  return static_cast<T>(v);
}

// Text fields are always terminated on disk and in memory, whatever the source held.
inline void PutText(unsigned char*& p, const char* text, size_t size) {
  std::memcpy(p, text, size);
  p[size - 1] = 0;
  p += size;
}

inline void GetText(const unsigned char*& p, char* text, size_t size) {
  std::memcpy(text, p, size);
  text[size - 1] = 0;
  p += size;
}

}  // namespace le
