#pragma once
// Output byte sinks that bit writers and message writers append to.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace multicommon {

class OutputBuffer {
public:
    // No output grows beyond this.
    static constexpr uint32_t kMaxCapacity = 1u << 30;

    virtual ~OutputBuffer();
    virtual uint8_t* At(uint32_t offset) = 0;
    virtual void Reallocate(uint32_t capacity) = 0;
    virtual uint32_t FreeSpace() const = 0;
    virtual uint32_t Capacity() const = 0;
    virtual uint32_t Advance(uint32_t n);
    virtual void SetLength(uint32_t n);

    uint32_t Length() const { return length_; }
    const uint8_t* Bytes() { return At(0); }

    // Grows the capacity to the smallest power of two holding newLength.
    // Throws std::length_error above kMaxCapacity.
    void EnsureCapacity(uint32_t newLength);
    void PutByte(uint8_t b);
    void Append(const void* bytes, uint32_t n);
    void PutU32(uint32_t v);
    void PutU64(uint64_t v);
    void Resize(uint32_t n);

protected:
    uint32_t length_ = 0;
};

// Keeps up to N bytes inline; moves to the heap beyond that.
template <uint32_t N>
class StackOutputBuffer final : public OutputBuffer {
public:
    StackOutputBuffer() = default;
    StackOutputBuffer(const StackOutputBuffer&) = delete;
    StackOutputBuffer& operator=(const StackOutputBuffer&) = delete;
    ~StackOutputBuffer() override {
        if (storage_ != inline_) std::free(storage_);
    }
    uint8_t* At(uint32_t offset) override { return storage_ + offset; }
    void Reallocate(uint32_t capacity) override {
        auto* fresh = static_cast<uint8_t*>(std::malloc(capacity ? capacity : 1));
        if (!fresh) throw std::bad_alloc();
        uint32_t keep = length_ < capacity ? length_ : capacity;
        if (keep) std::memcpy(fresh, storage_, keep);
        if (storage_ != inline_) std::free(storage_);
        storage_ = fresh;
        capacity_ = capacity;
    }
    uint32_t FreeSpace() const override { return capacity_ - length_; }
    uint32_t Capacity() const override { return capacity_; }
    bool OnHeap() const { return storage_ != inline_; }

private:
    uint8_t inline_[N];
    uint8_t* storage_ = inline_;
    uint32_t capacity_ = N;
};

} // namespace multicommon
