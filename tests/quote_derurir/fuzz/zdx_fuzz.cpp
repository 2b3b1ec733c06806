// Feeds a sequence of packets to one codec object through every slot.
#include <cstddef>
#include <cstdint>

#include "MultiCompressIf.h"
#include "zdx_fuzz_format.h"

using namespace domestic_derurir;

namespace {

void Feed(void* h, int slot, const char* d, int n) {
    int count = 0;
    bool full = false;
    void* items = nullptr;
    alignas(8) static unsigned char out[4096];
    volatile size_t sink = 0;
    switch (slot) {
    case 1: uncompressRawMultiStockMinuteFundFlowArray(h, d, n, reinterpret_cast<RawMultiStockMinuteFundFlow**>(&items), &count); break;
    case 2: uncompressSRawListMultiBuyinRankItemArray(h, d, n, reinterpret_cast<SRawListMultiBuyinRankItem**>(&items), &count, &full); break;
    case 3: uncompressSRawListMultiFFItemArray(h, d, n, reinterpret_cast<SRawListMultiFFItem**>(&items), &count, &full); break;
    case 4: uncompressSRawMultiMinuteFFArray(h, d, n, reinterpret_cast<SRawMultiMinuteFF**>(&items), &count); break;
    case 5: uncompressSRawMarketTurnover(h, d, n, reinterpret_cast<SRawMarketTurnover*>(out), 1, "600000"); break;
    case 6: uncompressSRawMultiDayFF(h, d, n, reinterpret_cast<SRawMultiDayFF*>(out)); break;
    case 7: uncompressCRawMultiVCM(h, d, n, reinterpret_cast<CRawMultiVCM*>(out)); break;
    case 8: uncompressCRawMultiCAS(h, d, n, reinterpret_cast<CRawMultiCAS*>(out)); break;
    case 9: uncompressCRawMultiQtEx(h, d, n, reinterpret_cast<CRawMultiQtEx*>(out)); break;
    case 10: uncompressSRawStockMultiDayKlineArray(h, d, n, reinterpret_cast<SRawStockMultiDayKline**>(&items), &count); break;
    case 11: uncompressSRawStockMultiMinArray(h, d, n, reinterpret_cast<SRawStockMultiMin**>(&items), &count); break;
    case 12: {
        SRawMultiBQTrace trace;
        if (uncompressSRawMultiBQTrace(h, d, n, &trace))
            for (const auto& level : trace.listA) sink = sink + level.byLevel + level.items.size();
        break;
    }
    case 13: {
        SRawMultiBaseBQ queue;
        if (uncompressSRawMultiBaseBQ(h, d, n, &queue))
            for (const auto& level : queue.listB) sink = sink + level.byLevel + level.brokers.size();
        break;
    }
    case 14: uncompressSRawBlockOverviewArray(h, d, n, reinterpret_cast<SRawBlockOverview**>(&items), &count, &full); break;
    case 15: uncompressCRawMultiBlockQtArray(h, d, n, reinterpret_cast<CRawMultiBlockQt**>(&items), &count, &full); break;
    case 16: uncompressCRawMultiQtArray(h, d, n, reinterpret_cast<CRawMultiQt**>(&items), &count, &full); break;
    case 17: uncompressSRawMultiMxArray(h, d, n, reinterpret_cast<SRawMultiMx**>(&items), &count); break;
    case 18: uncompressSRawMultiRtMinArray(h, d, n, reinterpret_cast<SRawMultiRtMin**>(&items), &count); break;
    case 19: uncompressCRawMultiBlockQt(h, d, n, reinterpret_cast<CRawMultiBlockQt*>(out)); break;
    case 20: uncompressCRawMultiQtS(h, d, n, reinterpret_cast<CRawMultiQtS*>(out)); break;
    case 21: uncompressCRawMultiQt(h, d, n, reinterpret_cast<CRawMultiQt*>(out)); break;
    default: uncompressSRawMultiMxArrayEnhance(h, d, n, reinterpret_cast<SRawMultiMx**>(&items), &count); break;
    }
    // Touch the last element handed out so a bad pointer or count shows.
    if (items && count > 0) {
        size_t size = 0;
        switch (slot) {
        case 1: size = sizeof(RawMultiStockMinuteFundFlow); break;
        case 2: size = sizeof(SRawListMultiBuyinRankItem); break;
        case 3: size = sizeof(SRawListMultiFFItem); break;
        case 4: size = sizeof(SRawMultiMinuteFF); break;
        case 10: size = sizeof(SRawStockMultiDayKline); break;
        case 11: size = sizeof(SRawStockMultiMin); break;
        case 14: size = sizeof(SRawBlockOverview); break;
        case 15: size = sizeof(CRawMultiBlockQt); break;
        case 16: size = sizeof(CRawMultiQt); break;
        case 18: size = sizeof(SRawMultiRtMin); break;
        default: size = sizeof(SRawMultiMx); break;
        }
        sink = sink + static_cast<const unsigned char*>(items)[size * size_t(count) - 1];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    void* h = createInterfaceWithVersion(zdxfuzz::kVersions[data[0] % zdxfuzz::kVersionCount]);
    size_t at = 1;
    while (at + 3 <= size) {
        const int slot = data[at] % 22 + 1;
        size_t n = data[at + 1] | (size_t(data[at + 2]) << 8);
        at += 3;
        if (n > size - at) n = size - at;
        Feed(h, slot, reinterpret_cast<const char*>(data + at), int(n));
        at += n;
    }
    freeInterface(h);
    return 0;
}
