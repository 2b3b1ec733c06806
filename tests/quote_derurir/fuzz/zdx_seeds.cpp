// Writes fuzz seeds: encoder output framed as the fuzz target reads it.
// Usage: fuzz_zdx_derurir_seeds <corpus dir>
#include <cstdio>
#include <string>
#include <vector>

#include "MultiCompress.h"
#include "zdx_fuzz_format.h"

using namespace domestic_derurir;

namespace {

void Frame(std::vector<uint8_t>& f, int slot, multicommon::OutputBuffer& msg) {
    f.push_back(uint8_t(slot - 1));
    f.push_back(uint8_t(msg.Length()));
    f.push_back(uint8_t(msg.Length() >> 8));
    f.insert(f.end(), msg.At(0), msg.At(0) + msg.Length());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    int written = 0;
    for (int vi = 0; vi < zdxfuzz::kVersionCount; vi += 3) {
        const uint16_t ver = zdxfuzz::kVersions[vi];
        for (int n : {2, 40, 400}) {
            std::vector<BaseRtMin> bars(n);
            std::vector<CStdCacheMx> ticks(n);
            for (int i = 0; i < n; ++i) {
                bars[i].nTime = 2310310930u + uint32_t(i % 30);
                bars[i].nOpen = 1000 + i;
                bars[i].nHigh = 1010 + i;
                bars[i].nLow = 990 + i;
                bars[i].nClose = 1001 + i;
                bars[i].llNum1 = 100 * i;
                bars[i].byWide = i % 7 == 0;
                ticks[i] = {20231031, 93000 + i % 50, 2000 + i % 5, 100 * i, i, i % 3 - 1, i % 4 + 1, uint8_t(i % 9 == 0), 0};
            }
            std::vector<SStockMultiDayKLine> days(2);
            days[1].vecBars = bars;
            for (int i = 0; i < n; ++i) days[1].vecBars[i].nTime = 20230101 + uint32_t(i % 28);
            multicommon::StackOutputBuffer<4096> a, b, c;
            CMultiCompress::Compress(bars.data(), n, a, ver);
            CMultiCompress::Compress(ticks.data(), n, b, (uint32_t(ver) << 16) | 2);
            CMultiCompress::Compress(days, c, ver);
            std::vector<uint8_t> f = {uint8_t(vi)};
            Frame(f, 18, a);
            Frame(f, 22, b);
            Frame(f, 17, b);
            Frame(f, 10, c);
            const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(ver) + "_" + std::to_string(n);
            if (FILE* fp = std::fopen(path.c_str(), "wb")) {
                std::fwrite(f.data(), 1, f.size(), fp);
                std::fclose(fp);
                ++written;
            }
        }
    }
    std::printf("%d seeds\n", written);
    return written ? 0 : 1;
}
