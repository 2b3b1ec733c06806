#pragma once
// K-line and fund-flow series, and the grouped lists that carry them
// (internal).
#include <vector>

#include "Internal.h"
#include "Records.h"

namespace vrq {

#pragma pack(push, 1)
struct DayKlineItem {
    int32_t date, open, high, low, close;
    uint32_t volume, amount;  // CBigInt raw words
};
struct MinuteBarItem {
    uint32_t stamp;
    int32_t open, high, low, close, extra;
    uint32_t quantity[6];  // CBigInt raw words
    int32_t number1, number2;
};
struct FundFlowItem {
    int32_t date;
    CFundFlow flow;
};
#pragma pack(pop)
static_assert(sizeof(DayKlineItem) == 28 && sizeof(MinuteBarItem) == 56 && sizeof(FundFlowItem) == 100);

// yyyymmdd plus a number of days (Gregorian); wraps, never traps.
int32_t AddDays(int32_t date, int64_t days);
// Minute stamp: (yyyymmdd - 20000000) * 10000 + hhmm, unsigned 32-bit.
inline uint32_t MinuteStamp(int32_t date, uint32_t hhmm) {
    return (uint32_t(date) - 20000000u) * 10000u + hhmm;
}

enum class AmountMode { Absolute, Predicted };

void DecodeDailyBars(BitReader& r, std::vector<DayKlineItem>& out, int32_t baseDate, int scale, AmountMode mode);
void DecodeCumulativeBars(BitReader& r, std::vector<DayKlineItem>& out, int32_t date, int scale, AmountMode mode);
void DecodeMinuteBars(BitReader& r, std::vector<MinuteBarItem>& out);
void DecodeDailyFlows(BitReader& r, std::vector<FundFlowItem>& out, int32_t baseDate);
void DecodeMinuteFlows(BitReader& r, std::vector<FundFlowItem>& out);

template <class Item>
struct DecodedGroup {
    int32_t key = 0;
    uint8_t market = 0;
    uint8_t type = 0;
    std::vector<Item> records;
};

// Grouped lists of slots 5 to 9; groups are appended to `groups`.
bool DecodeKLineGroups(const char* packet, int length, std::vector<DecodedGroup<MinuteBarItem>>& groups);
bool DecodeMinuteFlowGroups(const char* packet, int length, std::vector<DecodedGroup<FundFlowItem>>& groups);
bool DecodeDailyFlowGroups(const char* packet, int length, std::vector<DecodedGroup<FundFlowItem>>& groups);
bool DecodeDayBarGroups(const char* packet, int length, std::vector<DecodedGroup<DayKlineItem>>& groups);
bool DecodeDailyBarGroups(const char* packet, int length, std::vector<DecodedGroup<DayKlineItem>>& groups);

} // namespace vrq
