#include "Marketcore/Buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

Buffer::Buffer(size_t initialSize, size_t prependSize)
    : buffer_(prependSize + initialSize),
      readerIndex_(static_cast<uint32_t>(prependSize)),
      writerIndex_(static_cast<uint32_t>(prependSize)),
      front_(static_cast<uint32_t>(prependSize)) {}

Buffer::Buffer(Buffer&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      readerIndex_(other.readerIndex_),
      writerIndex_(other.writerIndex_),
      front_(other.front_) {
  other.buffer_.clear();
  other.readerIndex_ = other.writerIndex_ = 0;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  if (this != &other) {
    buffer_ = std::move(other.buffer_);
    readerIndex_ = other.readerIndex_;
    writerIndex_ = other.writerIndex_;
    front_ = other.front_;
    other.buffer_.clear();
    other.readerIndex_ = other.writerIndex_ = 0;
  }
  return *this;
}

void Buffer::swap(Buffer& other) noexcept {
  buffer_.swap(other.buffer_);
  std::swap(readerIndex_, other.readerIndex_);
  std::swap(writerIndex_, other.writerIndex_);
  std::swap(front_, other.front_);
}

const char* Buffer::findEOL() const { return findEOL(peek()); }

const char* Buffer::findEOL(const char* start) const {
  if (start < peek() || start > beginWrite()) return nullptr;
  const void* eol = std::memchr(start, '\n', static_cast<size_t>(beginWrite() - start));
  return static_cast<const char*>(eol);
}

void Buffer::append(const void* data, size_t length) {
  if (length == 0 || data == nullptr) return;
  ensureWritableBytes(length);
  std::memcpy(beginWrite(), data, length);
  writerIndex_ += static_cast<uint32_t>(length);
}

void Buffer::ensureWritableBytes(size_t length) {
  if (writableBytes() < length) makeSpace(length);
}

void Buffer::makeSpace(size_t length) {
  if (writableBytes() + prependableBytes() < length + front_) {
    buffer_.resize(writerIndex_ + length);
  } else {
    const size_t readable = readableBytes();
    std::memmove(begin() + front_, peek(), readable);
    readerIndex_ = front_;
    writerIndex_ = static_cast<uint32_t>(front_ + readable);
  }
}

void Buffer::hasWritten(size_t length) { writerIndex_ += static_cast<uint32_t>(std::min(length, writableBytes())); }

void Buffer::unwrite(size_t length) { writerIndex_ -= static_cast<uint32_t>(std::min(length, readableBytes())); }

bool Buffer::prepend(const void* data, size_t length) {
  if (data == nullptr || length > prependableBytes()) return false;
  readerIndex_ -= static_cast<uint32_t>(length);
  std::memcpy(begin() + readerIndex_, data, length);
  return true;
}

template <class T>
T Buffer::peekAs() const {
  if (readableBytes() < sizeof(T)) return 0;
  T v;
  std::memcpy(&v, peek(), sizeof v);
  return v;
}

template int8_t Buffer::peekAs<int8_t>() const;
template int16_t Buffer::peekAs<int16_t>() const;
template int32_t Buffer::peekAs<int32_t>() const;
template int64_t Buffer::peekAs<int64_t>() const;

void Buffer::retrieve(size_t length) {
  if (length < readableBytes())
    readerIndex_ += static_cast<uint32_t>(length);
  else
    retrieveAll();
}

void Buffer::retrieveUntil(const char* end) {
  if (end <= peek()) return;
  retrieve(static_cast<size_t>(end - peek()));
}

void Buffer::retrieveAll() {
  // A drained buffer starts again with its full room in front.
  readerIndex_ = writerIndex_ = std::min<uint32_t>(front_, static_cast<uint32_t>(buffer_.size()));
}

std::string Buffer::retrieveAsString(size_t length) {
  length = std::min(length, readableBytes());
  std::string s(peek(), length);
  retrieve(length);
  return s;
}

std::string Buffer::retrieveAllAsString() { return retrieveAsString(readableBytes()); }

void Buffer::shrink(size_t reserve) {
  Buffer other(kInitialSize, front_);
  other.ensureWritableBytes(readableBytes() + reserve);
  other.append(peek(), readableBytes());
  swap(other);
}
