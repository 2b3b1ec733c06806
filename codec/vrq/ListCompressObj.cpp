#include "ListCompressObj.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

using namespace vrq;

CListCompressIf* CListCompressIf::CreateInstance() { return new CListCompressObj(); }

void CListCompressIf::FreeInstance(CListCompressIf* p) { delete static_cast<CListCompressObj*>(p); }

CListCompressObj::CListCompressObj() = default;
CListCompressObj::~CListCompressObj() = default;

namespace {

template <class T>
void Report(std::vector<T>& v, T** out, int* count) {
    if (out) *out = v.empty() ? nullptr : v.data();
    if (count) *count = int(v.size());
}

// Replaces an array of the caller's (C heap) with a copy of `n` items.
template <class T>
T* HeapCopy(T* old, const T* items, size_t n) {
    std::free(old);
    if (n == 0) return nullptr;
    auto* p = static_cast<T*>(std::malloc(n * sizeof(T)));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, items, n * sizeof(T));
    return p;
}

} // namespace

template <class Fn>
bool CListCompressObj::Guard(Fn&& fn) {
    try {
        return fn();
    } catch (const CVrqException& e) {
        m_LastError = {e.Code(), e.Message()};
    } catch (int code) {
        m_LastError = {code, "read past the end of the body"};
    } catch (const std::exception& e) {
        m_LastError = {-2, e.what()};
    } catch (...) {
        m_LastError = {-3, "unknown failure"};
    }
    return false;
}

template <class Item, class Out>
bool CListCompressObj::KeyedSlot(const char* src, int len, KeptList<Item>& kept, std::vector<Out>& output,
                                 const KeyedFormat<Item>& fmt, Out** out, int* count, uint8_t* full) {
    if (!src || len < 1) return false;
    output.clear();
    return Guard([&] {
        std::vector<uint32_t> changed;
        uint8_t flag = 0;
        if (!DecodeKeyedList(src, len, kept, changed, flag, m_nVersion, fmt)) {
            kept.Clear();
            return false;
        }
        if (flag) {
            output.resize(kept.items.size());
            for (size_t i = 0; i < kept.items.size(); ++i) Convert(kept.items[i], output[i]);
        } else {
            output.resize(changed.size());
            for (size_t i = 0; i < changed.size(); ++i) Convert(kept.items[changed[i]], output[i]);
        }
        if (full) *full = flag;
        Report(output, out, count);
        return true;
    });
}

template <class Item, class Out, class Decoder, class Conv>
bool CListCompressObj::GroupSlot(const char* src, int len, GroupOutput<Out>& output, Decoder decode, Conv conv,
                                 SRawGroup** out, int* count) {
    if (!src || len < 1) return false;
    output.Clear();
    const bool ok = Guard([&] {
        std::vector<DecodedGroup<Item>> groups;
        if (!decode(src, len, groups)) return false;
        output.records.resize(groups.size());
        output.groups.resize(groups.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            auto& recs = output.records[g];
            recs.resize(groups[g].records.size());
            for (size_t i = 0; i < recs.size(); ++i) conv(groups[g], groups[g].records[i], recs[i]);
            output.groups[g] = {groups[g].key, recs.empty() ? nullptr : recs.data(), int32_t(recs.size())};
        }
        Report(output.groups, out, count);
        return true;
    });
    if (!ok) output.Clear();
    return ok;
}

// ---- slots 13 to 20

