#include "Calendar.h"
#include "Coders.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

constexpr uint32_t kEpoch1980 = 19800101;

void WriteRaw64(COutputBitStream& s, int64_t v) {
    s.PutBits(uint32_t(uint64_t(v) >> 32), 32);
    s.PutBits(uint32_t(v), 32);
}
int64_t ReadRaw64(CBitStream& s) { return int64_t(s.GetBits64()); }
void WriteRaw64Flagged(COutputBitStream& s, int64_t v) {
    s.PutBit(v != 0);
    if (v != 0) WriteRaw64(s, v);
}
int64_t ReadRaw64Flagged(CBitStream& s) { return s.GetBit() ? ReadRaw64(s) : 0; }
void WriteFlaggedPacked(COutputBitStream& s, int64_t v, CodeTable t) {
    PackedInt64 p = PackInt64(v);
    bool nonZero = !PackedEquals(p, PackInt64(0));
    s.PutBit(nonZero);
    if (nonZero) s.WritePacked(p, t);
}
int64_t ReadFlaggedPacked(CBitStream& s, CodeTable t) { return s.GetBit() ? s.ReadPacked64(t) : 0; }

// Writes value relative to base; the escape carries the value itself.
void WriteRel(COutputBitStream& s, int32_t value, int32_t base, CodeTable t, bool reverse = false) {
    s.WriteCode(uint32_t(value), t, &base, reverse);
}

// The fields after the time, shared by minute and day lists.
void WriteBarBody(COutputBitStream& s, const BaseRtMin& b, const BaseRtMin* prev, uint16_t ver) {
    if (ver >= 508) WriteRaw64(s, b.llNum0);
    if (prev) WriteRel(s, b.nOpen, prev->nClose, kCodeTable05);
    else s.WriteCode(uint32_t(b.nOpen), kCodeTable32);
    WriteRel(s, b.nHigh, b.nOpen, kCodeTable23);
    WriteRel(s, b.nLow, b.nOpen, kCodeTable23, true);
    WriteRel(s, b.nClose, b.nLow, kCodeTable23);
    if (prev) WriteRel(s, b.nPrice2, prev->nPrice2, kCodeTable23);
    else s.WriteCode(uint32_t(b.nPrice2), kCodeTable32);
    const bool wide = ver >= 504 && b.byWide;
    if (ver >= 504) s.PutBit(wide);
    if (wide) {
        WriteRaw64(s, b.llNum1);
        WriteRaw64Flagged(s, b.llNum2);
        WriteRaw64Flagged(s, b.llNum3);
        WriteRaw64(s, b.llNum4);
        WriteRaw64Flagged(s, b.llNum5);
        WriteRaw64Flagged(s, b.llNum6);
    } else {
        s.WritePacked(PackInt64(b.llNum1), kCodeTable20);
        WriteFlaggedPacked(s, b.llNum2, kCodeTable03);
        WriteFlaggedPacked(s, b.llNum3, kCodeTable13);
        s.WritePacked(PackInt64(b.llNum4), kCodeTable20);
        WriteFlaggedPacked(s, b.llNum5, kCodeTable27);
        WriteFlaggedPacked(s, b.llNum6, kCodeTable01);
    }
    s.PutBit(b.nNum1 != 0);
    if (b.nNum1 != 0) s.WriteCode(uint32_t(b.nNum1), kCodeTable32);
    if (ver >= 513) {
        if (prev) WriteRel(s, b.nNum3, prev->nNum3, kCodeTable23);
        else s.WriteCode(uint32_t(b.nNum3), kCodeTable32);
    }
}

void ReadBarBody(CBitStream& s, BaseRtMin& b, const BaseRtMin* prev, uint16_t ver) {
    if (ver >= 508) b.llNum0 = ReadRaw64(s);
    b.nOpen = prev ? s.ReadValue(kCodeTable05, &prev->nClose) : s.ReadValue(kCodeTable32);
    b.nHigh = s.ReadValue(kCodeTable23, &b.nOpen);
    b.nLow = s.ReadValue(kCodeTable23, &b.nOpen, true);
    b.nClose = s.ReadValue(kCodeTable23, &b.nLow);
    b.nPrice2 = prev ? s.ReadValue(kCodeTable23, &prev->nPrice2) : s.ReadValue(kCodeTable32);
    b.byWide = ver >= 504 && s.GetBit();
    if (b.byWide) {
        b.llNum1 = ReadRaw64(s);
        b.llNum2 = ReadRaw64Flagged(s);
        b.llNum3 = ReadRaw64Flagged(s);
        b.llNum4 = ReadRaw64(s);
        b.llNum5 = ReadRaw64Flagged(s);
        b.llNum6 = ReadRaw64Flagged(s);
    } else {
        b.llNum1 = s.ReadPacked64(kCodeTable20);
        b.llNum2 = ReadFlaggedPacked(s, kCodeTable03);
        b.llNum3 = ReadFlaggedPacked(s, kCodeTable13);
        b.llNum4 = s.ReadPacked64(kCodeTable20);
        b.llNum5 = ReadFlaggedPacked(s, kCodeTable27);
        b.llNum6 = ReadFlaggedPacked(s, kCodeTable01);
    }
    if (s.GetBit()) b.nNum1 = s.ReadValue(kCodeTable32);
    if (ver >= 513) b.nNum3 = prev ? s.ReadValue(kCodeTable23, &prev->nNum3) : s.ReadValue(kCodeTable32);
}

