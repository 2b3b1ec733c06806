// The short exchange or market prefix the forum service puts in front of an instrument code.
//
// Thread affinity: none (a constant table).
#pragma once

#include <cstdint>
#include <string>

// The prefix of a market (its low 8 bits); with `withBar` the exchange-named prefixes end in "|". Empty
// for a market not in the table.
__attribute__((visibility("default"))) std::string GetMarketPrefix(uint8_t market, bool withBar);
