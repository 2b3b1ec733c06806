#pragma once
// Writers of the packed record lists that vrq decodes: full and change lists
// of the stock (slot 20) and block (slot 17) quote lists and the minute-bar
// groups (slot 5).
#include <cstdint>
#include <vector>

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

} // namespace vrq_enc
