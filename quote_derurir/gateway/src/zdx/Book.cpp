// Order book of a snapshot: count header, price ladder and level volumes in
// the full body; mode, edits or shift pattern and volume residuals against
// the base book in the difference body.
//
// The writer encodes the price part of a difference book into scratch and
// decodes it with the reader before committing it, so what the receiver
// rebuilds always equals the book that was sent; a book the format cannot
// carry marks the stream failed instead.
#include <cstring>

#include "Coders.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

constexpr uint32_t kNoPrice = 999999;  // marker code of new slots and ladder anchors

template <int S>
struct Book {
    static constexpr int kSlots = 2 * S;
    static constexpr int kCountBits = S == 5 ? 3 : 8;
    static constexpr int kSlotBits = S - 1;
    int32_t p[kSlots];
    PackedInt64 v[kSlots];
    int cA, cB;  // lower-priced and higher-priced side
};

template <int S>
Book<S> Load(const CStdCacheQt& r) {
    Book<S> b;
    if constexpr (S == 5) {
        std::memcpy(b.p, r.nBook5Price, sizeof b.p);
        std::memcpy(b.v, r.pkBook5Vol, sizeof b.v);
        b.cA = r.byBook5CountA;
        b.cB = r.byBook5CountB;
    } else {
        std::memcpy(b.p, r.nBook10Price, sizeof b.p);
        std::memcpy(b.v, r.pkBook10Vol, sizeof b.v);
        b.cA = r.byBook10CountA;
        b.cB = r.byBook10CountB;
    }
    return b;
}

template <int S>
void Store(CStdCacheQt& r, const Book<S>& b) {
    if constexpr (S == 5) {
        std::memcpy(r.nBook5Price, b.p, sizeof b.p);
        std::memcpy(r.pkBook5Vol, b.v, sizeof b.v);
        r.byBook5CountA = uint8_t(b.cA);
        r.byBook5CountB = uint8_t(b.cB);
    } else {
        std::memcpy(r.nBook10Price, b.p, sizeof b.p);
        std::memcpy(r.pkBook10Vol, b.v, sizeof b.v);
        r.byBook10CountA = uint8_t(b.cA);
        r.byBook10CountB = uint8_t(b.cB);
    }
}

[[noreturn]] void Malformed() { throw kShortRead; }

// Occupied slots [lo, hi): the lower half holds the lower-priced side below
// version 162 and the higher-priced side from then on.
template <int S>
struct Range {
    int lo, hi;
    Range(int cA, int cB, uint16_t v) {
        const int l = v < 162 ? cA : cB, u = v < 162 ? cB : cA;
        lo = S - l;
        hi = S + u;
    }
    bool Has(int k) const { return k >= lo && k < hi; }
};

bool SameHalf(int i, int j, int s) { return (i < s) == (j < s); }
int64_t Unpack(PackedInt64 p) { return UnpackInt64(p); }
PackedInt64 Pack(int64_t v) { return PackInt64(v); }
uint32_t U(int32_t x) { return uint32_t(x); }

// Below version 162 every book travels as full.
template <int S>
void EffectiveCounts(Book<S>& b, uint16_t v) {
    if (v < 162) b.cA = b.cB = S;
}

template <int S>
bool CountsValid(const Book<S>& b) {
    return b.cA >= 0 && b.cA <= S && b.cB >= 0 && b.cB <= S;
}

template <int S>
void WriteCounts(COutputBitStream& s, int cA, int cB, uint16_t v) {
    const bool full = v < 162 || (cA == S && cB == S);
    s.PutBit(!full);
    if (!full) {
        s.PutBits(uint32_t(cA), Book<S>::kCountBits);
        s.PutBits(uint32_t(cB), Book<S>::kCountBits);
    }
}

template <int S>
void ReadCounts(CBitStream& s, int& cA, int& cB) {
    if (!s.GetBit()) {
        cA = cB = S;
        return;
    }
    cA = int(s.GetBits(Book<S>::kCountBits));
    cB = int(s.GetBits(Book<S>::kCountBits));
    if (cA > S || cB > S) Malformed();
}

