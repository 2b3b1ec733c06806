#include "VrqEncoders.h"

#include <lzma/LzmaEnc.h>

#include <cstdlib>
#include <stdexcept>

#include "BitStream.h"

namespace vrq_enc {

using multicommon::COutputBitStream;
using multicommon::CodeTable;
using namespace vrq;

namespace {

class VecOut final : public multicommon::OutputBuffer {
public:
    uint8_t* At(uint32_t offset) override { return data_.data() + offset; }
    void Reallocate(uint32_t capacity) override { data_.resize(capacity); }
    uint32_t FreeSpace() const override { return uint32_t(data_.size()) - length_; }
    uint32_t Capacity() const override { return uint32_t(data_.size()); }
    std::vector<uint8_t> Take() {
        data_.resize(length_);
        return data_;
    }

private:
    std::vector<uint8_t> data_;
};

void* Alloc(void*, size_t n) { return n ? std::malloc(n) : nullptr; }
void Free(void*, void* p) { std::free(p); }
ISzAlloc g_alloc = {Alloc, Free};

void PutLE(VecOut& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.PutByte(uint8_t(v >> (8 * i)));
}

// Field writers mirroring the change coders.
struct W {
    COutputBitStream& s;
    void Bit(bool b) { s.PutBit(b); }
    void Raw(uint32_t v, int n) { s.PutBits(v, n); }
    void Value(uint32_t v, CodeTable cb) { s.WriteCode(v, cb); }
    void Diff(uint32_t now, uint32_t held, CodeTable cb) {
        int32_t b = int32_t(held);
        s.WriteCode(now, cb, &b);
    }
    void Big(uint32_t now, CodeTable cb, const uint32_t* held) { s.WritePacked(now, cb, held); }
    // Presence bit, then the field when it changed.
    template <size_t N>
    void Opt(const RawItem<N>& base, const RawItem<N>& now, size_t off, char op, CodeTable cb) {
        const uint32_t h = base.U32(off), v = now.U32(off);
        Bit(h != v);
        if (h == v) return;
        if (op == 'd') Diff(v, h, cb);
        if (op == 'b') Big(v, cb, &h);
        if (op == 'a') Big(v, cb, nullptr);
        if (op == 'r') Raw(v, 32);
    }
};

const CodeTable kI4(CB_I4_I6_I8_I16_O32), kI3(CB_I3_I6_I10_I14_O32), kC0I3(CB_C0_I3_I6_I12_O32),
    kH4(CB_H4_H8_H12_D12_D16_D24_O32), kI16(CB_I16_I24_I28_O32), kI12(CB_I12_I16_I24_O32),
    kh6(CB_h6_h8_h12_I12_I16_I24_O32), kI4x(CB_I4_I8_I12_I16_I24_O32);

void StockChange(W& w, const StockQtItem& b, const StockQtItem& n, uint16_t v) {
    auto changed = [&](size_t off) { return b.U32(off) != n.U32(off); };
    uint32_t s = 0;
    if (changed(13) || (changed(21) && changed(17))) s = 4;
    else if (changed(17)) s = 3;
    else if (changed(21)) s = 2;
    else if (changed(29)) s = 1;
    w.Raw(s, 3);
    auto price = [&](size_t off) { w.Diff(n.U32(off), b.U32(off), kI4); };
    if (s >= 1) price(29);
    if (s == 2 || s == 4) price(21);
    if (s >= 3) price(17);
    if (s == 4) price(13);
    const bool pair = changed(41) || changed(45);
    w.Bit(pair);
    if (pair) {
        uint32_t h41 = b.U32(41), h45 = b.U32(45);
        w.Big(n.U32(41), kH4, &h41);
        w.Big(n.U32(45), kI16, &h45);
    }
    const bool p49 = changed(49) || b.b[53] != n.b[53];
    w.Bit(p49);
    if (p49) {
        w.Big(n.U32(49), kH4, nullptr);
        w.Raw(uint32_t(n.b[53] + 1) & 3u, 2);
    }
    w.Opt(b, n, 37, 'd', kI4);
    w.Opt(b, n, 33, 'd', kI4);
    w.Opt(b, n, 54, 'd', kI3);
    w.Opt(b, n, 58, 'b', kH4);
    if (v >= 2)
        for (size_t off = 82; off <= 98; off += 4) w.Opt(b, n, off, 'd', kI4);
    if (v >= 3) {
        w.Opt(b, n, 102, 'b', kI12);
        w.Opt(b, n, 106, 'b', kI12);
        w.Opt(b, n, 110, 'a', kh6);
        w.Opt(b, n, 114, 'a', kh6);
        if (HasExtraFields(b.b[kStockCategory])) {
            w.Opt(b, n, 118, 'b', kI12);
            w.Opt(b, n, 122, 'd', kI4);
            w.Opt(b, n, 126, 'b', kI12);
            w.Opt(b, n, 130, 'd', kI4);
        }
    }
    if (v >= 4) {
        bool tail = false;
        for (size_t off = 134; off < 186; ++off) tail |= b.b[off] != n.b[off];
        w.Bit(tail);
        if (!tail) return;
        w.Opt(b, n, 134, 'd', kI4);
        for (size_t off = 138; off <= 174; off += 4) w.Opt(b, n, off, 'd', kI3);
        w.Opt(b, n, 178, 'd', kI4);
        for (size_t off = 182; off < 186; ++off) {
            w.Bit(b.b[off] != n.b[off]);
            if (b.b[off] != n.b[off]) w.Raw(n.b[off], 8);
        }
    }
}

void BlockChange(W& w, const BlockQtItem& b, const BlockQtItem& n, uint16_t v) {
    w.Opt(b, n, 22, 'd', kI4);
    const bool pair = b.U32(26) != n.U32(26) || b.U32(30) != n.U32(30);
    w.Bit(pair);
    if (pair) {
        uint32_t h26 = b.U32(26), h30 = b.U32(30);
        w.Big(n.U32(26), kH4, &h26);
        w.Big(n.U32(30), kI16, &h30);
    }
    for (size_t off : {6, 10, 14, 18, 34}) w.Opt(b, n, off, 'd', kI4);
    w.Opt(b, n, 38, 'b', kI4x);
    for (size_t off : {42, 46, 50}) w.Opt(b, n, off, 'd', kI3);
    for (size_t off : {70, 74, 78}) w.Opt(b, n, off, 'd', kC0I3);
    w.Opt(b, n, 54, 'r', kI4);
    w.Opt(b, n, 58, 'b', kI16);
    w.Opt(b, n, 62, 'b', kI4x);
    w.Opt(b, n, 66, 'd', kI3);
    w.Opt(b, n, 82, 'd', kC0I3);
    if (v >= 2)
        for (size_t off : {86, 90, 94, 98, 102}) w.Opt(b, n, off, 'd', kI4);
}

template <class Item, class Fn>
Bytes Changes(const std::vector<std::pair<Item, Item>>& changes, uint16_t version, Fn&& fn) {
    VecOut o;
    o.PutByte(1);
    PutLE(o, uint32_t(changes.size()), 2);
    for (const auto& [base, now] : changes) {
        PutLE(o, now.Key(), 4);
        COutputBitStream s(o);
        W w{s};
        fn(w, base, now, version);
    }
    return o.Take();
}

// Days from one date to a later one (test dates are close together).
int64_t DaysFrom(int32_t from, int32_t date) {
    int64_t days = 0;
    while (AddDays(from, days) < date) ++days;
    return days;
}

// hhmm and the day count since 1980-01-01 of a minute stamp.
void SplitStamp(uint32_t stamp, int64_t& days, uint32_t& hhmm) {
    const int32_t date = int32_t(stamp / 10000 + 20000000u);
    hhmm = stamp % 10000;
    days = DaysFrom(19800101, date);
}

const CodeTable kOpen(CB_D8_D16_D24_O32_S8), kSpread(CB_D4_D6_D8_D16_O32), kVolume(CB_D12_D16_D24_O32_S24);

// Day offset step: the escape carries an offset of 0 (or any offset whose
// step does not fit).
void DayStep(W& w, int64_t days, int64_t prevDays, CodeTable cb) {
    const int64_t step = days - prevDays;
    uint32_t probe = uint32_t(step);
    const multicommon::CodeEntry* e = step > 0 ? COutputBitStream::FindCode(probe, cb.entries, cb.count) : nullptr;
    if (e && e->kind != 'O') {
        w.Value(uint32_t(step), cb);
    } else {
        // The escape entry is the table's last.
        const multicommon::CodeEntry& esc = cb.entries[cb.count - 1];
        w.Raw(esc.code, esc.length);
        w.Raw(uint32_t(days), esc.dataBits);
    }
}

// Unscaled open (against the previous close after the first), then high,
// low and close as spreads.
void Open(W& w, int32_t open, const int32_t* prevClose) {
    if (prevClose) w.Diff(uint32_t(open), uint32_t(*prevClose), kI4);
    else w.Value(uint32_t(open), kOpen);
}
void Spread(W& w, const int32_t (&p)[4]) {
    w.Value(uint32_t(p[1] - p[0]), kSpread);
    w.Value(uint32_t(p[0] - p[2]), kSpread);
    w.Value(uint32_t(p[3] - p[2]), kSpread);
}

uint32_t Prediction(int32_t low, int32_t high, int64_t quantity) {
    const uint32_t mid = (uint32_t(low) + uint32_t(high)) / 2;
    return CBigInt::Encode(int64_t(uint64_t(mid) * uint64_t(quantity)) / 1000);
}

void ScaleOf(uint8_t market, uint8_t type, int& scale, bool& predicted) {
    predicted = market != 90 && (type == 2 || type == 6 || type == 13 || type == 80);
    scale = predicted ? 10 : 1;
}

template <class Fn>
Bytes BarGroups(int32_t date, const std::vector<BarGroup>& groups, Fn&& bars) {
    VecOut o;
    PutLE(o, uint32_t(date), 4);
    PutLE(o, uint32_t(groups.size()), 4);
    COutputBitStream s(o);
    W w{s};
    for (const BarGroup& g : groups) {
        w.Raw(uint32_t(g.key), 32);
        w.Raw(g.market, 8);
        w.Raw(g.type, 8);
        int scale;
        bool predicted;
        ScaleOf(g.market, g.type, scale, predicted);
        bars(w, g, scale, predicted);
    }
    return o.Take();
}

void Unscaled(const DayKlineItem& b, int scale, int32_t (&p)[4]) {
    p[0] = b.open / scale, p[1] = b.high / scale, p[2] = b.low / scale, p[3] = b.close / scale;
}

template <class Fn>
Bytes FlowGroups(const int32_t* date, const std::vector<FlowGroup>& groups, Fn&& stamp) {
    VecOut o;
    if (date) PutLE(o, uint32_t(*date), 4);
    PutLE(o, uint32_t(groups.size()), 4);
    COutputBitStream s(o);
    W w{s};
    for (const FlowGroup& g : groups) {
        w.Raw(uint32_t(g.key), 32);
        w.Value(uint32_t(g.records.size()), CB_C1_D7_D12_D16_O32);
        int64_t prevDays = 0;
        uint32_t prevHhmm = 0;
        for (const FlowRecord& r : g.records) {
            stamp(w, r.item.date, prevDays, prevHhmm);
            w.Value(r.price, kOpen);
            const CFundFlow& f = r.item.flow;
            for (int i = 0; i < 4; ++i) {
                const uint32_t v1 = uint32_t(f.m_xVolume1[i].GetRawData()), v2 = uint32_t(f.m_xVolume2[i].GetRawData());
                w.Big(v1, kVolume, nullptr);
                w.Big(v2, kVolume, nullptr);
                const uint32_t p1 = CBigInt::Encode(int64_t(uint64_t(r.price) * uint64_t(f.m_xVolume1[i].GetValue())) / 1000);
                const uint32_t p2 = CBigInt::Encode(int64_t(uint64_t(r.price) * uint64_t(f.m_xVolume2[i].GetValue())) / 1000);
                w.Big(uint32_t(f.m_xAmount1[i].GetRawData()), kI16, &p1);
                w.Big(uint32_t(f.m_xAmount2[i].GetRawData()), kI16, &p2);
                w.Value(uint32_t(f.m_nCount1[i]), CB_D8_D12_D16_D24_O32_S12);
                w.Value(uint32_t(f.m_nCount2[i]), CB_D8_D12_D16_D24_O32_S12);
            }
        }
    }
    return o.Take();
}

// Day and minute steps of a minute stamp.
void MinuteSteps(W& w, uint32_t stamp, int64_t& prevDays, uint32_t& prevHhmm) {
    int64_t days;
    uint32_t hhmm;
    SplitStamp(stamp, days, hhmm);
    w.Value(uint32_t(days - prevDays), CB_C0_C1_C3_D4_D8_O16);
    const uint32_t start = days == prevDays ? prevHhmm : 0;
    w.Value((hhmm / 100 * 60 + hhmm % 100) - (start / 100 * 60 + start % 100), CB_C1_D5_D8_O16);
    prevDays = days, prevHhmm = hhmm;
}

uint32_t Seconds(int32_t hhmmss) { return uint32_t(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100); }

template <class Tick, class Fn>
Bytes Ticks(const std::vector<Tick>& ticks, CodeTable stepCb, Fn&& tail) {
    VecOut o;
    COutputBitStream s(o);
    W w{s};
    w.Value(uint32_t(ticks.size()), CB_C1_D7_D12_D16_O32);
    const Tick* prev = nullptr;
    for (const Tick& t : ticks) {
        if (!prev) {
            w.Raw(uint32_t(t.time), 18);
            w.Value(uint32_t(t.sequence), CB_D4_D8_O16);
            w.Value(uint32_t(t.price), CB_D8_D16_D24_O32_S16);
        } else {
            w.Value(Seconds(t.time) - Seconds(prev->time), stepCb);
            w.Diff(uint32_t(t.price), uint32_t(prev->price), CB_C0_I2_I4_I8_I16_O32);
        }
        w.Value(uint32_t(t.volume), CB_H4_H7_H10_D8_D12_D16_O32);
        tail(w, t);
        prev = &t;
    }
    return o.Take();
}

} // namespace

Bytes LzmaBlock(const Bytes& raw) {
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 1;
    props.dictSize = 1u << 16;
    props.writeEndMark = 1;
    Bytes out(LZMA_PROPS_SIZE + raw.size() + raw.size() / 2 + 1024);
    SizeT destLen = out.size() - LZMA_PROPS_SIZE, propsSize = LZMA_PROPS_SIZE;
    if (LzmaEncode(out.data() + LZMA_PROPS_SIZE, &destLen, raw.data(), raw.size(), &props, out.data(), &propsSize, 1,
                   nullptr, &g_alloc, &g_alloc) != SZ_OK)
        throw std::runtime_error("lzma encode");
    out.resize(LZMA_PROPS_SIZE + destLen);
    return out;
}

Bytes Frame(const Bytes& body, bool lzma) {
    Bytes out{uint8_t(lzma ? 1 : 0)};
    const Bytes payload = lzma ? LzmaBlock(body) : body;
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes StockQtFull(const std::vector<StockQtItem>& items) {
    VecOut o;
    o.PutByte(0);
    PutLE(o, uint32_t(items.size()), 2);
    for (const StockQtItem& it : items) {
        o.Append(it.b, 134);
        bool tail = false;
        for (size_t i = 134; i < 186; ++i) tail |= it.b[i] != 0;
        o.PutByte(tail ? 1 : 0);
        if (tail) o.Append(it.b + 134, 52);
    }
    return o.Take();
}

Bytes BlockQtFull(const std::vector<BlockQtItem>& items) {
    VecOut o;
    o.PutByte(0);
    PutLE(o, uint32_t(items.size()), 2);
    for (const BlockQtItem& it : items) o.Append(it.b, 106);
    return o.Take();
}

Bytes StockQtChanges(const std::vector<std::pair<StockQtItem, StockQtItem>>& changes, uint16_t version) {
    return Changes(changes, version, StockChange);
}

Bytes BlockQtChanges(const std::vector<std::pair<BlockQtItem, BlockQtItem>>& changes, uint16_t version) {
    return Changes(changes, version, BlockChange);
}

Bytes KLineGroups(const std::vector<MinuteGroup>& groups) {
    VecOut o;
    PutLE(o, uint32_t(groups.size()), 4);
    COutputBitStream s(o);
    W w{s};
    for (const MinuteGroup& g : groups) {
        w.Raw(uint32_t(g.key), 32);
        w.Bit(g.f1), w.Bit(g.f10), w.Bit(g.f3);
        const uint32_t k = g.f10 ? 10 : 1;
        w.Value(uint32_t(g.bars.size()), CB_C1_D7_D12_D16_O32);
        int64_t prevDays = 0;
        uint32_t prevHhmm = 0, prevClose = 0;
        const MinuteBarItem* prev = nullptr;
        for (const MinuteBarItem& bar : g.bars) {
            MinuteSteps(w, bar.stamp, prevDays, prevHhmm);
            const uint32_t open = uint32_t(bar.open) / k, high = uint32_t(bar.high) / k, low = uint32_t(bar.low) / k,
                           close = uint32_t(bar.close) / k;
            if (prev) w.Diff(open, prevClose, kI4);
            else w.Value(open, kOpen);
            w.Value(high - open, kSpread);
            w.Value(open - low, kSpread);
            w.Value(close - low, kSpread);
            prevClose = close;
            if (g.f1) {
                if (prev) w.Value(uint32_t(bar.extra - prev->extra), kSpread);
                else w.Value(uint32_t(bar.extra), kOpen);
            } else {
                w.Diff(uint32_t(bar.extra), uint32_t(bar.close) * 10u, kI4);
            }
            w.Big(bar.quantity[0], CB_D12_D16_D24_O32_S12, nullptr);
            w.Big(bar.quantity[1], kI16, nullptr);
            w.Big(bar.quantity[2], CB_D8_D12_D16_D24_O32_S16, nullptr);
            w.Big(bar.quantity[3], CB_D12_D16_D24_O32_S12, nullptr);
            w.Big(bar.quantity[4], CB_D12_D16_D24_O32_S24, nullptr);
            if (g.f3) {
                w.Big(bar.quantity[5], kI12, nullptr);
                w.Value(uint32_t(bar.number1), kOpen);
            } else {
                w.Big(bar.quantity[5], CB_D12_D16_D24_O32_S24, nullptr);
                if (g.f1) {
                    w.Value(uint32_t(bar.number1), kOpen);
                    w.Value(uint32_t(bar.number2), kOpen);
                } else {
                    w.Diff(uint32_t(bar.number1), uint32_t(prev ? prev->number1 : bar.low), kI4);
                    w.Diff(uint32_t(bar.number2), uint32_t(prev ? prev->number2 : bar.high), kI4);
                }
            }
            prev = &bar;
        }
    }
    return o.Take();
}

Bytes DailyBarGroups(int32_t baseDate, const std::vector<BarGroup>& groups) {
    return BarGroups(baseDate, groups, [&](W& w, const BarGroup& g, int scale, bool predicted) {
        w.Value(uint32_t(g.bars.size()), CB_C1_D7_D12_D16_O32);
        int64_t prevDays = 0;
        int32_t prevClose = 0;
        for (size_t i = 0; i < g.bars.size(); ++i) {
            const DayKlineItem& b = g.bars[i];
            const int64_t days = DaysFrom(baseDate, b.date);
            DayStep(w, days, prevDays, CB_C1_C3_C2_D4_D8_O16);
            prevDays = days;
            int32_t p[4];
            Unscaled(b, scale, p);
            Open(w, p[0], i ? &prevClose : nullptr);
            w.Big(b.volume, kVolume, nullptr);
            Spread(w, p);
            prevClose = p[3];
            const long long volume = CBigInt::Decode(b.volume);
            if (volume == 0) continue;
            if (predicted) {
                const uint32_t pred = Prediction(b.low, b.high, volume);
                w.Big(b.amount, kI16, &pred);
            } else {
                w.Big(b.amount, kI16, nullptr);
            }
        }
    });
}

Bytes DayBarGroups(int32_t date, const std::vector<BarGroup>& groups) {
    return BarGroups(date, groups, [&](W& w, const BarGroup& g, int scale, bool predicted) {
        w.Value(uint32_t(g.bars.size()), CB_C0_D4_D8_O16);
        int32_t prevClose = 0;
        uint32_t prevVolume = 0, prevAmount = 0;
        for (size_t i = 0; i < g.bars.size(); ++i) {
            const DayKlineItem& b = g.bars[i];
            int32_t p[4];
            Unscaled(b, scale, p);
            Open(w, p[0], i ? &prevClose : nullptr);
            w.Big(b.volume, CB_D12_D16_D24_O32_S12, &prevVolume);
            Spread(w, p);
            prevClose = p[3];
            const long long volume = CBigInt::Decode(b.volume), before = CBigInt::Decode(prevVolume);
            if (volume != before) {
                if (predicted) {
                    // The increment is coded against its prediction.
                    const uint32_t pred = Prediction(b.low, b.high, volume - before);
                    const uint32_t inc = CBigInt::Encode(CBigInt::Decode(b.amount) - CBigInt::Decode(prevAmount));
                    w.Big(inc, kI16, &pred);
                } else {
                    w.Big(b.amount, kI16, nullptr);
                }
            }
            prevVolume = b.volume, prevAmount = b.amount;
        }
    });
}

Bytes DailyFlowGroups(int32_t baseDate, const std::vector<FlowGroup>& groups) {
    int64_t offset = 0;
    return FlowGroups(&baseDate, groups, [&](W& w, int32_t date, int64_t& prevDays, uint32_t&) {
        offset = DaysFrom(baseDate, date);
        DayStep(w, offset, prevDays, CB_C1_C3_C2_D4_D8_O16);
        prevDays = offset;
    });
}

Bytes MinuteFlowGroups(const std::vector<FlowGroup>& groups) {
    return FlowGroups(nullptr, groups, [](W& w, int32_t stamp, int64_t& prevDays, uint32_t& prevHhmm) {
        MinuteSteps(w, uint32_t(stamp), prevDays, prevHhmm);
    });
}

Bytes PriceTicks(const std::vector<TickItem12>& ticks) {
    return Ticks(ticks, CB_C3_C6_I4_I8_O18, [](W& w, const TickItem12& t) { w.Raw(uint32_t(t.kind - 1), 2); });
}

Bytes SideTicks(const std::vector<TickItem11>& ticks) {
    return Ticks(ticks, CB_C3_C6_D4_D8_O18, [](W& w, const TickItem11& t) {
        w.Raw(t.flag4, 4);
        w.Raw(t.flag2, 2);
    });
}

} // namespace vrq_enc
