// Sector quotes and sector overviews: bodies and their messages.
#include "Coders.h"
#include "FieldCoders.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;
using namespace fields;

namespace {


PackedInt64* BlockPacked(CStdCacheBlockQt& r, int i) {
    PackedInt64* f[] = {&r.pkNum1, &r.pkNum2, &r.pkNum3, &r.pkNum4, &r.pkNum5,
                        &r.pkNum6, &r.pkNum7, &r.pkNum8, &r.pkNum9, &r.pkNum10};
    return f[i];
}
const PackedInt64* BlockPacked(const CStdCacheBlockQt& r, int i) {
    return BlockPacked(const_cast<CStdCacheBlockQt&>(r), i);
}
int32_t* BlockNum(CStdCacheBlockQt& r, int i) {
    int32_t* f[] = {&r.nNum1, &r.nNum2, &r.nNum3, &r.nNum4, &r.nNum5};
    return f[i];
}
const int32_t* BlockNum(const CStdCacheBlockQt& r, int i) { return BlockNum(const_cast<CStdCacheBlockQt&>(r), i); }
int32_t* BlockPrice(CStdCacheBlockQt& r, int i) {
    int32_t* f[] = {&r.nPrice2, &r.nPrice3, &r.nPrice4, &r.nPrice5, &r.nPrice6};
    return f[i];
}
const int32_t* BlockPrice(const CStdCacheBlockQt& r, int i) {
    return BlockPrice(const_cast<CStdCacheBlockQt&>(r), i);
}
// pkNum5 and pkNum6 take the wide table, the others the narrow one.
bool WideSlot(int i) { return i == 4 || i == 5; }

// Version-1 overview numbers: sign bit (1 for zero and below), 12-bit size.
void Signed12(COutputBitStream& s, int32_t v) {
    s.PutBit(v <= 0);
    s.PutBits(v <= 0 ? 0u - U(v) : U(v), 12);
}
int32_t Signed12(CBitStream& s) {
    const bool neg = s.GetBit();
    const uint32_t m = s.GetBits(12);
    return int32_t(neg ? 0u - m : m);
}

} // namespace

void WriteFlaggedPackedDiff(COutputBitStream& s, PackedInt64 v, PackedInt64 b, CodeTable t) {
    const bool differs = !PackedEquals(v, b);
    s.PutBit(differs);
    if (differs) s.WritePacked(v, t, &b);
}
void ReadFlaggedPackedDiff(CBitStream& s, PackedInt64& v, PackedInt64 b, CodeTable t) {
    if (s.GetBit()) s.ReadPacked(v, t.entries, t.count, &b);
    else v = b;
}

int CompressBlockQt(COutputBitStream& s, const CStdCacheBlockQt& r) {
    s.PutBits(U(r.nDate), 26);
    s.PutBits(U(r.nDate2), 26);
    s.PutBits(U(r.nTime), 18);
    s.WriteCode(U(r.nRefPrice), kCodeTable30);
    s.WriteCode(U(r.nOpen), kCodeTable11, &r.nRefPrice);
    s.WriteCode(U(r.nHigh), kCodeTable08, &r.nOpen);
    s.WriteCode(U(r.nLow), kCodeTable08, &r.nOpen, true);
    s.WriteCode(U(r.nLast), kCodeTable08, &r.nLow);
    s.WritePacked(r.pkNumA, kCodeTable15);
    s.WritePacked(r.pkNumB, kCodeTable24);
    s.PutBits(r.byNum, 8);
    for (int i = 0; i < 5; ++i) s.PutBits(U(*BlockNum(r, i)), 18);
    for (int i = 0; i < 10; ++i) s.WritePacked(*BlockPacked(r, i), WideSlot(i) ? kCodeTable24 : kCodeTable15);
    s.WriteCode(U(r.nPrice2), kCodeTable30);
    for (int i = 1; i < 5; ++i) s.WriteCode(U(*BlockPrice(r, i)), kCodeTable11, &r.nPrice2);
    return 0;
}