template <int S>
int GapNumberBits(uint16_t v) {
    return v < 162 ? S - 1 : (S == 5 ? 4 : 5);
}

// Step of pair k towards the higher price; 1 is implied.
int32_t Step(const int32_t* p, int k, uint16_t v) {
    return int32_t(v < 162 ? U(p[k + 1]) - U(p[k]) : U(p[k]) - U(p[k + 1]));
}

struct Anchor {
    int slot;
    uint32_t value;
};

template <int S>
Anchor ChooseAnchor(const int32_t* p, int cA, const Range<S>& r, int32_t last, uint16_t v) {
    const int hiBest = v < 162 ? S : S - 1, loBest = v < 162 ? S - 1 : S;
    // The marker needs the slot occupied, or the reader could not rebuild
    // the other slots from it.
    if (p[hiBest] == last && last != 0 && r.Has(hiBest)) return {hiBest, U(last) + kNoPrice};
    if (cA != 0) return {loBest, U(p[loBest])};
    return {hiBest, U(p[hiBest])};
}

template <int S>
void WriteGapStep(COutputBitStream& s, int32_t step, int32_t filled) {
    if (step >= 2 && step <= 266 && filled != 0) {
        s.WriteCode(uint32_t(step), kCodeTable07);
    } else {
        const CodeEntry& esc = kCodeTable07[3];
        s.PutBits(esc.code, esc.length);
        s.PutBits(U(filled), 32);
    }
}

template <int S>
void WriteLadder(COutputBitStream& s, int cA, int cB, const int32_t* p, int32_t last, uint16_t v) {
    const Range<S> r(cA, cB, v);
    bool gap[2 * S] = {};
    int gaps = 0;
    for (int k = r.lo; k <= r.hi - 2; ++k) gaps += gap[k] = Step(p, k, v) != 1;
    s.PutBits(gaps == 0 ? 0 : gaps == 1 ? 1 : 2, 2);
    const Anchor a = ChooseAnchor<S>(p, cA, r, last, v);
    s.WriteCode(a.value, kCodeTable17, &last);
    if (gaps == 1) {
        for (int k = r.lo; k <= r.hi - 2; ++k)
            if (gap[k]) s.PutBits(uint32_t(k), GapNumberBits<S>(v));
    } else if (gaps > 1) {
        uint32_t mask = 0;
        for (int k = r.lo; k <= r.hi - 2; ++k)
            if (gap[k]) mask |= 1u << (k - r.lo);
        s.PutBits(mask, r.hi - r.lo - 1);
    }
    for (int k = a.slot - 1; k >= r.lo; --k)
        if (gap[k]) WriteGapStep<S>(s, Step(p, k, v), p[k]);
    for (int k = a.slot; k <= r.hi - 2; ++k)
        if (gap[k]) WriteGapStep<S>(s, Step(p, k, v), p[k + 1]);
}

