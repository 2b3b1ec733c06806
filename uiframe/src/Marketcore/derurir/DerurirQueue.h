// Shared inside the protocol: queueing a paced query, and the near-zero rule of the figures.
#pragma once

#include <cstdint>
#include <memory>

#include "Marketcore/TradeAnswers.h"

namespace DERURIR {

// Hands `record` to the paced sender (through the trade cooperation object); returns its request id, also
// when the queue merged or dropped it.
int QueueQuery(uint32_t owner, std::unique_ptr<RequestBase> record);

// Values strictly between -0.00001 and 0.00001 count as 0.
inline double Tiny0(double v) { return v > -0.00001 && v < 0.00001 ? 0 : v; }

}  // namespace DERURIR
