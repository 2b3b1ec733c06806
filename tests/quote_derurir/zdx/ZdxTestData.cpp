#include "ZdxTestData.h"

#include "PackedInt.h"

using namespace domestic_derurir;

namespace zdxtest {

namespace {
uint32_t Next(uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return (s >> 8) & 0xFFFF;
}
} // namespace

const std::vector<uint16_t>& BoundaryVersions() {
    static const std::vector<uint16_t> v = {1,   160, 161, 162, 163, 164, 500, 501, 502, 503, 504,
                                            505, 506, 507, 508, 509, 510, 511, 512, 513};
    return v;
}

static BaseRtMin Bar(uint32_t& s, uint16_t ver, int32_t prevClose) {
    BaseRtMin b{};
    b.nOpen = prevClose + int32_t(Next(s) % 21) - 10;
    b.nHigh = b.nOpen + int32_t(Next(s) % 30);
    b.nLow = b.nOpen - int32_t(Next(s) % 30);
    b.nClose = b.nLow + int32_t(Next(s) % 40);
    b.nPrice2 = 5000 + int32_t(Next(s) % 100);
    b.byWide = ver >= 504 && Next(s) % 3 == 0;
    const int64_t big = (int64_t(1) << 40) + 1;
    b.llNum1 = b.byWide ? big : int64_t(Next(s)) * 100;
    b.llNum2 = Next(s) % 2 ? int64_t(Next(s)) : 0;
    b.llNum3 = int64_t(Next(s)) * 1000;
    b.llNum4 = int64_t(Next(s));
    b.llNum5 = Next(s) % 2 ? -int64_t(Next(s)) : 0;
    b.llNum6 = int64_t(Next(s)) - 30000;
    b.nNum1 = Next(s) % 2 ? int32_t(Next(s)) : 0;
    if (ver >= 508) b.llNum0 = -int64_t(Next(s)) * 77777;
    if (ver >= 513) b.nNum3 = int32_t(Next(s) % 500);
    return b;
}

std::vector<BaseRtMin> MinuteBars(int n, uint16_t ver, uint32_t seed) {
    std::vector<BaseRtMin> bars;
    int32_t close = 3000;
    const uint32_t days[] = {231030, 231031, 231101, 231102, 231103, 231106};
    uint32_t day = days[0], hhmm = 930;
    for (int i = 0; i < n; ++i) {
        BaseRtMin b = Bar(seed, ver, close);
        if (i % 240 == 239) {
            day = days[(i / 240 + 1) % 6];
            hhmm = 900;
        } else if (Next(seed) % 10) {
            hhmm = hhmm % 100 == 59 ? (hhmm / 100 + 1) % 24 * 100 : hhmm + 1;
        }
        b.nTime = day * 10000 + hhmm;
        close = b.nClose;
        bars.push_back(b);
    }
    return bars;
}

std::vector<BaseRtMin> DayBars(int n, uint16_t ver, uint32_t seed) {
    std::vector<BaseRtMin> bars;
    int32_t close = 3000;
    uint32_t days[] = {20231027, 20231030, 20231031, 20231101, 20231103, 20231231, 20240101, 20240229, 20240301};
    for (int i = 0; i < n; ++i) {
        BaseRtMin b = Bar(seed, ver, close);
        b.nTime = days[i % 9] + 40000u * uint32_t(i / 9);
        close = b.nClose;
        bars.push_back(b);
    }
    return bars;
}

std::vector<CStdCacheMx> Ticks(int n, uint16_t ver, uint32_t seed) {
    std::vector<CStdCacheMx> ticks;
    int32_t price = 4000, date = 20231031;
    uint32_t sec = 34200;
    for (int i = 0; i < n; ++i) {
        CStdCacheMx t{};
        if (i && i % 1000 == 0) date += 1;
        if (i % 7 != 3) sec += Next(seed) % 4;
        t.nDate = date;
        t.nTime = int32_t(multicommon::SecondsToHhmmss(sec % 86400));
        price += int32_t(Next(seed) % 7) - 3;
        t.nPrice = price;
        t.byWide = ver >= 504 && Next(seed) % 5 == 0;
        t.llVolume = t.byWide ? (int64_t(1) << 41) + 3 : int64_t(Next(seed) % 50) * 100;
        t.nNum1 = int32_t(Next(seed) % 300);
        t.nNum2 = int32_t(Next(seed) % 200) - 100;
        t.nNum3 = int32_t(Next(seed) % 4) + 1;
        ticks.push_back(t);
    }
    return ticks;
}

Bytes Take(multicommon::OutputBuffer& out) { return Bytes(out.At(0), out.At(0) + out.Length()); }

Bytes PackBits(const std::string& bits) {
    Bytes b;
    int n = 0;
    for (char c : bits) {
        if (c == ' ') continue;
        if (n % 8 == 0) b.push_back(0);
        if (c == '1') b.back() |= uint8_t(0x80 >> (n % 8));
        ++n;
    }
    while (b.size() % 4) b.push_back(0);
    return b;
}

std::string Field(uint64_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += ((v >> i) & 1) ? '1' : '0';
    return s;
}

} // namespace zdxtest
