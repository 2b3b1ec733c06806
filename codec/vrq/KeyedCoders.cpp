#include "KeyedCoders.h"

namespace vrq {

namespace {

enum class Op : uint8_t { Diff, Base, Abs, Raw };

// One field of a change record, behind its own presence bit.
struct Step {
    uint16_t off;
    Op op;
    CodeTable cb;
    uint8_t rawBits = 0;
};

void ApplyField(BitReader& r, const Step& s, const uint8_t* base, uint8_t* work) {
    const uint32_t held = LoadU32(base + s.off);
    uint32_t v = 0;
    switch (s.op) {
    case Op::Diff: v = uint32_t(r.Diff(s.cb, int32_t(held))); break;
    case Op::Base: v = r.BigBase(s.cb, held); break;
    case Op::Abs: v = r.BigAbs(s.cb); break;
    case Op::Raw: v = r.Raw(s.rawBits); break;
    }
    StoreU32(work + s.off, v);
}

template <size_t N>
void ApplySteps(BitReader& r, const Step (&steps)[N], const uint8_t* base, uint8_t* work) {
    for (const Step& s : steps)
        if (r.Bit()) ApplyField(r, s, base, work);
}

constexpr CodeTable kI4(CB_I4_I6_I8_I16_O32), kI3(CB_I3_I6_I10_I14_O32), kC0I3(CB_C0_I3_I6_I12_O32),
    kH4(CB_H4_H8_H12_D12_D16_D24_O32), kI16(CB_I16_I24_I28_O32), kI12(CB_I12_I16_I24_O32),
    kh6(CB_h6_h8_h12_I12_I16_I24_O32), kI4x(CB_I4_I8_I12_I16_I24_O32), kS24(CB_D12_D16_D24_O32_S24);

Step Diff(uint16_t off, CodeTable cb) { return {off, Op::Diff, cb}; }
Step Base(uint16_t off, CodeTable cb) { return {off, Op::Base, cb}; }
Step Abs(uint16_t off, CodeTable cb) { return {off, Op::Abs, cb}; }
Step Raw(uint16_t off, uint8_t bits) { return {off, Op::Raw, kI4, bits}; }

} // namespace

void DecodeStockQtChange(BitReader& r, const StockQtItem& base, StockQtItem& w, uint16_t v) {
    const uint8_t* b = base.b;
    auto diff = [&](uint16_t off, CodeTable cb) { ApplyField(r, Diff(off, cb), b, w.b); };
    auto big = [&](uint16_t off, CodeTable cb) { ApplyField(r, Base(off, cb), b, w.b); };

    const uint32_t s = r.Raw(3);
    if (s >= 1) diff(29, kI4);
    if (s == 2 || s == 4) diff(21, kI4);
    if (s >= 3) diff(17, kI4);
    if (s == 4) diff(13, kI4);
    if (r.Bit()) big(41, kH4), big(45, kI16);
    if (r.Bit()) {
        ApplyField(r, Abs(49, kH4), b, w.b);
        w.b[53] = uint8_t(r.Raw(2) - 1);
    }
    static const Step kMiddle[] = {Diff(37, kI4), Diff(33, kI4), Diff(54, kI3), Base(58, kH4)};
    ApplySteps(r, kMiddle, b, w.b);
    if (v >= 2) {
        static const Step kFive[] = {Diff(82, kI4), Diff(86, kI4), Diff(90, kI4), Diff(94, kI4), Diff(98, kI4)};
        ApplySteps(r, kFive, b, w.b);
    }
    if (v >= 3) {
        static const Step kQuantities[] = {Base(102, kI12), Base(106, kI12), Abs(110, kh6), Abs(114, kh6)};
        ApplySteps(r, kQuantities, b, w.b);
        if (HasExtraFields(b[kStockCategory])) {
            static const Step kExtra[] = {Base(118, kI12), Diff(122, kI4), Base(126, kI12), Diff(130, kI4)};
            ApplySteps(r, kExtra, b, w.b);
        }
    }
    if (v >= 4 && r.Bit()) {
        static const Step kTail[] = {Diff(134, kI4), Diff(138, kI3), Diff(142, kI3), Diff(146, kI3),
                                     Diff(150, kI3), Diff(154, kI3), Diff(158, kI3), Diff(162, kI3),
                                     Diff(166, kI3), Diff(170, kI3), Diff(174, kI3), Diff(178, kI4)};
        ApplySteps(r, kTail, b, w.b);
        for (int i = 0; i < 4; ++i)
            if (r.Bit()) w.b[182 + i] = uint8_t(r.Raw(8));
    }
}

void DecodeBlockQtChange(BitReader& r, const BlockQtItem& base, BlockQtItem& w, uint16_t v) {
    static const Step kFirst[] = {Diff(22, kI4)};
    ApplySteps(r, kFirst, base.b, w.b);
    if (r.Bit()) {
        ApplyField(r, Base(26, kH4), base.b, w.b);
        ApplyField(r, Base(30, kI16), base.b, w.b);
    }
    static const Step kRest[] = {Diff(6, kI4),   Diff(10, kI4),  Diff(14, kI4),  Diff(18, kI4),  Diff(34, kI4),
                                 Base(38, kI4x), Diff(42, kI3),  Diff(46, kI3),  Diff(50, kI3),  Diff(70, kC0I3),
                                 Diff(74, kC0I3), Diff(78, kC0I3), Raw(54, 32),  Base(58, kI16), Base(62, kI4x),
                                 Diff(66, kI3),  Diff(82, kC0I3)};
    ApplySteps(r, kRest, base.b, w.b);
    if (v >= 2) {
        static const Step kFive[] = {Diff(86, kI4), Diff(90, kI4), Diff(94, kI4), Diff(98, kI4), Diff(102, kI4)};
        ApplySteps(r, kFive, base.b, w.b);
    }
}

void DecodeItem13Change(BitReader& r, const KeyedItem13& base, KeyedItem13& w) {
    static const Step kSteps[] = {Diff(4, kI4),   Diff(8, kI4),   Base(12, kI4x), Diff(16, kI3),  Diff(20, kI3),
                                  Diff(24, kI3),  Diff(28, kI3),  Diff(32, kI3),  Diff(36, kI3),  Diff(40, kI3),
                                  Diff(44, kC0I3), Diff(48, kC0I3), Diff(52, kC0I3), Base(56, kI16), Base(60, kI16),
                                  Base(64, kI16), Base(68, kI16), Base(72, kI16), Base(76, kI16), Base(80, kI16),
                                  Base(84, kI16)};
    ApplySteps(r, kSteps, base.b, w.b);
}

void DecodeItem14Change(BitReader& r, const KeyedItem14& base, KeyedItem14& w) {
    static const Step kSteps[] = {Diff(4, kI4),   Diff(8, kI4),   Base(12, kI16), Base(16, kI16),
                                  Base(20, kI16), Base(24, kI16), Base(28, kI16), Base(32, kI16),
                                  Base(36, kI16), Base(40, kI16), Base(44, kI16), Base(48, kI16)};
    ApplySteps(r, kSteps, base.b, w.b);
}

void DecodeItem15Change(BitReader& r, const KeyedItem15& base, KeyedItem15& w) {
    static const Step kSteps[] = {Diff(4, kI4),  Diff(8, kI4),   Base(12, kH4), Diff(16, kI3), Diff(20, kC0I3),
                                  Diff(24, kI3), Diff(28, kI3),  Diff(32, kC0I3), Diff(36, kI3), Diff(40, kI3),
                                  Diff(44, kC0I3), Diff(48, kI3), Diff(52, kI3), Diff(56, kC0I3), Diff(60, kI3)};
    ApplySteps(r, kSteps, base.b, w.b);
}

void DecodeItem16Change(BitReader& r, const KeyedItem16& base, KeyedItem16& w) {
    static const Step kSteps[] = {Base(4, kI16), Diff(8, kI3), Diff(12, kC0I3), Raw(16, 32), Diff(20, kI3)};
    ApplySteps(r, kSteps, base.b, w.b);
}

void DecodeItem18Change(BitReader& r, const KeyedItem18& base, KeyedItem18& w) {
    static const Step kSteps[] = {Diff(4, kI4), Diff(12, kI4), Diff(8, kI4), Diff(16, kI3), Raw(24, 18), Raw(20, 18)};
    ApplySteps(r, kSteps, base.b, w.b);
}

void DecodeItem19Change(BitReader& r, const KeyedItem19& base, KeyedItem19& w) {
    static const Step kSteps[] = {Diff(4, kI4),  Diff(8, kI4),  Base(12, kH4), Base(16, kI16), Base(20, kH4),
                                  Abs(24, kS24), Abs(28, kS24), Diff(32, kI4), Diff(36, kI4)};
    ApplySteps(r, kSteps, base.b, w.b);
}

void DecodeColumnChange(BitReader& r, const ColumnDef& c, const uint8_t* baseRow, uint8_t* row) {
    if (c.type == 4) return;
    if (!r.Bit()) return;
    uint8_t* field = row + c.offset;
    if (c.type > 2) {
        const int n = c.number < 1 ? 1 : (c.number > 4 ? 4 : c.number);
        const uint32_t raw = r.Raw(8 * n);
        for (int i = 0; i < n && i < c.size; ++i) field[i] = uint8_t(raw >> (8 * i));
        return;
    }
    if (!c.codebook) {
        // No codebook: the column is cleared and nothing more is read.
        StoreU32(field, 0);
        return;
    }
    const CodeTable cb(c.codebook, c.number);
    const uint32_t held = LoadU32(baseRow + c.offset);
    if (c.type == 0) {
        StoreU32(field, c.difference ? r.BigBase(cb, held) : r.BigAbs(cb));
    } else {
        StoreU32(field, uint32_t(c.difference ? r.Diff(cb, int32_t(held)) : r.Value(cb)));
    }
}

} // namespace vrq
