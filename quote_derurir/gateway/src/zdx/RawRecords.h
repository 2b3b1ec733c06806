#pragma once
// Flat records handed out by the codec object: one-byte packed, fixed
// offsets, little-endian. The 64-bit raw groups (llRawA, llRawD, llRawE) are
// carried as bit patterns; the elements that hold doubles are noted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZdxRecords.h"

namespace domestic_derurir {

#pragma pack(push, 1)

#define ZDX_RAW_QT_HEAD                                                                                       \
    int32_t nDate;                                                                                            \
    int32_t nDate2;                                                                                           \
    int32_t nTime;                                                                                            \
    char szText[32];                                                                                          \
    char szCode[16];                                                                                          \
    uint8_t byMarket;                                                                                         \
    uint16_t wInfo1;                                                                                          \
    uint8_t byInfo2;                                                                                          \
    uint8_t byInfo3;                                                                                          \
    int32_t nRefPrice, nOpen, nHigh, nLow, nLast;                                                             \
    int64_t llNum1, llNum2, llNum3;

#define ZDX_RAW_QT_MIDDLE                                                                                     \
    int64_t llNum4;                                                                                           \
    int64_t llNum5;                                                                                           \
    int8_t chState;                                                                                           \
    int64_t llNum6;                                                                                           \
    int32_t nPriceA;                                                                                          \
    int64_t llNum7;                                                                                           \
    int32_t nPriceB0;                                                                                         \
    int64_t llNum8;                                                                                           \
    int32_t nPriceB1, nPriceB2, nPriceB3;                                                                     \
    int64_t llNum9;                                                                                           \
    int64_t llNum10;                                                                                          \
    double dNumRatio;

#define ZDX_RAW_QT_TAIL                                                                                       \
    int64_t llRawA[4]; /* 1..3 doubles */                                                                     \
    uint16_t wNum11;                                                                                          \
    int64_t llRawD[4]; /* 3 a double */                                                                       \
    double llRawB1, llRawB2, dRawB3, dRawB4, dRawB5, dRawB6;                                                  \
    int32_t nPriceC[5];                                                                                       \
    double adExt82[5];                                                                                        \
    double dExt83, dExt84, dExt85;                                                                            \
    int32_t nExt86;                                                                                           \
    double dExt87, dExt88, dExt89, dExt90, dExt91, dExt92, dExt93;                                            \
    uint32_t dwExt94;                                                                                         \
    int32_t nExt97;                                                                                           \
    uint16_t wExt106;                                                                                         \
    char szExt96[16];                                                                                         \
    char szExt101[16];                                                                                        \
    char szExt102[32];                                                                                        \
    char szExt105[32];                                                                                        \
    uint8_t byExt124;                                                                                         \
    uint32_t adwExt99[2];                                                                                     \
    uint32_t dwExt100;                                                                                        \
    uint32_t dwExt95;                                                                                         \
    uint8_t byExt103, byExt104;                                                                               \
    uint8_t byInfo5;                                                                                          \
    uint16_t wInfo6, wInfo7, wInfo8;                                                                          \
    int64_t llRawE[6]; /* 2 and 3 doubles */                                                                  \
    double llRawC[4];                                                                                         \
    uint16_t wInfo4;                                                                                          \
    uint8_t byExt129;

struct CRawMultiQt {
    ZDX_RAW_QT_HEAD
    int32_t nBook5Price[10];
    int64_t llBook5Vol[10];
    ZDX_RAW_QT_MIDDLE
    ZDX_RAW_QT_TAIL
};
static_assert(sizeof(CRawMultiQt) == 787);
static_assert(offsetof(CRawMultiQt, byMarket) == 60 && offsetof(CRawMultiQt, nRefPrice) == 65 &&
              offsetof(CRawMultiQt, nBook5Price) == 109 && offsetof(CRawMultiQt, llBook5Vol) == 149 &&
              offsetof(CRawMultiQt, chState) == 245 && offsetof(CRawMultiQt, nPriceB1) == 278 &&
              offsetof(CRawMultiQt, dNumRatio) == 306 && offsetof(CRawMultiQt, llRawA) == 314 &&
              offsetof(CRawMultiQt, wNum11) == 346 && offsetof(CRawMultiQt, nPriceC) == 428 &&
              offsetof(CRawMultiQt, dExt87) == 516 && offsetof(CRawMultiQt, wExt106) == 580 &&
              offsetof(CRawMultiQt, byExt124) == 678 && offsetof(CRawMultiQt, dwExt95) == 691 &&
              offsetof(CRawMultiQt, llRawE) == 704 && offsetof(CRawMultiQt, llRawC) == 752 &&
              offsetof(CRawMultiQt, byExt129) == 786);

struct CRawMultiQtS {
    ZDX_RAW_QT_HEAD
    int32_t nBook10Price[20];
    int64_t llBook10Vol[20];
    ZDX_RAW_QT_MIDDLE
    uint32_t dwBook10Extra[20];
    ZDX_RAW_QT_TAIL
};
static_assert(sizeof(CRawMultiQtS) == 987);
static_assert(offsetof(CRawMultiQtS, llBook10Vol) == 189 && offsetof(CRawMultiQtS, llNum4) == 349 &&
              offsetof(CRawMultiQtS, dNumRatio) == 426 && offsetof(CRawMultiQtS, dwBook10Extra) == 434 &&
              offsetof(CRawMultiQtS, llRawA) == 514 && offsetof(CRawMultiQtS, nExt97) == 776 &&
              offsetof(CRawMultiQtS, byExt129) == 986);

#undef ZDX_RAW_QT_HEAD
#undef ZDX_RAW_QT_MIDDLE
#undef ZDX_RAW_QT_TAIL

struct CRawMultiQtEx {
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
    int64_t llNumA;
};
static_assert(sizeof(CRawMultiQtEx) == 84);
static_assert(offsetof(CRawMultiQtEx, szTag) == 24 && offsetof(CRawMultiQtEx, chFlag8) == 41 &&
              offsetof(CRawMultiQtEx, byNum) == 54 && offsetof(CRawMultiQtEx, nNum6) == 72 &&
              offsetof(CRawMultiQtEx, llNumA) == 76);

struct CRawMultiCAS {
    char chSide = ' ';
    int64_t llQty = 0;
    int32_t nPrice1 = 0, nPrice2 = 0, nPrice3 = 0;
};
static_assert(sizeof(CRawMultiCAS) == 21 && offsetof(CRawMultiCAS, nPrice3) == 17);

struct CRawMultiVCM {
    int32_t nDate, nTime1, nTime2, nPrice1, nPrice2, nPrice3;
};
static_assert(sizeof(CRawMultiVCM) == 24);

struct CRawMultiBlockQt {
    int32_t nDate;
    int32_t nDate2;
    int32_t nTime;
    char szText[32];
    char szCode[16];
    uint8_t byMarket;
    uint16_t wInfo1;
    int32_t nRefPrice, nOpen, nHigh, nLow, nLast;
    int64_t llNumA, llNumB;
    char szText2[32];
    uint8_t byNum;
    int32_t nNum1, nNum2, nNum3;
    int64_t llNum1, llNum2, llNum3;
    int32_t nNumLow4;
    int64_t llNum7;
    int32_t nNumLow9;
    int32_t nPrice2, nPrice3, nPrice4, nPrice5, nPrice6;
};
static_assert(sizeof(CRawMultiBlockQt) == 204);
static_assert(offsetof(CRawMultiBlockQt, nRefPrice) == 63 && offsetof(CRawMultiBlockQt, llNumA) == 83 &&
              offsetof(CRawMultiBlockQt, szText2) == 99 && offsetof(CRawMultiBlockQt, nNum1) == 132 &&
              offsetof(CRawMultiBlockQt, nNumLow4) == 168 && offsetof(CRawMultiBlockQt, nNumLow9) == 180 &&
              offsetof(CRawMultiBlockQt, nPrice6) == 200);

struct SRawBlockOverview {
    char szCode[16];
    uint16_t wMarket;
    uint16_t wNum;
    int64_t llNumA;
    int32_t nChange1;
    int32_t nNum1;
    char szText[32];
    uint8_t byNum;
    int32_t nChange2;
};
static_assert(sizeof(SRawBlockOverview) == 73 && offsetof(SRawBlockOverview, szText) == 36 &&
              offsetof(SRawBlockOverview, nChange2) == 69);

struct SRawFundFlowGroup {
    int64_t llNum3, llNum4, llNum1, llNum2;
    int32_t nNum1, nNum2;
};
static_assert(sizeof(SRawFundFlowGroup) == 40);

struct SRawMultiMinuteFF {
    SRawFundFlowGroup groups[4];
    int32_t nNum;
};
static_assert(sizeof(SRawMultiMinuteFF) == 164);

struct SRawDayFFPair {
    float fNumA;  // nNumA / 10000
    int32_t nNumB;
};
struct SRawMultiDayFF {
    SRawFundFlowGroup groups[4];
    SRawDayFFPair pairs[4];
};
static_assert(sizeof(SRawMultiDayFF) == 192 && offsetof(SRawMultiDayFF, pairs) == 160);

struct SRawMarketTurnoverItem {
    int32_t nDate;
    int32_t nTime;
    int64_t llNum1, llNum2, llNum3;
};
struct SRawMarketTurnover {
    SRawMarketTurnoverItem itemA;
    SRawMarketTurnoverItem itemB;
};
static_assert(sizeof(SRawMarketTurnover) == 64);

struct RawStockMinuteFundFlowItem {
    int32_t nNum;
    int64_t llNum3[4];
    int64_t llNum4[4];
    int64_t llNum1[4];
    int64_t llNum2[4];
    int32_t nNum1[4];
    int32_t nNum2[4];
};
static_assert(sizeof(RawStockMinuteFundFlowItem) == 164 && offsetof(RawStockMinuteFundFlowItem, nNum1) == 132);

// 29 bytes with 64-bit pointers (25 in the 32-bit layout).
struct RawMultiStockMinuteFundFlow {
    uint8_t byMarket;
    char szCode[16];
    RawItemArray<RawStockMinuteFundFlowItem> items;
};
static_assert(sizeof(RawMultiStockMinuteFundFlow) == 29 && offsetof(RawMultiStockMinuteFundFlow, items) == 17);

struct SRawListMultiFFItem {
    uint8_t byMarket;
    char szCode[16];
    int64_t llGroup[4][4];
    int64_t llNum17;
    int32_t nNum1;
    int32_t nNum2;
};
static_assert(sizeof(SRawListMultiFFItem) == 161 && offsetof(SRawListMultiFFItem, llNum17) == 145);

struct SRawBuyinRankGroup {
    int32_t nGroupA;
    float fGroupB;  // value / 10000
    int32_t nGroupC;
    int32_t nGroupD;
};
struct SRawListMultiBuyinRankItem {
    uint8_t byMarket;
    char szCode[16];
    SRawBuyinRankGroup groups[4];
    int32_t nNum;
};
static_assert(sizeof(SRawListMultiBuyinRankItem) == 85 && offsetof(SRawListMultiBuyinRankItem, nNum) == 81);

struct SRawBQTraceItem {
    char szBroker[16];  // nNum1 as "%05d"
    uint8_t byKind;
    int32_t nNum2;
};
static_assert(sizeof(SRawBQTraceItem) == 21);

#pragma pack(pop)

// The two-list records hold library containers, so they keep natural
// alignment; the caller takes their storage over.
struct SRawBQLevel {
    uint8_t byLevel;
    std::vector<uint16_t> brokers;
};
struct SRawMultiBaseBQ {
    std::vector<SRawBQLevel> listA;
    std::vector<SRawBQLevel> listB;
};
struct SRawBQTraceLevel {
    uint8_t byLevel;
    std::vector<SRawBQTraceItem> items;
};
struct SRawMultiBQTrace {
    std::vector<SRawBQTraceLevel> listA;
    std::vector<SRawBQTraceLevel> listB;
};

} // namespace domestic_derurir
