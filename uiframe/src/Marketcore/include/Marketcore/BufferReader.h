// A bounded little-endian reader over a byte block (an answer body), passed by value. A read that does
// not fit moves the reader to its failure position, so every later read fails too: a parser can run a
// whole sequence of reads and test once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class BufferReader {
 public:
  static constexpr size_t kFailed = static_cast<size_t>(-1);
  static constexpr uint32_t kBlockSize = 80;

  BufferReader() = default;
  BufferReader(const void* data, size_t size) : cur_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

  bool ReadUInt8(uint8_t& v) { return ReadLE(v); }
  bool ReadUInt16(uint16_t& v) { return ReadLE(v); }
  bool ReadUInt32(uint32_t& v) { return ReadLE(v); }
  bool ReadUInt64(uint64_t& v) { return ReadLE(v); }
  bool ReadInt8(int8_t& v) { return ReadLE(v); }
  bool ReadInt16(int16_t& v) { return ReadLE(v); }
  bool ReadInt32(int32_t& v) { return ReadLE(v); }
  bool ReadInt64(int64_t& v) { return ReadLE(v); }

  // `length` raw bytes.
  bool ReadBytes(void* out, size_t length) {
    if (!Fits(length)) return Fail();
    if (length) std::memcpy(out, cur_, length);
    Advance(length);
    return true;
  }
  // A uint16 byte count, then that many bytes. Nothing is consumed unless both fit.
  bool ReadString(std::string& out) {
    if (!Fits(2)) return Fail();
    const uint16_t n = static_cast<uint16_t>(cur_[0] | (cur_[1] << 8));
    if (!Fits(2u + n)) return Fail();
    out.assign(reinterpret_cast<const char*>(cur_ + 2), n);
    Advance(2u + n);
    return true;
  }
  // `count` fixed records of `blockSize` bytes.
  bool ReadBlocks(void* out, uint32_t count, uint32_t blockSize = kBlockSize) {
    const uint64_t total = static_cast<uint64_t>(count) * blockSize;
    if (total > SIZE_MAX) return Fail();
    return ReadBytes(out, static_cast<size_t>(total));
  }
  bool Skip(size_t length) {
    if (!Fits(length)) return Fail();
    Advance(length);
    return true;
  }

  bool Failed() const { return pos_ == kFailed; }
  size_t Offset() const { return pos_; }
  size_t Remaining() const { return Failed() ? 0 : size_ - pos_; }
  const uint8_t* Current() const { return Failed() ? nullptr : cur_; }

 private:
  bool Fits(size_t n) const { return !Failed() && n <= size_ - pos_; }
  bool Fail() {
    pos_ = kFailed;
    return false;
  }
  void Advance(size_t n) {
    cur_ += n;
    pos_ += n;
  }
  template <class T>
  bool ReadLE(T& v) {
    if (!Fits(sizeof(T))) return Fail();
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, cur_, sizeof(T));
    } else {
      uint64_t acc = 0;
      for (size_t i = 0; i < sizeof(T); ++i) acc |= static_cast<uint64_t>(cur_[i]) << (8 * i);
      v = static_cast<T>(acc);
    }
    Advance(sizeof(T));
    return true;
  }

  const uint8_t* cur_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};
