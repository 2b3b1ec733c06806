// Shared inside the protocol: queueing a paced query, the Dalian code rule of stored answers and the
// near-zero rule of the figures.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirNeighbours.h"

namespace DERURIR {

// Hands `record` to the paced sender (through the trade cooperation object); returns its request id, also
// when the queue merged or dropped it.
int QueueQuery(uint32_t owner, std::unique_ptr<RequestBase> record);

// A stored instrument id of the Dalian exchange (or of any exchange with `anyExchange`) in quote form while
// the conversion is on, at most 80 bytes.
template <size_t N>
void DceToQuoteForm(char (&id)[N], const char* exchange, bool anyExchange = false) {
  if (!ConvertDceOptionCode() || (!anyExchange && std::strcmp(exchange, "DCE") != 0)) return;
  const std::string q = QuoteFromTrade(id);
  std::memset(id, 0, N);
  std::strncpy(id, q.c_str(), 80 < N - 1 ? 80 : N - 1);
}

// Values strictly between -0.00001 and 0.00001 count as 0.
inline double Tiny0(double v) { return v > -0.00001 && v < 0.00001 ? 0 : v; }

}  // namespace DERURIR