template <int S>
void ReadLadder(CBitStream& s, int cA, int cB, int32_t* p, int32_t last, uint16_t v) {
    const Range<S> r(cA, cB, v);
    const int pairs = r.hi - r.lo - 1;
    const uint32_t kind = s.GetBits(2);
    int32_t a;
    int bits;
    const CodeEntry* e = s.ReadCode(a, bits, kCodeTable17, 5);
    const uint32_t value = e && e->kind == 'O' ? U(a) : U(last) + U(a);
    const int hiBest = v < 162 ? S : S - 1, loBest = v < 162 ? S - 1 : S;
    int anchor;
    if (value == U(last) + kNoPrice) {
        anchor = hiBest;
        p[anchor] = last;
    } else {
        anchor = cA != 0 ? loBest : hiBest;
        p[anchor] = int32_t(value);
    }
    if (r.hi > r.lo && !r.Has(anchor)) Malformed();
    bool gap[2 * S] = {};
    if (kind == 1) {
        const int k = int(s.GetBits(GapNumberBits<S>(v)));
        if (k < r.lo || k > r.hi - 2) Malformed();
        gap[k] = true;
    } else if (kind == 2) {
        if (pairs < 1) Malformed();
        const uint32_t mask = s.GetBits(pairs);
        for (int i = 0; i < pairs; ++i) gap[r.lo + i] = (mask >> i) & 1u;
    } else if (kind == 3) {
        Malformed();
    }
    auto step = [&](int k, int32_t& price) {
        if (!gap[k]) return int32_t(1);
        int32_t y;
        int b;
        const CodeEntry* g = s.ReadCode(y, b, kCodeTable07, 4);
        if (g && g->kind == 'O') {
            price = y;
            return int32_t(0);
        }
        return y;
    };
    for (int k = anchor - 1; k >= r.lo; --k) {
        int32_t direct = 0;
        const int32_t st = step(k, direct);
        p[k] = st == 0 ? direct : int32_t(v < 162 ? U(p[k + 1]) - U(st) : U(p[k + 1]) + U(st));
    }
    for (int k = anchor; k <= r.hi - 2; ++k) {
        int32_t direct = 0;
        const int32_t st = step(k, direct);
        p[k + 1] = st == 0 ? direct : int32_t(v < 162 ? U(p[k]) + U(st) : U(p[k]) - U(st));
    }
}

// ------------------------------------------------------------ new slots

struct Edit {
    int slot;
    bool del;
    uint32_t value;  // insert: coded value of the new slot
};

// Where the value of a new slot j is taken from: the slot before it, its
// upper neighbour (shift patterns at slot 0) or the last price (edit lists
// at slot 0).
template <int S>
uint32_t EncodeSlot(int32_t price, int j, const int32_t* t, bool pattern, int cA, int cB, int32_t last,
                    uint16_t v) {
    if (price == 0) return kNoPrice;
    if (v < 162) {
        if (j > 0) return U(price) - U(t[j - 1]);
        return pattern ? U(t[1]) - U(price) : U(last) - U(price);
    }
    if (j > 0) {
        if (v >= 502 && ((cA == 1 && cB == 1) || t[j - 1] == 0)) return U(price);
        return U(t[j - 1]) - U(price);
    }
    return pattern ? U(price) - U(t[1]) : U(price) - U(last);
}

template <int S>
int32_t DecodeSlot(uint32_t value, int j, const int32_t* t, bool pattern, int cA, int cB, int32_t last,
                   uint16_t v) {
    if (value == kNoPrice) return 0;
    if (v < 162) {
        if (j > 0) return int32_t(U(t[j - 1]) + value);
        return int32_t(pattern ? U(t[1]) - value : U(last) - value);
    }
    if (j > 0) {
        if (v >= 502 && ((cA == 1 && cB == 1) || t[j - 1] == 0)) return int32_t(value);
        return int32_t(U(t[j - 1]) - value);
    }
    return int32_t(pattern ? U(t[1]) + value : U(last) + value);
}

// The two edits (in walk order) that a shift pattern stands for, and the
// receiver's move of the base prices.
struct Pattern {
    bool firstDel;
    int first;
    bool secondDel;
    int second;
    int from, to;  // moved slots
    int dir;       // +1 up, -1 down
    int m;         // new slot
};

template <int S>
Pattern PatternOf(int h) {
    const int S2 = 2 * S;
    const Pattern t[6] = {
        {false, 0, true, S2 - 1, 0, S2 - 2, +1, 0},      {false, S, true, S2 - 1, S, S2 - 2, +1, S},
        {false, 0, true, S - 1, 0, S - 2, +1, 0},        {true, 0, false, S - 1, 1, S - 1, -1, S - 1},
        {true, S, false, S2 - 1, S + 1, S2 - 1, -1, S2 - 1}, {true, 0, false, S2 - 1, 1, S2 - 1, -1, S2 - 1}};
    return t[h];
}

