// Message entry points of snapshot quotes: single records with a flag byte
// and their extension block, and lists (full or a selection by index).
#include "Coders.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

bool HasRawBlock(uint16_t v) { return v >= 500 && v <= 504; }

template <class Rec>
bool WriteQuote(OutputBuffer& out, uint8_t flag, const Rec& r, const Rec* base, uint16_t v) {
    return WriteSingle(out, [&](OutputBuffer& o) {
        o.PutByte(flag);
        COutputBitStream s(o);
        bool failed;
        if constexpr (std::is_same_v<Rec, CStdCacheQtS>) {
            CompressQtSBody(s, r, base, v);
            failed = s.Failed();
        } else {
            s.PutBit(base == nullptr);
            if (base) WriteQuoteDiff(s, r, *base, 5, v);
            else WriteQuoteFull(s, r, 5, v);
            failed = s.Failed();
        }
        if (failed) return false;
        if (v >= 507) WriteExtensionFields<Rec>(o, r, base, v);
        return true;
    });
}

// Decodes into a copy and hands it over only when the whole message read.
template <class Rec>
bool ReadQuote(const char* data, int32_t len, Rec& r, uint16_t v) {
    return ReadSingle(data, len, [&](CPackBuffer& buf) {
        const bool hasBase = GetByte(buf) != 0;
        Rec out = r;
        const Rec base = r;
        CBitStream s(buf, CBitStream::Mode::Strict);
        if constexpr (std::is_same_v<Rec, CStdCacheQtS>) {
            UncompressQtSBody(s, out, hasBase ? &base : nullptr, v);
        } else if (s.GetBit()) {
            ReadQuoteFull(s, out, 5, v);
        } else {
            if (!hasBase) return false;  // a difference needs a base
            ReadQuoteDiff(s, out, base, 5, v);
        }
        if (v >= 507) ReadExtensionFields(buf, out);
        r = out;
        return true;
    });
}

void WriteListEntry(OutputBuffer& body, const CStdCacheQt& r, const CStdCacheQt* base, uint16_t v, bool& failed) {
    body.PutByte(uint8_t(r.wMarket));
    PutCounted(body, r.szCode);
    {
        COutputBitStream s(body);
        if (base) WriteQuoteDiff(s, r, *base, 5, v);
        else WriteQuoteFull(s, r, 5, v);
        failed = failed || s.Failed();
    }
    if (HasRawBlock(v))
        for (int64_t x : r.llRawA) body.PutU64(uint64_t(x));
    if (v >= 507) WriteExtensionFields<CStdCacheQt>(body, r, base, v);
}

void ReadListTail(CPackBuffer& buf, CStdCacheQt& r, uint16_t v) {
    if (HasRawBlock(v))
        for (int64_t& x : r.llRawA) x = buf.ReadLE<int64_t>();
    if (v >= 507) ReadExtensionFields(buf, r);
}

} // namespace

bool CMultiCompress::Compress(const CStdCacheQt& r, const CStdCacheQt* base, OutputBuffer& out, uint16_t ver) {
    return WriteQuote<CStdCacheQt>(out, 1, r, base, ver);
}
bool CMultiCompress::Compress(const CStdCacheQt& r, OutputBuffer& out, uint16_t ver) {
    return WriteQuote<CStdCacheQt>(out, 0, r, nullptr, ver);
}
bool CMultiCompress::Compress(const CStdCacheQtS& r, const CStdCacheQtS* base, OutputBuffer& out, uint16_t ver) {
    return WriteQuote<CStdCacheQtS>(out, 1, r, base, ver);
}
bool CMultiCompress::Compress(const CStdCacheQtS& r, OutputBuffer& out, uint16_t ver) {
    return WriteQuote<CStdCacheQtS>(out, 0, r, nullptr, ver);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheQt& r, uint16_t ver) {
    return ReadQuote(data, len, r, ver);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheQtS& r, uint16_t ver) {
    return ReadQuote(data, len, r, ver);
}

bool CMultiCompress::Compress(const CStdCacheQt* recs, int32_t count, OutputBuffer& out, uint16_t ver) {
    if (count < 0 || (count > 0 && !recs)) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        bool failed = false;
        body.PutByte(0);
        body.PutU32(uint32_t(count));
        for (int32_t i = 0; i < count && !failed; ++i) WriteListEntry(body, recs[i], nullptr, ver, failed);
        return !failed;
    });
}

bool CMultiCompress::Compress(const CStdCacheQt* recs, const CStdCacheQt* bases, const std::vector<int>& index,
                              OutputBuffer& out, uint16_t ver) {
    if (!recs && !index.empty()) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        bool failed = false;
        body.PutByte(bases ? 1 : 0);
        body.PutU32(uint32_t(index.size()));
        for (int i : index) {
            if (i < 0) return false;
            WriteListEntry(body, recs[i], bases ? &bases[i] : nullptr, ver, failed);
            if (failed) return false;
        }
        return true;
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<CStdCacheQt>& list,
                                std::vector<int>& index, bool& isFull, uint16_t ver) {
    return ReadList(data, len, [&](CPackBuffer& buf) {
        return ReadIndexedList(
            buf, list, index, isFull,
            [&](CStdCacheQt& r) {
                GetCounted(buf, r.szCode);
                {
                    CBitStream s(buf, CBitStream::Mode::Strict);
                    ReadQuoteFull(s, r, 5, ver);
                }
                ReadListTail(buf, r, ver);
            },
            [&](uint8_t market) -> long {
                char code[16];
                GetCounted(buf, code);
                size_t at;
                if (!FindEntry(list, market, code, 16, at)) return -1;
                CStdCacheQt r = list[at];
                {
                    CBitStream s(buf, CBitStream::Mode::Strict);
                    ReadQuoteDiff(s, r, list[at], 5, ver);
                }
                ReadListTail(buf, r, ver);
                list[at] = r;
                return long(at);
            });
    });
}

} // namespace domestic_derurir
