#pragma once
// Writers of the packed record lists that vrq decodes: full and change lists
// of the stock (slot 20) and block (slot 17) quote lists, the bar and fund-flow
// groups (slots 5 to 9) and the tick runs (slots 11 and 12).
#include <cstdint>
#include <vector>

#include "Extras.h"
#include "KeyedCoders.h"
#include "Series.h"

namespace vrq_enc {

using Bytes = std::vector<uint8_t>;

// Wraps a body as a list packet: flag 0 and the body, or flag 1 and an LZMA
// block with end marker.
Bytes Frame(const Bytes& body, bool lzma);
Bytes LzmaBlock(const Bytes& raw);

Bytes StockQtFull(const std::vector<vrq::StockQtItem>& items);
// One change per (base, now) pair, keyed by now's key.
Bytes StockQtChanges(const std::vector<std::pair<vrq::StockQtItem, vrq::StockQtItem>>& changes, uint16_t version = 4);
Bytes BlockQtFull(const std::vector<vrq::BlockQtItem>& items);
Bytes BlockQtChanges(const std::vector<std::pair<vrq::BlockQtItem, vrq::BlockQtItem>>& changes, uint16_t version = 4);

struct MinuteGroup {
    int32_t key;
    bool f1, f10, f3;
    std::vector<vrq::MinuteBarItem> bars;  // stamps from 1980 on, prices divisible by the scale
};
Bytes KLineGroups(const std::vector<MinuteGroup>& groups);

// Daily bars (slot 9, dated from `baseDate`, later than it) and the
// cumulative bars of one day (slot 8). Prices are the decoded ones: with
// scale 10 (record types 2, 6, 13, 80 outside market 90) divisible by 10.
// Amounts of bars with volume must be reachable from the prediction the
// decoder forms.
struct BarGroup {
    int32_t key;
    uint8_t market, type;
    std::vector<vrq::DayKlineItem> bars;
};
Bytes DailyBarGroups(int32_t baseDate, const std::vector<BarGroup>& groups);
Bytes DayBarGroups(int32_t date, const std::vector<BarGroup>& groups);

// Daily (slot 7, from `baseDate`) and minute (slot 6) fund flows; each
// record carries the reference price its amounts are predicted from.
struct FlowRecord {
    uint32_t price;
    vrq::FundFlowItem item;
};
struct FlowGroup {
    int32_t key;
    std::vector<FlowRecord> records;
};
Bytes DailyFlowGroups(int32_t baseDate, const std::vector<FlowGroup>& groups);
Bytes MinuteFlowGroups(const std::vector<FlowGroup>& groups);

// Tick runs as list bodies (frame them with Frame). Sequences must follow
// the run rule: the first as given, then +1 within a second, else 0.
Bytes PriceTicks(const std::vector<vrq::TickItem12>& ticks);
Bytes SideTicks(const std::vector<vrq::TickItem11>& ticks);

} // namespace vrq_enc
