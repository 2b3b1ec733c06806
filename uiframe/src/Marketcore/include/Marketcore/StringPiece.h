// A non-owning view of bytes: a pointer and a signed 32-bit length. A default view is null with length 0.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class StringPiece {
 public:
  StringPiece() = default;
  StringPiece(const char* text) : ptr_(text), length_(text ? static_cast<int32_t>(std::strlen(text)) : 0) {}  // NOLINT
  StringPiece(const std::string& s) : ptr_(s.data()), length_(static_cast<int32_t>(s.size())) {}  // NOLINT
  StringPiece(const void* data, int32_t length)
      : ptr_(static_cast<const char*>(data)), length_(data && length > 0 ? length : 0) {}
  StringPiece(std::string_view s) : ptr_(s.data()), length_(static_cast<int32_t>(s.size())) {}  // NOLINT

  const char* data() const { return ptr_; }
  int32_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const char* begin() const { return ptr_; }
  const char* end() const { return ptr_ + length_; }
  char operator[](int32_t i) const { return ptr_[i]; }

  std::string as_string() const { return length_ ? std::string(ptr_, static_cast<size_t>(length_)) : std::string(); }
  std::string_view view() const { return length_ ? std::string_view(ptr_, static_cast<size_t>(length_)) : std::string_view(); }

  friend bool operator==(const StringPiece& a, const StringPiece& b) { return a.view() == b.view(); }

 private:
  const char* ptr_ = nullptr;
  int32_t length_ = 0;
};
