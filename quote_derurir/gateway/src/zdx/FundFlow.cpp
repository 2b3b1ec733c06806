// Fund-flow groups, day fund flow, market turnover, minute fund-flow lists
// and instrument fund-flow lists. Nothing of these exists below 161.
#include "Coders.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

bool Gated(uint16_t v) { return v <= 160; }

} // namespace

int WriteFundFlowGroup(COutputBitStream& s, const FundFlowGroup& g, uint16_t v) {
    if (Gated(v)) return 0;
    s.WriteCode(uint32_t(g.nNum1), kCodeTable18);
    s.WriteCode(uint32_t(g.nNum2), kCodeTable18);
    for (PackedInt64 p : {g.pkNum1, g.pkNum2, g.pkNum3, g.pkNum4}) s.WritePacked(p, kCodeTable18);
    return 1;
}

int WriteFundFlowGroupDiff(COutputBitStream& s, const FundFlowGroup& g, const FundFlowGroup& b, uint16_t v) {
    if (Gated(v)) return 0;
    s.WriteCode(uint32_t(g.nNum1), kCodeTable18, &b.nNum1);
    s.WriteCode(uint32_t(g.nNum2), kCodeTable18, &b.nNum2);
    s.WritePacked(g.pkNum1, kCodeTable18, &b.pkNum1);
    s.WritePacked(g.pkNum2, kCodeTable18, &b.pkNum2);
    s.WritePacked(g.pkNum3, kCodeTable18, &b.pkNum3);
    s.WritePacked(g.pkNum4, kCodeTable18, &b.pkNum4);
    return 1;
}

int ReadFundFlowGroup(CBitStream& s, FundFlowGroup& g, uint16_t v) {
    if (Gated(v)) return 0;
    g.nNum1 = s.ReadValue(kCodeTable18);
    g.nNum2 = s.ReadValue(kCodeTable18);
    for (PackedInt64* p : {&g.pkNum1, &g.pkNum2, &g.pkNum3, &g.pkNum4}) s.ReadPacked(*p, kCodeTable18, 5);
    return 1;
}

int ReadFundFlowGroupDiff(CBitStream& s, FundFlowGroup& g, const FundFlowGroup& b, uint16_t v) {
    if (Gated(v)) return 0;
    g.nNum1 = s.ReadValue(kCodeTable18, &b.nNum1);
    g.nNum2 = s.ReadValue(kCodeTable18, &b.nNum2);
    s.ReadPacked(g.pkNum1, kCodeTable18, 5, &b.pkNum1);
    s.ReadPacked(g.pkNum2, kCodeTable18, 5, &b.pkNum2);
    s.ReadPacked(g.pkNum3, kCodeTable18, 5, &b.pkNum3);
    s.ReadPacked(g.pkNum4, kCodeTable18, 5, &b.pkNum4);
    return 1;
}

int WriteFundFlowGroups(COutputBitStream& s, const FundFlowGroup (&g)[4], uint16_t v) {
    int r = 0;
    for (const FundFlowGroup& x : g) r = WriteFundFlowGroup(s, x, v);
    return r;
}
int WriteFundFlowGroupsDiff(COutputBitStream& s, const FundFlowGroup (&g)[4], const FundFlowGroup (&b)[4],
                            uint16_t v) {
    int r = 0;
    for (int i = 0; i < 4; ++i) r = WriteFundFlowGroupDiff(s, g[i], b[i], v);
    return r;
}
int ReadFundFlowGroups(CBitStream& s, FundFlowGroup (&g)[4], uint16_t v) {
    int r = 0;
    for (FundFlowGroup& x : g) r = ReadFundFlowGroup(s, x, v);
    return r;
}
int ReadFundFlowGroupsDiff(CBitStream& s, FundFlowGroup (&g)[4], const FundFlowGroup (&b)[4], uint16_t v) {
    int r = 0;
    for (int i = 0; i < 4; ++i) r = ReadFundFlowGroupDiff(s, g[i], b[i], v);
    return r;
}

