#include "PackBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace multicommon {

CPackBuffer::CPackBuffer(const void* external, uint32_t n)
    : data_(static_cast<uint8_t*>(const_cast<void*>(external))), length_(external ? n : 0),
      capacity_(external ? n : 0), noShrink_(true), external_(true) {}

CPackBuffer::~CPackBuffer() {
    if (!external_) std::free(data_);
}

void CPackBuffer::SetLimit(uint32_t maxBytes) { limit_ = std::min(maxBytes, kMaxCapacity); }

void CPackBuffer::MoveTo(uint32_t capacity) {
    auto* fresh = static_cast<uint8_t*>(std::malloc(capacity));
    if (!fresh) throw std::bad_alloc();
    if (length_) std::memcpy(fresh, data_, length_);
    std::free(data_);
    data_ = fresh;
    capacity_ = capacity;
}

uint32_t CPackBuffer::Reserve(uint32_t needed) {
    if (capacity_ >= needed) return 0;
    if (external_ || needed > limit_) throw std::length_error("pack buffer limit");
    uint64_t cap = std::max<uint32_t>(capacity_, 8192);
    while (cap < needed) cap *= 2;
    MoveTo(static_cast<uint32_t>(std::min<uint64_t>(cap, kMaxCapacity)));
    return capacity_;
}

void CPackBuffer::Write(const void* bytes, uint32_t n) {
    if (n == 0) return;
    if (uint64_t(length_) + n > kMaxCapacity) throw std::length_error("pack buffer limit");
    Reserve(length_ + n);
    std::memcpy(data_ + length_, bytes, n);
    length_ += n;
}

void CPackBuffer::ReadSlow(void* dst, uint32_t n) {
    if (readMode_) {
        if (uint64_t(cursor_) + n > length_) throw kShortRead;
        if (n) std::memcpy(dst, data_ + cursor_, n);
        cursor_ += n;
    } else {
        if (n > length_) throw kShortRead;
        if (n) {
            std::memcpy(dst, data_, n);
            std::memmove(data_, data_ + n, length_ - n);
        }
        length_ -= n;
    }
    Shrink(length_);
}

void CPackBuffer::Shrink(uint32_t n) {
    if (n == 0 || n < length_ || external_ || noShrink_) return;
    if (capacity_ < 2ull * n) return;
    uint32_t cap = capacity_;
    while (cap >= 2ull * n) cap /= 2;
    MoveTo(cap);
}

uint32_t CPackBuffer::SkipWord() {
    if (!readMode_) return 0;
    if (!TrySkipWord()) throw kShortRead;
    return 4;
}

} // namespace multicommon
