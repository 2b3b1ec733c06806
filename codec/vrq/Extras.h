#pragma once
// Kept records and decoders of the column list, the code dictionary, the
// ticks, the ladders, the detailed quote and the fund-flow period
// (internal).
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "Internal.h"
#include "KeyedCoders.h"
#include "ListCompressIf.h"

namespace vrq {

#pragma pack(push, 1)
struct FundFlowPeriodBlock {
    double pair[4][2];  // per class: first, second
    double extra;
};
struct FundFlowPeriodRec {
    double total;
    FundFlowPeriodBlock block[4];
    int16_t small[4];
    int64_t large1[4];
    int64_t large2[4];
    uint32_t count1[4];
    uint32_t count2[4];
    uint8_t rest[240];  // carried, never coded
};
static_assert(sizeof(FundFlowPeriodRec) == 640);

struct LadderLevel {
    uint32_t price;
    uint32_t volume;  // CBigInt raw word
    uint32_t orders;
    uint8_t flag;
};
static_assert(sizeof(LadderLevel) == 13);

struct LadderSideSummary {
    uint32_t price;
    uint32_t volume;  // CBigInt raw word
    uint16_t levels;
    uint32_t orders;
};
struct LadderSummary {
    LadderSideSummary desc, asc;
};
static_assert(sizeof(LadderSummary) == 28);

struct DetailSide {
    uint32_t price[20];
    uint32_t volume[20];  // CBigInt raw words
    uint32_t orders[20];
    uint8_t flag[20];
};
struct QuoteDetailRec {
    char text[4];
    uint8_t category;
    int32_t stamp;
    uint8_t header[7];
    uint8_t headerByte;
    uint32_t price0;
    int32_t price1, price2, price3, price4;
    uint32_t quantity1, quantity2;
    DetailSide desc, asc;
    int8_t state;
    uint32_t quantity3, quantity4, quantity5, quantity6;
    uint32_t number1;
    uint32_t quantity7, quantity8;
    uint32_t number2;
    int32_t number3;
    uint32_t quantity9;
    int32_t number4;
    uint32_t quantity10;
    uint16_t short1;
    uint32_t number5;
    int32_t number6;
    uint32_t quantity11;
    uint16_t short2;
    uint32_t number7;
};
static_assert(sizeof(QuoteDetailRec) == 634);

struct KeyFlagItem {
    uint8_t flags;
    uint32_t key;
    int32_t amount;
};
static_assert(sizeof(KeyFlagItem) == 9);

struct TickItem12 {
    int32_t time, sequence;
    uint8_t kind;
    int32_t price, volume;
};
struct TickItem11 {
    int32_t time, sequence, price, volume;
    uint8_t flag4, flag2;
};
static_assert(sizeof(TickItem12) == 17 && sizeof(TickItem11) == 18);
#pragma pack(pop)

// ---- slot 1
struct ColumnState {
    std::vector<std::array<uint8_t, kColumnRowSize>> rows;
    std::vector<uint16_t> columns;
    std::unordered_map<uint32_t, uint32_t> index;  // key -> first row
    void Clear() {
        rows.clear();
        columns.clear();
        index.clear();
    }
};
bool DecodeColumnList(const char* packet, int length, ColumnState& state, std::vector<uint32_t>& changed,
                      uint8_t& full);
void Convert(const uint8_t* row, SRawColumnQuote& out);

// ---- slot 0
bool DecodeCodeDict(const char* src, int length, uint8_t market, std::vector<SRawCodeDictRec>& out);

// ---- slots 11 and 12
bool DecodeSideTicks(const char* packet, int length, std::vector<TickItem11>& items);
bool DecodePriceTicks(const char* packet, int length, std::vector<TickItem12>& items);
void DecodeSideTickRun(BitReader& r, std::vector<TickItem11>& items);
void DecodePriceTickRun(BitReader& r, std::vector<TickItem12>& items);

// ---- ladders (slots 2 and 4)
void DecodeFullLadder(BitReader& r, std::vector<LadderLevel>& out);
// False when a replace-mode entry names a stored position that is missing.
bool DecodeMergeLadder(BitReader& r, const std::vector<LadderLevel>& stored, bool descending,
                       std::vector<LadderLevel>& out);

struct QueuePairState {
    uint32_t key = 0;
    LadderSummary summary{};
    std::vector<LadderLevel> desc, asc;
};
bool DecodeQueuePairPacket(const char* body, int length, QueuePairState& state);
void Convert(const QueuePairState& state, SRawQueuePair& out);  // arrays from malloc

// ---- slot 3
struct KeyFlagsHeader {
    int32_t key = 0;
    uint8_t byte = 0;
    uint32_t price = 0;
};
struct KeyFlagsState {
    KeyFlagsHeader header;
    std::map<uint32_t, KeyFlagItem> entries;
    bool hasLast = false;
    KeyFlagItem last{};
};
bool DecodeKeyFlagsPacket(const char* body, int length, KeyFlagsHeader& header, std::vector<KeyFlagItem>& items);
void MergeKeyFlags(KeyFlagsState& state, const KeyFlagsHeader& header, const std::vector<KeyFlagItem>& items);
void Convert(const KeyFlagsState& state, SRawKeyFlags& out);  // array from malloc

// ---- slot 4
void DecodeDetailFull(BitReader& r, QuoteDetailRec& rec);
void DecodeDetailDiff(BitReader& r, const QuoteDetailRec& base, QuoteDetailRec& rec);
void Convert(const QuoteDetailRec& rec, SRawDepthQuote& out);

// ---- slot 10
void DecodeFundFlowPeriodFull(BitReader& r, FundFlowPeriodRec& rec, uint16_t version);
void DecodeFundFlowPeriodDiff(BitReader& r, const FundFlowPeriodRec& base, FundFlowPeriodRec& rec, uint16_t version);
void Convert(const FundFlowPeriodRec& rec, SRawFundFlowPeriod& out);

} // namespace vrq
