#pragma once
// Bit streams: fields written most significant bit first into whole 4-byte
// groups, numbers coded through the prefix code tables.
#include <cstdint>
#include <cstring>

#include "CodeTables.h"
#include "OutputBuffer.h"
#include "PackBuffer.h"
#include "PackedInt.h"

namespace multicommon {

class COutputBitStream {
public:
    explicit COutputBitStream(OutputBuffer& target);
    virtual ~COutputBitStream();

    int PutBits(uint32_t value, int n);
    void PutBit(bool flag) { PutBits(flag ? 1u : 0u, 1); }
    // First entry accepting `value`; rewrites value to the data field.
    static const CodeEntry* FindCode(uint32_t& value, const CodeEntry* table, int count);
    int WriteCode(uint32_t value, const CodeEntry* table, int count, const int32_t* base = nullptr,
                  bool reverse = false);
    int WriteCode(uint32_t value, CodeTable t, const int32_t* base = nullptr, bool reverse = false) {
        return WriteCode(value, t.entries, t.count, base, reverse);
    }
    int WritePacked(PackedInt64 packed, const CodeEntry* table, int count,
                    const PackedInt64* basePacked = nullptr);
    int WritePacked(PackedInt64 packed, CodeTable t, const PackedInt64* basePacked = nullptr) {
        return WritePacked(packed, t.entries, t.count, basePacked);
    }
    // 64-bit value through the packed form, optionally against a base.
    int WritePacked64(int64_t value, CodeTable t, const int64_t* base = nullptr);
    void WriteSigned(int32_t value, const int32_t* base = nullptr);

    int Position() const { return position_; }
    // Set once a value could not be written (its table cannot hold it).
    bool Failed() const { return failed_; }
    void MarkFailed() { failed_ = true; }

private:
    OutputBuffer* target_;
    int32_t freeBits_ = 0;
    uint32_t start_;
    int32_t position_ = 0;
    bool failed_ = false;
};

bool WriteTime(COutputBitStream& s, uint32_t time, const uint32_t* base);
bool WriteDate(COutputBitStream& s, uint32_t date, const uint32_t* base);

class CBitStream {
public:
    // ZeroFill: reads past the end give 0 bits. Strict: they throw kShortRead,
    // as does a code that matches no entry, so hostile input always ends.
    enum class Mode { ZeroFill, Strict };

    explicit CBitStream(CPackBuffer& source, Mode mode = Mode::ZeroFill);
    virtual ~CBitStream();

    // Read inline, taking the next group when needed; a look-ahead past the
    // taken groups and a short read go through the out-of-line path.
    [[gnu::always_inline]] uint32_t GetBits(int n, bool consume = true) {
        if (n < 1 || n > 32) return 0;
        if (taken_ < n) {
            if (!consume || !source_->TrySkipWord()) return GetBitsSlow(n, consume);
            taken_ += 32;
        }
        const uint32_t v = Peek(n);
        if (consume) {
            position_ += n;
            taken_ -= n;
        }
        return v;
    }
    // 64 raw bits, high half first.
    uint64_t GetBits64() {
        if (Claim(64)) return Take64();
        const uint64_t hi = GetBits(32);
        return (hi << 32) | GetBits(32);
    }
    // Takes the groups the next `bits` bits run into, exactly as reading them
    // field by field would, so a run of fixed-width fields is bounds-checked
    // once. False, with nothing changed, when the data ends sooner: the
    // caller then reads field by field and fails where that would.
    bool Claim(uint32_t bits) {
        if (uint32_t(taken_) >= bits) return true;
        const uint32_t words = (bits - uint32_t(taken_) + 31) / 32;
        if (bits > (1u << 24) || !source_->TrySkipWords(words)) return false;
        taken_ += int32_t(32 * words);
        return true;
    }
    // Unchecked reads of bits already claimed (1 <= n <= 32).
    [[gnu::always_inline]] uint32_t Take(int n) {
        const uint32_t v = Peek(n);
        position_ += n;
        taken_ -= n;
        return v;
    }
    uint64_t Take64() {
        const uint64_t at = uint64_t(start_) + uint32_t(position_) / 8;
        if (at + 9 > source_->Length()) {
            const uint64_t hi = Take(32);
            return (hi << 32) | Take(32);
        }
        // Nine bytes hold any 64 bits: one load and the ninth byte.
        const uint8_t* p = source_->Data() + at;
        uint64_t word;
        std::memcpy(&word, p, 8);
        const int sh = position_ % 8;
        word = __builtin_bswap64(word) << sh;
        if (sh) word |= uint64_t(p[8]) >> (8 - sh);
        position_ += 64;
        taken_ -= 64;
        return word;
    }
    uint32_t ReadBits(int n, bool consume) { return GetBits(n, consume); }
    bool GetBit() { return GetBits(1, true) != 0; }

