// Quote-list request 8546 built from lists of markets or sectors. Each returns the quote center's
// request id, or 0 when nothing was sent: with operation 1 or 5 an empty list sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

int RequestQuote8546_Market(char operation, int requestKey, const std::vector<uint8_t>& markets,
                            const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_Bankuai(char operation, int requestKey, const std::vector<std::string>& sectorCodes,
                             const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_MarketWithContractType(char operation, int requestKey, const std::vector<uint8_t>& markets,
                                            uint8_t type, const std::vector<uint16_t>& fieldIds, int reserved);
int RequestQuote8546_MarketWithType(char operation, int requestKey, const std::vector<uint8_t>& markets,
                                    uint8_t type, const std::vector<uint16_t>& fieldIds, int reserved);
