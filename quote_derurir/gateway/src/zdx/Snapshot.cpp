// Snapshot quote bodies (full and against a base), the ten-level per-level
// tail, and the extension field block behind the stream.
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "Coders.h"
#include "Comparators.h"
#include "FieldCoders.h"

namespace domestic_derurir {

using namespace multicommon;
using namespace fields;

namespace {


void Raw64(COutputBitStream& s, int64_t v) {
    s.PutBits(uint32_t(uint64_t(v) >> 32), 32);
    s.PutBits(uint32_t(v), 32);
}
int64_t Raw64(CBitStream& s) { return int64_t(s.GetBits64()); }
void RawDouble(COutputBitStream& s, double d) { Raw64(s, std::bit_cast<int64_t>(d)); }
double RawDouble(CBitStream& s) { return std::bit_cast<double>(Raw64(s)); }

bool DoubleBitsDiffer(int64_t a, int64_t b) { return !(std::bit_cast<double>(a) == std::bit_cast<double>(b)); }

// Change bit, then the 64 raw bits; `differs` decides the bit.
void Changed64(COutputBitStream& s, int64_t v, bool differs) {
    s.PutBit(differs);
    if (differs) Raw64(s, v);
}
void Changed64(CBitStream& s, int64_t& v) {
    if (s.GetBit()) v = Raw64(s);
}
void ChangedDouble(COutputBitStream& s, double v, double b) {
    const bool differs = !(v == b);
    s.PutBit(differs);
    if (differs) RawDouble(s, v);
}
void ChangedDouble(CBitStream& s, double& v) {
    if (s.GetBit()) v = RawDouble(s);
}

// int64 counts: raw when wide, else packed.
void Big(COutputBitStream& s, int64_t v, bool wide, CodeTable t) {
    if (wide) Raw64(s, v);
    else s.WritePacked(PackInt64(v), t);
}
int64_t Big(CBitStream& s, bool wide, CodeTable t) {
    if (wide) return Raw64(s);
    PackedInt64 p;
    s.ReadPacked(p, t.entries, t.count);
    return UnpackInt64(p);
}
// Against a base: wide values with a change bit, packed ones with a change
// bit on the packed words.
void BigDiff(COutputBitStream& s, int64_t v, int64_t b, bool wide, CodeTable t) {
    if (wide) return Changed64(s, v, v != b);
    const PackedInt64 pv = PackInt64(v), pb = PackInt64(b);
    const bool differs = !PackedEquals(pv, pb);
    s.PutBit(differs);
    if (differs) s.WritePacked(pv, t, &pb);
}
void BigDiff(CBitStream& s, int64_t& v, int64_t b, bool wide, CodeTable t) {
    v = b;
    if (!s.GetBit()) return;
    if (wide) {
        v = Raw64(s);
        return;
    }
    const PackedInt64 pb = PackInt64(b);
    PackedInt64 p;
    s.ReadPacked(p, t.entries, t.count, &pb);
    v = UnpackInt64(p);
}

// Steps 4 to 14, 26 and 27 and 31 carry no change bits; shared by both forms.
void WriteInfo(COutputBitStream& s, const CStdCacheQt& r, uint16_t v) {
    if (v < 501) {
        s.PutBits(r.byInfo2, 2);
    } else {
        s.PutBits(r.byInfo2, 8);
        s.PutBits(r.wInfo1, 16);
    }
    if (v >= 513) s.PutBits(r.byInfo3, 8);
}
// Raw field readers for the fixed-width runs, n up to 32 bits or 64.
struct Checked {
    CBitStream& s;
    uint64_t operator()(int n) const { return n == 64 ? s.GetBits64() : s.GetBits(n); }
};
// Only after a Claim of the whole run.
struct Claimed {
    CBitStream& s;
    uint64_t operator()(int n) const { return n == 64 ? s.Take64() : s.Take(n); }
};
template <class Get>
void ReadInfoWith(Get&& get, CStdCacheQt& r, uint16_t v) {
    if (v < 501) {
        r.byInfo2 = uint8_t(get(2));
    } else {
        r.byInfo2 = uint8_t(get(8));
        r.wInfo1 = uint16_t(get(16));
    }
    if (v >= 513) r.byInfo3 = uint8_t(get(8));
}
void ReadInfo(CBitStream& s, CStdCacheQt& r, uint16_t v) {
    ReadInfoWith(Checked{s}, r, v);
}
uint32_t InfoBits(uint16_t v) { return (v < 501 ? 2 : 24) + (v >= 513 ? 8 : 0); }

void WriteLate(COutputBitStream& s, const CStdCacheQt& r, uint16_t v) {
    if (v >= 507) s.PutBits(r.byKind, 8);
    if (v >= 510) s.PutBits(r.byInfo5, 8);
    if (v >= 511) {
        s.PutBits(r.wInfo6, 16);
        s.PutBits(r.wInfo7, 16);
        s.PutBits(r.wInfo8, 16);
        for (int64_t x : r.llRawE) Raw64(s, x);
        for (double d : r.llRawC) RawDouble(s, d);
        s.PutBits(r.wInfo4, 16);
    }
}
template <class Get>
void ReadLateWith(Get&& get, CStdCacheQt& r, uint16_t v) {
    if (v >= 507) r.byKind = uint8_t(get(8));
    if (v >= 510) r.byInfo5 = uint8_t(get(8));
    if (v >= 511) {
        r.wInfo6 = uint16_t(get(16));
        r.wInfo7 = uint16_t(get(16));
        r.wInfo8 = uint16_t(get(16));
        for (int64_t& x : r.llRawE) x = int64_t(get(64));
        for (double& d : r.llRawC) d = std::bit_cast<double>(get(64));
        r.wInfo4 = uint16_t(get(16));
    }
}
uint32_t LateBits(uint16_t v) {
    uint32_t n = 0;
    if (v >= 507) n += 8;
    if (v >= 510) n += 8;
    if (v >= 511) n += 64 + 64 * uint32_t(std::size(CStdCacheQt{}.llRawE) + std::size(CStdCacheQt{}.llRawC));
    return n;
}
// The late fields are all fixed-width: one bounds check for the run.
void ReadLate(CBitStream& s, CStdCacheQt& r, uint16_t v) {
    if (s.Claim(LateBits(v))) ReadLateWith(Claimed{s}, r, v);
    else ReadLateWith(Checked{s}, r, v);
}

void WriteStateAndNum6(COutputBitStream& s, const CStdCacheQt& r, bool wide) {
    s.PutBits(uint32_t(r.chState + 1) & 3u, 2);
    const bool neg = r.llNum6 <= 0;
    s.PutBit(neg);
    Big(s, neg ? int64_t(0 - uint64_t(r.llNum6)) : r.llNum6, wide, kCodeTable26);
}
void ReadStateAndNum6(CBitStream& s, CStdCacheQt& r, bool wide) {
    r.chState = int8_t(int(s.GetBits(2)) - 1);
    const bool neg = s.GetBit();
    const int64_t m = Big(s, wide, kCodeTable26);
    r.llNum6 = neg ? int64_t(0 - uint64_t(m)) : m;
}

const double* RawB(const CStdCacheQt& r, int i) {
    const double* f[] = {&r.llRawB1, &r.llRawB2, &r.dRawB3, &r.dRawB4, &r.dRawB5, &r.dRawB6};
    return f[i];
}
double* RawB(CStdCacheQt& r, int i) { return const_cast<double*>(RawB(static_cast<const CStdCacheQt&>(r), i)); }

} // namespace

void WriteQuoteFull(COutputBitStream& s, const CStdCacheQt& r, int levels, uint16_t v) {
    s.PutBits(U(r.nDate), 26);
    s.PutBits(U(r.nDate2), 26);
    s.PutBits(U(r.nTime), 18);
    WriteInfo(s, r, v);
    if (v >= 503) {
        s.PutBits(r.wMarket, 16);
        s.PutBits(U(r.nNum11) & 0xFFFF, 16);
    }
    const bool wide = v >= 504 && r.byWide;
    if (v >= 504) s.PutBit(wide);
    if (v >= 505) {
        for (int64_t x : r.llRawD) Raw64(s, x);
        for (int64_t x : r.llRawA) Raw64(s, x);
    }
    if (v >= 506) {
        for (int i = 0; i < 6; ++i) RawDouble(s, *RawB(r, i));
        s.WriteCode(U(r.nPriceC[0]), kCodeTable30);
        for (int i = 1; i < 5; ++i) s.WriteCode(U(r.nPriceC[i]), kCodeTable11, &r.nPriceC[0]);
    }
    WriteLate(s, r, v);
    s.WriteCode(U(r.nRefPrice), kCodeTable30);
    s.WriteCode(U(r.nOpen), kCodeTable11, &r.nRefPrice);
    s.WriteCode(U(r.nHigh), kCodeTable08, &r.nOpen);
    s.WriteCode(U(r.nLow), kCodeTable08, &r.nOpen, true);
    s.WriteCode(U(r.nLast), kCodeTable08, &r.nLow);
    Big(s, r.llNum1, wide, kCodeTable15);
    Big(s, r.llNum2, wide, kCodeTable24);
    Big(s, r.llNum3, wide, kCodeTable12);
    WriteBookFull(s, r, levels, v);
    Big(s, r.llNum4, wide, kCodeTable15);
    Big(s, r.llNum5, wide, kCodeTable26);
    WriteStateAndNum6(s, r, wide);
    Big(s, r.llNum7, wide, kCodeTable15);
    Big(s, r.llNum8, wide, kCodeTable15);
    s.WriteCode(U(r.nPriceA), kCodeTable30);
    for (int32_t p : r.nPriceB) s.WriteCode(U(p), kCodeTable30);
    if (v >= 162) {
        s.WritePacked(r.pkNum9, kCodeTable18);
        s.WritePacked(r.pkNum10, kCodeTable18);
    }
}

namespace {

template <class Get>
void ReadFullHeadWith(Get&& get, CStdCacheQt& r, uint16_t v) {
    r.nDate = int32_t(get(26));
    r.nDate2 = int32_t(get(26));
    r.nTime = int32_t(get(18));
    ReadInfoWith(get, r, v);
    if (v >= 503) {
        r.wMarket = uint16_t(get(16));
        r.nNum11 = int32_t(get(16));
    }
    r.byWide = v >= 504 && get(1) != 0;
    if (v >= 505) {
        for (int64_t& x : r.llRawD) x = int64_t(get(64));
        for (int64_t& x : r.llRawA) x = int64_t(get(64));
    }
    if (v >= 506)
        for (int i = 0; i < 6; ++i) *RawB(r, i) = std::bit_cast<double>(get(64));
}
uint32_t FullHeadBits(uint16_t v) {
    uint32_t n = 26 + 26 + 18 + InfoBits(v) + (v >= 503 ? 32 : 0) + (v >= 504 ? 1 : 0);
    if (v >= 505) n += 64 * uint32_t(std::size(CStdCacheQt{}.llRawD) + std::size(CStdCacheQt{}.llRawA));
    if (v >= 506) n += 64 * 6;
    return n;
}

} // namespace

void ReadQuoteFull(CBitStream& s, CStdCacheQt& r, int levels, uint16_t v) {
    // The head up to the raw blocks is fixed-width: one bounds check for it.
    if (s.Claim(FullHeadBits(v))) ReadFullHeadWith(Claimed{s}, r, v);
    else ReadFullHeadWith(Checked{s}, r, v);
    const bool wide = r.byWide;
    if (v >= 506) {
        r.nPriceC[0] = s.ReadValue(kCodeTable30);
        for (int i = 1; i < 5; ++i) r.nPriceC[i] = s.ReadValue(kCodeTable11, &r.nPriceC[0]);
    }
    ReadLate(s, r, v);
    r.nRefPrice = s.ReadValue(kCodeTable30);
    r.nOpen = s.ReadValue(kCodeTable11, &r.nRefPrice);
    r.nHigh = s.ReadValue(kCodeTable08, &r.nOpen);
    r.nLow = s.ReadValue(kCodeTable08, &r.nOpen, true);
    r.nLast = s.ReadValue(kCodeTable08, &r.nLow);
    r.llNum1 = Big(s, wide, kCodeTable15);
    r.llNum2 = Big(s, wide, kCodeTable24);
    r.llNum3 = Big(s, wide, kCodeTable12);
    ReadBookFull(s, r, levels, v);
    r.llNum4 = Big(s, wide, kCodeTable15);
    r.llNum5 = Big(s, wide, kCodeTable26);
    ReadStateAndNum6(s, r, wide);
    r.llNum7 = Big(s, wide, kCodeTable15);
    r.llNum8 = Big(s, wide, kCodeTable15);
    r.nPriceA = s.ReadValue(kCodeTable30);
    for (int32_t& p : r.nPriceB) p = s.ReadValue(kCodeTable30);
    if (v >= 162) {
        s.ReadPacked(r.pkNum9, kCodeTable18, 5);
        s.ReadPacked(r.pkNum10, kCodeTable18, 5);
    }
}

void WriteQuoteDiff(COutputBitStream& s, const CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v) {
    ChangedRaw(s, U(r.nDate), U(b.nDate), 26);
    ChangedRaw(s, U(r.nDate2), U(b.nDate2), 26);
    s.WriteCode(U(SecondsBetween(U(b.nTime), U(r.nTime))), kCodeTable09);
    WriteInfo(s, r, v);
    if (v >= 503) {
        ChangedRaw(s, r.wMarket, b.wMarket, 16);
        s.PutBits(U(r.nNum11) & 0xFFFF, 16);
    }
    const bool wide = v >= 504 && r.byWide;
    if (v >= 504) s.PutBit(wide);
    if (v >= 505) {
        for (int i = 0; i < 4; ++i)
            Changed64(s, r.llRawD[i], i == 3 ? DoubleBitsDiffer(r.llRawD[i], b.llRawD[i]) : r.llRawD[i] != b.llRawD[i]);
        for (int i = 0; i < 4; ++i)
            Changed64(s, r.llRawA[i], i > 0 ? DoubleBitsDiffer(r.llRawA[i], b.llRawA[i]) : r.llRawA[i] != b.llRawA[i]);
    }
    if (v >= 506) {
        for (int i = 0; i < 6; ++i) ChangedDouble(s, *RawB(r, i), *RawB(b, i));
        for (int i = 0; i < 5; ++i) ChangedRel(s, r.nPriceC[i], b.nPriceC[i], kCodeTable11);
    }
    WriteLate(s, r, v);
    ChangedRel(s, r.nRefPrice, b.nRefPrice, kCodeTable11);
    ChangedRel(s, r.nOpen, b.nOpen, kCodeTable11);
    ChangedRel(s, r.nHigh, b.nHigh, kCodeTable11);
    ChangedRel(s, r.nLow, b.nLow, kCodeTable11);
    ChangedRel(s, r.nLast, b.nLast, kCodeTable11);
    BigDiff(s, r.llNum1, b.llNum1, wide, kCodeTable06);
    BigDiff(s, r.llNum2, b.llNum2, wide, kCodeTable24);
    BigDiff(s, r.llNum3, b.llNum3, wide, kCodeTable12);
    WriteBookDiff(s, r, b, levels, v);
    BigDiff(s, r.llNum4, b.llNum4, wide, kCodeTable15);
    Big(s, r.llNum5, wide, kCodeTable26);
    WriteStateAndNum6(s, r, wide);
    BigDiff(s, r.llNum7, b.llNum7, wide, kCodeTable06);
    BigDiff(s, r.llNum8, b.llNum8, wide, kCodeTable06);
    ChangedRel(s, r.nPriceA, b.nPriceA, kCodeTable11);
    for (int i = 0; i < 4; ++i) ChangedRel(s, r.nPriceB[i], b.nPriceB[i], kCodeTable11);
    if (v >= 162) {
        s.WritePacked(r.pkNum9, kCodeTable18, &b.pkNum9);
        s.WritePacked(r.pkNum10, kCodeTable18, &b.pkNum10);
    }
}

void ReadQuoteDiff(CBitStream& s, CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v) {
    if (s.GetBit()) r.nDate = int32_t(s.GetBits(26));
    if (s.GetBit()) r.nDate2 = int32_t(s.GetBits(26));
    r.nTime = int32_t(AddSeconds(U(b.nTime), U(s.ReadValue(kCodeTable09))));
    ReadInfo(s, r, v);
    if (v >= 503) {
        if (s.GetBit()) r.wMarket = uint16_t(s.GetBits(16));
        r.nNum11 = int32_t(s.GetBits(16));
    }
    r.byWide = v >= 504 && s.GetBit();
    const bool wide = r.byWide;
    if (v >= 505) {
        for (int64_t& x : r.llRawD) Changed64(s, x);
        for (int64_t& x : r.llRawA) Changed64(s, x);
    }
    if (v >= 506) {
        for (int i = 0; i < 6; ++i) ChangedDouble(s, *RawB(r, i));
        for (int i = 0; i < 5; ++i) ChangedRel(s, r.nPriceC[i], b.nPriceC[i], kCodeTable11);
    }
    ReadLate(s, r, v);
    ChangedRel(s, r.nRefPrice, b.nRefPrice, kCodeTable11);
    ChangedRel(s, r.nOpen, b.nOpen, kCodeTable11);
    ChangedRel(s, r.nHigh, b.nHigh, kCodeTable11);
    ChangedRel(s, r.nLow, b.nLow, kCodeTable11);
    ChangedRel(s, r.nLast, b.nLast, kCodeTable11);
    BigDiff(s, r.llNum1, b.llNum1, wide, kCodeTable06);
    BigDiff(s, r.llNum2, b.llNum2, wide, kCodeTable24);
    BigDiff(s, r.llNum3, b.llNum3, wide, kCodeTable12);
    ReadBookDiff(s, r, b, levels, v);
    BigDiff(s, r.llNum4, b.llNum4, wide, kCodeTable15);
    r.llNum5 = Big(s, wide, kCodeTable26);
    ReadStateAndNum6(s, r, wide);
    BigDiff(s, r.llNum7, b.llNum7, wide, kCodeTable06);
    BigDiff(s, r.llNum8, b.llNum8, wide, kCodeTable06);
    ChangedRel(s, r.nPriceA, b.nPriceA, kCodeTable11);
    for (int i = 0; i < 4; ++i) ChangedRel(s, r.nPriceB[i], b.nPriceB[i], kCodeTable11);
    if (v >= 162) {
        s.ReadPacked(r.pkNum9, kCodeTable18, 5, &b.pkNum9);
        s.ReadPacked(r.pkNum10, kCodeTable18, 5, &b.pkNum10);
    }
}

// ------------------------------------------------------------ QtS tail

namespace {
struct TailRange {
    int from, to;  // level indices, inclusive
};
TailRange Tail(const CStdCacheQt& r) { return {10 - int(r.byBook10CountB), int(r.byBook10CountA) + 9}; }
} // namespace

int CompressQtSBody(COutputBitStream& s, const CStdCacheQtS& r, const CStdCacheQtS* base, uint16_t v) {
    s.PutBit(base == nullptr);
    if (base) WriteQuoteDiff(s, r, *base, 10, v);
    else WriteQuoteFull(s, r, 10, v);
    if (v >= 163) {
        const TailRange t = Tail(r);
        if (t.from < 0 || t.to > 19) {
            s.MarkFailed();
            return 0;
        }
        for (int i = t.from; i <= t.to; ++i) s.WriteCode(r.dwBook10Extra[i] >> 22, kCodeTable16);
    }
    return 0;
}

int UncompressQtSBody(CBitStream& s, CStdCacheQtS& r, const CStdCacheQtS* base, uint16_t v) {
    if (s.GetBit()) {
        ReadQuoteFull(s, r, 10, v);
    } else {
        if (!base) throw kShortRead;  // a difference needs a base
        ReadQuoteDiff(s, r, *base, 10, v);
    }
    if (v >= 163) {
        const TailRange t = Tail(r);
        if (t.from < 0 || t.to > 19) throw kShortRead;
        for (int i = t.from; i <= t.to; ++i) r.dwBook10Extra[i] = U(s.ReadValue(kCodeTable16));
    }
    return 0;
}

// ------------------------------------------------------------ extension block

namespace {

struct FieldRef {
    size_t offset;
    uint32_t width;
};

#define ZDX_EXT(id, field) \
    case id: return {offsetof(CStdCacheQt, field), uint32_t(sizeof(CStdCacheQt::field))}

FieldRef ExtField(uint16_t id) {
    switch (id) {
        ZDX_EXT(82, adExt82);
        ZDX_EXT(83, dExt83);
        ZDX_EXT(84, dExt84);
        ZDX_EXT(85, dExt85);
        ZDX_EXT(86, nExt86);
        ZDX_EXT(87, dExt87);
        ZDX_EXT(88, dExt88);
        ZDX_EXT(89, dExt89);
        ZDX_EXT(90, dExt90);
        ZDX_EXT(91, dExt91);
        ZDX_EXT(92, dExt92);
        ZDX_EXT(93, dExt93);
        ZDX_EXT(94, dwExt94);
        ZDX_EXT(95, dwExt95);
        ZDX_EXT(96, szExt96);
        ZDX_EXT(97, nExt97);
        ZDX_EXT(98, szExt98);
        ZDX_EXT(99, adwExt99);
        ZDX_EXT(100, dwExt100);
        ZDX_EXT(101, szExt101);
        ZDX_EXT(102, szExt102);
        ZDX_EXT(103, byExt103);
        ZDX_EXT(104, byExt104);
        ZDX_EXT(105, szExt105);
        ZDX_EXT(106, wExt106);
        ZDX_EXT(124, byExt124);
        ZDX_EXT(129, byExt129);
    default: return {0, 0};
    }
}
#undef ZDX_EXT

constexpr uint8_t kEveryRecord = 3, kOptionOnly = 2;

struct FullEntry {
    uint8_t id;
    uint8_t kind;
    int32_t minVersion;
};

template <class Rec>
struct DiffEntry {
    uint8_t id;
    std::function<bool(const Rec&, const Rec&)> differs;
    uint8_t kind;
    int32_t minVersion;
};

const std::vector<FullEntry>& FullTable() {
    static const std::vector<FullEntry> table = [] {
        std::vector<FullEntry> t;
        for (uint8_t id = 82; id <= 106; ++id) t.push_back({id, id == 97 ? kEveryRecord : kOptionOnly, 507});
        t.push_back({124, kOptionOnly, 509});
        t.push_back({129, kOptionOnly, 512});
        return t;
    }();
    return table;
}

template <class Rec>
const std::vector<DiffEntry<Rec>>& DiffTable() {
    using Q = CStdCacheQt;
    static const std::vector<DiffEntry<Rec>> table = [] {
        std::vector<DiffEntry<Rec>> t;
        auto add = [&t](uint8_t id, std::function<bool(const Rec&, const Rec&)> f, uint8_t kind) {
            t.push_back({id, std::move(f), kind, 507});
        };
        add(82, MemberArrayComparator<Q, double, 5>(&Q::adExt82), kOptionOnly);
        add(83, MemberComparator<Rec, double>(&Q::dExt83), kOptionOnly);
        add(84, MemberComparator<Rec, double>(&Q::dExt84), kOptionOnly);
        double Q::*const doubles[] = {&Q::dExt87, &Q::dExt88, &Q::dExt89, &Q::dExt90,
                                      &Q::dExt91, &Q::dExt92, &Q::dExt93};
        for (int i = 0; i < 7; ++i) add(uint8_t(87 + i), MemberComparator<Rec, double>(doubles[i]), kOptionOnly);
        add(95, MemberComparator<Rec, unsigned int>(&Q::dwExt95), kOptionOnly);
        add(99, MemberArrayComparator<Q, unsigned int, 2>(&Q::adwExt99), kOptionOnly);
        add(86, MemberComparator<Q, int>(&Q::nExt86), kOptionOnly);
        add(96, MemberArrayComparator<Q, char, 16>(&Q::szExt96), kOptionOnly);
        add(97, MemberComparator<Q, int>(&Q::nExt97), kEveryRecord);
        add(98, MemberArrayComparator<Q, char, 32>(&Q::szExt98), kOptionOnly);
        add(101, MemberArrayComparator<Q, char, 16>(&Q::szExt101), kOptionOnly);
        add(102, MemberArrayComparator<Q, char, 32>(&Q::szExt102), kOptionOnly);
        add(105, MemberArrayComparator<Q, char, 32>(&Q::szExt105), kOptionOnly);
        add(106, MemberComparator<Q, unsigned short>(&Q::wExt106), kOptionOnly);
        return t;
    }();
    return table;
}

bool Applies(uint8_t kind, int32_t minVersion, const CStdCacheQt& r, uint16_t v) {
    return v >= minVersion && (kind == kEveryRecord || kind == r.byKind);
}

template <class Rec>
void SelectIds(const Rec& r, const Rec* base, uint16_t v, std::vector<uint16_t>& ids) {
    if (base) {
        for (const auto& e : DiffTable<Rec>())
            if (Applies(e.kind, e.minVersion, r, v) && e.differs(r, *base)) ids.push_back(e.id);
    } else {
        for (const auto& e : FullTable())
            if (Applies(e.kind, e.minVersion, r, v)) ids.push_back(e.id);
    }
}

} // namespace

void WriteExtField(OutputBuffer& out, uint16_t id, const CStdCacheQt& r) {
    const FieldRef f = ExtField(id);
    if (f.width) out.Append(reinterpret_cast<const uint8_t*>(&r) + f.offset, f.width);
}

void ReadExtField(CPackBuffer& in, uint16_t id, CStdCacheQt& r) {
    const FieldRef f = ExtField(id);
    if (f.width) in.Read(reinterpret_cast<uint8_t*>(&r) + f.offset, f.width);
}

template <class Rec>
void WriteExtensionFields(OutputBuffer& out, const Rec& r, const Rec* base, uint16_t v) {
    std::vector<uint16_t> ids;
    SelectIds(r, base, v, ids);
    if (ids.empty()) {
        out.PutByte(0);
        return;
    }
    out.PutByte(1);
    const uint16_t n = uint16_t(ids.size());
    const uint8_t count[2] = {uint8_t(n), uint8_t(n >> 8)};
    out.Append(count, 2);
    for (uint16_t id : ids) {
        const uint8_t le[2] = {uint8_t(id), uint8_t(id >> 8)};
        out.Append(le, 2);
    }
    for (uint16_t id : ids) WriteExtField(out, id, r);
}
template void WriteExtensionFields<CStdCacheQt>(OutputBuffer&, const CStdCacheQt&, const CStdCacheQt*, uint16_t);
template void WriteExtensionFields<CStdCacheQtS>(OutputBuffer&, const CStdCacheQtS&, const CStdCacheQtS*, uint16_t);

void ReadExtensionFields(CPackBuffer& in, CStdCacheQt& r) {
    uint8_t present;
    in.Read(&present, 1);
    if (present == 0) return;
    const uint16_t n = in.ReadLE<uint16_t>();
    // Usual id lists fit on the stack: no allocation per record.
    uint16_t local[64];
    std::vector<uint16_t> heap;
    uint16_t* ids = local;
    if (n > std::size(local)) {
        heap.resize(n);
        ids = heap.data();
    }
    for (uint16_t k = 0; k < n; ++k) ids[k] = in.ReadLE<uint16_t>();
    for (uint16_t k = 0; k < n; ++k) ReadExtField(in, ids[k], r);
}

} // namespace domestic_derurir
