#pragma once
// Internal records of the codec beyond bars and ticks. They are plain
// structures with natural alignment: they never cross a library boundary as
// bytes (only the flat records of RawRecords.h do), and aligned fields can be
// handed to the bit coders by pointer. PackedInt64 fields hold the packed
// 32-bit form, not the value.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "PackedInt.h"

namespace domestic_derurir {

using multicommon::PackedInt64;

// Snapshot quote of one instrument. The five-level book is coded for
// CStdCacheQt, the ten-level book for CStdCacheQtS; both share the layout.
struct CStdCacheQt {
    int32_t nDate;
    int32_t nDate2;
    uint8_t reserved1[4];
    uint8_t byKind;  // 2: an option; selects the option fields of the extension block
    int32_t nTime;
    uint8_t reserved2[32];
    char szText[32];
    char szCode[16];
    uint16_t wMarket;
    uint16_t wInfo1;
    uint8_t byInfo2;
    uint8_t byInfo3;
    uint8_t reserved3[2];
    int32_t nRefPrice;
    int32_t nOpen;
    int32_t nHigh;
    int32_t nLow;
    int32_t nLast;
    int32_t nPriceA;
    bool byWide;  // the eight llNum values travel raw
    int64_t llNum1, llNum2, llNum3, llNum4, llNum5, llNum6, llNum7, llNum8;
    int32_t nBook5Price[10];
    PackedInt64 pkBook5Vol[10];
    uint8_t byBook5CountA;  // levels of the lower-priced side
    uint8_t byBook5CountB;  // levels of the higher-priced side
    int32_t nBook10Price[20];
    PackedInt64 pkBook10Vol[20];
    uint8_t byBook10CountA;
    uint8_t byBook10CountB;
    uint32_t dwBook10Extra[20];
    int8_t chState;  // -1 .. 2
    int32_t nPriceB[4];
    uint8_t reserved4[4];
    PackedInt64 pkNum9;
    PackedInt64 pkNum10;
    uint8_t reserved5[86];
    int32_t nNum11;
    uint8_t reserved6[42];
    int64_t llRawA[4];  // element 0 an integer, 1..3 double bit patterns
    int32_t nExt97;
    double llRawB1;
    double llRawB2;
    double dRawB3;
    double dRawB4, dRawB5, dRawB6;
    double llRawC[4];
    uint16_t wInfo4;
    int64_t llRawD[4];  // elements 0..2 integers, 3 a double bit pattern
    int32_t nPriceC[5];
    double adExt82[5];
    double dExt83, dExt84;
    double dExt85;
    int32_t nExt86;
    double dExt87, dExt88, dExt89;
    double dExt90;  // strike price
    double dExt91, dExt92, dExt93;
    uint32_t dwExt94;
    uint32_t dwExt95;  // underlying's last price, scaled by 10^byExt103
    uint32_t adwExt99[2];
    uint32_t dwExt100;
    uint8_t byExt103;
    uint8_t byExt104;
    char szExt98[32];
    char szExt96[16];  // underlying's code
    char szExt101[16];
    char szExt102[32];
    char szExt105[32];
    uint16_t wExt106;  // underlying's market
    uint8_t byExt124;
    uint8_t byExt129;
    uint8_t reserved7[32];
    uint8_t byInfo5;
    uint16_t wInfo6, wInfo7, wInfo8;
    int64_t llRawE[6];  // elements 2 and 3 double bit patterns
};

struct CStdCacheQtS : CStdCacheQt {};

struct CStdCacheQtEx {
    char szText[32];
    uint8_t byKind;
    char szCurrency[3];
    int32_t nTime;
    char szClass[2];
    char chFlag1, chFlag2, chFlag3, chFlag4, chFlag5, chFlag6;
    int32_t nDate1;
    int32_t nDate2;
    char szTag[4];
    char chFlag7;
    int32_t nNum1, nNum2, nNum3;
    char chFlag8;
    int32_t nNum4, nNum5;
    int32_t nDate3;
    uint8_t byNum;
    char szName[16];
    char chFlag9;
    int32_t nNum6;
    PackedInt64 pkNumA;
};

struct CStdCacheCAS {
    char szText[32] = {};
    char chSide = ' ';
    PackedInt64 pkQty = 0;
    int32_t nPrice1 = 0, nPrice2 = 0, nPrice3 = 0;
};

struct CStdCacheVCM {
    char szText[32];
    int32_t nDate;
    int32_t nTime1;
    int32_t nTime2;
    int32_t nPrice1, nPrice2, nPrice3;
};

struct CStdCacheBlockQt {
    int32_t nDate;
    int32_t nDate2;
    int32_t nTime;
    uint8_t reserved1[32];
    char szText[32];
    char szCode[16];
    uint16_t wMarket;
    uint16_t wInfo1;
    uint8_t reserved2[2];
    int32_t nRefPrice, nOpen, nHigh, nLow, nLast;
    PackedInt64 pkNumA, pkNumB;
    char szText2[32];
    uint8_t byNum;
    int32_t nNum1, nNum2, nNum3, nNum4, nNum5;
    PackedInt64 pkNum1, pkNum2, pkNum3, pkNum4, pkNum5, pkNum6, pkNum7, pkNum8, pkNum9, pkNum10;
    int32_t nPrice2, nPrice3, nPrice4, nPrice5, nPrice6;
    uint8_t reserved3[8];
};

struct CStdCacheBlockOverView {
    uint8_t reserved1[32];
    char szCode[16];
    uint16_t wMarket;
    uint16_t wNum;
    PackedInt64 pkNumA;
    int32_t nChange1;
    int32_t nNum1;
    char szText[32];
    uint8_t byNum;
    int32_t nChange2;
};

struct BrokerQueueEntry {
    char chSide;       // 'B' or 'S'
    uint16_t wBroker;  // 14 bits
};

struct CStdCacheBrokerQueue {
    static constexpr int kEntries = 40;
    char chFlagA;
    char chFlagB;
    uint8_t byCountA;
    uint8_t byCountB;
    BrokerQueueEntry entryA[kEntries];
    BrokerQueueEntry entryB[kEntries];
};

struct BrokerTraceItem {
    int32_t nNum1;
    uint8_t byKind;  // 2 bits
    int32_t nNum2;
};
// Items ordered by nNum1 as an unsigned number, one per value.
struct BrokerTraceOrder {
    bool operator()(const BrokerTraceItem& a, const BrokerTraceItem& b) const {
        return uint32_t(a.nNum1) < uint32_t(b.nNum1);
    }
};
using BrokerTraceSet = std::set<BrokerTraceItem, BrokerTraceOrder>;
using BrokerTraceMap = std::map<uint8_t, BrokerTraceSet>;

struct CStdCacheBrokerTrace {
    uint8_t reserved1[2];
    uint8_t byInfo1;
    BrokerTraceMap mapA;
    BrokerTraceMap mapB;
};

struct FundFlowGroup {
    int32_t nNum1;
    int32_t nNum2;
    PackedInt64 pkNum1, pkNum2, pkNum3, pkNum4;
};

struct CStdCacheMinuteFF {
    FundFlowGroup groups[4];
    int32_t nNum;
    uint8_t reserved1[8];
};

struct CStdCacheFFTrend {
    FundFlowGroup groups[4];
    int32_t nNum;
};

struct CStdCacheDayFF {
    FundFlowGroup groups[4];
    int32_t nNumA[4];
    int32_t nNumB[4];
};

// One minute of an instrument's fund flow, held by column.
struct MinuteFundFlowColumns {
    int32_t nNum;
    int32_t anNum1[4];
    int32_t anNum2[4];
    PackedInt64 apkNum1[4];
    PackedInt64 apkNum2[4];
    PackedInt64 apkNum3[4];
    PackedInt64 apkNum4[4];
};

struct MultiStockMinuteFundFlow {
    uint8_t byMarket;
    char szCode[32];
    std::vector<MinuteFundFlowColumns> vecItems;
};

struct MarketTurnoverItem {
    int32_t nDate;
    int32_t nTime;
    PackedInt64 pkNum1, pkNum2, pkNum3;
};

struct CStdCacheMarketTurnover {
    MarketTurnoverItem itemA;
    MarketTurnoverItem itemB;
};

struct ListMultiFFItem {
    uint8_t byMarket;
    char szCode[16];
    char szText[32];
    uint8_t byInfo1, byInfo2;
    PackedInt64 pkNum[16];
    PackedInt64 pkNum17;
    uint8_t reserved1[4];
    int32_t nNum1, nNum2;
};

struct ListMultiBuyinRankItem {
    uint8_t byMarket;
    char szCode[16];
    int32_t anGroups[4][4];
    int32_t nNum;
};

} // namespace domestic_derurir
