// Quote-list request 8546 built from lists of markets or sectors. Each returns the quote center's
// request id, or 0 when nothing was sent: with operation 1 or 5 an empty list sends nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

int RequestQuote8546_Market(char operation, int requestKey, const std::vector<uint8_t>& markets,
                            const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_Bankuai(char operation, int requestKey, const std::vector<std::string>& sectorCodes,
                             const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_MarketWithContractType(char operation, int requestKey, const std::vector<uint8_t>& markets,
                                            uint8_t type, const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_MarketWithType(char operation, int requestKey, const std::vector<uint8_t>& markets,
                                    uint8_t type, const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_OwnChoice(char operation, int requestKey, const std::vector<MarketCode>& codes,
                               const std::vector<uint16_t>& fieldIds, int reserved);
// Sends even an empty list.
int RequestQuote8546_IndexConponent(char operation, int requestKey, const std::vector<MarketCode>& codes,
                                    const std::vector<uint16_t>& fieldIds, int reserved);

// What the two requests over instrument codes take from the quote center and the message center, which
// install these when they start; without them the requests send nothing (logged once).
struct ListRequestHooks {
  // The quote center's request 8546 taking instrument codes; the request id or 0.
  std::function<int(char operation, int requestKey, int listKind, const std::vector<MarketCode>& codes,
                    const std::vector<uint16_t>& fieldIds, int reserved)>
      requestQuote8546Codes;
  // The text key of an instrument used by the web and push services ("SHFE|rb2410" and the like).
  std::function<std::string(const MarketCode& code)> convertMarketCode2UniqueID;
};
ListRequestHooks& GetListRequestHooks();