int ReadEndByte(CBitStream& s) { return s.GetBits(8) == 0 ? 0 : -5; }

// Minute list day numbers count from 1980-01-01.
uint32_t DayNumber(uint32_t nTime) {
    uint32_t date = nTime / 10000 + 20000000;
    if (!ValidDate(date)) return 0;
    return uint32_t(DaysFromCivil(date) - DaysFromCivil(kEpoch1980));
}

} // namespace

int CompressDayBars(COutputBitStream& s, const BaseRtMin* bars, uint32_t count, uint16_t ver) {
    try {
        if (!bars) count = 0;
        s.WriteCode(count, kCodeTable10);
        for (uint32_t i = 0; i < count; ++i) {
            const BaseRtMin& b = bars[i];
            const BaseRtMin* prev = i ? &bars[i - 1] : nullptr;
            if (!prev) {
                s.PutBits(b.nTime, 26);
            } else {
                int64_t gap = 0;
                if (ValidDate(b.nTime) && ValidDate(prev->nTime))
                    gap = DaysFromCivil(b.nTime) - DaysFromCivil(prev->nTime);
                s.WriteCode(uint32_t(gap), kCodeTable34);
            }
            WriteBarBody(s, b, prev, ver);
        }
        s.PutBits(0, 8);
        return s.Failed() ? -2 : 0;
    } catch (int) {
        return -2;
    }
}

int UncompressDayBars(CBitStream& s, std::vector<BaseRtMin>& out, uint16_t ver) {
    try {
        const uint32_t count = uint32_t(s.ReadValue(kCodeTable10));
        BaseRtMin prev{};
        for (uint32_t i = 0; i < count; ++i) {
            BaseRtMin b{};
            if (i == 0) {
                b.nTime = s.GetBits(26);
            } else {
                int32_t gap = s.ReadValue(kCodeTable34);
                b.nTime = ValidDate(prev.nTime) ? CivilFromDays(DaysFromCivil(prev.nTime) + gap) : prev.nTime;
            }
            ReadBarBody(s, b, i ? &prev : nullptr, ver);
            if (out.size() >= kMaxListRecords) throw kShortRead;
            out.push_back(b);
            prev = b;
        }
        return ReadEndByte(s);
    } catch (int) {
        return -2;
    }
}

int CompressMinuteBars(COutputBitStream& s, const BaseRtMin* bars, uint16_t count, uint16_t ver) {
    try {
        if (!bars) {
            s.WriteCode(0, kCodeTable31);
            return s.Failed() ? -2 : 0;
        }
        s.WriteCode(count, kCodeTable31);
        uint32_t prevDay = 0, prevHhmm = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const BaseRtMin& b = bars[i];
            const uint32_t day = DayNumber(b.nTime);
            const uint32_t change = day - prevDay;
            // A change that fits no range goes out as the day number itself.
            uint32_t probe = change;
            const CodeEntry* e = COutputBitStream::FindCode(probe, kCodeTable21, 6);
            if (e && e->kind != 'O') {
                s.WriteCode(change, kCodeTable21);
            } else if (day > 0xFFFF) {
                s.MarkFailed();
            } else {
                const CodeEntry& esc = kCodeTable21[5];
                s.PutBits(esc.code, esc.length);
                s.PutBits(day, esc.dataBits);
            }
            const uint32_t hhmm = b.nTime % 10000;
            const uint32_t base = day == prevDay ? prevHhmm : 0;
            uint32_t step = 0;
            if (hhmm >= base) step = (hhmm / 100 - base / 100) * 60 + hhmm % 100 - base % 100;
            s.WriteCode(step, kCodeTable02);
            WriteBarBody(s, b, i ? &bars[i - 1] : nullptr, ver);
            prevDay = day;
            prevHhmm = hhmm;
        }
        s.PutBits(0, 8);
        return s.Failed() ? -2 : 0;
    } catch (int) {
        return -2;
    }
}

int UncompressMinuteBars(CBitStream& s, std::vector<BaseRtMin>& out, uint16_t ver) {
    try {
        const uint32_t count = uint32_t(s.ReadValue(kCodeTable31)) & 0xFFFF;
        BaseRtMin prev{};
        uint32_t prevDay = 0, prevHhmm = 0;
        for (uint32_t i = 0; i < count; ++i) {
            BaseRtMin b{};
            int32_t v;
            int bits;
            const CodeEntry* e = s.ReadCode(v, bits, kCodeTable21, 6);
            const uint32_t day = (e && e->kind == 'O') ? uint32_t(v) : prevDay + uint32_t(v);
            const uint32_t base = day == prevDay ? prevHhmm : 0;
            const uint32_t step = uint32_t(s.ReadValue(kCodeTable02));
            uint32_t minutes = base % 100 + step, hh = base / 100;
            if (minutes >= 60) {
                hh = (hh + minutes / 60) % 24;
                minutes %= 60;
            }
            const uint32_t hhmm = hh * 100 + minutes;
            const uint32_t date = CivilFromDays(DaysFromCivil(kEpoch1980) + day);
            b.nTime = (date - 20000000u) * 10000u + hhmm;
            ReadBarBody(s, b, i ? &prev : nullptr, ver);
            if (out.size() >= kMaxListRecords) throw kShortRead;
            out.push_back(b);
            prev = b;
            prevDay = day;
            prevHhmm = hhmm;
        }
        if (count == 0) return 0;
        return ReadEndByte(s);
    } catch (int) {
        return -2;
    }
}

} // namespace domestic_derurir