int WriteFourValues(COutputBitStream& s, const int32_t* values, const int32_t* bases) {
    if (!values) return -1;
    for (int i = 0; i < 4; ++i) s.WriteCode(uint32_t(values[i]), kCodeTable18, bases ? &bases[i] : nullptr);
    return 0;
}

int ReadValues(CBitStream& s, int n, CodeTable t, const int32_t* bases, int32_t* out) {
    for (int i = 0; i < n; ++i) out[i] = s.ReadValue(t, bases ? &bases[i] : nullptr);
    return 0;
}

int WriteTurnoverItem(COutputBitStream& s, const MarketTurnoverItem& it, const MarketTurnoverItem* base) {
    const uint32_t date = uint32_t(base ? base->nDate : 0), time = uint32_t(base ? base->nTime : 0);
    WriteDate(s, uint32_t(it.nDate), base ? &date : nullptr);
    WriteTime(s, uint32_t(it.nTime), base ? &time : nullptr);
    s.WritePacked(it.pkNum1, kCodeTable18, base ? &base->pkNum1 : nullptr);
    s.WritePacked(it.pkNum2, kCodeTable18, base ? &base->pkNum2 : nullptr);
    s.WritePacked(it.pkNum3, kCodeTable18, base ? &base->pkNum3 : nullptr);
    return 1;
}

int ReadTurnoverItem(CBitStream& s, MarketTurnoverItem& it, const MarketTurnoverItem* base) {
    const uint32_t date = uint32_t(base ? base->nDate : 0), time = uint32_t(base ? base->nTime : 0);
    uint32_t d, t;
    ReadDate(s, d, base ? &date : nullptr);
    ReadTime(s, t, base ? &time : nullptr);
    it.nDate = int32_t(d);
    it.nTime = int32_t(t);
    s.ReadPacked(it.pkNum1, kCodeTable18, 5, base ? &base->pkNum1 : nullptr);
    s.ReadPacked(it.pkNum2, kCodeTable18, 5, base ? &base->pkNum2 : nullptr);
    s.ReadPacked(it.pkNum3, kCodeTable18, 5, base ? &base->pkNum3 : nullptr);
    return 1;
}

// ------------------------------------------------------------ messages

namespace {

// A single record: flag 1 with a base; the stream's first bit says full.
template <class Rec, class Full, class Diff>
bool WriteFF(OutputBuffer& out, const Rec& r, const Rec* base, uint16_t v, Full full, Diff diff) {
    if (Gated(v)) return true;
    return WriteSingle(out, [&](OutputBuffer& o) {
        o.PutByte(base ? 1 : 0);
        COutputBitStream s(o);
        s.PutBit(base == nullptr);
        if (base) diff(s, r, *base);
        else full(s, r);
        return !s.Failed();
    });
}

template <class Rec, class Full, class Diff>
bool ReadFF(const char* data, int32_t len, Rec& r, uint16_t v, Full full, Diff diff) {
    if (Gated(v)) return data && len > 0;
    return ReadSingle(data, len, [&](CPackBuffer& buf) {
        const bool hasBase = GetByte(buf) != 0;
        Rec out = r;
        const Rec base = r;
        CBitStream s(buf, CBitStream::Mode::Strict);
        if (s.GetBit()) {
            full(s, out);
        } else {
            if (!hasBase) return false;
            diff(s, out, base);
        }
        r = out;
        return true;
    });
}

// Minute fund-flow and trend records: each in its own stream, the first in
// full and every later one against the record before it.
template <class Rec>
void WriteFFRecords(OutputBuffer& body, const Rec* recs, uint32_t n, uint16_t v, bool& failed) {
    for (uint32_t i = 0; i < n; ++i) {
        COutputBitStream s(body);
        s.PutBit(i == 0);
        if (i == 0) {
            WriteFundFlowGroups(s, recs[i].groups, v);
            s.WriteCode(uint32_t(recs[i].nNum), kCodeTable18);
        } else {
            WriteFundFlowGroupsDiff(s, recs[i].groups, recs[i - 1].groups, v);
            s.WriteCode(uint32_t(recs[i].nNum), kCodeTable18, &recs[i - 1].nNum);
        }
        failed = failed || s.Failed();
    }
}

template <class Rec, class Sink>
bool ReadFFRecords(CPackBuffer& buf, uint32_t n, uint16_t v, Sink&& sink) {
    Rec prev{};
    for (uint32_t i = 0; i < n; ++i) {
        Rec r{};
        CBitStream s(buf, CBitStream::Mode::Strict);
        if (s.GetBit()) {
            ReadFundFlowGroups(s, r.groups, v);
            r.nNum = s.ReadValue(kCodeTable18);
        } else {
            if (i == 0) return false;  // the first record has nothing to be relative to
            ReadFundFlowGroupsDiff(s, r.groups, prev.groups, v);
            r.nNum = s.ReadValue(kCodeTable18, &prev.nNum);
        }
        if (!sink(r)) return false;
        prev = r;
    }
    return true;
}

template <class Rec>
bool WriteFFArray(OutputBuffer& out, const Rec* recs, int32_t count, uint16_t v) {
    if (count < 0 || (count > 0 && !recs)) return false;
    if (Gated(v)) return true;
    return WriteList(out, [&](OutputBuffer& body) {
        bool failed = false;
        body.PutU32(uint32_t(count));
        WriteFFRecords(body, recs, uint32_t(count), v, failed);
        return !failed;
    });
}

template <class Rec>
bool ReadFFArray(const char* data, int32_t len, std::vector<Rec>& list, uint16_t v) {
    if (Gated(v)) return data && len > 0;
    return ReadList(data, len, [&](CPackBuffer& buf) {
        const uint32_t n = buf.ReadLE<uint32_t>();
        return ReadFFRecords<Rec>(buf, n, v, [&](const Rec& r) {
            if (list.size() >= kMaxListRecords) return false;
            list.push_back(r);
            return true;
        });
    });
}

} // namespace

