// The market's abnormal-move events over the futures link: request 8536 and its answers, which fill the
// event store page by page. A complete answer replaces the store and opens a backlog, fetched from the
// newest end in pages of at most 150 events; a new event at the live end is appended.
//
// Thread affinity: UI thread only (callers, the quote center's dispatch); no locks.
#pragma once

#include <cstdint>
#include <vector>

#include "Marketcore/MarketChangeEventData.h"
#include "Marketcore/QuoteLink.h"

namespace market_event {

constexpr size_t kPageSize = 150;
// The markets of the backlog pages, in this order.
extern const std::vector<uint8_t> kBacklogMarkets;

// The request packet; empty when markets × kinds is empty.
std::vector<uint8_t> Build8536(uint32_t window, const std::vector<uint8_t>& markets, const std::vector<uint8_t>& kinds,
                               signed char cSelect, uint32_t nStart, int32_t nCount, uint8_t cReqKind,
                               uint32_t nGeneration);

struct Answer8536 {
  uint8_t mode = 0;  // 1: the whole list
  uint32_t total = 0;
  std::vector<CacheQtEvent> entries;  // every entry, in wire order
};
// False when an announced count or text length runs past the body; nothing is handed back then.
bool Parse8536(const char* body, int32_t length, Answer8536& out);

}  // namespace market_event

class CRequestMarketEvent {
 public:
  static CRequestMarketEvent* GetInstance();
  // Back to the state of a fresh object (tests).
  static void ResetForTest();

  uint16_t RequestQuote8536(unsigned hRequester, const std::vector<uint8_t>& markets,
                            const std::vector<uint8_t>& kinds, signed char cSelect, unsigned nStart, int nCount,
                            uint8_t cReqKind, unsigned nGeneration);
  void RequestNextPage();
  bool OnAnswer8536(const QuoteRecvPacket* p);

  unsigned Requester() const { return hRequester; }
  unsigned Generation() const { return nGeneration; }
  int32_t Remaining() const { return nRemain; }

 private:
  CRequestMarketEvent() = default;
  // The entries an event may be shown for: known codes that are neither continuous contracts nor hidden.
  static std::vector<CacheQtEvent> Kept(std::vector<CacheQtEvent>&& entries);

  unsigned hRequester = 0;
  unsigned nGeneration = 0;
  int32_t nRemain = 0;
};