template <int S>
void ApplyPattern(Book<S>& t, int h, uint32_t value, int32_t last, uint16_t v) {
    const Pattern pt = PatternOf<S>(h);
    if (pt.dir > 0) {
        for (int k = pt.to; k >= pt.from; --k) t.p[k + 1] = t.p[k];
    } else {
        for (int k = pt.from; k <= pt.to; ++k) t.p[k - 1] = t.p[k];
    }
    t.p[pt.m] = DecodeSlot<S>(value, pt.m, t.p, true, t.cA, t.cB, last, v);
    const Range<S> r(t.cA, t.cB, v);
    for (int k = r.hi; k < 2 * S; ++k) t.p[k] = 0;
}

// Replays an edit list over the base book; values of inserts are decoded
// (reader) or, when `encode` is set, computed from `want` first (writer).
template <int S>
void ReplayEdits(Book<S>& t, const Book<S>& b, Edit* edits, int n, int32_t last, uint16_t v,
                 const int32_t* want) {
    const Range<S> rb(b.cA, b.cB, v), r(t.cA, t.cB, v);
    int i = rb.lo, j = r.lo, e = 0;
    while (j < r.hi) {
        if (e < n && edits[e].del && edits[e].slot == i) {
            ++i;
            ++e;
        } else if (e < n && !edits[e].del && edits[e].slot == j) {
            if (want) edits[e].value = EncodeSlot<S>(want[j], j, t.p, false, t.cA, t.cB, last, v);
            t.p[j] = DecodeSlot<S>(edits[e].value, j, t.p, false, t.cA, t.cB, last, v);
            ++j;
            ++e;
        } else {
            if (i < rb.hi) t.p[j] = b.p[i];
            ++i;
            ++j;
        }
    }
}

template <int S>
void ReadPricePart(CBitStream& s, uint32_t mode, Book<S>& t, const Book<S>& b, int32_t last, uint16_t v) {
    if (mode == 1) {
        std::memcpy(t.p, b.p, sizeof t.p);
        t.cA = b.cA;
        t.cB = b.cB;
        return;
    }
    ReadCounts<S>(s, t.cA, t.cB);
    if (mode == 3) {
        ReadLadder<S>(s, t.cA, t.cB, t.p, last, v);
        return;
    }
    const uint32_t h = s.GetBits(4);
    if (h <= 5) {
        int32_t value;
        int bits;
        s.ReadCode(value, bits, kCodeTable28, 5);
        ApplyPattern<S>(t, int(h), U(value), last, v);
        return;
    }
    if (h < 8) Malformed();
    Edit edits[7];
    const int n = int(h) - 8;
    for (int e = 0; e < n; ++e) {
        edits[e].slot = int(s.GetBits(Book<S>::kSlotBits));
        edits[e].del = s.GetBit();
        edits[e].value = 0;
        if (edits[e].slot >= 2 * S) Malformed();
        if (!edits[e].del) {
            int32_t value;
            int bits;
            s.ReadCode(value, bits, kCodeTable28, 5);
            edits[e].value = U(value);
        }
    }
    ReplayEdits<S>(t, b, edits, n, last, v, nullptr);
}

