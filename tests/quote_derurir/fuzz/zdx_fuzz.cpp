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
    case 12: uncompressSRawMultiBQTrace(h, d, n, reinterpret_cast<SRawMultiBQTrace*>(out)); break;
    case 13: uncompressSRawMultiBaseBQ(h, d, n, reinterpret_cast<SRawMultiBaseBQ*>(out)); break;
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
    // Touch what was handed out so a bad pointer or count shows.
    volatile unsigned char sink = 0;
    if (items && count > 0 && (slot == 17 || slot == 22))
        sink = sink + static_cast<SRawMultiMx*>(items)[count - 1].byTickKind;
    if (items && count > 0 && slot == 18) sink = sink + static_cast<unsigned char>(static_cast<SRawMultiRtMin*>(items)[count - 1].nTime);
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
