// Whether a time lies in a code's trading periods of the day (night sessions run across midnight), when
// the code opens, and the name of its trading status.
//
// Thread affinity: the UI thread, like the quote records it reads.
#pragma once

#include <cstdint>
#include <string>

#include "Marketcore/MarketCode.h"

// `date` yyyymmdd, `time` HHMM.
bool CheckIsInTodayDealTime(uint32_t date, uint32_t time, const MarketCode& code);
// "MM/DD HH:MM" of the start of the first period; empty without one.
std::wstring GetCodeOpenTime(const MarketCode& code);
// Whole minutes from the server's time to the first period's start; negative once it has passed.
int64_t GetCodeTime2OpenTime(const MarketCode& code);
std::wstring GetCodeTradeStatus(const MarketCode& code);