bool CListCompressObj::UncompressStatsList(const char* src, int len, SRawStatsRec** out, int* count, uint8_t* full) {
    return KeyedSlot(src, len, m_Kept13, m_Out13, Item13Format(), out, count, full);
}
bool CListCompressObj::UncompressVolumeSplitList(const char* src, int len, SRawVolumeSplitRec** out, int* count,
                                                 uint8_t* full) {
    return KeyedSlot(src, len, m_Kept14, m_Out14, Item14Format(), out, count, full);
}
bool CListCompressObj::UncompressRatioList(const char* src, int len, SRawRatioRec** out, int* count, uint8_t* full) {
    return KeyedSlot(src, len, m_Kept15, m_Out15, Item15Format(), out, count, full);
}
bool CListCompressObj::UncompressChangeList(const char* src, int len, SRawChangeRec** out, int* count,
                                            uint8_t* full) {
    return KeyedSlot(src, len, m_Kept16, m_Out16, Item16Format(), out, count, full);
}
bool CListCompressObj::UncompressBlockQtList(const char* src, int len, SRawBlockQtRec** out, int* count,
                                             uint8_t* full) {
    return KeyedSlot(src, len, m_Kept17, m_Out17, BlockQtFormat(), out, count, full);
}
bool CListCompressObj::UncompressPriceList(const char* src, int len, SRawPriceRec** out, int* count, uint8_t* full) {
    return KeyedSlot(src, len, m_Kept18, m_Out18, Item18Format(), out, count, full);
}
bool CListCompressObj::UncompressTurnoverList(const char* src, int len, SRawTurnoverRec** out, int* count,
                                              uint8_t* full) {
    return KeyedSlot(src, len, m_Kept19, m_Out19, Item19Format(), out, count, full);
}
bool CListCompressObj::UncompressStockQtList(const char* src, int len, SRawStockQtRec** out, int* count,
                                             uint8_t* full) {
    return KeyedSlot(src, len, m_Kept20, m_Out20, StockQtFormat(), out, count, full);
}

// ---- slots 5 to 9

bool CListCompressObj::UncompressKLineGroups(const char* src, int len, SRawGroup** out, int* count) {
    return GroupSlot<MinuteBarItem>(
        src, len, m_Out5, DecodeKLineGroups,
        [](const auto& g, const MinuteBarItem& in, SRawKLineRec& o) { Convert(in, PriceScale(uint32_t(g.key)), o); },
        out, count);
}
bool CListCompressObj::UncompressMinuteFlowGroups(const char* src, int len, SRawGroup** out, int* count) {
    return GroupSlot<FundFlowItem>(
        src, len, m_Out6, DecodeMinuteFlowGroups, [](const auto&, const FundFlowItem& in, SRawFlowRec& o) { Convert(in, o); },
        out, count);
}
bool CListCompressObj::UncompressDailyFlowGroups(const char* src, int len, SRawGroup** out, int* count) {
    return GroupSlot<FundFlowItem>(
        src, len, m_Out7, DecodeDailyFlowGroups, [](const auto&, const FundFlowItem& in, SRawFlowRec& o) { Convert(in, o); },
        out, count);
}
bool CListCompressObj::UncompressDayBarGroups(const char* src, int len, SRawGroup** out, int* count) {
    return GroupSlot<DayKlineItem>(
        src, len, m_Out8, DecodeDayBarGroups,
        [](const auto& g, const DayKlineItem& in, SRawBarRec& o) { Convert(in, g.market, g.type, o); }, out, count);
}
bool CListCompressObj::UncompressDailyBarGroups(const char* src, int len, SRawGroup** out, int* count) {
    return GroupSlot<DayKlineItem>(
        src, len, m_Out9, DecodeDailyBarGroups,
        [](const auto& g, const DayKlineItem& in, SRawBarRec& o) { Convert(in, g.market, g.type, o); }, out, count);
}

// ---- slot 0

bool CListCompressObj::UncompressCodeDict(const char* src, int len, uint8_t market, SRawCodeDictRec** out,
                                          int* count) {
    if (!src || len < 1) return false;
    m_Out0.clear();
    return Guard([&] {
        DecodeCodeDict(src, len, market, m_Out0);
        if (!m_Out0.empty()) Report(m_Out0, out, count);
        return true;
    });
}

// ---- slot 1

bool CListCompressObj::UncompressColumnQuotes(const char* src, int len, SRawColumnQuote** rows, int* rowCount,
                                              uint16_t** columns, int* columnCount, uint8_t* full) {
    if (!src || len < 1) return false;
    m_Out1.clear();
    return Guard([&] {
        std::vector<uint32_t> changed;
        uint8_t flag = 0;
        if (!DecodeColumnList(src, len, m_Columns, changed, flag)) {
            m_Columns.Clear();
            return false;
        }
        if (flag) {
            m_Out1.resize(m_Columns.rows.size());
            for (size_t i = 0; i < m_Out1.size(); ++i) Convert(m_Columns.rows[i].data(), m_Out1[i]);
        } else {
            m_Out1.resize(changed.size());
            for (size_t i = 0; i < m_Out1.size(); ++i) Convert(m_Columns.rows[changed[i]].data(), m_Out1[i]);
        }
        if (full) *full = flag;
        Report(m_Out1, rows, rowCount);
        const bool any = !m_Out1.empty();
        if (columns) *columns = any && !m_Columns.columns.empty() ? m_Columns.columns.data() : nullptr;
        if (columnCount) *columnCount = any ? int(m_Columns.columns.size()) : 0;
        return true;
    });
}

