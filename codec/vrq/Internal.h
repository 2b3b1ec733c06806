#pragma once
// Shared helpers of the list decoders (internal).
#include <cstdint>
#include <cstring>
#include <vector>

#include "BigInt.h"
#include "BitStream.h"
#include "Codebooks.h"
#include "PackBuffer.h"

namespace vrq {

using multicommon::CBitStream;
using multicommon::CPackBuffer;

inline uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}
inline uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline void StoreU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

// A decoded record kept as its wire bytes; fields are reached by offset.
template <size_t N>
struct RawItem {
    static constexpr size_t kSize = N;
    uint8_t b[N];

    uint32_t U32(size_t off) const { return LoadU32(b + off); }
    int32_t I32(size_t off) const { return int32_t(U32(off)); }
    void Set32(size_t off, uint32_t v) { StoreU32(b + off, v); }
    uint32_t Key() const { return U32(0); }
    long long Big(size_t off) const { return CBigInt::Decode(U32(off)); }
};

// Value reads of the coders, over the shared bit stream.
class BitReader {
public:
    explicit BitReader(CBitStream& s) : s_(s) {}

    bool Bit() { return s_.GetBits(1, true) != 0; }
    uint32_t Raw(int n) { return s_.GetBits(n, true); }
    // The decoded number; `escaped` tells whether the raw escape was taken.
    // No matching entry gives 0.
    int32_t Value(CodeTable t, bool* escaped = nullptr) {
        int32_t v = 0;
        uint8_t bits = 0;
        const CodeEntry* e = s_.DecodeValue(v, bits, t.entries, t.count);
        if (escaped) *escaped = e && e->kind == 'O';
        return v;
    }
    // base + decoded number, unless the escape gives the value itself.
    int32_t Diff(CodeTable t, int32_t base) {
        bool esc = false;
        const int32_t v = Value(t, &esc);
        return esc ? v : int32_t(uint32_t(base) + uint32_t(v));
    }
    // base - decoded number, unless escaped.
    int32_t DiffDown(CodeTable t, int32_t base) {
        bool esc = false;
        const int32_t v = Value(t, &esc);
        return esc ? v : int32_t(uint32_t(base) - uint32_t(v));
    }
    // Compact integer raw word, with a base raw word or none.
    uint32_t Big(CodeTable t, const uint32_t* base) {
        multicommon::PackedInt64 out = 0;
        s_.ReadPacked(out, t.entries, t.count, base);
        return out;
    }
    uint32_t BigBase(CodeTable t, uint32_t base) { return Big(t, &base); }
    uint32_t BigAbs(CodeTable t) { return Big(t, nullptr); }
    // Bits a count may still stand for; every record costs at least one.
    uint64_t BitsLeft() const { return s_.BitsLeft(); }
    // A count read from the stream that cannot be backed by its bits.
    void CheckCount(uint64_t n) const {
        if (n > BitsLeft()) throw CVrqException(3, "count exceeds packet");
    }

private:
    CBitStream& s_;
};

// Upper bound of a decompressed body; a block that would expand beyond it
// is refused as undecodable.
inline constexpr size_t kMaxUnpacked = size_t(64) << 20;

// Decompresses an LZMA block (5 property bytes, a stream with end marker) of
// at most `cap` bytes. False for a null block or size 0; throws CVrqException
// otherwise.
bool UncompressLzmaBlock(const uint8_t* block, int size, std::vector<uint8_t>& out, size_t cap = kMaxUnpacked);

// The body of a list packet (compression flag, then an LZMA block or the
// plain body). Returns false when the LZMA stage returned false; `empty`
// tells whether it gave no bytes. The buffer reads the body from 0.
struct Body {
    std::vector<uint8_t> unpacked;
    CPackBuffer buf;
    bool empty = false;
};
bool TakeBody(const char* packet, int length, Body& body);

} // namespace vrq