// Volume each slot of the rebuilt book is predicted to hold: the base
// level at the same price in the same half, moved at the last price by the
// change of llNum1.
template <int S>
void References(const Book<S>& t, const Book<S>& b, int32_t last, int64_t bNum1, int64_t rNum1, uint16_t v,
                PackedInt64 (&ref)[2 * S]) {
    std::memset(ref, 0, sizeof ref);
    const Range<S> rb(b.cA, b.cB, v), r(t.cA, t.cB, v);
    if (b.cA != 0 || b.cB != 0) {
        for (int i = rb.lo, j = r.lo; i < rb.hi && j < r.hi;) {
            if (t.p[j] == b.p[i]) {
                if (SameHalf(i, j, S)) ref[j] = b.v[i];
                ++i;
                ++j;
            } else if (U(b.p[i]) < U(t.p[j])) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    const int k = last == t.p[S - 1] ? S - 1 : last == t.p[S] ? S : -1;
    if (k >= 0) ref[k] = Pack(Unpack(ref[k]) + int64_t(uint64_t(bNum1) - uint64_t(rNum1)));
}

template <int S>
void ReadVolumePart(CBitStream& s, Book<S>& t, const Book<S>& b, int32_t last, int64_t bNum1, int64_t rNum1,
                    uint16_t v) {
    PackedInt64 ref[2 * S];
    References<S>(t, b, last, bNum1, rNum1, v, ref);
    const Range<S> r(t.cA, t.cB, v);
    auto add = [&](int slot) {
        PackedInt64 res;
        s.ReadPacked(res, kCodeTable06, 7);
        ref[slot] = Pack(Unpack(ref[slot]) + Unpack(res));
    };
    if (s.GetBit()) {
        const int width = r.hi - r.lo;
        const uint32_t mask = width > 0 ? s.GetBits(width) : 0;
        for (int i = 0; i < width; ++i)
            if ((mask >> i) & 1u) add(r.lo + i);
    } else {
        const int n = int(s.GetBits(2));
        for (int q = 0; q < n; ++q) {
            const int slot = int(s.GetBits(Book<S>::kSlotBits));
            if (slot >= 2 * S) Malformed();
            add(slot);
        }
    }
    std::memcpy(t.v, ref, sizeof ref);
}

// Encodes a price part into scratch, decodes it like a receiver and, when
// the rebuilt occupied prices equal the book's, appends the bits to `s`.
template <int S, class Write>
bool CommitVerified(COutputBitStream& s, uint32_t mode, const Book<S>& want, const Book<S>& b, Book<S>& t,
                    int32_t last, uint16_t v, Write&& write) {
    StackOutputBuffer<512> scratch;
    COutputBitStream w(scratch);
    write(w);
    if (w.Failed()) return false;
    CPackBuffer in(scratch.At(0), scratch.Length());
    try {
        CBitStream r(in, CBitStream::Mode::Strict);
        t = b;
        ReadPricePart<S>(r, mode, t, b, last, v);
    } catch (int) {
        return false;
    }
    const Range<S> rr(want.cA, want.cB, v);
    if (t.cA != want.cA || t.cB != want.cB) return false;
    for (int k = rr.lo; k < rr.hi; ++k)
        if (t.p[k] != want.p[k]) return false;
    s.PutBits(mode, 2);
    CPackBuffer again(scratch.At(0), scratch.Length());
    CBitStream copy(again);
    for (int n = w.Position(); n > 0; n -= 32) s.PutBits(copy.GetBits(n < 32 ? n : 32), n < 32 ? n : 32);
    return true;
}

template <int S>
void WriteBookFullT(COutputBitStream& s, const CStdCacheQt& rec, uint16_t v) {
    Book<S> r = Load<S>(rec);
    if (!CountsValid(r)) {
        s.MarkFailed();
        return;
    }
    EffectiveCounts(r, v);
    WriteCounts<S>(s, r.cA, r.cB, v);
    // The ladder goes through the receiver's reader once, so a book the
    // format cannot hold is reported.
    StackOutputBuffer<512> scratch;
    COutputBitStream w(scratch);
    WriteLadder<S>(w, r.cA, r.cB, r.p, rec.nLast, v);
    Book<S> t = r;
    try {
        CPackBuffer in(scratch.At(0), scratch.Length());
        CBitStream rd(in, CBitStream::Mode::Strict);
        ReadLadder<S>(rd, r.cA, r.cB, t.p, rec.nLast, v);
    } catch (int) {
        s.MarkFailed();
    }
    if (std::memcmp(t.p, r.p, sizeof t.p) != 0) s.MarkFailed();
    CPackBuffer again(scratch.At(0), scratch.Length());
    CBitStream copy(again);
    for (int n = w.Position(); n > 0; n -= 32) s.PutBits(copy.GetBits(n < 32 ? n : 32), n < 32 ? n : 32);
    const Range<S> range(r.cA, r.cB, v);
    for (int k = range.lo; k < range.hi; ++k) s.WritePacked(r.v[k], kCodeTable26);
}

template <int S>
void ReadBookFullT(CBitStream& s, CStdCacheQt& rec, uint16_t v) {
    Book<S> r = Load<S>(rec);
    ReadCounts<S>(s, r.cA, r.cB);
    ReadLadder<S>(s, r.cA, r.cB, r.p, rec.nLast, v);
    const Range<S> range(r.cA, r.cB, v);
    for (int k = range.lo; k < range.hi; ++k) s.ReadPacked(r.v[k], kCodeTable26, 7);
    Store<S>(rec, r);
}

template <int S>
void WriteBookDiffT(COutputBitStream& s, const CStdCacheQt& rec, const CStdCacheQt& base, uint16_t v) {
    Book<S> r = Load<S>(rec), b = Load<S>(base);
    if (!CountsValid(r) || !CountsValid(b)) {
        s.MarkFailed();
        return;
    }
    EffectiveCounts(r, v);
    EffectiveCounts(b, v);
    if (std::memcmp(r.p, b.p, sizeof r.p) == 0 && std::memcmp(r.v, b.v, sizeof r.v) == 0 && r.cA == b.cA &&
        r.cB == b.cB) {
        s.PutBits(0, 2);
        return;
    }
    const Range<S> rr(r.cA, r.cB, v), rb(b.cA, b.cB, v);
    const bool baseEmpty = b.cA == 0 && b.cB == 0;
    Edit edits[4 * S];
    int n = 0;
    if (!baseEmpty) {
        for (int i = rb.lo, j = rr.lo; j < rr.hi;) {
            if (i >= rb.hi) {
                edits[n++] = {j++, false, 0};
            } else if (r.p[j] == b.p[i]) {
                ++i;
                ++j;
            } else if (U(b.p[i]) < U(r.p[j])) {
                edits[n++] = {i++, true, 0};
            } else {
                edits[n++] = {j++, false, 0};
            }
        }
    }
    Book<S> t;
    bool done = false;
    const int32_t last = rec.nLast;
    if (!baseEmpty && n == 0 && r.cA == b.cA && r.cB == b.cB) {
        done = CommitVerified<S>(s, 1, r, b, t, last, v, [](COutputBitStream&) {});
    }
    if (!done && !baseEmpty && n <= 3) {
        if (n == 2) {
            for (int h = 0; h < 6 && !done; ++h) {
                const Pattern pt = PatternOf<S>(h);
                if (edits[0].del != pt.firstDel || edits[0].slot != pt.first || edits[1].del != pt.secondDel ||
                    edits[1].slot != pt.second)
                    continue;
                // The value is computed against the moved base, as the
                // receiver sees it.
                Book<S> moved = b;
                moved.cA = r.cA;
                moved.cB = r.cB;
                ApplyPattern<S>(moved, h, 0, last, v);
                const uint32_t value = EncodeSlot<S>(r.p[pt.m], pt.m, moved.p, true, r.cA, r.cB, last, v);
                done = CommitVerified<S>(s, 2, r, b, t, last, v, [&](COutputBitStream& w) {
                    WriteCounts<S>(w, r.cA, r.cB, v);
                    w.PutBits(uint32_t(h), 4);
                    w.WriteCode(value, kCodeTable28);
                });
            }
        }
        if (!done) {
            Book<S> sim = b;
            sim.cA = r.cA;
            sim.cB = r.cB;
            ReplayEdits<S>(sim, b, edits, n, last, v, r.p);
            done = CommitVerified<S>(s, 2, r, b, t, last, v, [&](COutputBitStream& w) {
                WriteCounts<S>(w, r.cA, r.cB, v);
                w.PutBits(uint32_t(8 + n), 4);
                for (int e = 0; e < n; ++e) {
                    w.PutBits(uint32_t(edits[e].slot), Book<S>::kSlotBits);
                    w.PutBit(edits[e].del);
                    if (!edits[e].del) w.WriteCode(edits[e].value, kCodeTable28);
                }
            });
        }
    }
    if (!done) {
        done = CommitVerified<S>(s, 3, r, b, t, last, v, [&](COutputBitStream& w) {
            WriteCounts<S>(w, r.cA, r.cB, v);
            WriteLadder<S>(w, r.cA, r.cB, r.p, last, v);
        });
    }
    if (!done) {
        s.MarkFailed();
        return;
    }
    // Residuals against exactly the prediction the receiver will make, so
    // every level arrives as sent (also where llNum1 travels raw).
    const bool wide = v >= 504 && rec.byWide;
    int64_t rNum1 = rec.llNum1;
    if (!wide)
        rNum1 = PackedEquals(Pack(rec.llNum1), Pack(base.llNum1)) ? base.llNum1 : Unpack(Pack(rec.llNum1));
    PackedInt64 ref[2 * S], res[2 * S] = {};
    References<S>(t, b, last, base.llNum1, rNum1, v, ref);
    const Range<S> rt(t.cA, t.cB, v);
    for (int j = rt.lo; j < rt.hi; ++j) res[j] = Pack(Unpack(r.v[j]) - Unpack(ref[j]));
    int marked = 0;
    for (int j = rt.lo; j < rt.hi; ++j) marked += Unpack(res[j]) != 0;
    s.PutBit(marked > 2);
    if (marked > 2) {
        uint32_t mask = 0;
        for (int j = rt.lo; j < rt.hi; ++j)
            if (Unpack(res[j]) != 0) mask |= 1u << (j - rt.lo);
        s.PutBits(mask, rt.hi - rt.lo);
        for (int j = rt.lo; j < rt.hi; ++j)
            if (Unpack(res[j]) != 0) s.WritePacked(res[j], kCodeTable06);
    } else {
        s.PutBits(uint32_t(marked), 2);
        for (int j = rt.lo; j < rt.hi; ++j) {
            if (Unpack(res[j]) == 0) continue;
            s.PutBits(uint32_t(j), Book<S>::kSlotBits);
            s.WritePacked(res[j], kCodeTable06);
        }
    }
}

template <int S>
void ReadBookDiffT(CBitStream& s, CStdCacheQt& rec, const CStdCacheQt& base, uint16_t v) {
    Book<S> b = Load<S>(base);
    if (!CountsValid(b)) Malformed();
    EffectiveCounts(b, v);
    const uint32_t mode = s.GetBits(2);
    Book<S> t = b;
    if (mode != 0) {
        ReadPricePart<S>(s, mode, t, b, rec.nLast, v);
        ReadVolumePart<S>(s, t, b, rec.nLast, base.llNum1, rec.llNum1, v);
    }
    Store<S>(rec, t);
}

} // namespace

void WriteBookFull(COutputBitStream& s, const CStdCacheQt& r, int levels, uint16_t v) {
    levels == 5 ? WriteBookFullT<5>(s, r, v) : WriteBookFullT<10>(s, r, v);
}
void ReadBookFull(CBitStream& s, CStdCacheQt& r, int levels, uint16_t v) {
    levels == 5 ? ReadBookFullT<5>(s, r, v) : ReadBookFullT<10>(s, r, v);
}
void WriteBookDiff(COutputBitStream& s, const CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v) {
    levels == 5 ? WriteBookDiffT<5>(s, r, b, v) : WriteBookDiffT<10>(s, r, b, v);
}
void ReadBookDiff(CBitStream& s, CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v) {
    levels == 5 ? ReadBookDiffT<5>(s, r, b, v) : ReadBookDiffT<10>(s, r, b, v);
}

} // namespace domestic_derurir
