#include "OutputBuffer.h"

#include <stdexcept>

namespace multicommon {

OutputBuffer::~OutputBuffer() = default;

uint32_t OutputBuffer::Advance(uint32_t n) {
    length_ += n;
    return n;
}

void OutputBuffer::SetLength(uint32_t n) { length_ = n; }

void OutputBuffer::EnsureCapacity(uint32_t newLength) {
    if (Capacity() >= newLength) return;
    if (newLength > kMaxCapacity) throw std::length_error("output buffer limit");
    uint32_t cap = 1;
    while (cap < newLength) cap <<= 1;
    Reallocate(cap);
}

void OutputBuffer::PutByte(uint8_t b) {
    EnsureCapacity(length_ + 1);
    *At(length_) = b;
    Advance(1);
}

void OutputBuffer::Append(const void* bytes, uint32_t n) {
    if (n == 0) return;
    if (uint64_t(length_) + n > kMaxCapacity) throw std::length_error("output buffer limit");
    EnsureCapacity(length_ + n);
    std::memcpy(At(length_), bytes, n);
    Advance(n);
}

void OutputBuffer::PutU32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Append(b, 4);
}

void OutputBuffer::PutU64(uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
    Append(b, 8);
}

void OutputBuffer::Resize(uint32_t n) {
    EnsureCapacity(n);
    SetLength(n);
}

} // namespace multicommon