int UncompressBlockQt(CBitStream& s, CStdCacheBlockQt& r) {
    r.nDate = int32_t(s.GetBits(26));
    r.nDate2 = int32_t(s.GetBits(26));
    r.nTime = int32_t(s.GetBits(18));
    r.nRefPrice = s.ReadValue(kCodeTable30);
    r.nOpen = s.ReadValue(kCodeTable11, &r.nRefPrice);
    r.nHigh = s.ReadValue(kCodeTable08, &r.nOpen);
    r.nLow = s.ReadValue(kCodeTable08, &r.nOpen, true);
    r.nLast = s.ReadValue(kCodeTable08, &r.nLow);
    s.ReadPacked(r.pkNumA, kCodeTable15, 4);
    s.ReadPacked(r.pkNumB, kCodeTable24, 4);
    r.byNum = uint8_t(s.GetBits(8));
    for (int i = 0; i < 5; ++i) *BlockNum(r, i) = int32_t(s.GetBits(18));
    for (int i = 0; i < 10; ++i) {
        const CodeTable t = WideSlot(i) ? CodeTable(kCodeTable24) : CodeTable(kCodeTable15);
        s.ReadPacked(*BlockPacked(r, i), t.entries, t.count);
    }
    r.nPrice2 = s.ReadValue(kCodeTable30);
    for (int i = 1; i < 5; ++i) *BlockPrice(r, i) = s.ReadValue(kCodeTable11, &r.nPrice2);
    return 0;
}

int CompressBlockQtDiff(COutputBitStream& s, const CStdCacheBlockQt& r, const CStdCacheBlockQt& b) {
    ChangedRaw(s, U(r.nDate), U(b.nDate), 26);
    ChangedRaw(s, U(r.nDate2), U(b.nDate2), 26);
    s.WriteCode(U(SecondsBetween(U(b.nTime), U(r.nTime))), kCodeTable09);
    ChangedRel(s, r.nRefPrice, b.nRefPrice, kCodeTable11);
    ChangedRel(s, r.nOpen, b.nOpen, kCodeTable11);
    ChangedRel(s, r.nHigh, b.nHigh, kCodeTable11);
    ChangedRel(s, r.nLow, b.nLow, kCodeTable11);
    ChangedRel(s, r.nLast, b.nLast, kCodeTable11);
    WriteFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable06);
    WriteFlaggedPackedDiff(s, r.pkNumB, b.pkNumB, kCodeTable24);
    ChangedRaw(s, r.byNum, b.byNum, 8);
    for (int i = 0; i < 5; ++i) ChangedRel(s, *BlockNum(r, i), *BlockNum(b, i), kCodeTable11);
    for (int i = 0; i < 10; ++i)
        WriteFlaggedPackedDiff(s, *BlockPacked(r, i), *BlockPacked(b, i), WideSlot(i) ? CodeTable(kCodeTable24) : CodeTable(kCodeTable06));
    for (int i = 0; i < 5; ++i) ChangedRel(s, *BlockPrice(r, i), *BlockPrice(b, i), kCodeTable11);
    return 0;
}

int UncompressBlockQtDiff(CBitStream& s, CStdCacheBlockQt& r, const CStdCacheBlockQt& b) {
    if (s.GetBit()) r.nDate = int32_t(s.GetBits(26));
    if (s.GetBit()) r.nDate2 = int32_t(s.GetBits(26));
    r.nTime = int32_t(AddSeconds(U(b.nTime), U(s.ReadValue(kCodeTable09))));
    ChangedRel(s, r.nRefPrice, b.nRefPrice, kCodeTable11);
    ChangedRel(s, r.nOpen, b.nOpen, kCodeTable11);
    ChangedRel(s, r.nHigh, b.nHigh, kCodeTable11);
    ChangedRel(s, r.nLow, b.nLow, kCodeTable11);
    ChangedRel(s, r.nLast, b.nLast, kCodeTable11);
    ReadFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable06);
    ReadFlaggedPackedDiff(s, r.pkNumB, b.pkNumB, kCodeTable24);
    if (s.GetBit()) r.byNum = uint8_t(s.GetBits(8));
    for (int i = 0; i < 5; ++i) ChangedRel(s, *BlockNum(r, i), *BlockNum(b, i), kCodeTable11);
    for (int i = 0; i < 10; ++i)
        ReadFlaggedPackedDiff(s, *BlockPacked(r, i), *BlockPacked(b, i), WideSlot(i) ? CodeTable(kCodeTable24) : CodeTable(kCodeTable06));
    for (int i = 0; i < 5; ++i) ChangedRel(s, *BlockPrice(r, i), *BlockPrice(b, i), kCodeTable11);
    return 0;
}