CStdCacheMinuteFF ToMinuteFF(const MinuteFundFlowColumns& c) {
    CStdCacheMinuteFF m{};
    m.nNum = c.nNum;
    for (int g = 0; g < 4; ++g)
        m.groups[g] = {c.anNum1[g], c.anNum2[g], c.apkNum1[g], c.apkNum2[g], c.apkNum3[g], c.apkNum4[g]};
    return m;
}

MinuteFundFlowColumns ToColumns(const CStdCacheMinuteFF& m) {
    MinuteFundFlowColumns c{};
    c.nNum = m.nNum;
    for (int g = 0; g < 4; ++g) {
        c.anNum1[g] = m.groups[g].nNum1;
        c.anNum2[g] = m.groups[g].nNum2;
        c.apkNum1[g] = m.groups[g].pkNum1;
        c.apkNum2[g] = m.groups[g].pkNum2;
        c.apkNum3[g] = m.groups[g].pkNum3;
        c.apkNum4[g] = m.groups[g].pkNum4;
    }
    return c;
}

bool CMultiCompress::Compress(const CStdCacheDayFF& r, const CStdCacheDayFF* base, OutputBuffer& out, uint16_t ver) {
    return WriteFF(
        out, r, base, ver,
        [&](COutputBitStream& s, const CStdCacheDayFF& x) {
            WriteFundFlowGroups(s, x.groups, ver);
            WriteFourValues(s, x.nNumB, nullptr);
            WriteFourValues(s, x.nNumA, nullptr);
        },
        [&](COutputBitStream& s, const CStdCacheDayFF& x, const CStdCacheDayFF& b) {
            WriteFundFlowGroupsDiff(s, x.groups, b.groups, ver);
            WriteFourValues(s, x.nNumB, b.nNumB);
            WriteFourValues(s, x.nNumA, b.nNumA);
        });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheDayFF& r, uint16_t ver) {
    return ReadFF(
        data, len, r, ver,
        [&](CBitStream& s, CStdCacheDayFF& x) {
            ReadFundFlowGroups(s, x.groups, ver);
            ReadValues(s, 4, kCodeTable18, nullptr, x.nNumB);
            ReadValues(s, 4, kCodeTable18, nullptr, x.nNumA);
        },
        [&](CBitStream& s, CStdCacheDayFF& x, const CStdCacheDayFF& b) {
            ReadFundFlowGroupsDiff(s, x.groups, b.groups, ver);
            ReadValues(s, 4, kCodeTable18, b.nNumB, x.nNumB);
            ReadValues(s, 4, kCodeTable18, b.nNumA, x.nNumA);
        });
}

