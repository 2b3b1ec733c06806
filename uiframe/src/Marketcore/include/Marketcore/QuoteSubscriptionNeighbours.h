// What the tick-detail and quote-record subscriptions take from pieces built elsewhere (the K-line
// registry, the passport user, the debug-log switch), and the market-right tests they share. An empty
// function is logged once and answered with its failure value.
//
// Thread affinity: UI thread (set by the owners when they start; read by the request classes).
#pragma once

#include <cstdint>
#include <functional>

#include "Marketcore/QuoteKLine.h"

struct QuoteSubscriptionNeighbours {
  // QuoteCenterKline::OnQuoteReceived: tells the chart windows registered for the key.
  std::function<void(const CodePeriod& key, int kind, long lParam)> klineQuoteReceived;
  // PassUserMgr::IsCurrentGuestUser.
  std::function<bool()> isCurrentGuestUser;
  // DebugDetails::GetDebugLogOpen: detailed push lines.
  std::function<bool()> debugLogOpen;
};
QuoteSubscriptionNeighbours& GetQuoteSubscriptionNeighbours();

// The K-line registry's notice, or a once-logged note that it is missing.
void NotifyKLineQuote(const CodePeriod& key, int kind, long lParam);
bool DebugLogOpen();
// One trade-log line per (server type, packet type) whose packed records did not decode.
void NoteUndecodableAnswer(int serverType, int packetType);

// Market rights and quote switches.
// Whether the logged-on passport user has signed the exchange market-data agreement (a positive answer is
// remembered for the process).
bool IsCMEMarketSignedUser();
bool IsCMEMarketSignedNeeded();
// Markets 101 to 103 need the signed agreement while the agreement box is in force.
bool IsHaveCMEMarketRight(uint8_t market);
bool IsUseTOCOMMarketRealTimeQuote();
bool IsUseHkMarketDelayQuote();
