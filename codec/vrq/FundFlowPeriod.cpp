#include "Convert.h"
#include "Extras.h"

namespace vrq {

namespace {

constexpr CodeTable kFull(CB_I16_I24_I28_O32), kDiff(CB_I4_I8_I12_I16_I24_O32), kS24(CB_D12_D16_D24_O32_S24),
    kCount(CB_C1_D7_D12_D16_O32);

double FullValue(BitReader& r) { return double(CBigInt::Decode(r.BigAbs(kFull))); }

// New value of a held double; `change` is new minus the held compact value.
double DiffValue(BitReader& r, double held, CodeTable cb, double& change) {
    const uint32_t h = CBigInt::Encode(SaturateI64(held));
    const long long now = CBigInt::Decode(r.BigBase(cb, h));
    change = double(now) - double(CBigInt::Decode(h));
    return double(now);
}

} // namespace

void DecodeFundFlowPeriodFull(BitReader& r, FundFlowPeriodRec& rec, uint16_t version) {
    for (auto& b : rec.block) {
        for (auto& pair : b.pair) pair[0] = FullValue(r), pair[1] = FullValue(r);
        b.extra = FullValue(r);
    }
    for (int16_t& s : rec.small) s = int16_t(r.Value(CB_D6_D9_D12_O32));
    rec.total = FullValue(r);
    if (version < 2) return;
    for (int64_t& v : rec.large1) v = CBigInt::Decode(r.BigAbs(kS24));
    for (int64_t& v : rec.large2) v = CBigInt::Decode(r.BigAbs(kS24));
    for (uint32_t& v : rec.count1) v = uint32_t(r.Value(kCount));
    for (uint32_t& v : rec.count2) v = uint32_t(r.Value(kCount));
}

void DecodeFundFlowPeriodDiff(BitReader& r, const FundFlowPeriodRec& base, FundFlowPeriodRec& rec, uint16_t version) {
    // Block 0 carries the change; blocks 1 to 3 move by the same amount.
    auto spread = [&](double& held0, auto&& moveOthers) {
        if (!r.Bit()) return;
        double change = 0;
        held0 = DiffValue(r, held0, kDiff, change);
        moveOthers(change);
    };
    for (int c = 0; c < 4; ++c)
        for (int m = 0; m < 2; ++m)
            spread(rec.block[0].pair[c][m], [&](double change) {
                for (int b = 1; b < 4; ++b) rec.block[b].pair[c][m] += change;
            });
    spread(rec.block[0].extra, [&](double change) {
        for (int b = 1; b < 4; ++b) rec.block[b].extra += change;
    });
    for (int i = 0; i < 4; ++i)
        if (r.Bit()) rec.small[i] = int16_t(r.Diff(CB_C0_I3_I6_I12_O32, base.small[i]));
    if (r.Bit()) {
        double change = 0;
        rec.total = DiffValue(r, rec.total, kDiff, change);
    }
    if (version < 2) return;
    for (int64_t* arr : {rec.large1, rec.large2})
        for (int i = 0; i < 4; ++i)
            if (r.Bit()) arr[i] = CBigInt::Decode(r.BigBase(CB_H4_H8_H12_D12_D16_D24_O32, CBigInt::Encode(arr[i])));
    for (uint32_t* arr : {rec.count1, rec.count2})
        for (int i = 0; i < 4; ++i)
            if (r.Bit()) arr[i] = uint32_t(r.Diff(kCount, int32_t(arr[i])));
}

void Convert(const FundFlowPeriodRec& rec, SRawFundFlowPeriod& o) {
    std::memset(&o, 0, sizeof o);
    for (int b = 0; b < 4; ++b) {
        for (int c = 0; c < 4; ++c) {
            o.m_Blocks[b].m_dPair[2 * c] = rec.block[b].pair[c][0];
            o.m_Blocks[b].m_dPair[2 * c + 1] = rec.block[b].pair[c][1];
        }
        o.m_Blocks[b].m_dExtra = rec.block[b].extra;
        o.m_Blocks[b].m_nSmall = uint16_t(rec.small[b]);
    }
    o.m_dTotal = rec.total;
    for (int i = 0; i < 4; ++i) {
        o.m_nLarge1[i] = rec.large1[i];
        o.m_nLarge2[i] = rec.large2[i];
        o.m_nCount1[i] = rec.count1[i];
        o.m_nCount2[i] = rec.count2[i];
    }
}

} // namespace vrq
