#include "BitStream.h"

#include <cstring>

namespace multicommon {

namespace {

uint64_t Pow2(int b) { return uint64_t(1) << b; }

// Signed offset rule shared by 'I' and 'h': x is the (signed) value to code.
bool AcceptSigned(int64_t x, uint32_t v, int b, uint32_t& field) {
    if (b <= 0) return false;
    if (x >= 0) {
        uint32_t d = static_cast<uint32_t>(x) - v;
        if (d >= Pow2(b - 1)) return false;
        field = d;
        return true;
    }
    int64_t d = x + int64_t(v);
    if (d < -int64_t(Pow2(b - 1)) || d > -1) return false;
    field = static_cast<uint32_t>(static_cast<uint64_t>(d) & (Pow2(b) - 1));
    return true;
}

} // namespace

// ---------------------------------------------------------------- writer

COutputBitStream::COutputBitStream(OutputBuffer& target) : target_(&target), start_(target.Length()) {}
COutputBitStream::~COutputBitStream() = default;

int COutputBitStream::PutBits(uint32_t value, int n) {
    if (n < 1 || n > 32) return 0;
    if (freeBits_ < n) {
        uint32_t len = target_->Length();
        target_->EnsureCapacity(len + 4);
        std::memset(target_->At(len), 0, 4);
        target_->Advance(4);
        freeBits_ += 32;
    }
    uint32_t v = n == 32 ? value : (value << (32 - n));
    uint8_t* p = target_->At(start_ + uint32_t(position_) / 8);
    int k = position_ % 8;
    int rest = n;
    if (k > 0) {
        *p = static_cast<uint8_t>((*p & (0xFF00u >> k)) | (v >> (24 + k)));
        int used = 8 - k;
        v = used < 32 ? v << used : 0;
        rest -= used;
        ++p;
    }
    while (rest > 0) {
        *p++ = static_cast<uint8_t>(v >> 24);
        v <<= 8;
        rest -= 8;
    }
    position_ += n;
    freeBits_ -= n;
    return n;
}

const CodeEntry* COutputBitStream::FindCode(uint32_t& value, const CodeEntry* table, int count) {
    if (!table) return nullptr;
    for (int i = 0; i < count; ++i) {
        const CodeEntry& e = table[i];
        const int b = e.dataBits;
        uint32_t field = 0;
        bool ok = false;
        switch (e.kind) {
        case 'C': ok = value == e.value; break;
        case 'D': field = value - e.value; ok = field < Pow2(b); break;
        case 'H':
            if (value % 100 == 0) {
                field = value / 100 - e.value;
                ok = field < Pow2(b);
            }
            break;
        case 'I': ok = AcceptSigned(static_cast<int32_t>(value), e.value, b, field); break;
        case 'h': {
            int32_t x = static_cast<int32_t>(value);
            if (x % 100 == 0) {
                int64_t q = x / 100;
                ok = AcceptSigned(q, e.value, b, field);
            }
            break;
        }
        case 'O': field = value; ok = true; break;
        default: break;
        }
        if (ok) {
            value = field;
            return &e;
        }
    }
    return nullptr;
}

int COutputBitStream::WriteCode(uint32_t value, const CodeEntry* table, int count, const int32_t* base,
                                bool reverse) {
    uint32_t d = value;
    if (base) d = reverse ? uint32_t(*base) - value : value - uint32_t(*base);
    const CodeEntry* e = FindCode(d, table, count);
    if (!e) {
        failed_ = true;
        return 0;
    }
    if (e->kind == 'O') {
        if (e->dataBits == 0 || (e->dataBits < 32 && (value >> e->dataBits) != 0)) {
            failed_ = true;
            return 0;
        }
        d = value;
    }
    PutBits(e->code, e->length);
    if (e->dataBits > 0) PutBits(d, e->dataBits);
    return e->length + e->dataBits;
}

int COutputBitStream::WritePacked(PackedInt64 packed, const CodeEntry* table, int count,
                                  const PackedInt64* basePacked) {
    int64_t v = UnpackInt64(packed);
    if (basePacked) v -= UnpackInt64(*basePacked);
    const CodeEntry* e = nullptr;
    uint32_t d = 0;
    if (v >= kPackedMinExact && v <= kPackedMaxExact) {
        d = static_cast<uint32_t>(static_cast<int32_t>(v));
        e = FindCode(d, table, count);
    } else if (table) {
        for (int i = 0; i < count && !e; ++i)
            if (table[i].kind == 'O') e = &table[i];
    }
    if (!e) {
        failed_ = true;
        return 0;
    }
    if (e->kind == 'O') {
        if (e->dataBits != 32) {
            failed_ = true;
            return 0;
        }
        d = packed;
    }
    PutBits(e->code, e->length);
    if (e->dataBits > 0) PutBits(d, e->dataBits);
    return e->length + e->dataBits;
}

int COutputBitStream::WritePacked64(int64_t value, CodeTable t, const int64_t* base) {
    PackedInt64 b = base ? PackInt64(*base) : 0;
    return WritePacked(PackInt64(value), t.entries, t.count, base ? &b : nullptr);
}

void COutputBitStream::WriteSigned(int32_t value, const int32_t* base) {
    PutBit(value > 0);
    if (value > 0) {
        WriteCode(uint32_t(value), kCodeTable19, 6, base, false);
    } else {
        uint32_t m = 0u - uint32_t(value);
        int32_t nb = base ? int32_t(0u - uint32_t(*base)) : 0;
        WriteCode(m, kCodeTable19, 6, base ? &nb : nullptr, false);
    }
}

bool WriteTime(COutputBitStream& s, uint32_t time, const uint32_t* base) {
    s.PutBit(base != nullptr);
    uint32_t sec = HhmmssToSeconds(time);
    if (base) {
        int32_t b = int32_t(HhmmssToSeconds(*base));
        s.WriteCode(sec, kCodeTable18, &b);
    } else {
        s.WriteCode(sec, kCodeTable18);
    }
    return true;
}

bool WriteDate(COutputBitStream& s, uint32_t date, const uint32_t* base) {
    s.PutBit(base != nullptr);
    if (base) {
        int32_t b = int32_t(*base % 1000000);
        s.WriteCode(date % 1000000, kCodeTable18, &b);
    } else {
        s.WriteCode(date % 1000000, kCodeTable18);
    }
    return true;
}

// ---------------------------------------------------------------- reader

CBitStream::CBitStream(CPackBuffer& source, Mode mode)
    : source_(&source), start_(source.Cursor()), mode_(mode) {}
CBitStream::~CBitStream() = default;

uint32_t CBitStream::PeekNearEnd(int n) const {
    const uint8_t* data = source_->Data();
    const uint64_t len = source_->Length();
    const uint64_t at = uint64_t(start_) + uint32_t(position_) / 8;
    uint64_t word = 0;
    for (uint64_t i = 0; i < 8; ++i) word = (word << 8) | (at + i < len ? data[at + i] : 0u);
    return static_cast<uint32_t>((word << (position_ % 8)) >> (64 - n));
}

uint32_t CBitStream::GetBitsSlow(int n, bool consume) {
    if (n < 1 || n > 32) return 0;
    if (taken_ < n) {
        if (consume) {
            if (!source_->TrySkipWord()) {
                if (mode_ == Mode::Strict) throw kShortRead;
                return 0;
            }
            taken_ += 32;
        } else if (source_->Remaining() == 0) {
            return 0;
        }
    }
    uint32_t v = Peek(n);
    if (consume) {
        position_ += n;
        taken_ -= n;
    }
    return v;
}

const CodeEntry* CBitStream::NoEntry(int32_t& value, int& bits) {
    value = 0;
    bits = 0;
    if (mode_ == Mode::Strict) throw kShortRead;
    return nullptr;
}

const CodeEntry* CBitStream::ReadCodeSlow(int32_t& value, int& bits, const CodeEntry* table, int count) {
    value = 0;
    bits = 0;
    if (!table || count <= 0) return NoEntry(value, bits);
    uint64_t avail = uint64_t(taken_);
    if (taken_ < 16) avail += 8ull * source_->Remaining();
    if (avail == 0) return NoEntry(value, bits);
    const int w = avail < 16 ? int(avail) : 16;
    const uint32_t look = Peek(w);
    const CodeEntry* e = nullptr;
    for (int i = 0; i < count; ++i) {
        if (table[i].length <= w && table[i].code == (look >> (w - table[i].length))) {
            e = &table[i];
            break;
        }
    }
    if (!e) return NoEntry(value, bits);
    if (taken_ < e->length) {
        source_->SkipWord();  // the prefix runs into a group not yet taken
        taken_ += 32;
    }
    position_ += e->length;
    taken_ -= e->length;
    uint32_t f = e->dataBits > 0 ? GetBits(e->dataBits, true) : 0;
    value = static_cast<int32_t>(DecodeKind(*e, f));
    bits = e->length + e->dataBits;
    return e;
}

int CBitStream::ReadPacked64(int64_t& value, const CodeEntry* table, int count, const int64_t* base) {
    PackedInt64 b = base ? PackInt64(*base) : 0, p;
    int bits = ReadPacked(p, table, count, base ? &b : nullptr);
    value = UnpackInt64(p);
    return bits;
}

int32_t CBitStream::ReadSigned(const int32_t* base) {
    bool positive = GetBit();
    int32_t y;
    int bits;
    const CodeEntry* e = ReadCode(y, bits, kCodeTable19, 6);
    bool relative = base && e && e->kind != 'O';
    if (positive) return relative ? int32_t(uint32_t(y) + uint32_t(*base)) : y;
    return relative ? int32_t(uint32_t(*base) - uint32_t(y)) : int32_t(0u - uint32_t(y));
}

bool ReadTime(CBitStream& s, uint32_t& time, const uint32_t* base) {
    bool rel = s.GetBit();
    int32_t y;
    int bits;
    const CodeEntry* e = s.ReadCode(y, bits, kCodeTable18, 5);
    uint32_t sec = uint32_t(y);
    if (rel && e && e->kind != 'O') sec += HhmmssToSeconds(base ? *base : 0);
    time = SecondsToHhmmss(sec);
    return true;
}

bool ReadDate(CBitStream& s, uint32_t& date, const uint32_t* base) {
    bool rel = s.GetBit();
    int32_t y;
    int bits;
    const CodeEntry* e = s.ReadCode(y, bits, kCodeTable18, 5);
    uint32_t d = uint32_t(y) + 20000000u;
    if (rel && e && e->kind != 'O') d += (base ? *base : 0) % 1000000;
    date = d;
    return true;
}

void ReadPackedArray16(CBitStream& s, PackedInt64 (&packed)[16], const CodeEntry* table, int count,
                       const PackedInt64* basePacked) {
    for (int i = 0; i < 16; ++i) s.ReadPacked(packed[i], table, count, basePacked ? &basePacked[i] : nullptr);
}

} // namespace multicommon