int CompressBlockOverView(COutputBitStream& s, const CStdCacheBlockOverView& r, uint16_t v) {
    if (v == 1) {
        s.WritePacked(r.pkNumA, kCodeTable15);
        Signed12(s, r.nChange1);
        s.PutBits(U(r.nNum1), 12);
        s.PutBits(r.byNum, 8);
        Signed12(s, r.nChange2);
    } else if (v >= 161) {
        s.WriteCode(r.wNum, kCodeTable16);
        s.WritePacked(r.pkNumA, kCodeTable18);
        s.WriteSigned(r.nChange1);
        s.WriteCode(U(r.nNum1), kCodeTable16);
        s.WriteSigned(r.nChange2);
    }
    return 0;
}

int UncompressBlockOverView(CBitStream& s, CStdCacheBlockOverView& r, uint16_t v) {
    if (v == 1) {
        s.ReadPacked(r.pkNumA, kCodeTable15, 4);
        r.nChange1 = Signed12(s);
        r.nNum1 = int32_t(s.GetBits(12));
        r.byNum = uint8_t(s.GetBits(8));
        r.nChange2 = Signed12(s);
    } else if (v >= 161) {
        r.wNum = uint16_t(s.ReadValue(kCodeTable16));
        s.ReadPacked(r.pkNumA, kCodeTable18, 5);
        r.nChange1 = s.ReadSigned();
        r.nNum1 = s.ReadValue(kCodeTable16);
        r.nChange2 = s.ReadSigned();
    }
    return 0;
}

int CompressBlockOverViewDiff(COutputBitStream& s, const CStdCacheBlockOverView& r, const CStdCacheBlockOverView& b,
                              uint16_t v) {
    if (v == 1) {
        WriteFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable06);
        s.PutBit(r.nChange1 != b.nChange1);
        if (r.nChange1 != b.nChange1) Signed12(s, r.nChange1);
        ChangedRel(s, r.nNum1, b.nNum1, kCodeTable11);
        ChangedRaw(s, r.byNum, b.byNum, 8);
        s.PutBit(r.nChange2 != b.nChange2);
        if (r.nChange2 != b.nChange2) Signed12(s, r.nChange2);
    } else if (v >= 161) {
        const int32_t wNum = b.wNum;
        s.WriteCode(r.wNum, kCodeTable19, &wNum);
        s.WritePacked(r.pkNumA, kCodeTable19, &b.pkNumA);
        s.WriteSigned(r.nChange1, &b.nChange1);
        s.WriteCode(U(r.nNum1), kCodeTable19, &b.nNum1);
        s.WriteSigned(r.nChange2, &b.nChange2);
    }
    return 0;
}

int UncompressBlockOverViewDiff(CBitStream& s, CStdCacheBlockOverView& r, const CStdCacheBlockOverView& b,
                                uint16_t v) {
    if (v == 1) {
        ReadFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable06);
        if (s.GetBit()) r.nChange1 = Signed12(s);
        ChangedRel(s, r.nNum1, b.nNum1, kCodeTable11);
        if (s.GetBit()) r.byNum = uint8_t(s.GetBits(8));
        if (s.GetBit()) r.nChange2 = Signed12(s);
    } else if (v >= 161) {
        const int32_t wNum = b.wNum;
        r.wNum = uint16_t(s.ReadValue(kCodeTable19, &wNum));
        s.ReadPacked(r.pkNumA, kCodeTable19, 6, &b.pkNumA);
        r.nChange1 = s.ReadSigned(&b.nChange1);
        r.nNum1 = s.ReadValue(kCodeTable19, &b.nNum1);
        r.nChange2 = s.ReadSigned(&b.nChange2);
    }
    return 0;
}

