#include "MultiCompress.h"

#include <cstring>

#include "Coders.h"
#include "Envelope.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

template <class Instrument>
bool WriteInstruments(OutputBuffer& out, const std::vector<Instrument>& list, uint16_t ver, bool minute) {
    if (list.size() > UINT32_MAX) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        body.PutU32(uint32_t(list.size()));
        for (const Instrument& ins : list) {
            if (minute && ins.vecBars.size() > 0xFFFF) return false;
            body.PutByte(ins.byMarket);
            body.Append(ins.szCode, sizeof ins.szCode);
            body.PutU32(uint32_t(ins.vecBars.size()));
            COutputBitStream s(body);
            const BaseRtMin* bars = ins.vecBars.empty() ? nullptr : ins.vecBars.data();
            int rc = minute ? CompressMinuteBars(s, bars, uint16_t(ins.vecBars.size()), ver)
                            : CompressDayBars(s, bars, uint32_t(ins.vecBars.size()), ver);
            if (rc != 0) return false;
        }
        return true;
    });
}

template <class Instrument>
bool ReadInstruments(const char* data, int32_t len, std::vector<Instrument>& out, uint16_t ver, bool minute) {
    return ReadList(data, len, [&](CPackBuffer& buf) {
        const uint32_t n = buf.ReadLE<uint32_t>();
        size_t total = 0;
        for (uint32_t i = 0; i < n; ++i) {
            Instrument ins{};
            buf.Read(&ins.byMarket, 1);
            buf.Read(ins.szCode, sizeof ins.szCode);
            buf.ReadLE<uint32_t>();  // bar count; the stream carries its own
            CBitStream s(buf, CBitStream::Mode::Strict);
            int rc = minute ? UncompressMinuteBars(s, ins.vecBars, ver) : UncompressDayBars(s, ins.vecBars, ver);
            total += ins.vecBars.size();
            if (rc != 0 || total > kMaxListRecords) return false;
            out.push_back(std::move(ins));
        }
        return true;
    });
}

} // namespace

bool CMultiCompress::Compress(const BaseRtMin* bars, int32_t count, OutputBuffer& out, uint16_t ver) {
    if (count < 0 || count > 0xFFFF || (count > 0 && !bars)) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        body.PutU32(uint32_t(count));
        COutputBitStream s(body);
        return CompressMinuteBars(s, bars, uint16_t(count), ver) == 0;
    });
}

bool CMultiCompress::Compress(const CStdCacheMx* ticks, int32_t count, OutputBuffer& out, uint32_t verMode) {
    if (count < 0 || (count > 0 && !ticks)) return false;
    return WriteList(out, [&](OutputBuffer& body) {
        body.PutU32(uint32_t(count));
        COutputBitStream s(body);
        return CompressTicks(s, ticks, uint32_t(count), verMode) == 0;
    });
}

bool CMultiCompress::Compress(const std::deque<CStdCacheMx>& ticks, uint32_t first, uint32_t count,
                              OutputBuffer& out, uint32_t verMode) {
    return WriteList(out, [&](OutputBuffer& body) {
        body.PutU32(count);
        COutputBitStream s(body);
        return CompressTickRange(s, ticks, first, count, verMode) == 0;
    });
}

bool CMultiCompress::Compress(const std::vector<SStockMultiMin>& list, OutputBuffer& out, uint16_t ver) {
    return WriteInstruments(out, list, ver, true);
}

bool CMultiCompress::Compress(const std::vector<SStockMultiDayKLine>& list, OutputBuffer& out, uint16_t ver) {
    return WriteInstruments(out, list, ver, false);
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<BaseRtMin>& out, uint16_t ver) {
    return ReadList(data, len, [&](CPackBuffer& buf) {
        if (buf.ReadLE<uint32_t>() == 0) return true;
        CBitStream s(buf, CBitStream::Mode::Strict);
        return UncompressMinuteBars(s, out, ver) == 0;
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<CStdCacheMx>& out, uint32_t verMode) {
    return ReadList(data, len, [&](CPackBuffer& buf) {
        if (buf.ReadLE<uint32_t>() == 0) return true;
        CBitStream s(buf, CBitStream::Mode::Strict);
        return UncompressTicks(s, out, verMode) == 0;
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<SStockMultiMin>& out, uint16_t ver) {
    return ReadInstruments(data, len, out, ver, true);
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, std::vector<SStockMultiDayKLine>& out,
                                uint16_t ver) {
    return ReadInstruments(data, len, out, ver, false);
}

} // namespace domestic_derurir