    // With 16 bits already taken the prefix is looked up inline; near a
    // group boundary or the end the out-of-line path takes over.
    const CodeEntry* ReadCode(int32_t& value, int& bits, const CodeEntry* table, int count) {
        if (!table) return ReadCodeSlow(value, bits, table, count);
        // Fewer than 16 bits taken: a whole group more still gives 16 bits
        // to look at, and it is taken only when the prefix runs into it.
        if (taken_ < 16 && source_->Remaining() < 4) return ReadCodeSlow(value, bits, table, count);
        const uint32_t look = Peek(16);
        for (int i = 0; i < count; ++i) {
            const CodeEntry& e = table[i];
            if (e.code != (look >> (16 - e.length))) continue;
            if (taken_ < e.length) {
                source_->TrySkipWord();
                taken_ += 32;
            }
            position_ += e.length;
            taken_ -= e.length;
            const uint32_t f = e.dataBits > 0 ? GetBits(e.dataBits, true) : 0;
            value = static_cast<int32_t>(DecodeKind(e, f));
            bits = e.length + e.dataBits;
            return &e;
        }
        return ReadCodeSlow(value, bits, table, count);
    }
    // Value of data field f under entry e.
    static uint32_t DecodeKind(const CodeEntry& e, uint32_t f) {
        switch (e.kind) {
        case 'C': return e.value;
        case 'D': return f + e.value;
        case 'H': return (f + e.value) * 100u;
        case 'I': return SignedValue(f, e.value, e.dataBits);
        case 'h': return SignedValue(f, e.value, e.dataBits) * 100u;
        case 'O': return f;
        default: return 0;
        }
    }
    const CodeEntry* DecodeValue(int32_t& value, uint8_t& bits, const CodeEntry* table, int count) {
        int b = 0;
        const CodeEntry* e = ReadCode(value, b, table, count);
        bits = static_cast<uint8_t>(b);
        return e;
    }
    // Relative form: base + value (base - value when reverse) unless escaped.
    const CodeEntry* ReadCodeRel(int32_t& value, const CodeEntry* table, int count,
                                 const int32_t* base = nullptr, bool reverse = false) {
        int bits;
        const CodeEntry* e = ReadCode(value, bits, table, count);
        if (e && e->kind != 'O' && base)
            value = static_cast<int32_t>(reverse ? uint32_t(*base) - uint32_t(value)
                                                 : uint32_t(*base) + uint32_t(value));
        return e;
    }
    int32_t ReadValue(CodeTable t, const int32_t* base = nullptr, bool reverse = false) {
        int32_t v;
        ReadCodeRel(v, t.entries, t.count, base, reverse);
        return v;
    }
    int ReadPacked(PackedInt64& packed, const CodeEntry* table, int count,
                   const PackedInt64* basePacked = nullptr) {
        packed = 0;
        int32_t y;
        int bits;
        const CodeEntry* e = ReadCode(y, bits, table, count);
        if (!e) return 0;
        if (e->kind == 'O') {
            packed = static_cast<uint32_t>(y);
        } else {
            int64_t v = y;
            if (basePacked) v += UnpackInt64(*basePacked);
            PackInt64(packed, v);
        }
        return bits;
    }
    int ReadPacked64(int64_t& value, const CodeEntry* table, int count, const int64_t* base = nullptr);
    int64_t ReadPacked64(CodeTable t, const int64_t* base = nullptr) {
        int64_t v;
        ReadPacked64(v, t.entries, t.count, base);
        return v;
    }
    // For compact-integer classes that expose GetRawData / SetRawData over
    // the packed word.
    template <class Big>
    int DecodeBigInt(Big& out, const CodeEntry* table, int count, const Big* base) {
        PackedInt64 raw = 0, b = 0;
        if (base) b = static_cast<PackedInt64>(base->GetRawData());
        int bits = ReadPacked(raw, table, count, base ? &b : nullptr);
        out.SetRawData(static_cast<int32_t>(raw));
        return bits;
    }
    int32_t ReadSigned(const int32_t* base = nullptr);

    int Position() const { return position_; }
    // Bits that can still be consumed: claimed ones plus the unread bytes.
    uint64_t BitsLeft() const { return uint64_t(taken_) + 8ull * source_->Remaining(); }
    bool Strict() const { return mode_ == Mode::Strict; }

private:
    static uint32_t SignedValue(uint32_t f, uint32_t v, int b) {
        if (b == 0) return v;
        if (((f >> (b - 1)) & 1u) == 0) return f + v;
        return static_cast<uint32_t>(int64_t(f) - (int64_t(1) << b) - int64_t(v));
    }
    const CodeEntry* ReadCodeSlow(int32_t& value, int& bits, const CodeEntry* table, int count);
    uint32_t GetBitsSlow(int n, bool consume);
    [[gnu::always_inline]] uint32_t Peek(int n) const {
        const uint8_t* data = source_->Data();
        const uint64_t len = source_->Length();
        const uint64_t at = uint64_t(start_) + uint32_t(position_) / 8;
        if (at + 8 > len) return PeekNearEnd(n);
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        word = __builtin_bswap64(word);  // the stream runs most significant byte first
        return static_cast<uint32_t>((word << (position_ % 8)) >> (64 - n));
    }
    uint32_t PeekNearEnd(int n) const;
    const CodeEntry* NoEntry(int32_t& value, int& bits);

    CPackBuffer* source_;
    uint32_t start_;
    int32_t position_ = 0;
    int32_t taken_ = 0;
    Mode mode_;
};

bool ReadTime(CBitStream& s, uint32_t& time, const uint32_t* base);
bool ReadDate(CBitStream& s, uint32_t& date, const uint32_t* base);

// 16 packed values, element i against base[i] when a base is given.
void ReadPackedArray16(CBitStream& s, PackedInt64 (&packed)[16], const CodeEntry* table, int count,
                       const PackedInt64* basePacked);

} // namespace multicommon