// ---- slots 2, 3, 4, 10

bool CListCompressObj::UncompressQueuePair(const char* src, int len, SRawQueuePair* out) {
    if (!src || len < 1) return false;
    return Guard([&] {
        if (!DecodeQueuePairPacket(src, len, m_Queue)) return false;
        if (out) Convert(m_Queue, *out);
        return true;
    });
}

bool CListCompressObj::UncompressKeyFlags(const char* src, int len, SRawKeyFlags* out) {
    if (!src || len < 1) return false;
    return Guard([&] {
        KeyFlagsHeader header;
        std::vector<KeyFlagItem> items;
        if (!DecodeKeyFlagsPacket(src, len, header, items)) return false;
        MergeKeyFlags(m_KeyFlags, header, items);
        if (out) Convert(m_KeyFlags, *out);
        return true;
    });
}

bool CListCompressObj::UncompressDepthQuote(const char* src, int len, SRawDepthQuote* out) {
    if (!src || len < 1) return false;
    return Guard([&] {
        CPackBuffer buf;
        buf.Write(src, uint32_t(len));
        const uint8_t diff = buf.ReadLE<uint8_t>();
        const QuoteDetailRec base = m_Detail;
        QuoteDetailRec rec = m_Detail;
        buf.Read(rec.header, 7);
        rec.category = buf.ReadLE<uint8_t>();
        rec.headerByte = buf.ReadLE<uint8_t>();
        CBitStream stream(buf);
        BitReader r(stream);
        if (diff) {
            DecodeDetailDiff(r, base, rec);
        } else {
            DecodeDetailFull(r, rec);
        }
        m_Detail = rec;
        if (out) Convert(m_Detail, *out);
        return true;
    });
}

bool CListCompressObj::UncompressFundFlowPeriod(const char* src, int len, SRawFundFlowPeriod* out) {
    if (!src || len < 1) return false;
    return Guard([&] {
        CPackBuffer buf;
        buf.Write(src, uint32_t(len));
        const uint8_t diff = buf.ReadLE<uint8_t>();
        const FundFlowPeriodRec base = m_FundFlow;
        FundFlowPeriodRec rec = m_FundFlow;
        CBitStream stream(buf);
        BitReader r(stream);
        if (diff) {
            DecodeFundFlowPeriodDiff(r, base, rec, m_nVersion);
        } else {
            DecodeFundFlowPeriodFull(r, rec, m_nVersion);
        }
        m_FundFlow = rec;
        if (out) Convert(m_FundFlow, *out);
        return true;
    });
}

// ---- slots 11 and 12

bool CListCompressObj::UncompressSideTicks(const char* src, int len, SRawSideTick** out, int* count) {
    if (!src || len < 1) return false;
    m_Out11.clear();
    const bool ok = Guard([&] {
        std::vector<TickItem11> items;
        if (!DecodeSideTicks(src, len, items)) return false;
        static const char kKinds[] = {'0', '2', 'K', 'V', 'W', 'X', 'Y'};
        static const char kSides[] = {'B', 'S', 'C'};
        m_Out11.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const TickItem11& t = items[i];
            SRawSideTick& o = m_Out11[i];
            o = {t.time, t.sequence, Price(uint32_t(t.price), 1000.0), t.volume,
                 t.flag4 < sizeof kKinds ? kKinds[t.flag4] : '\0', t.flag2 < sizeof kSides ? kSides[t.flag2] : '\0'};
        }
        Report(m_Out11, out, count);
        return true;
    });
    if (!ok) m_Out11.clear();
    return ok;
}

bool CListCompressObj::UncompressPriceTicks(const char* src, int len, SRawPriceTick** out, int* count) {
    if (!src || len < 1) return false;
    m_Out12.clear();
    const bool ok = Guard([&] {
        std::vector<TickItem12> items;
        if (!DecodePriceTicks(src, len, items)) return false;
        m_Out12.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const TickItem12& t = items[i];
            m_Out12[i] = {t.time, t.sequence, t.kind, Price(uint32_t(t.price), 1000.0), t.volume};
        }
        Report(m_Out12, out, count);
        return true;
    });
    if (!ok) m_Out12.clear();
    return ok;
}
