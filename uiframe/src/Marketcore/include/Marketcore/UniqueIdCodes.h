// The unique id text of an instrument used by the web and push services and by the option answers: the
// exchange id, "|", and the code ("SHFE|rb2410"). Stateless.
#pragma once

#include <string>

#include "Marketcore/MarketCode.h"

// The code alone for a market without an exchange id.
std::string ConvertMarketCode2UniqueID(const MarketCode& code);
// "EXCHANGE|code" gives the exchange's market; a text without "|" is a plain code of market 0; an unknown
// exchange id gives market 0 and an empty code.
MarketCode GetMarketCodeFromUniqueID(const std::string& text);
