#include "PackedInt.h"

namespace multicommon {

uint32_t HhmmssToSeconds(uint32_t t) {
    if (t > 235959) return 0;
    return t / 10000 * 3600 + t % 10000 / 100 * 60 + t % 100;
}

uint32_t SecondsToHhmmss(uint32_t s) {
    if (s > 86399) return 0;
    return s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60;
}

int SecondsBetween(uint32_t from, uint32_t to) {
    if (to < from) return 0;
    return int((to / 10000 - from / 10000) * 3600 + (to % 10000 / 100 - from % 10000 / 100) * 60 +
               to % 100 - from % 100);
}

uint32_t AddSeconds(uint32_t time, uint32_t seconds) {
    uint32_t s = time % 100 + time / 10000 * 3600 + time % 10000 / 100 * 60 + seconds;
    return s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60;
}

} // namespace multicommon
