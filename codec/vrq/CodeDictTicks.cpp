#include <algorithm>
#include <cstring>

#include "Extras.h"
#include "KeyedList.h"

namespace vrq {

namespace {

bool IsOptionMarket(uint8_t m) { return m == 10 || m == 11 || m == 12; }

// A uint16 length and its bytes, cut to the field and always terminated.
void ReadText(CPackBuffer& buf, char* field, size_t size) {
    const uint16_t n = buf.ReadLE<uint16_t>();
    if (n > buf.Remaining()) ThrowShortRead();
    const size_t keep = std::min<size_t>(n, size - 1);
    buf.Read(field, uint32_t(keep));
    field[keep] = 0;
    std::vector<char> skip(n - keep);
    if (!skip.empty()) buf.Read(skip.data(), uint32_t(skip.size()));
}

void DeriveUnderlying(SRawCodeDictRec& e, uint8_t market) {
    const char* name = e.m_szName;
    if (market == 11) {
        e.m_cSide = name[7 < std::strlen(name) ? 7 : std::strlen(name)];
        if (name[0] == 'H' && name[1] == 'O') e.m_nUnderlyingKey = int32_t(EncodeStockCode("000016", 1));
        if (name[0] == 'I' && name[1] == 'O') e.m_nUnderlyingKey = int32_t(EncodeStockCode("000300", 1));
        return;
    }
    char code[7] = {};
    std::strncpy(code, name, 6);
    e.m_nUnderlyingKey = int32_t(EncodeStockCode(code, market == 10 ? 1 : 0));
    e.m_cSide = std::strlen(name) > 6 ? name[6] : 0;
}

} // namespace

bool DecodeCodeDict(const char* src, int length, uint8_t market, std::vector<SRawCodeDictRec>& out) {
    if (!src || length < 1) return false;
    std::vector<uint8_t> bytes;
    if (length > 4) UncompressLzmaBlock(reinterpret_cast<const uint8_t*>(src) + 4, length - 4, bytes);
    CPackBuffer buf;
    if (!bytes.empty()) buf.Write(bytes.data(), uint32_t(bytes.size()));
    buf.SetReadMode(true);
    const int32_t count = buf.ReadLE<int32_t>();
    if (count <= 0) return true;
    // Every entry takes at least its key, two bytes and a text length.
    if (uint64_t(count) * 8 > buf.Remaining()) ThrowShortRead();
    out.assign(size_t(count), SRawCodeDictRec{});
    const bool option = IsOptionMarket(market);
    for (SRawCodeDictRec& e : out) {
        e.m_cMarket = market;
        e.m_nKey = buf.ReadLE<int32_t>();
        e.m_cByte1 = buf.ReadLE<uint8_t>();
        if (option) {
            ReadText(buf, e.m_szCode, sizeof e.m_szCode);
        } else {
            char code[32] = {};
            uint8_t ignored = 0;
            DecodeStockCode(uint32_t(e.m_nKey), code, ignored);
            // Unpacked codes are at most 15 characters; the field (zeroed) keeps its terminator regardless.
            std::memcpy(e.m_szCode, code, std::min(std::strlen(code), sizeof e.m_szCode - 1));
        }
        ReadText(buf, e.m_szName, sizeof e.m_szName);
        if (option) {
            DeriveUnderlying(e, market);
            ReadText(buf, e.m_szText, sizeof e.m_szText);
        }
        e.m_cByte2 = buf.ReadLE<uint8_t>();
    }
    return true;
}

// ------------------------------------------------------------------ ticks

namespace {

// hhmmss plus seconds, through 32-bit unsigned seconds; no wrap at 24 hours.
int32_t AddSeconds(int32_t hhmmss, int32_t step) {
    const uint32_t t = uint32_t(hhmmss);
    const uint32_t total = t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100 + uint32_t(step);
    return int32_t(total / 3600 * 10000 + total % 3600 / 60 * 100 + total % 60);
}

template <class Item, class Tail>
void DecodeTickRun(BitReader& r, std::vector<Item>& items, CodeTable stepBook, Tail&& tail) {
    const uint32_t n = uint32_t(r.Value(CB_C1_D7_D12_D16_O32));
    r.CheckCount(n);
    Item prev{};
    for (uint32_t i = 0; i < n; ++i) {
        Item t{};
        if (i == 0) {
            t.time = int32_t(r.Raw(18));
            t.sequence = r.Value(CB_D4_D8_O16);
            t.price = r.Value(CB_D8_D16_D24_O32_S16);
        } else {
            t.time = AddSeconds(prev.time, r.Value(stepBook));
            t.sequence = t.time == prev.time ? int32_t(uint32_t(prev.sequence) + 1) : 0;
            t.price = r.Diff(CB_C0_I2_I4_I8_I16_O32, prev.price);
        }
        t.volume = r.Value(CB_H4_H7_H10_D8_D12_D16_O32);
        tail(t);
        items.push_back(t);
        prev = t;
    }
}

template <class Item, class Run>
bool DecodeCoded(const char* packet, int length, std::vector<Item>& items, Run&& run) {
    items.clear();
    if (!packet || length < 1) return false;
    Body body;
    if (!TakeBody(packet, length, body) || body.empty) return false;
    CBitStream stream(body.buf);
    BitReader r(stream);
    run(r, items);
    return true;
}

} // namespace

void DecodePriceTickRun(BitReader& r, std::vector<TickItem12>& items) {
    DecodeTickRun(r, items, CB_C3_C6_I4_I8_O18, [&](TickItem12& t) { t.kind = uint8_t(r.Raw(2) + 1); });
}

void DecodeSideTickRun(BitReader& r, std::vector<TickItem11>& items) {
    DecodeTickRun(r, items, CB_C3_C6_D4_D8_O18, [&](TickItem11& t) {
        t.flag4 = uint8_t(r.Raw(4));
        t.flag2 = uint8_t(r.Raw(2));
    });
}

bool DecodeSideTicks(const char* packet, int length, std::vector<TickItem11>& items) {
    return DecodeCoded(packet, length, items, DecodeSideTickRun);
}

bool DecodePriceTicks(const char* packet, int length, std::vector<TickItem12>& items) {
    return DecodeCoded(packet, length, items, DecodePriceTickRun);
}

} // namespace vrq
