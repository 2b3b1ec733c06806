// Growable byte buffer with a read index, a write index and cheap room in front for a header written
// after the body. Integers are the machine's (little-endian) order, signed.
//
// Reads and peeks of an integer wider than the readable bytes return 0 and leave the buffer as it was;
// a prepend longer than the room in front is refused. Nothing ever touches bytes outside the storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/StringPiece.h"

class Buffer {
 public:
  static constexpr size_t kCheapPrepend = 14;  // the quote request header
  static constexpr size_t kInitialSize = 1024;

  explicit Buffer(size_t initialSize = kInitialSize, size_t prependSize = kCheapPrepend);
  Buffer(const Buffer&) = default;
  Buffer& operator=(const Buffer&) = default;
  Buffer(Buffer&& other) noexcept;
  Buffer& operator=(Buffer&& other) noexcept;
  ~Buffer() = default;
  void swap(Buffer& other) noexcept;

  size_t readableBytes() const { return writerIndex_ - readerIndex_; }
  size_t writableBytes() const { return buffer_.size() - writerIndex_; }
  size_t prependableBytes() const { return readerIndex_; }
  size_t internalCapacity() const { return buffer_.capacity(); }

  const char* peek() const { return begin() + readerIndex_; }
  char* beginWrite() { return begin() + writerIndex_; }
  const char* beginWrite() const { return begin() + writerIndex_; }
  const char* findEOL() const;
  const char* findEOL(const char* start) const;
  StringPiece toStringPiece() const { return StringPiece(peek(), static_cast<int32_t>(readableBytes())); }

  void append(StringPiece data) { append(data.data(), static_cast<size_t>(data.size())); }
  void append(const void* data, size_t length);
  void appendInt8(int8_t x) { append(&x, sizeof x); }
  void appendInt16(int16_t x) { append(&x, sizeof x); }
  void appendInt32(int32_t x) { append(&x, sizeof x); }
  void appendInt64(int64_t x) { append(&x, sizeof x); }
  void ensureWritableBytes(size_t length);
  // Advances over bytes written through beginWrite (at most the writable ones).
  void hasWritten(size_t length);
  // Takes back written bytes (at most the readable ones).
  void unwrite(size_t length);

  bool prepend(const void* data, size_t length);
  bool prependInt8(int8_t x) { return prepend(&x, sizeof x); }
  bool prependInt16(int16_t x) { return prepend(&x, sizeof x); }
  bool prependInt32(int32_t x) { return prepend(&x, sizeof x); }
  bool prependInt64(int64_t x) { return prepend(&x, sizeof x); }

  int8_t peekInt8() const { return peekAs<int8_t>(); }
  int16_t peekInt16() const { return peekAs<int16_t>(); }
  int32_t peekInt32() const { return peekAs<int32_t>(); }
  int64_t peekInt64() const { return peekAs<int64_t>(); }
  int8_t readInt8() { return readAs<int8_t>(); }
  int16_t readInt16() { return readAs<int16_t>(); }
  int32_t readInt32() { return readAs<int32_t>(); }
  int64_t readInt64() { return readAs<int64_t>(); }

  void retrieve(size_t length);
  void retrieveInt8() { retrieve(1); }
  void retrieveInt16() { retrieve(2); }
  void retrieveInt32() { retrieve(4); }
  void retrieveInt64() { retrieve(8); }
  void retrieveUntil(const char* end);
  void retrieveAll();
  std::string retrieveAsString(size_t length);
  std::string retrieveAllAsString();

  void shrink(size_t reserve);

 private:
  char* begin() { return buffer_.data(); }
  const char* begin() const { return buffer_.data(); }
  void makeSpace(size_t length);
  template <class T>
  T peekAs() const;
  template <class T>
  T readAs() {
    if (readableBytes() < sizeof(T)) return 0;
    const T v = peekAs<T>();
    retrieve(sizeof(T));
    return v;
  }

  std::vector<char> buffer_;
  uint32_t readerIndex_;
  uint32_t writerIndex_;
  uint32_t front_;
};
