#pragma once
// Growing byte buffer with a read cursor: the source of every bit reader.
//
// Part of zdx_multicommon, a small shared library linked by the zdx codec and
// the list codec alike, so one copy of these classes and the code tables
// exists per process.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace multicommon {

// A read past the end of the data throws this integer.
inline constexpr int kShortRead = -1;

class CPackBuffer {
public:
    // No buffer grows beyond this, whatever a packet claims.
    static constexpr uint32_t kMaxCapacity = 1u << 30;

    CPackBuffer() = default;
    // Wraps bytes owned by the caller: never grown, shrunk or freed.
    CPackBuffer(const void* external, uint32_t n);
    virtual ~CPackBuffer();
    CPackBuffer(const CPackBuffer&) = delete;
    CPackBuffer& operator=(const CPackBuffer&) = delete;

    // Grows the storage to hold at least `needed` bytes (8 KiB first, then
    // doubling). Returns the new capacity, 0 when nothing changed. Throws
    // std::length_error above the limit.
    uint32_t Reserve(uint32_t needed);
    void Write(const void* bytes, uint32_t n);
    void Append(const void* bytes, uint32_t n) { Write(bytes, n); }
    // Read mode: copies n bytes at the cursor and advances it. Otherwise
    // copies them from the front and removes them. Throws kShortRead and
    // changes nothing when fewer than n bytes are left.
    void Read(void* dst, uint32_t n) {
        // Inline when nothing but a copy is due (no short read, no shrink).
        if (readMode_ && uint64_t(cursor_) + n <= length_ &&
            (external_ || noShrink_ || capacity_ < 2ull * length_)) {
            if (n) std::memcpy(dst, data_ + cursor_, n);
            cursor_ += n;
            return;
        }
        ReadSlow(dst, n);
    }
    // Gives back storage while it is at least twice `n`.
    void Shrink(uint32_t n);
    uint32_t Remaining() const {
        if (!data_) return 0;
        if (!readMode_) return length_;
        return cursor_ <= length_ ? length_ - cursor_ : 0;
    }
    // Read mode: takes one 4-byte group for a bit reader (throws kShortRead
    // when fewer than 4 bytes are left). Otherwise does nothing.
    uint32_t SkipWord();
    uint32_t ClaimWord() { return SkipWord(); }
    // SkipWord without the exception; false on a short read.
    bool TrySkipWord() noexcept {
        if (!readMode_) return true;
        if (length_ - cursor_ < 4 || cursor_ > length_) return false;
        cursor_ += 4;
        return true;
    }

    // TrySkipWord k times at once: all k groups or none.
    bool TrySkipWords(uint32_t k) noexcept {
        if (!readMode_) return true;
        if (cursor_ > length_ || uint64_t(length_ - cursor_) < 4ull * k) return false;
        cursor_ += 4 * k;
        return true;
    }

    template <class T>
    T ReadLE() {
        uint8_t b[sizeof(T)];
        Read(b, sizeof(T));
        uint64_t v = 0;
        for (size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
        return static_cast<T>(v);
    }

    void SetReadMode(bool on) { readMode_ = on; }
    bool ReadMode() const { return readMode_; }
    void SetNoShrink(bool on) { noShrink_ = on; }
    // Lowers the growth ceiling of this buffer (never above kMaxCapacity).
    void SetLimit(uint32_t maxBytes);

    const uint8_t* Data() const { return data_; }
    uint32_t Length() const { return length_; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t Cursor() const { return cursor_; }

private:
    void ReadSlow(void* dst, uint32_t n);
    void MoveTo(uint32_t capacity);

    uint8_t* data_ = nullptr;
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;
    uint32_t limit_ = kMaxCapacity;
    uint32_t cursor_ = 0;
    bool noShrink_ = false;
    bool external_ = false;
    bool readMode_ = true;
};

} // namespace multicommon
