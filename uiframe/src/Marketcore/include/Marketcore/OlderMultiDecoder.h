// The overseas link's (server type 5) decode-only build of the multi-field decoder. It reads the same
// packed streams as the futures link's decoder and hands them out in the older, shorter record layouts.
// Only what the overseas K-line subscriptions read is here.
//
// Thread affinity: one handle per stream, used by one thread at a time.
#pragma once

#include <cstdint>

namespace zdx_older {

// One bar, twenty little-endian 32-bit words: the futures link's 92-byte record without its full time
// (words 1-2 there) and its reference price (the last word there).
struct SRawMultiRtMin {
  uint32_t nTime;
  int32_t nOpen, nHigh, nLow, nClose;
  int32_t nPrice2;
  int64_t llNum1, llNum2, llNum3, llNum4, llNum5, llNum6;
  int32_t nNum1, nNum2;
};
static_assert(sizeof(SRawMultiRtMin) == 80);

// A decoder for the stream version the overseas logon announced; null when it cannot be made.
void* createInterfaceWithVersion(int version);
void freeInterface(void* handle);
// Slot 18: packed bars into records the handle owns until its next call; false on any failure.
bool uncompressSRawMultiRtMinArray(void* handle, const char* data, int length, SRawMultiRtMin** items, int* count);

}  // namespace zdx_older
