#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Convert.h"
#include "Extras.h"

namespace vrq {

namespace {

constexpr CodeTable kCount(CB_C1_D7_D12_D16_O32), kFirstPrice(CB_D8_D16_D24_O32_S16), kStep(CB_I4_I6_I8_I16_O32),
    kVolume(CB_h6_h8_h12_I12_I16_I24_O32), kS24(CB_D12_D16_D24_O32_S24), kH4(CB_H4_H8_H12_D12_D16_D24_O32),
    kS12(CB_D8_D12_D16_D24_O32_S12), kI3(CB_I3_I6_I10_I14_O32), kSpread(CB_D4_D6_D8_D16_O32);

LadderLevel ReadNewLevel(BitReader& r, uint32_t price) {
    LadderLevel l{};
    l.price = price;
    l.volume = r.BigAbs(kVolume);
    l.orders = uint32_t(r.Value(kCount));
    l.flag = uint8_t(r.Raw(1));
    return l;
}

template <class T>
T* HeapArray(T* old, size_t n) {
    std::free(old);
    if (n == 0) return nullptr;
    auto* p = static_cast<T*>(std::calloc(n, sizeof(T)));
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

void DecodeFullLadder(BitReader& r, std::vector<LadderLevel>& out) {
    out.clear();
    const uint32_t n = uint32_t(r.Value(kCount));
    r.CheckCount(n);
    uint32_t first = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t price = i == 0 ? uint32_t(r.Value(kFirstPrice)) : uint32_t(r.Diff(kStep, int32_t(first)));
        if (i == 0) first = price;
        out.push_back(ReadNewLevel(r, price));
    }
}

bool DecodeMergeLadder(BitReader& r, const std::vector<LadderLevel>& stored, bool descending,
                       std::vector<LadderLevel>& out) {
    out.clear();
    if (r.Bit()) {
        const uint32_t n = uint32_t(r.Value(CB_C0_C1_C2_D4_D6_D10_O32));
        r.CheckCount(n);
        for (uint32_t i = 0; i < n; ++i) {
            if (r.Bit()) {
                out.push_back(ReadNewLevel(r, uint32_t(r.Value(kFirstPrice))));
            } else {
                if (i >= stored.size()) return false;
                out.push_back(stored[i]);
            }
        }
        return true;
    }
    // Walk the stored levels in ascending price order.
    std::vector<LadderLevel> walk(stored);
    if (descending) std::reverse(walk.begin(), walk.end());
    size_t j = 0;
    if (r.Bit()) {
        uint32_t first = 0;
        bool more = true;
        while (more) {
            const bool present = r.Bit();
            uint32_t price;
            if (first == 0) {
                price = uint32_t(r.Value(kFirstPrice));
                first = price;
            } else {
                price = uint32_t(r.Diff(kStep, int32_t(first)));
            }
            while (j < walk.size() && walk[j].price < price) out.push_back(walk[j++]);
            const LadderLevel* consumed = nullptr;
            if (j < walk.size() && walk[j].price == price) consumed = &walk[j++];
            if (present) {
                if (consumed) {
                    LadderLevel l{};
                    l.price = price;
                    l.volume = r.BigBase(kVolume, consumed->volume);
                    l.orders = uint32_t(r.Diff(kCount, int32_t(consumed->orders)));
                    l.flag = uint8_t(r.Raw(1));
                    out.push_back(l);
                } else {
                    out.push_back(ReadNewLevel(r, price));
                }
            }
            more = r.Bit();
        }
    }
    while (j < walk.size()) out.push_back(walk[j++]);
    if (descending) std::reverse(out.begin(), out.end());
    return true;
}

// ------------------------------------------------------------- slot 2

bool DecodeQueuePairPacket(const char* body, int length, QueuePairState& st) {
    if (!body || length < 1) return false;
    CPackBuffer buf;
    buf.Write(body, uint32_t(length));
    st.key = buf.ReadLE<uint32_t>();
    CBitStream stream(buf);
    BitReader r(stream);
    if (r.Bit()) {
        for (LadderSideSummary* s : {&st.summary.desc, &st.summary.asc}) {
            s->price = uint32_t(r.Value(kFirstPrice));
            s->volume = r.BigAbs(kS24);
            s->levels = uint16_t(r.Value(kCount));
            s->orders = uint32_t(r.Value(kCount));
        }
    }
    for (bool descending : {true, false}) {
        std::vector<LadderLevel>& held = descending ? st.desc : st.asc;
        if (!r.Bit()) continue;
        if (r.Bit()) {
            std::vector<LadderLevel> merged;
            if (!DecodeMergeLadder(r, held, descending, merged)) return false;
            held.swap(merged);
        } else {
            DecodeFullLadder(r, held);
        }
    }
    return true;
}

void Convert(const QueuePairState& st, SRawQueuePair& o) {
    const double scale = PriceScale(st.key);
    SRawQueueItem* desc = HeapArray(o.m_pDesc, st.desc.size());
    o.m_pDesc = nullptr;
    SRawQueueItem* asc = nullptr;
    try {
        asc = HeapArray(o.m_pAsc, st.asc.size());
    } catch (...) {
        std::free(desc);
        o.m_pAsc = nullptr;
        throw;
    }
    o.m_nKey = int32_t(st.key);
    o.m_fDescPrice = Price(st.summary.desc.price, scale);
    o.m_nDescVolume = Big(st.summary.desc.volume);
    o.m_sDescLevels = int16_t(st.summary.desc.levels);
    o.m_nDescOrders = st.summary.desc.orders;
    o.m_fAscPrice = Price(st.summary.asc.price, scale);
    o.m_nAscVolume = Big(st.summary.asc.volume);
    o.m_sAscLevels = int16_t(st.summary.asc.levels);
    o.m_nAscOrders = st.summary.asc.orders;
    auto fill = [&](SRawQueueItem* to, const std::vector<LadderLevel>& from) {
        for (size_t i = 0; i < from.size(); ++i)
            to[i] = {Price(from[i].price, scale), Big(from[i].volume), from[i].orders, from[i].flag};
    };
    fill(desc, st.desc);
    fill(asc, st.asc);
    o.m_pDesc = desc;
    o.m_nDescCount = int32_t(st.desc.size());
    o.m_pAsc = asc;
    o.m_nAscCount = int32_t(st.asc.size());
}

// ------------------------------------------------------------- slot 3

bool DecodeKeyFlagsPacket(const char* body, int length, KeyFlagsHeader& h, std::vector<KeyFlagItem>& items) {
    if (!body || length < 1) return false;
    CPackBuffer buf;
    buf.Write(body, uint32_t(length));
    h.key = buf.ReadLE<int32_t>();
    h.byte = buf.ReadLE<uint8_t>();
    h.price = buf.ReadLE<uint32_t>();
    CBitStream stream(buf);
    BitReader r(stream);
    const uint32_t n = uint32_t(r.Value(kCount));
    r.CheckCount(n);
    for (uint32_t i = 0; i < n; ++i) {
        KeyFlagItem it{};
        it.flags = uint8_t(r.Raw(3));
        it.key = uint32_t(r.Value(CB_D8_D12_D16_D24_O32_S16));
        it.amount = r.Value(CB_H4_H7_H10_D8_D12_D16_O32);
        items.push_back(it);
    }
    return true;
}

void MergeKeyFlags(KeyFlagsState& st, const KeyFlagsHeader& h, const std::vector<KeyFlagItem>& items) {
    st.header = h;
    for (auto it = st.entries.begin(); it != st.entries.end();)
        it = (it->second.flags & 2) ? st.entries.erase(it) : std::next(it);
    for (const KeyFlagItem& item : items) {
        const uint32_t key = item.key;
        auto at = st.entries.find(key);
        if (item.flags & 2) {
            if (at != st.entries.end()) at->second.flags |= item.flags;
        } else if (item.flags & 1) {
            if (at != st.entries.end()) {
                at->second.amount = int32_t(uint32_t(at->second.amount) - uint32_t(item.amount));
                if (at->second.amount == 0) st.entries.erase(at);
            }
            if (st.hasLast && st.last.key == key) {
                st.last.flags = 1;
                st.last.amount = int32_t(uint32_t(st.last.amount) + uint32_t(item.amount));
            } else {
                st.last = item;
                st.hasLast = true;
            }
        } else {
            st.entries[key] = item;
        }
    }
}

void Convert(const KeyFlagsState& st, SRawKeyFlags& o) {
    const size_t n = st.entries.size() + (st.hasLast ? 1 : 0);
    auto* items = HeapArray(o.m_pItems, n);
    o.m_pItems = nullptr;
    size_t i = 0;
    if (st.hasLast) items[i++] = {st.last.flags, st.last.key, st.last.amount};
    for (const auto& [key, e] : st.entries) items[i++] = {e.flags, e.key, e.amount};
    o.m_nKey = st.header.key;
    o.m_cByte = st.header.byte;
    o.m_fPrice = Price(st.header.price, PriceScale(uint32_t(st.header.key)));
    o.m_pItems = items;
    o.m_nCount = int32_t(n);
}

// ------------------------------------------------------------- slot 4

namespace {

constexpr int kDepth = 20;

void FillSide(DetailSide& side, const std::vector<LadderLevel>& levels) {
    std::memset(&side, 0, sizeof side);
    const size_t n = std::min<size_t>(levels.size(), kDepth);  // a side holds twenty levels
    for (size_t i = 0; i < n; ++i) {
        side.price[i] = levels[i].price;
        side.volume[i] = levels[i].volume;
        side.orders[i] = levels[i].orders;
        side.flag[i] = levels[i].flag;
    }
}

std::vector<LadderLevel> SideLevels(const DetailSide& side) {
    std::vector<LadderLevel> v(kDepth);
    for (int i = 0; i < kDepth; ++i) v[i] = {side.price[i], side.volume[i], side.orders[i], side.flag[i]};
    return v;
}

bool Extra(uint8_t category) { return HasExtraFields(category); }

uint32_t SignedMagnitude(BitReader& r) {
    const bool negative = r.Bit();
    const uint32_t raw = r.BigAbs(kH4);
    return negative ? CBigInt::Encode(int64_t(0ull - uint64_t(CBigInt::Decode(raw)))) : raw;
}

} // namespace

void DecodeDetailFull(BitReader& r, QuoteDetailRec& d) {
    if (d.category == 0)
        for (char& c : d.text) c = r.Bit() ? char(r.Raw(8)) : '.';
    d.stamp = int32_t(r.Raw(32));
    d.price0 = uint32_t(r.Value(kFirstPrice));
    d.price1 = r.Diff(kStep, int32_t(d.price0));
    d.price2 = r.Diff(kSpread, d.price1);
    d.price3 = r.DiffDown(kSpread, d.price1);
    d.price4 = r.Diff(kSpread, d.price3);
    d.quantity1 = r.BigAbs(CB_I16_I24_I28_O32);
    d.quantity2 = r.BigAbs(kS24);
    std::vector<LadderLevel> ladder;
    DecodeFullLadder(r, ladder);
    FillSide(d.desc, ladder);
    DecodeFullLadder(r, ladder);
    FillSide(d.asc, ladder);
    d.state = int8_t(r.Raw(2) - 1);
    d.quantity4 = r.BigAbs(kS24);
    d.quantity5 = r.BigAbs(kS24);
    d.quantity3 = r.BigAbs(kH4);
    if (Extra(d.category)) {
        d.quantity6 = r.BigAbs(kS24);
        d.number1 = uint32_t(r.Value(kFirstPrice));
        d.quantity7 = SignedMagnitude(r);
        d.quantity8 = r.BigAbs(kS24);
        d.number2 = uint32_t(r.Value(kFirstPrice));
    }
    d.number3 = r.Value(CB_I8_I11_I13_O32);
    d.quantity9 = r.BigAbs(kS24);
    d.number4 = r.DiffDown(kStep, d.price3);
    d.quantity10 = r.BigAbs(kS24);
    d.short1 = uint16_t(r.Value(kS12));
    d.number5 = uint32_t(r.Value(kS12));
    d.number6 = r.Diff(kStep, d.price2);
    d.quantity11 = r.BigAbs(kS24);
    d.short2 = uint16_t(r.Value(kS12));
    d.number7 = uint32_t(r.Value(kS12));
}

void DecodeDetailDiff(BitReader& r, const QuoteDetailRec& b, QuoteDetailRec& d) {
    if (d.category == 0 && r.Bit())
        for (char& c : d.text) c = char(r.Raw(8));
    // Packed fields go by value: each helper returns the new or the kept value.
    auto diff = [&](auto kept, CodeTable cb, auto held) {
        return r.Bit() ? decltype(kept)(r.Diff(cb, int32_t(held))) : kept;
    };
    auto base = [&](uint32_t kept, CodeTable cb, uint32_t held) { return r.Bit() ? r.BigBase(cb, held) : kept; };
    auto abs = [&](uint32_t kept, CodeTable cb) { return r.Bit() ? r.BigAbs(cb) : kept; };
    d.stamp = diff(d.stamp, CB_C3_C6_C2_D4_D6_D10_O32, b.stamp);
    d.price0 = diff(d.price0, kStep, b.price0);
    d.price1 = diff(d.price1, kStep, b.price1);
    d.price2 = diff(d.price2, kStep, b.price2);
    d.price3 = diff(d.price3, kStep, b.price3);
    d.price4 = diff(d.price4, kStep, b.price4);
    d.quantity1 = base(d.quantity1, CB_I4_I8_I12_I16_I24_O32, b.quantity1);
    d.quantity2 = base(d.quantity2, kH4, b.quantity2);
    std::vector<LadderLevel> merged;
    // A failed replace-mode merge keeps the held side.
    if (DecodeMergeLadder(r, SideLevels(b.desc), true, merged)) FillSide(d.desc, merged);
    if (DecodeMergeLadder(r, SideLevels(b.asc), false, merged)) FillSide(d.asc, merged);
    d.state = int8_t(r.Raw(2) - 1);
    d.quantity4 = base(d.quantity4, kH4, b.quantity4);
    d.quantity5 = base(d.quantity5, kH4, b.quantity5);
    d.quantity3 = abs(d.quantity3, kH4);
    if (Extra(d.category)) {
        d.quantity6 = abs(d.quantity6, kS24);
        if (r.Bit()) d.number1 = uint32_t(r.Value(kFirstPrice));
        if (r.Bit()) d.quantity7 = SignedMagnitude(r);
        d.quantity8 = abs(d.quantity8, kS24);
        if (r.Bit()) d.number2 = uint32_t(r.Value(kFirstPrice));
    }
    d.number3 = diff(d.number3, CB_I8_I11_I13_O32, b.number3);
    d.quantity9 = base(d.quantity9, kS24, b.quantity9);
    d.number4 = diff(d.number4, kStep, b.number4);
    d.quantity10 = base(d.quantity10, kVolume, b.quantity10);
    d.short1 = diff(d.short1, kI3, uint32_t(b.short1));
    d.number5 = diff(d.number5, kI3, b.number5);
    d.number6 = diff(d.number6, kStep, b.number6);
    d.quantity11 = base(d.quantity11, kVolume, b.quantity11);
    d.short2 = diff(d.short2, kI3, uint32_t(b.short2));
    d.number7 = diff(d.number7, kI3, b.number7);
}

void Convert(const QuoteDetailRec& d, SRawDepthQuote& o) {
    std::memset(&o, 0, sizeof o);
    const double scale = (d.category == 10 || d.category == 12) ? 10000.0 : 1000.0;
    std::memcpy(o.m_szText, d.text, 4);
    o.m_cCategory = d.category;
    o.m_nStamp = d.stamp;
    std::memcpy(o.m_cHeader, d.header, 7);
    o.m_cHeaderByte = d.headerByte;
    const uint32_t prices[5] = {d.price0, uint32_t(d.price1), uint32_t(d.price2), uint32_t(d.price3),
                                uint32_t(d.price4)};
    for (int i = 0; i < 5; ++i) o.m_fPrice[i] = Price(prices[i], scale);
    o.m_dQuantity1 = double(Big(d.quantity1));
    o.m_nQuantity2 = Big(d.quantity2);
    auto side = [&](SRawDepthSide& to, const DetailSide& from) {
        for (int i = 0; i < kDepth; ++i) {
            to.m_fPrice[i] = Price(from.price[i], scale);
            to.m_nVolume[i] = Big(from.volume[i]);
            to.m_nOrders[i] = int32_t(from.orders[i]);
            to.m_cFlag[i] = from.flag[i];
        }
    };
    side(o.m_Desc, d.desc);
    side(o.m_Asc, d.asc);
    o.m_cState = d.state;
    o.m_nQuantity3_6[0] = Big(d.quantity3);
    o.m_nQuantity3_6[1] = Big(d.quantity4);
    o.m_nQuantity3_6[2] = Big(d.quantity5);
    o.m_nQuantity3_6[3] = Big(d.quantity6);
    o.m_fNumber1 = Price(d.number1, scale);
    o.m_nQuantity7_8[0] = Big(d.quantity7);
    o.m_nQuantity7_8[1] = Big(d.quantity8);
    o.m_fNumber2_3[0] = Price(d.number2, scale);
    o.m_fNumber2_3[1] = Price(uint32_t(d.number3), scale);
    o.m_nQuantity9 = Big(d.quantity9);
    o.m_fNumber4 = Price(uint32_t(d.number4), scale);
    o.m_nQuantity10 = Big(d.quantity10);
    o.m_sShort1 = int16_t(d.short1);
    o.m_nNumber5 = int32_t(d.number5);
    o.m_fNumber6 = Price(uint32_t(d.number6), scale);
    o.m_nQuantity11 = Big(d.quantity11);
    o.m_sShort2 = int16_t(d.short2);
    o.m_nNumber7 = int32_t(d.number7);
}

} // namespace vrq
