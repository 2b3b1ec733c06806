#include "Convert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <new>

namespace domestic_derurir {

using multicommon::UnpackInt64;

namespace {

template <size_t N, size_t M>
void CopyText(char (&dst)[N], const char (&src)[M]) {
    static_assert(N <= M);
    std::memset(dst, 0, N);
    std::memcpy(dst, src, strnlen(src, N - 1));
}

// Identity, time and prices: the same fields in snapshots and sector quotes.
template <class Src, class Raw>
void CopyQuoteHead(const Src& s, Raw& r) {
    r.nDate = s.nDate;
    r.nDate2 = s.nDate2;
    r.nTime = s.nTime;
    CopyText(r.szText, s.szText);
    CopyText(r.szCode, s.szCode);
    r.byMarket = uint8_t(s.wMarket);
    r.wInfo1 = s.wInfo1;
    r.nRefPrice = s.nRefPrice;
    r.nOpen = s.nOpen;
    r.nHigh = s.nHigh;
    r.nLow = s.nLow;
    r.nLast = s.nLast;
}

// Everything but the book, which differs in size.
template <class Raw>
void ToRawQt(const CStdCacheQt& s, Raw& r) {
    std::memset(&r, 0, sizeof r);
    CopyQuoteHead(s, r);
    r.byInfo2 = s.byInfo2;
    r.byInfo3 = s.byInfo3;
    r.llNum1 = s.llNum1;
    r.llNum2 = s.llNum2;
    r.llNum3 = s.llNum3;
    r.llNum4 = s.llNum4;
    r.llNum5 = s.llNum5;
    r.chState = s.chState;
    r.llNum6 = s.llNum6;
    r.nPriceA = s.nPriceA;
    r.llNum7 = s.llNum7;
    r.nPriceB0 = s.nPriceB[0];
    r.llNum8 = s.llNum8;
    r.nPriceB1 = s.nPriceB[1];
    r.nPriceB2 = s.nPriceB[2];
    r.nPriceB3 = s.nPriceB[3];
    const int64_t a = UnpackInt64(s.pkNum9), b = UnpackInt64(s.pkNum10);
    r.llNum9 = a;
    r.llNum10 = b;
    r.dNumRatio = a != 0 ? double(b) / double(a) : 0.0;
    std::memcpy(r.llRawA, s.llRawA, sizeof r.llRawA);
    r.wNum11 = uint16_t(s.nNum11);
    std::memcpy(r.llRawD, s.llRawD, sizeof r.llRawD);
    r.llRawB1 = s.llRawB1;
    r.llRawB2 = s.llRawB2;
    r.dRawB3 = s.dRawB3;
    r.dRawB4 = s.dRawB4;
    r.dRawB5 = s.dRawB5;
    r.dRawB6 = s.dRawB6;
    std::memcpy(r.nPriceC, s.nPriceC, sizeof r.nPriceC);
    if (s.byKind == 2) {
        std::memcpy(r.adExt82, s.adExt82, sizeof r.adExt82);
        r.dExt83 = s.dExt83;
        r.dExt84 = s.dExt84;
        r.dExt85 = s.dExt85;
        r.nExt86 = s.nExt86;
        r.dExt87 = s.dExt87;
        r.dExt88 = s.dExt88;
        r.dExt89 = s.dExt89;
        r.dExt90 = s.dExt90;
        r.dExt91 = s.dExt91;
        r.dExt92 = s.dExt92;
        r.dExt93 = s.dExt93;
        r.dwExt94 = s.dwExt94;
        r.nExt97 = s.nExt97;
        r.wExt106 = s.wExt106;
        std::memcpy(r.szExt96, s.szExt96, 16);
        std::memcpy(r.szExt101, s.szExt101, 16);
        std::memcpy(r.szExt102, s.szExt102, 32);
        std::memcpy(r.szExt105, s.szExt105, 32);
        r.byExt124 = s.byExt124;
        std::memcpy(r.adwExt99, s.adwExt99, sizeof r.adwExt99);
        r.dwExt100 = s.dwExt100;
        r.dwExt95 = s.dwExt95;
        r.byExt103 = s.byExt103;
        r.byExt104 = s.byExt104;
        r.byExt129 = s.byExt129;
    }
    r.byInfo5 = s.byInfo5;
    r.wInfo6 = s.wInfo6;
    r.wInfo7 = s.wInfo7;
    r.wInfo8 = s.wInfo8;
    std::memcpy(r.llRawE, s.llRawE, sizeof r.llRawE);
    std::memcpy(r.llRawC, s.llRawC, sizeof r.llRawC);
    r.wInfo4 = s.wInfo4;
}

} // namespace

void ToRaw(const CStdCacheQt& s, CRawMultiQt& r) {
    ToRawQt(s, r);
    std::memcpy(r.nBook5Price, s.nBook5Price, sizeof r.nBook5Price);
    for (int i = 0; i < 10; ++i) r.llBook5Vol[i] = UnpackInt64(s.pkBook5Vol[i]);
}

void ToRaw(const CStdCacheQtS& s, CRawMultiQtS& r) {
    ToRawQt(s, r);
    std::memcpy(r.nBook10Price, s.nBook10Price, sizeof r.nBook10Price);
    for (int i = 0; i < 20; ++i) r.llBook10Vol[i] = UnpackInt64(s.pkBook10Vol[i]);
    std::memcpy(r.dwBook10Extra, s.dwBook10Extra, sizeof r.dwBook10Extra);
}

void ToRaw(const CStdCacheQtEx& s, CRawMultiQtEx& r) {
    std::memset(&r, 0, sizeof r);
    r.byKind = s.byKind;
    std::memcpy(r.szCurrency, s.szCurrency, 3);
    r.nTime = s.nTime;
    std::memcpy(r.szClass, s.szClass, 2);
    r.chFlag1 = s.chFlag1;
    r.chFlag2 = s.chFlag2;
    r.chFlag3 = s.chFlag3;
    r.chFlag4 = s.chFlag4;
    r.chFlag5 = s.chFlag5;
    r.chFlag6 = s.chFlag6;
    r.nDate1 = s.nDate1;
    r.nDate2 = s.nDate2;
    std::memcpy(r.szTag, s.szTag, 4);
    r.chFlag7 = s.chFlag7;
    r.nNum1 = s.nNum1;
    r.nNum2 = s.nNum2;
    r.nNum3 = s.nNum3;
    r.chFlag8 = s.chFlag8;
    r.nNum4 = s.nNum4;
    r.nNum5 = s.nNum5;
    r.nDate3 = s.nDate3;
    r.byNum = s.byNum;
    std::memcpy(r.szName, s.szName, 16);
    r.chFlag9 = s.chFlag9;
    r.nNum6 = s.nNum6;
    r.llNumA = UnpackInt64(s.pkNumA);
}

void ToRaw(const CStdCacheCAS& s, CRawMultiCAS& r) {
    r.chSide = s.chSide;
    r.llQty = UnpackInt64(s.pkQty);
    r.nPrice1 = s.nPrice1;
    r.nPrice2 = s.nPrice2;
    r.nPrice3 = s.nPrice3;
}

void ToRaw(const CStdCacheVCM& s, CRawMultiVCM& r) {
    r.nDate = s.nDate;
    r.nTime1 = s.nTime1;
    r.nTime2 = s.nTime2;
    r.nPrice1 = s.nPrice1;
    r.nPrice2 = s.nPrice2;
    r.nPrice3 = s.nPrice3;
}

void ToRaw(const CStdCacheBlockQt& s, CRawMultiBlockQt& r) {
    std::memset(&r, 0, sizeof r);
    CopyQuoteHead(s, r);
    r.llNumA = UnpackInt64(s.pkNumA);
    r.llNumB = UnpackInt64(s.pkNumB);
    CopyText(r.szText2, s.szText2);
    r.byNum = s.byNum;
    r.nNum1 = s.nNum1;
    r.nNum2 = s.nNum2;
    r.nNum3 = s.nNum3;
    r.llNum1 = UnpackInt64(s.pkNum1);
    r.llNum2 = UnpackInt64(s.pkNum2);
    r.llNum3 = UnpackInt64(s.pkNum3);
    r.nNumLow4 = int32_t(uint32_t(UnpackInt64(s.pkNum4)));
    r.llNum7 = UnpackInt64(s.pkNum7);
    r.nNumLow9 = int32_t(uint32_t(UnpackInt64(s.pkNum9)));
    r.nPrice2 = s.nPrice2;
    r.nPrice3 = s.nPrice3;
    r.nPrice4 = s.nPrice4;
    r.nPrice5 = s.nPrice5;
    r.nPrice6 = s.nPrice6;
}

void ToRaw(const CStdCacheBlockOverView& s, SRawBlockOverview& r) {
    std::memset(&r, 0, sizeof r);
    CopyText(r.szCode, s.szCode);
    r.wMarket = s.wMarket;
    r.wNum = s.wNum;
    r.llNumA = UnpackInt64(s.pkNumA);
    r.nChange1 = s.nChange1;
    r.nNum1 = s.nNum1;
    CopyText(r.szText, s.szText);
    r.byNum = s.byNum;
    r.nChange2 = s.nChange2;
}

namespace {
SRawFundFlowGroup ToRawGroup(const FundFlowGroup& g) {
    SRawFundFlowGroup r;
    r.llNum3 = UnpackInt64(g.pkNum3);
    r.llNum4 = UnpackInt64(g.pkNum4);
    r.llNum1 = UnpackInt64(g.pkNum1);
    r.llNum2 = UnpackInt64(g.pkNum2);
    r.nNum1 = g.nNum1;
    r.nNum2 = g.nNum2;
    return r;
}
float Scaled(int32_t v) { return float(double(v) / 10000.0); }
} // namespace

void ToRaw(const CStdCacheMinuteFF& s, SRawMultiMinuteFF& r) {
    for (int g = 0; g < 4; ++g) r.groups[g] = ToRawGroup(s.groups[g]);
    r.nNum = s.nNum;
}

void ToRaw(const CStdCacheDayFF& s, SRawMultiDayFF& r) {
    for (int g = 0; g < 4; ++g) r.groups[g] = ToRawGroup(s.groups[g]);
    for (int i = 0; i < 4; ++i) {
        r.pairs[i].fNumA = Scaled(s.nNumA[i]);
        r.pairs[i].nNumB = s.nNumB[i];
    }
}

void ToRaw(const CStdCacheMarketTurnover& s, SRawMarketTurnover& r) {
    auto item = [](const MarketTurnoverItem& i) {
        return SRawMarketTurnoverItem{i.nDate, i.nTime, UnpackInt64(i.pkNum1), UnpackInt64(i.pkNum2),
                                      UnpackInt64(i.pkNum3)};
    };
    r.itemA = item(s.itemA);
    r.itemB = item(s.itemB);
}

void ToRaw(const ListMultiFFItem& s, SRawListMultiFFItem& r) {
    std::memset(&r, 0, sizeof r);
    r.byMarket = s.byMarket;
    std::memcpy(r.szCode, s.szCode, 16);
    for (int g = 0; g < 4; ++g) {
        const int order[4] = {0, 2, 1, 3};
        for (int k = 0; k < 4; ++k) r.llGroup[g][k] = UnpackInt64(s.pkNum[4 * g + order[k]]);
    }
    r.llNum17 = UnpackInt64(s.pkNum17);
    r.nNum1 = s.nNum1;
    r.nNum2 = s.nNum2;
}

void ToRaw(const ListMultiBuyinRankItem& s, SRawListMultiBuyinRankItem& r) {
    std::memset(&r, 0, sizeof r);
    r.byMarket = s.byMarket;
    std::memcpy(r.szCode, s.szCode, 16);
    for (int g = 0; g < 4; ++g)
        r.groups[g] = {s.anGroups[g][0], Scaled(s.anGroups[g][1]), s.anGroups[g][2], s.anGroups[g][3]};
    r.nNum = s.nNum;
}

void ToRaw(const MultiStockMinuteFundFlow& s, RawMultiStockMinuteFundFlow& r) {
    std::memset(&r, 0, sizeof r);
    r.byMarket = s.byMarket;
    std::memcpy(r.szCode, s.szCode, 16);
    if (s.vecItems.empty()) return;
    auto* items = static_cast<RawStockMinuteFundFlowItem*>(
        std::calloc(s.vecItems.size(), sizeof(RawStockMinuteFundFlowItem)));
    if (!items) throw std::bad_alloc();
    for (size_t i = 0; i < s.vecItems.size(); ++i) {
        const MinuteFundFlowColumns& c = s.vecItems[i];
        RawStockMinuteFundFlowItem& it = items[i];
        it.nNum = c.nNum;
        for (int g = 0; g < 4; ++g) {
            it.llNum3[g] = UnpackInt64(c.apkNum3[g]);
            it.llNum4[g] = UnpackInt64(c.apkNum4[g]);
            it.llNum1[g] = UnpackInt64(c.apkNum1[g]);
            it.llNum2[g] = UnpackInt64(c.apkNum2[g]);
            it.nNum1[g] = c.anNum1[g];
            it.nNum2[g] = c.anNum2[g];
        }
    }
    r.items.items = items;
    r.items.count = int32_t(s.vecItems.size());
}

namespace {
// Brokers grouped under the level that the next non-zero 'S' entry names.
std::vector<SRawBQLevel> QueueLevels(const BrokerQueueEntry* entries, int count) {
    std::map<uint8_t, std::vector<uint16_t>> levels;
    uint8_t key = 0;
    std::vector<uint16_t> group;
    for (int i = 0; i < count; ++i) {
        const BrokerQueueEntry& e = entries[i];
        if (e.chSide == 'B') {
            group.push_back(e.wBroker);
            if (i == count - 1) levels[key] = group;
        } else if (e.chSide == 'S' && e.wBroker != 0) {
            levels[key] = std::move(group);
            group.clear();
            key = uint8_t(e.wBroker);
        }
    }
    std::vector<SRawBQLevel> out;
    for (auto& [k, brokers] : levels) out.push_back({uint8_t(k + 1), std::move(brokers)});
    return out;
}

std::vector<SRawBQTraceLevel> TraceLevels(const BrokerTraceMap& m) {
    std::vector<SRawBQTraceLevel> out;
    for (const auto& [key, items] : m) {
        SRawBQTraceLevel level{uint8_t(key + 1), {}};
        for (const BrokerTraceItem& it : items) {
            SRawBQTraceItem flat{};
            std::snprintf(flat.szBroker, sizeof flat.szBroker, "%05d", it.nNum1);
            flat.byKind = it.byKind;
            flat.nNum2 = it.nNum2;
            level.items.push_back(flat);
        }
        out.push_back(std::move(level));
    }
    return out;
}
} // namespace

void ToRaw(const CStdCacheBrokerQueue& s, SRawMultiBaseBQ& r) {
    r.listA = QueueLevels(s.entryA, std::min<int>(s.byCountA, CStdCacheBrokerQueue::kEntries));
    r.listB = QueueLevels(s.entryB, std::min<int>(s.byCountB, CStdCacheBrokerQueue::kEntries));
}

void ToRaw(const CStdCacheBrokerTrace& s, SRawMultiBQTrace& r) {
    r.listA = TraceLevels(s.mapA);
    r.listB = TraceLevels(s.mapB);
}

} // namespace domestic_derurir
