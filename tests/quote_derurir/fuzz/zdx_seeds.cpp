// Writes fuzz seeds: encoder output framed as the fuzz target reads it.
// Usage: fuzz_zdx_derurir_seeds <corpus dir>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MultiCompress.h"
#include "PackedInt.h"
#include "zdx_fuzz_format.h"

using namespace domestic_derurir;
using multicommon::PackInt64;

namespace {

using Out = multicommon::StackOutputBuffer<4096>;

void Frame(std::vector<uint8_t>& f, int slot, multicommon::OutputBuffer& msg) {
    if (msg.Length() == 0 || msg.Length() > 0xFFFF) return;
    f.push_back(uint8_t(slot - 1));
    f.push_back(uint8_t(msg.Length()));
    f.push_back(uint8_t(msg.Length() >> 8));
    f.insert(f.end(), msg.At(0), msg.At(0) + msg.Length());
}

CStdCacheQt Snapshot(int i) {
    CStdCacheQt r{};
    r.nDate = 20231031;
    r.nTime = 93000 + i % 60;
    std::snprintf(r.szCode, sizeof r.szCode, "%06d", 600000 + i % 7);
    r.wMarket = uint16_t(i % 3);
    r.byKind = uint8_t(i % 2 ? 2 : 1);
    r.nRefPrice = 1000;
    r.nOpen = 1001;
    r.nHigh = 1010 + i % 5;
    r.nLow = 995;
    r.nLast = 1004 + i % 3;
    r.llNum1 = 1000 * i;
    r.nExt97 = i;
    r.dExt90 = 2.5 * i;
    for (int k = 0; k < 10; ++k) {
        r.nBook5Price[k] = 1009 - k - (k > 6 ? 2 : 0) + i % 2;
        r.pkBook5Vol[k] = PackInt64(100 * (k + i % 4));
    }
    r.byBook5CountA = r.byBook5CountB = 5;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    int written = 0;
    auto save = [&](const std::vector<uint8_t>& f, const std::string& name) {
        const std::string path = std::string(argv[1]) + "/seed_" + name;
        if (FILE* fp = std::fopen(path.c_str(), "wb")) {
            std::fwrite(f.data(), 1, f.size(), fp);
            std::fclose(fp);
            ++written;
        }
    };
    for (int vi = 0; vi < zdxfuzz::kVersionCount; ++vi) {
        const uint16_t ver = zdxfuzz::kVersions[vi];
        for (int n : {2, 40, 400}) {
            if (n == 400 && vi % 3) continue;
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
            Out a, b, c;
            CMultiCompress::Compress(bars.data(), n, a, ver);
            CMultiCompress::Compress(ticks.data(), n, b, (uint32_t(ver) << 16) | 2);
            CMultiCompress::Compress(days, c, ver);
            std::vector<uint8_t> f = {uint8_t(vi)};
            Frame(f, 18, a);
            Frame(f, 22, b);
            Frame(f, 17, b);
            Frame(f, 10, c);
            save(f, std::to_string(ver) + "_bars_" + std::to_string(n));

            // Snapshots: a full list, then an update; a single record and a
            // difference against it; the ten-level record.
            std::vector<CStdCacheQt> qs, next;
            for (int i = 0; i < n && i < 60; ++i) qs.push_back(Snapshot(i));
            next = qs;
            for (auto& q : next) q.nLast += 1, q.pkBook5Vol[5] = PackInt64(7);
            Out l, u, s1, s2, s3;
            CMultiCompress::Compress(qs.data(), int(qs.size()), l, ver);
            CMultiCompress::Compress(next.data(), qs.data(), {1, 0}, u, ver);
            CMultiCompress::Compress(qs[0], s1, ver);
            CMultiCompress::Compress(next[0], &qs[0], s2, ver);
            CStdCacheQtS ten{};
            static_cast<CStdCacheQt&>(ten) = qs[1 % qs.size()];
            for (int k = 0; k < 20; ++k) ten.nBook10Price[k] = 1020 - k, ten.pkBook10Vol[k] = PackInt64(k * 10);
            ten.byBook10CountA = 7;
            ten.byBook10CountB = 10;
            CMultiCompress::Compress(ten, s3, ver);
            f = {uint8_t(vi)};
            Frame(f, 16, l);
            Frame(f, 16, u);
            Frame(f, 21, s1);
            Frame(f, 21, s2);
            Frame(f, 20, s3);
            save(f, std::to_string(ver) + "_snapshots_" + std::to_string(n));
        }

        // One packet of every other family.
        std::vector<uint8_t> f = {uint8_t(vi)};
        std::vector<CStdCacheBlockQt> sq(3);
        std::vector<CStdCacheBlockOverView> ov(3);
        for (int i = 0; i < 3; ++i) {
            std::snprintf(sq[i].szCode, 16, "BK%d", i);
            sq[i].nLast = 500 + i;
            sq[i].pkNum3 = PackInt64(77 * i);
            std::snprintf(ov[i].szCode, 16, "OV%d", i);
            ov[i].nChange1 = i - 1;
        }
        Out a, b, c, d, e, g, h, k, m, n2, o, p;
        CMultiCompress::Compress(sq[0], a, ver);
        CMultiCompress::Compress(sq.data(), 3, b, ver);
        CMultiCompress::Compress(ov.data(), nullptr, {0, 1, 2}, c, ver);
        CStdCacheQtEx ex{};
        std::memcpy(ex.szCurrency, "HKD", 3);
        std::strcpy(ex.szName, "name");
        ex.chFlag8 = 'P';
        CMultiCompress::Compress(ex, nullptr, d, ver);
        CStdCacheCAS cas{};
        cas.chSide = 'B';
        cas.pkQty = PackInt64(300);
        CMultiCompress::Compress(cas, nullptr, e, ver);
        CStdCacheVCM vcm{};
        vcm.nTime1 = 100000;
        CMultiCompress::Compress(vcm, nullptr, g, ver);
        CStdCacheBrokerQueue bq{};
        bq.byCountA = 4;
        bq.entryA[0] = {'S', 1};
        bq.entryA[1] = {'B', 300};
        CMultiCompress::Compress(bq, nullptr, h, ver);
        CStdCacheBrokerTrace bt{};
        bt.mapA[1].insert({5, 1, 6});
        bt.mapB[2].insert({-5, 2, 7});
        CMultiCompress::Compress(bt, k, ver);
        CStdCacheDayFF dff{};
        dff.groups[0].pkNum1 = PackInt64(999);
        CMultiCompress::Compress(dff, nullptr, m, ver);
        CStdCacheMarketTurnover to{};
        to.itemA.nDate = 20231031;
        CMultiCompress::Compress(to, nullptr, n2, ver);
        std::vector<CStdCacheMinuteFF> mff(5);
        mff[4].nNum = 3;
        CMultiCompress::Compress(mff.data(), 5, o, ver);
        std::vector<MultiStockMinuteFundFlow> sff(1);
        sff[0].vecItems.resize(3);
        CMultiCompress::Compress(sff, p, ver);
        Frame(f, 19, a);
        Frame(f, 15, b);
        Frame(f, 14, c);
        Frame(f, 9, d);
        Frame(f, 8, e);
        Frame(f, 7, g);
        Frame(f, 13, h);
        Frame(f, 12, k);
        Frame(f, 6, m);
        Frame(f, 5, n2);
        Frame(f, 4, o);
        Frame(f, 1, p);
        save(f, std::to_string(ver) + "_families");
    }
    std::printf("%d seeds\n", written);
    return written ? 0 : 1;
}