bool CMultiCompress::Compress(const CStdCacheMarketTurnover& r, const CStdCacheMarketTurnover* base,
                              OutputBuffer& out, uint16_t ver) {
    return WriteFF(
        out, r, base, ver,
        [](COutputBitStream& s, const CStdCacheMarketTurnover& x) {
            WriteTurnoverItem(s, x.itemA, nullptr);
            WriteTurnoverItem(s, x.itemB, nullptr);
        },
        [](COutputBitStream& s, const CStdCacheMarketTurnover& x, const CStdCacheMarketTurnover& b) {
            WriteTurnoverItem(s, x.itemA, &b.itemA);
            WriteTurnoverItem(s, x.itemB, &b.itemB);
        });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheMarketTurnover& r, uint16_t ver) {
    return ReadFF(
        data, len, r, ver,
        [](CBitStream& s, CStdCacheMarketTurnover& x) {
            ReadTurnoverItem(s, x.itemA, nullptr);
            ReadTurnoverItem(s, x.itemB, nullptr);
        },
        [](CBitStream& s, CStdCacheMarketTurnover& x, const CStdCacheMarketTurnover& b) {
            ReadTurnoverItem(s, x.itemA, &b.itemA);
            ReadTurnoverItem(s, x.itemB, &b.itemB);
        });
}

bool CMultiCompress::Compress(const CStdCacheMinuteFF* recs, int32_t count, OutputBuffer& out, uint16_t ver) {
    return WriteFFArray(out, recs, count, ver);
}
bool CMultiCompress::Compress(const CStdCacheFFTrend* recs, int32_t count, OutputBuffer& out, uint16_t ver) {
    return WriteFFArray(out, recs, count, ver);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<CStdCacheMinuteFF>& list, uint16_t ver) {
    return ReadFFArray(data, len, list, ver);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<CStdCacheFFTrend>& list, uint16_t ver) {
    return ReadFFArray(data, len, list, ver);
}

bool CMultiCompress::Compress(const std::vector<MultiStockMinuteFundFlow>& list, OutputBuffer& out, uint16_t ver) {
    if (Gated(ver)) return true;
    return WriteList(out, [&](OutputBuffer& body) {
        bool failed = false;
        body.PutU32(uint32_t(list.size()));
        for (const MultiStockMinuteFundFlow& ins : list) {
            body.PutByte(ins.byMarket);
            PutCounted(body, ins.szCode);
            body.PutU32(uint32_t(ins.vecItems.size()));
            std::vector<CStdCacheMinuteFF> recs;
            for (const MinuteFundFlowColumns& c : ins.vecItems) recs.push_back(ToMinuteFF(c));
            WriteFFRecords(body, recs.data(), uint32_t(recs.size()), ver, failed);
            if (failed) return false;
        }
        return true;
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<MultiStockMinuteFundFlow>& list,
                                uint16_t ver) {
    if (Gated(ver)) return data && len > 0;
    return ReadList(data, len, [&](CPackBuffer& buf) {
        const uint32_t n = buf.ReadLE<uint32_t>();
        size_t total = 0;
        for (uint32_t i = 0; i < n; ++i) {
            MultiStockMinuteFundFlow ins{};
            ins.byMarket = GetByte(buf);
            GetCounted(buf, ins.szCode);
            const uint32_t items = buf.ReadLE<uint32_t>();
            const bool ok = ReadFFRecords<CStdCacheMinuteFF>(buf, items, ver, [&](const CStdCacheMinuteFF& r) {
                if (++total > kMaxListRecords) return false;
                ins.vecItems.push_back(ToColumns(r));
                return true;
            });
            if (!ok) return false;
            list.push_back(std::move(ins));
        }
        return true;
    });
}

} // namespace domestic_derurir
