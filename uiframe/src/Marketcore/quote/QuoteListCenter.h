// What the quote-list requests use of the quote center and its neighbours, in one place.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "win/types.h"

struct SRawStockQtRec;
struct SRawBlockQtRec;
namespace domestic_derurir {
struct CRawMultiQt;
}

namespace qlc {

uint32_t CenterWindow();
bool IsServerLogon(int serverType);
uint16_t ZdxVersion(int serverType);
bool DebugLogOpen();

// Market rules.
bool IsDeruriRerverVariety(uint16_t market);
bool IsHaveCMEMarketRight(uint8_t market);
// The market a list request names on the wire (delayed HK quotes, TOCOM real-time quotes).
uint8_t RequestMarket(uint8_t market);
// The market an overseas kind-0 answer names, mapped back to the request's market.
uint8_t AnswerMarket(uint8_t market);
// The market of a watch-list code sent to the overseas server.
uint16_t FavorMarket(uint16_t market);
void FilterCMEMarketCodeWhenUnsign(std::vector<MarketCode>& codes);
void FilterMarketCode2Hide(std::vector<MarketCode>& codes);
// The instrument's (market, market type), false when the code has no quote record.
bool StockMarketType(const MarketCode& code, MarketType& out);

// Stores.
void UpdateQuoteList(std::vector<MarketCode>& out, SRawStockQtRec* records, int count);
void UpdateQuoteList(std::vector<MarketCode>& out, SRawBlockQtRec* records, int count);
void UpdateWpQuoteList(int serverType, std::vector<MarketCode>& out, domestic_derurir::CRawMultiQt* records,
                       int count);

// Notices.
int PostMsgToWndOrContainer(long id, UINT message, WPARAM wParam, LPARAM lParam);
void PostBroadcastCommand(unsigned command, long param);
void PostHotContractQuoteRecv(const std::vector<MarketCode>& codes);
HWND TradeNotifyWindow();

// Writes `line` to the trade log the first time `key` comes up (so a hostile stream cannot flood the log).
void NoteOnce(const std::string& key, const std::string& line);
inline void NoteOnce(const std::string& what) { NoteOnce(what, what); }

}  // namespace qlc
