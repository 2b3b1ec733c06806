// A flat open-addressing index from an instrument code to a position in a list: short codes are kept in
// the slot itself, so a lookup usually touches one cache line. Longer codes are compared through the
// caller's list. Not thread-safe; owned by one CStockDictList.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace InternalDetails {

class CodeIndex {
 public:
  static constexpr size_t kInline = 23;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  void Clear(size_t expected);
  // Position of `code`, or kNone. `codeAt(pos)` gives the code of a listed entry (for long codes).
  template <class CodeAt>
  uint32_t Find(std::string_view code, CodeAt codeAt) const {
    if (slots_.empty()) return kNone;
    const uint64_t h = Hash(code);
    const uint32_t tag = Tag(h);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.tag == 0) return kNone;
      if (s.tag == tag && Same(s, code, codeAt)) return s.pos;
    }
  }
  // Inserts, or lets `replace(stored)` decide whether the new position takes the code over.
  template <class CodeAt, class Replace>
  void Put(std::string_view code, uint32_t pos, CodeAt codeAt, Replace replace) {
    if ((size_ + 1) * 2 > slots_.size()) Grow(codeAt);
    const uint64_t h = Hash(code);
    const uint32_t tag = Tag(h);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.tag == 0) {
        s.tag = tag;
        s.pos = pos;
        s.length = static_cast<uint8_t>(code.size() < 255 ? code.size() : 255);
        if (code.size() <= kInline) std::memcpy(s.code, code.data(), code.size());
        ++size_;
        return;
      }
      if (s.tag == tag && Same(s, code, codeAt)) {
        if (replace(s.pos)) s.pos = pos;
        return;
      }
    }
  }

 private:
  struct Slot {
    uint32_t tag = 0;  // 0: empty
    uint32_t pos = 0;
    uint8_t length = 0;
    char code[kInline] = {};
  };
  static_assert(sizeof(Slot) == 32);

  static uint64_t Hash(std::string_view code) { return std::hash<std::string_view>()(code) * 0x9E3779B97F4A7C15ULL; }
  static uint32_t Tag(uint64_t h) { return static_cast<uint32_t>(h >> 32) | 1u; }
  template <class CodeAt>
  static bool Same(const Slot& s, std::string_view code, CodeAt codeAt) {
    if (s.length != code.size()) return false;
    if (code.size() <= kInline) return std::memcmp(s.code, code.data(), code.size()) == 0;
    return codeAt(s.pos) == code;
  }
  template <class CodeAt>
  void Grow(CodeAt codeAt) {
    std::vector<Slot> old;
    old.swap(slots_);
    const size_t size = old.empty() ? 16 : old.size() * 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    size_ = 0;
    for (const Slot& s : old) {
      if (s.tag == 0) continue;
      const std::string_view code = s.length <= kInline ? std::string_view(s.code, s.length) : codeAt(s.pos);
      Put(code, s.pos, codeAt, [](uint32_t) { return false; });
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

inline void CodeIndex::Clear(size_t expected) {
  size_t size = 16;
  while (size < expected * 2 + 2) size *= 2;
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  size_ = 0;
}

}  // namespace InternalDetails
