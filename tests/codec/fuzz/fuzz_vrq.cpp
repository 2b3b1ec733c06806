// The first byte picks the slot (0..20); the rest is the packet. One codec
// lives across inputs so change packets meet kept lists.
#include <cstdint>
#include <cstdlib>

#include "ListCompressIf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CListCompressIf* c = CListCompressIf::CreateInstance();
    if (size < 2) return 0;
    const int slot = data[0] % 21;
    const char* p = reinterpret_cast<const char*>(data + 1);
    const int n = int(size - 1);
    int count = 0, columns = 0;
    uint8_t full = 0;
    void* out = nullptr;
    uint16_t* cols = nullptr;
    switch (slot) {
    case 0: c->UncompressCodeDict(p, n, uint8_t(data[1] % 13), reinterpret_cast<SRawCodeDictRec**>(&out), &count); break;
    case 1: c->UncompressColumnQuotes(p, n, reinterpret_cast<SRawColumnQuote**>(&out), &count, &cols, &columns, &full); break;
    case 2: {
        SRawQueuePair q{};
        if (c->UncompressQueuePair(p, n, &q)) std::free(q.m_pDesc), std::free(q.m_pAsc);
        break;
    }
    case 3: {
        SRawKeyFlags k{};
        if (c->UncompressKeyFlags(p, n, &k)) std::free(k.m_pItems);
        break;
    }
    case 4: {
        SRawDepthQuote d;
        c->UncompressDepthQuote(p, n, &d);
        break;
    }
    case 5: c->UncompressKLineGroups(p, n, reinterpret_cast<SRawGroup**>(&out), &count); break;
    case 6: c->UncompressMinuteFlowGroups(p, n, reinterpret_cast<SRawGroup**>(&out), &count); break;
    case 7: c->UncompressDailyFlowGroups(p, n, reinterpret_cast<SRawGroup**>(&out), &count); break;
    case 8: c->UncompressDayBarGroups(p, n, reinterpret_cast<SRawGroup**>(&out), &count); break;
    case 9: c->UncompressDailyBarGroups(p, n, reinterpret_cast<SRawGroup**>(&out), &count); break;
    case 10: {
        SRawFundFlowPeriod f;
        c->UncompressFundFlowPeriod(p, n, &f);
        break;
    }
    case 11: c->UncompressSideTicks(p, n, reinterpret_cast<SRawSideTick**>(&out), &count); break;
    case 12: c->UncompressPriceTicks(p, n, reinterpret_cast<SRawPriceTick**>(&out), &count); break;
    case 13: c->UncompressStatsList(p, n, reinterpret_cast<SRawStatsRec**>(&out), &count, &full); break;
    case 14: c->UncompressVolumeSplitList(p, n, reinterpret_cast<SRawVolumeSplitRec**>(&out), &count, &full); break;
    case 15: c->UncompressRatioList(p, n, reinterpret_cast<SRawRatioRec**>(&out), &count, &full); break;
    case 16: c->UncompressChangeList(p, n, reinterpret_cast<SRawChangeRec**>(&out), &count, &full); break;
    case 17: c->UncompressBlockQtList(p, n, reinterpret_cast<SRawBlockQtRec**>(&out), &count, &full); break;
    case 18: c->UncompressPriceList(p, n, reinterpret_cast<SRawPriceRec**>(&out), &count, &full); break;
    case 19: c->UncompressTurnoverList(p, n, reinterpret_cast<SRawTurnoverRec**>(&out), &count, &full); break;
    case 20: c->UncompressStockQtList(p, n, reinterpret_cast<SRawStockQtRec**>(&out), &count, &full); break;
    }
    return 0;
}