// ------------------------------------------------------------ messages

namespace {

void PutFixed32(OutputBuffer& out, const char (&text)[32]) { out.Append(text, 32); }
void GetFixed32(CPackBuffer& in, char (&text)[32]) {
    char raw[32];
    in.Read(raw, 32);
    std::memset(text, 0, 32);
    std::memcpy(text, raw, strnlen(raw, 32));
}

bool OverviewGateClosed(uint16_t v) { return v >= 2 && v <= 160; }

void WriteOverviewEntry(OutputBuffer& body, const CStdCacheBlockOverView& r, const CStdCacheBlockOverView* base,
                        uint16_t v, bool& failed) {
    body.PutByte(uint8_t(r.wMarket));
    if (v >= 161) body.PutByte(r.byNum);
    PutCounted(body, r.szCode);
    PutCounted(body, r.szText);
    COutputBitStream s(body);
    if (v >= 161) s.PutBit(base == nullptr);
    if (base) CompressBlockOverViewDiff(s, r, *base, v);
    else CompressBlockOverView(s, r, v);
    failed = failed || s.Failed();
}

// The first layout: every record in full, read with version 1.
bool WriteOverviewArray(OutputBuffer& out, const CStdCacheBlockOverView* recs, size_t n) {
    return WriteList(out, [&](OutputBuffer& body) {
        bool failed = false;
        body.PutByte(0);
        body.PutU32(uint32_t(n));
        for (size_t i = 0; i < n && !failed; ++i) WriteOverviewEntry(body, recs[i], nullptr, 1, failed);
        return !failed;
    });
}

} // namespace

bool CMultiCompress::Compress(const CStdCacheBlockQt& r, OutputBuffer& out, uint16_t) {
    return WriteSingle(out, [&](OutputBuffer& o) {
        o.PutByte(0);
        PutFixed32(o, r.szText2);
        COutputBitStream s(o);
        s.PutBit(true);
        CompressBlockQt(s, r);
        return !s.Failed();
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheBlockQt& r, uint16_t) {
    return ReadSingle(data, len, [&](CPackBuffer& buf) {
        const bool hasBase = GetByte(buf) != 0;
        CStdCacheBlockQt out = r;
        const CStdCacheBlockQt base = r;
        GetFixed32(buf, out.szText2);
        CBitStream s(buf, CBitStream::Mode::Strict);
        if (s.GetBit()) {
            UncompressBlockQt(s, out);
        } else {
            if (!hasBase) return false;
            UncompressBlockQtDiff(s, out, base);
        }
        r = out;
        return true;
    });
}

bool CMultiCompress::Compress(const CStdCacheBlockQt* recs, int32_t count, OutputBuffer& out, uint16_t) {
    if (count < 0 || (count > 0 && !recs)) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        body.PutByte(0);
        body.PutU32(uint32_t(count));
        for (int32_t i = 0; i < count; ++i) {
            body.PutByte(uint8_t(recs[i].wMarket));
            PutCounted(body, recs[i].szCode);
            PutCounted(body, recs[i].szText2);
            COutputBitStream s(body);
            CompressBlockQt(s, recs[i]);
            if (s.Failed()) return false;
        }
        return true;
    });
}

