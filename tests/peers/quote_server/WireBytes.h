// Little-endian field writers and readers of the quote wire formats, shared by the test server, its
// demo market and their tests.
#pragma once

#include <cstdint>
#include <string>

namespace qpeer::wire {

inline void Put8(std::string& s, uint8_t v) { s.push_back(static_cast<char>(v)); }
inline void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
// A code in a 16-byte field: at most 15 characters, zero-filled.
inline void PutCode16(std::string& s, const std::string& code) {
  std::string c = code.substr(0, 15);
  c.resize(16, '\0');
  s += c;
}
inline uint16_t Get16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}
inline uint32_t Get32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(p[i]);
  return v;
}

}  // namespace qpeer::wire
