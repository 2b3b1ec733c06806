// What the subscription request classes share: the send path, the server choice of the futures links,
// the notice to a requester, and a test seam that sees every packet instead of the quote module.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace subscription {

// The quote center's window, written into the window field of request headers.
uint32_t CenterWindow();
// Hands the packet to HqModule::RequestQuote (or to the spy); false when it was refused.
bool Send(const std::vector<uint8_t>& packet, int packetType, int tag, int serverType);
// The Level-2 link is logged on and the user holds Level-2 rights in the market.
bool Level2Rule(uint16_t market);
// 11 under the Level-2 rule, else 8.
int FuturesServer(uint16_t market);
// Message 1341 to a window or container through the quote center.
void Notify(long requester, unsigned wParam, long lParam);
// A window, or an id whose low byte is 0 (an element container).
bool IsWindowOrContainer(int32_t id);

// Tests: sees every packet in place of the quote module (return value as RequestQuote's).
using SendSpy = std::function<bool(const std::vector<uint8_t>& packet, int packetType, int tag, int serverType)>;
void SetSendSpy(SendSpy spy);

}  // namespace subscription