bool CMultiCompress::Compress(const CStdCacheBlockQt* recs, const CStdCacheBlockQt* bases,
                              const std::vector<int>& index, OutputBuffer& out, uint16_t) {
    if (!recs && !index.empty()) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        body.PutByte(bases ? 1 : 0);
        body.PutU32(uint32_t(index.size()));
        for (int i : index) {
            if (i < 0) return false;
            const CStdCacheBlockQt& r = recs[i];
            body.PutByte(uint8_t(r.wMarket));
            PutCounted(body, r.szCode);
            PutCounted(body, r.szText2);
            COutputBitStream s(body);
            if (bases) CompressBlockQtDiff(s, r, bases[i]);
            else CompressBlockQt(s, r);
            if (s.Failed()) return false;
        }
        return true;
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<CStdCacheBlockQt>& list,
                                std::vector<int>& index, bool& isFull, uint16_t) {
    return ReadList(data, len, [&](CPackBuffer& buf) {
        return ReadIndexedList(
            buf, list, index, isFull,
            [&](CStdCacheBlockQt& r) {
                GetCounted(buf, r.szCode);
                GetCounted(buf, r.szText2);
                CBitStream s(buf, CBitStream::Mode::Strict);
                UncompressBlockQt(s, r);
            },
            [&](uint8_t market) -> long {
                char code[16], text2[32];
                GetCounted(buf, code);
                GetCounted(buf, text2);
                size_t at;
                if (!FindEntry(list, market, code, 16, at)) return -1;
                CStdCacheBlockQt r = list[at];
                std::memcpy(r.szText2, text2, 32);
                CBitStream s(buf, CBitStream::Mode::Strict);
                UncompressBlockQtDiff(s, r, list[at]);
                list[at] = r;
                return long(at);
            });
    });
}

bool CMultiCompress::Compress(const CStdCacheBlockOverView* recs, int32_t count, OutputBuffer& out, uint16_t) {
    if (count < 0 || (count > 0 && !recs)) return false;
    return WriteOverviewArray(out, recs, size_t(count));
}

bool CMultiCompress::Compress(const CStdCacheBlockOverView* recs, const CStdCacheBlockOverView* bases,
                              const std::vector<int>& index, OutputBuffer& out, uint16_t ver) {
    if (!recs && !index.empty()) return false;
    for (int i : index)
        if (i < 0) return false;
    if (OverviewGateClosed(ver)) return true;
    if (ver == 1 && !bases) {
        try {
            std::vector<CStdCacheBlockOverView> picked;
            for (int i : index) picked.push_back(recs[i]);
            return WriteOverviewArray(out, picked.data(), picked.size());
        } catch (...) {
            return false;
        }
    }
    return WriteList(out, [&](OutputBuffer& body) {
        bool failed = false;
        body.PutByte(bases ? 1 : 0);
        body.PutU32(uint32_t(index.size()));
        for (int i : index) {
            WriteOverviewEntry(body, recs[i], bases ? &bases[i] : nullptr, ver, failed);
            if (failed) return false;
        }
        return true;
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<CStdCacheBlockOverView>& list,
                                std::vector<int>& index, bool& isFull, uint16_t ver) {
    if (OverviewGateClosed(ver)) return data && len > 0;
    // From 161 the stream starts with its form bit; a difference needs the
    // listed entry as its base.
    auto body = [&](CPackBuffer& buf, CStdCacheBlockOverView& r, const CStdCacheBlockOverView* base) {
        CBitStream s(buf, CBitStream::Mode::Strict);
        const bool full = ver >= 161 ? s.GetBit() : base == nullptr;
        if (full) {
            UncompressBlockOverView(s, r, ver);
        } else {
            if (!base) throw kShortRead;
            UncompressBlockOverViewDiff(s, r, *base, ver);
        }
    };
    return ReadList(data, len, [&](CPackBuffer& buf) {
        return ReadIndexedList(
            buf, list, index, isFull,
            [&](CStdCacheBlockOverView& r) {
                if (ver >= 161) r.byNum = GetByte(buf);
                GetCounted(buf, r.szCode);
                GetCounted(buf, r.szText);
                body(buf, r, nullptr);
            },
            [&](uint8_t market) -> long {
                const uint8_t byNum = ver >= 161 ? GetByte(buf) : 0;
                char code[16], text[32];
                // From 161 the received length decides how much is compared.
                const size_t codeLen = GetCounted(buf, code);
                GetCounted(buf, text);
                size_t at;
                if (!FindEntry(list, market, code, ver >= 161 ? codeLen : 16, at)) return -1;
                CStdCacheBlockOverView r = list[at];
                std::memcpy(r.szText, text, 32);
                if (ver >= 161) r.byNum = byNum;
                body(buf, r, &list[at]);
                list[at] = r;
                return long(at);
            });
    });
}

} // namespace domestic_derurir
