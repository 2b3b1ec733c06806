#include "Coders.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

template <class Ticks>
int WriteTicks(COutputBitStream& s, const Ticks& ticks, uint32_t first, uint32_t count, uint32_t verMode) {
    try {
        const uint16_t ver = uint16_t(verMode >> 16), mode = uint16_t(verMode);
        s.WriteCode(count, kCodeTable25);
        if (count == 0) return s.Failed() ? -2 : 0;
        for (uint32_t i = 0; i < count; ++i) {
            const CStdCacheMx& t = ticks[first + i];
            if (i == 0) {
                s.PutBits(uint32_t(t.nDate), 26);
                s.PutBits(uint32_t(t.nTime), 18);
                s.WriteCode(uint32_t(t.nPrice), kCodeTable14);
            } else {
                const CStdCacheMx& p = ticks[first + i - 1];
                if (t.nDate == p.nDate) {
                    s.PutBit(false);
                    s.WriteCode(uint32_t(SecondsBetween(uint32_t(p.nTime), uint32_t(t.nTime))), kCodeTable33);
                } else {
                    s.PutBit(true);
                    s.PutBits(uint32_t(t.nDate), 26);
                    s.PutBits(uint32_t(t.nTime), 18);
                }
                s.WriteCode(uint32_t(t.nPrice), kCodeTable29, &p.nPrice);
            }
            const bool wide = ver >= 504 && t.byWide;
            if (ver >= 504) s.PutBit(wide);
            if (wide) {
                s.PutBits(uint32_t(uint64_t(t.llVolume) >> 32), 32);
                s.PutBits(uint32_t(t.llVolume), 32);
            } else {
                s.WritePacked(PackInt64(t.llVolume), kCodeTable04);
            }
            s.WriteCode(uint32_t(t.nNum1), kCodeTable22);
            s.PutBit(t.nNum2 <= 0);
            s.WriteCode(t.nNum2 <= 0 ? 0u - uint32_t(t.nNum2) : uint32_t(t.nNum2), kCodeTable22);
            if (mode == 1) s.PutBits(uint32_t(t.nNum3 - 1) & 3u, 2);
            else if (mode == 2) s.WriteCode(uint32_t(t.nNum3), kCodeTable14);
        }
        s.PutBits(0, 8);
        return s.Failed() ? -2 : 0;
    } catch (int) {
        return -2;
    }
}

} // namespace

int CompressTicks(COutputBitStream& s, const CStdCacheMx* ticks, uint32_t count, uint32_t verMode) {
    if (!ticks) count = 0;
    return WriteTicks(s, ticks, 0, count, verMode);
}

int CompressTickRange(COutputBitStream& s, const std::deque<CStdCacheMx>& ticks, uint32_t first, uint32_t count,
                      uint32_t verMode) {
    if (uint64_t(first) + count > ticks.size()) return -2;
    return WriteTicks(s, ticks, first, count, verMode);
}

int UncompressTicks(CBitStream& s, std::vector<CStdCacheMx>& out, uint32_t verMode) {
    try {
        const uint16_t ver = uint16_t(verMode >> 16), mode = uint16_t(verMode);
        const uint32_t count = uint32_t(s.ReadValue(kCodeTable25));
        if (count == 0) return 0;
        CStdCacheMx t{};
        for (uint32_t i = 0; i < count; ++i) {
            if (i == 0 || s.GetBit()) {
                t.nDate = int32_t(s.GetBits(26));
                t.nTime = int32_t(s.GetBits(18));
            } else {
                t.nTime = int32_t(AddSeconds(uint32_t(t.nTime), uint32_t(s.ReadValue(kCodeTable33))));
            }
            if (i == 0) {
                t.nPrice = s.ReadValue(kCodeTable14);
            } else {
                const int32_t prev = t.nPrice;
                t.nPrice = s.ReadValue(kCodeTable29, &prev);
            }
            t.byWide = ver >= 504 && s.GetBit();
            if (t.byWide) {
                uint64_t hi = s.GetBits(32);
                t.llVolume = int64_t((hi << 32) | s.GetBits(32));
            } else {
                t.llVolume = s.ReadPacked64(kCodeTable04);
            }
            t.nNum1 = s.ReadValue(kCodeTable22);
            const bool neg = s.GetBit();
            const uint32_t mag = uint32_t(s.ReadValue(kCodeTable22));
            t.nNum2 = int32_t(neg ? 0u - mag : mag);
            if (mode == 1) t.nNum3 = int32_t(s.GetBits(2)) + 1;
            else if (mode == 2) t.nNum3 = s.ReadValue(kCodeTable14);
            else t.nNum3 = 0;
            if (out.size() >= kMaxListRecords) throw kShortRead;
            out.push_back(t);
        }
        return s.GetBits(8) == 0 ? 0 : -5;
    } catch (int) {
        return -2;
    }
}

} // namespace domestic_derurir
