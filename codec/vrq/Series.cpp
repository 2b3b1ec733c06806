#include "Series.h"

#include "Calendar.h"

namespace vrq {

namespace {

constexpr CodeTable kCount(CB_C1_D7_D12_D16_O32), kOpen(CB_D8_D16_D24_O32_S8), kStep(CB_I4_I6_I8_I16_O32),
    kSpread(CB_D4_D6_D8_D16_O32), kVolume(CB_D12_D16_D24_O32_S24), kAmount(CB_I16_I24_I28_O32),
    kDailyStep(CB_C1_C3_C2_D4_D8_O16), kMinuteDay(CB_C0_C1_C3_D4_D8_O16), kMinuteStep(CB_C1_D5_D8_O16);

constexpr int32_t kEpoch = 19800101;

// Running day offset: the step is added unless it is the escape.
int64_t NextOffset(BitReader& r, CodeTable cb, int64_t offset) {
    bool esc = false;
    const int32_t step = r.Value(cb, &esc);
    return esc ? int64_t(uint32_t(step)) : offset + uint32_t(step);
}

// Open, high, low and close, unscaled.
struct Prices {
    int32_t open, high, low, close;
};
// The first record's open is absolute, later ones follow the previous close.
int32_t ReadOpen(BitReader& r, const int32_t* prevClose) {
    return prevClose ? r.Diff(kStep, *prevClose) : r.Value(kOpen);
}
void ReadSpread(BitReader& r, Prices& p) {
    p.high = r.Diff(kSpread, p.open);
    p.low = r.DiffDown(kSpread, p.open);
    p.close = r.Diff(kSpread, p.low);
}

int32_t Scaled(int32_t v, int scale) { return int32_t(uint32_t(v) * uint32_t(scale)); }

// (low + high) / 2 over the unsigned sum, times the quantity, / 1000.
int64_t Predict(uint32_t mid, int64_t quantity) {
    return int64_t(uint64_t(mid) * uint64_t(quantity)) / 1000;
}

uint32_t Midpoint(int32_t low, int32_t high) { return (uint32_t(low) + uint32_t(high)) / 2; }

void ScaleInto(DayKlineItem& it, const Prices& p, int scale) {
    it.open = Scaled(p.open, scale);
    it.high = Scaled(p.high, scale);
    it.low = Scaled(p.low, scale);
    it.close = Scaled(p.close, scale);
}

uint32_t ReadCount(BitReader& r, CodeTable cb) {
    const uint32_t n = uint32_t(r.Value(cb));
    r.CheckCount(n);
    return n;
}

// hhmm after adding minutes to a start time; hours wrap at 24.
uint32_t AddMinutes(uint32_t hhmm, uint32_t minutes) {
    const uint64_t total = uint64_t(hhmm % 100) + minutes;
    const uint64_t hours = (hhmm / 100 + total / 60) % 24;
    return uint32_t(hours * 100 + total % 60);
}

// Day and minute steps of the minute-stamped series.
struct MinuteClock {
    int64_t offset = 0;
    uint32_t hhmm = 0;
    uint32_t Next(BitReader& r) {
        const int64_t before = offset;
        offset = NextOffset(r, kMinuteDay, offset);
        const uint32_t start = offset == before ? hhmm : 0;
        hhmm = AddMinutes(start, uint32_t(r.Value(kMinuteStep)));
        return MinuteStamp(AddDays(kEpoch, offset), hhmm);
    }
};

uint32_t PredictedAmount(BitReader& r, uint32_t mid, int64_t quantity) {
    return r.BigBase(kAmount, CBigInt::Encode(Predict(mid, quantity)));
}

void ReadFlow(BitReader& r, CFundFlow& f) {
    const uint32_t p = uint32_t(r.Value(kOpen));
    for (int i = 0; i < 4; ++i) {
        f.m_xVolume1[i].SetRawData(int32_t(r.BigAbs(kVolume)));
        f.m_xVolume2[i].SetRawData(int32_t(r.BigAbs(kVolume)));
        f.m_xAmount1[i].SetRawData(int32_t(PredictedAmount(r, p, f.m_xVolume1[i])));
        f.m_xAmount2[i].SetRawData(int32_t(PredictedAmount(r, p, f.m_xVolume2[i])));
        f.m_nCount1[i] = r.Value(CB_D8_D12_D16_D24_O32_S12);
        f.m_nCount2[i] = r.Value(CB_D8_D12_D16_D24_O32_S12);
    }
}

} // namespace

int32_t AddDays(int32_t date, int64_t days) {
    const uint32_t u = uint32_t(date);
    return int32_t(multicommon::CivilFromDays(multicommon::DaysFromCivil(u / 10000, u / 100 % 100, u % 100) + days));
}

void DecodeDailyBars(BitReader& r, std::vector<DayKlineItem>& out, int32_t baseDate, int scale, AmountMode mode) {
    const uint32_t n = ReadCount(r, kCount);
    int64_t offset = 0;
    int32_t prevClose = 0;
    for (uint32_t i = 0; i < n; ++i) {
        DayKlineItem it{};
        offset = NextOffset(r, kDailyStep, offset);
        it.date = AddDays(baseDate, offset);
        Prices p{ReadOpen(r, i ? &prevClose : nullptr), 0, 0, 0};
        it.volume = r.BigAbs(kVolume);
        ReadSpread(r, p);
        ScaleInto(it, p, scale);
        prevClose = p.close;
        const long long volume = CBigInt::Decode(it.volume);
        if (volume != 0) {
            it.amount = mode == AmountMode::Absolute ? r.BigAbs(kAmount)
                                                     : PredictedAmount(r, Midpoint(it.low, it.high), volume);
        }
        out.push_back(it);
    }
}

void DecodeCumulativeBars(BitReader& r, std::vector<DayKlineItem>& out, int32_t date, int scale, AmountMode mode) {
    const uint32_t n = ReadCount(r, CB_C0_D4_D8_O16);
    int32_t prevClose = 0;
    uint32_t prevVolume = 0, prevAmount = 0;
    for (uint32_t i = 0; i < n; ++i) {
        DayKlineItem it{};
        it.date = date;
        Prices p{ReadOpen(r, i ? &prevClose : nullptr), 0, 0, 0};
        it.volume = r.BigBase(CB_D12_D16_D24_O32_S12, prevVolume);
        ReadSpread(r, p);
        ScaleInto(it, p, scale);
        prevClose = p.close;
        const long long volume = CBigInt::Decode(it.volume), before = CBigInt::Decode(prevVolume);
        if (volume == before) {
            it.amount = prevAmount;
        } else if (mode == AmountMode::Absolute) {
            it.amount = r.BigAbs(kAmount);
        } else {
            const int64_t delta = int64_t(uint64_t(volume) - uint64_t(before));
            const long long inc = CBigInt::Decode(PredictedAmount(r, Midpoint(it.low, it.high), delta));
            it.amount = CBigInt::Encode(int64_t(uint64_t(CBigInt::Decode(prevAmount)) + uint64_t(inc)));
        }
        prevVolume = it.volume;
        prevAmount = it.amount;
        out.push_back(it);
    }
}

void DecodeMinuteBars(BitReader& r, std::vector<MinuteBarItem>& out) {
    const bool f1 = r.Bit(), f10 = r.Bit(), f3 = r.Bit();
    const int scale = f10 ? 10 : 1;
    const uint32_t n = ReadCount(r, kCount);
    MinuteClock clock;
    int32_t prevClose = 0;
    const MinuteBarItem* prev = nullptr;
    MinuteBarItem last{};
    for (uint32_t i = 0; i < n; ++i) {
        MinuteBarItem it{};
        it.stamp = clock.Next(r);
        Prices p{ReadOpen(r, prev ? &prevClose : nullptr), 0, 0, 0};
        ReadSpread(r, p);
        prevClose = p.close;
        it.open = Scaled(p.open, scale);
        it.high = Scaled(p.high, scale);
        it.low = Scaled(p.low, scale);
        it.close = Scaled(p.close, scale);
        if (f1) {
            it.extra = prev ? r.Diff(kSpread, prev->extra) : r.Value(kOpen);
        } else {
            it.extra = r.Diff(kStep, int32_t(uint32_t(it.close) * 10u));
        }
        it.quantity[0] = r.BigAbs(CB_D12_D16_D24_O32_S12);
        it.quantity[1] = r.BigAbs(kAmount);
        it.quantity[2] = r.BigAbs(CB_D8_D12_D16_D24_O32_S16);
        it.quantity[3] = r.BigAbs(CB_D12_D16_D24_O32_S12);
        it.quantity[4] = r.BigAbs(kVolume);
        if (f3) {
            it.quantity[5] = r.BigAbs(CB_I12_I16_I24_O32);
            it.number1 = r.Value(kOpen);
        } else {
            it.quantity[5] = r.BigAbs(kVolume);
            if (f1) {
                it.number1 = r.Value(kOpen);
                it.number2 = r.Value(kOpen);
            } else {
                it.number1 = r.Diff(kStep, prev ? prev->number1 : it.low);
                it.number2 = r.Diff(kStep, prev ? prev->number2 : it.high);
            }
        }
        out.push_back(it);
        last = it;
        prev = &last;
    }
}

void DecodeDailyFlows(BitReader& r, std::vector<FundFlowItem>& out, int32_t baseDate) {
    const uint32_t n = ReadCount(r, kCount);
    int64_t offset = 0;
    for (uint32_t i = 0; i < n; ++i) {
        FundFlowItem it{};
        offset = NextOffset(r, kDailyStep, offset);
        it.date = AddDays(baseDate, offset);
        ReadFlow(r, it.flow);
        out.push_back(it);
    }
}

void DecodeMinuteFlows(BitReader& r, std::vector<FundFlowItem>& out) {
    const uint32_t n = ReadCount(r, kCount);
    MinuteClock clock;
    for (uint32_t i = 0; i < n; ++i) {
        FundFlowItem it{};
        it.date = int32_t(clock.Next(r));
        ReadFlow(r, it.flow);
        out.push_back(it);
    }
}

// ------------------------------------------------------------ grouped lists

namespace {

struct GroupHeader {
    int32_t date = 0;
    uint32_t count = 0;
};

// Opens the body and reads the plain header; false when there is no body.
template <class Fn>
bool ForEachGroup(const char* packet, int length, bool withDate, bool marketAndType, Fn&& fn) {
    if (!packet || length < 1) return false;
    Body body;
    if (!TakeBody(packet, length, body) || body.empty) return false;
    GroupHeader h;
    if (withDate) h.date = body.buf.ReadLE<int32_t>();
    h.count = body.buf.ReadLE<uint32_t>();
    CBitStream stream(body.buf);
    BitReader r(stream);
    // Every group costs at least its 32-bit code key.
    if (uint64_t(h.count) * 32 > r.BitsLeft()) throw CVrqException(3, "count exceeds packet");
    for (uint32_t g = 0; g < h.count; ++g) {
        const int32_t key = int32_t(r.Raw(32));
        uint8_t market = 0, type = 0;
        if (marketAndType) {
            market = uint8_t(r.Raw(8));
            type = uint8_t(r.Raw(8));
        }
        fn(r, h.date, key, market, type);
    }
    return true;
}

template <class Item, class Coder>
bool DecodeGroups(const char* packet, int length, std::vector<DecodedGroup<Item>>& groups, bool withDate,
                  bool marketAndType, Coder&& coder) {
    return ForEachGroup(packet, length, withDate, marketAndType,
                        [&](BitReader& r, int32_t date, int32_t key, uint8_t market, uint8_t type) {
                            DecodedGroup<Item> g;
                            g.key = key;
                            g.market = market;
                            g.type = type;
                            coder(r, g.records, date, market, type);
                            groups.push_back(std::move(g));
                        });
}

// Market 90 and ordinary record types: scale 1 and absolute amounts; the
// record types 2, 6, 13 and 80 elsewhere: scale 10 and predicted amounts.
void ChooseScale(uint8_t market, uint8_t type, int& scale, AmountMode& mode) {
    const bool tenths = market != 90 && (type == 2 || type == 6 || type == 13 || type == 80);
    scale = tenths ? 10 : 1;
    mode = tenths ? AmountMode::Predicted : AmountMode::Absolute;
}

} // namespace

bool DecodeKLineGroups(const char* packet, int length, std::vector<DecodedGroup<MinuteBarItem>>& groups) {
    return DecodeGroups<MinuteBarItem>(packet, length, groups, false, false,
                                       [](BitReader& r, auto& recs, int32_t, uint8_t, uint8_t) {
                                           DecodeMinuteBars(r, recs);
                                       });
}

bool DecodeMinuteFlowGroups(const char* packet, int length, std::vector<DecodedGroup<FundFlowItem>>& groups) {
    return DecodeGroups<FundFlowItem>(packet, length, groups, false, false,
                                      [](BitReader& r, auto& recs, int32_t, uint8_t, uint8_t) {
                                          DecodeMinuteFlows(r, recs);
                                      });
}

bool DecodeDailyFlowGroups(const char* packet, int length, std::vector<DecodedGroup<FundFlowItem>>& groups) {
    return DecodeGroups<FundFlowItem>(packet, length, groups, true, false,
                                      [](BitReader& r, auto& recs, int32_t date, uint8_t, uint8_t) {
                                          DecodeDailyFlows(r, recs, date);
                                      });
}

bool DecodeDayBarGroups(const char* packet, int length, std::vector<DecodedGroup<DayKlineItem>>& groups) {
    return DecodeGroups<DayKlineItem>(packet, length, groups, true, true,
                                      [](BitReader& r, auto& recs, int32_t date, uint8_t market, uint8_t type) {
                                          int scale;
                                          AmountMode mode;
                                          ChooseScale(market, type, scale, mode);
                                          DecodeCumulativeBars(r, recs, date, scale, mode);
                                      });
}

bool DecodeDailyBarGroups(const char* packet, int length, std::vector<DecodedGroup<DayKlineItem>>& groups) {
    return DecodeGroups<DayKlineItem>(packet, length, groups, true, true,
                                      [](BitReader& r, auto& recs, int32_t date, uint8_t market, uint8_t type) {
                                          int scale;
                                          AmountMode mode;
                                          ChooseScale(market, type, scale, mode);
                                          DecodeDailyBars(r, recs, date, scale, mode);
                                      });
}

} // namespace vrq
