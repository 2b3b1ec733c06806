#pragma once
// The list codec: one operation per packed record list, in fixed slot
// order (callers bind the slots by position). Output records are
// byte-packed; an array handed out stays valid until the next call of the
// same slot or FreeInstance.
#include <cstdint>

#pragma pack(push, 1)

// ---- keyed lists (slots 13 to 20)

struct SRawStockQtRec {
    int32_t m_nKey;
    int32_t m_nValue1;
    int16_t m_sValue1;
    uint8_t m_cByte1;
    uint8_t m_cCategory;
    uint8_t m_cByte2;
    float m_fPrice1[7];
    int64_t m_nQuantity1[3];
    uint8_t m_cByte3;
    float m_fValue1;
    int64_t m_nQuantity2[4];
    float m_fPrice2[7];
    int64_t m_nQuantity3[5];
    float m_fPrice3;
    int64_t m_nQuantity4;
    float m_fPrice4;
    float m_fValue2;
    float m_fRatio2[4];
    float m_fRatio1[6];
    float m_fPrice5;
    uint8_t m_cBytes[4];
};
static_assert(sizeof(SRawStockQtRec) == 238);

struct SRawBlockQtRec {
    int32_t m_nKey;
    uint8_t m_cBytes1[2];
    float m_fPrice1[5];
    int64_t m_nQuantity1[2];
    float m_fValue1;
    uint64_t m_nQuantity2;
    float m_fPrice2[2];
    float m_fValue2;
    uint8_t m_cBytes2[4];
    uint64_t m_nQuantity3[2];
    float m_fValue3;
    int32_t m_nValues[4];
    float m_fPrice3[5];
};
static_assert(sizeof(SRawBlockQtRec) == 126);

struct SRawTurnoverRec {
    int32_t m_nKey;
    float m_fPrice1[2];
    int64_t m_nQuantity[5];
    float m_fPrice2[2];
};
static_assert(sizeof(SRawTurnoverRec) == 60);

struct SRawPriceRec {
    int32_t m_nKey;
    float m_fPrice[3];
    float m_fValue;
    int32_t m_nValues[2];
};
static_assert(sizeof(SRawPriceRec) == 28);

struct SRawChangeRec {
    int32_t m_nKey;
    int64_t m_nQuantity;
    float m_fValue1;
    int32_t m_nValues[2];
    float m_fValue2;
};
static_assert(sizeof(SRawChangeRec) == 28);

struct SRawRatioGroup {
    float m_fValue1;
    int32_t m_nValue;
    float m_fValue2;
};
struct SRawRatioRec {
    int32_t m_nKey;
    float m_fPrice[2];
    int64_t m_nQuantity;
    SRawRatioGroup m_Groups[4];
};
static_assert(sizeof(SRawRatioRec) == 68);

struct SRawVolumeSplitRec {
    int32_t m_nKey;
    float m_fPrice[2];
    int64_t m_nQuantity[10];
};
static_assert(sizeof(SRawVolumeSplitRec) == 92);

struct SRawStatsRec {
    int32_t m_nKey;
    float m_fPrice[2];
    int64_t m_nQuantity1;
    float m_fValues[7];
    int32_t m_nValues[3];
    int64_t m_nQuantity2[8];
};
static_assert(sizeof(SRawStatsRec) == 124);

// ---- grouped lists (slots 5 to 9)

struct SRawGroup {
    int32_t m_nKey;
    void* m_pRecords;  // first record of the group, null when it has none
    int32_t m_nCount;
};
static_assert(sizeof(SRawGroup) == 16);

struct SRawKLineRec {
    uint32_t m_nStamp;
    double m_dOpen, m_dHigh, m_dLow, m_dClose;
    double m_dExtra;
    int64_t m_nQuantity1;
    double m_dQuantity2;
    int32_t m_nQuantity3;
    int64_t m_nQuantity4, m_nQuantity5, m_nQuantity6;
    double m_dNumber1, m_dNumber2;
};
static_assert(sizeof(SRawKLineRec) == 104);

struct SRawFlowRec {
    int32_t m_nDate;
    double m_dAmount1[4];
    double m_dAmount2[4];
    int64_t m_nVolume1[4];
    int64_t m_nVolume2[4];
    int32_t m_nCount1[4];
    int32_t m_nCount2[4];
};
static_assert(sizeof(SRawFlowRec) == 164);

struct SRawBarRec {
    int32_t m_nDate;
    float m_fOpen, m_fClose, m_fHigh, m_fLow;
    int32_t m_nVolume;
    double m_dAmount;
};
static_assert(sizeof(SRawBarRec) == 32);

// ---- code dictionary (slot 0)

struct SRawCodeDictRec {
    int32_t m_nKey;
    uint8_t m_cMarket;
    uint8_t m_cByte1;
    char m_szCode[23];
    char m_szName[23];
    char m_szText[31];
    uint8_t m_cByte2;
    int32_t m_nUnderlyingKey;
    char m_cSide;
};
static_assert(sizeof(SRawCodeDictRec) == 89);

// ---- column quote rows (slot 1)

struct SRawColumnQuote {
    int32_t m_nKey;
    float m_fCol0_6[7];
    int64_t m_nCol7_9[3];
    uint8_t m_cCol10;
    float m_fCol11;
    int64_t m_nCol12;
    uint8_t m_cReserved1[8];
    float m_fCol14_18[5];
    int64_t m_nCol19_23[5];
    float m_fCol24;
    int64_t m_nCol25;
    float m_fCol26;
    float m_fCol27_33[7];
    uint8_t m_cCol34_36[3][4];
    int64_t m_nCol37_43[4];  // columns 37, 39, 41, 43
    int64_t m_nCol38_44[4];  // columns 38, 40, 42, 44
    float m_fCol45;
    uint64_t m_nCol46;
    float m_fCol47_48[2];
    float m_fCol49;
    uint64_t m_nCol50_51[2];
    float m_fCol52;
    uint8_t m_cCol53_56[4][4];
    int64_t m_nCol57;
    uint8_t m_cCol58[4];
    float m_fCol59;
    float m_fCol60_65[6];
    float m_fCol66_69[4];
    float m_fCol70;
    uint8_t m_cCol71_74[4];
    uint8_t m_cCol75[4];
    float m_fCol76_81[6];
    float m_fCol82_87[6];
    int64_t m_nCol88_93[6];
    int64_t m_nCol94_99[6];
    uint8_t m_cCol100_111[12][4];
    float m_fCol112_114[3];
    float m_fCol115_117[3];
    int64_t m_nCol118_120[3];
    int64_t m_nCol121_123[3];
    uint8_t m_cReserved2[48];
};
static_assert(sizeof(SRawColumnQuote) == 697);

// ---- ticks (slots 11 and 12)

struct SRawSideTick {
    int32_t m_nTime;
    int32_t m_nSequence;
    float m_fPrice;
    int32_t m_nVolume;
    char m_cKind;
    char m_cSide;
};
static_assert(sizeof(SRawSideTick) == 18);

struct SRawPriceTick {
    int32_t m_nTime;
    int32_t m_nSequence;
    uint8_t m_cKind;
    float m_fPrice;
    int32_t m_nVolume;
};
static_assert(sizeof(SRawPriceTick) == 17);

// ---- record slots (2, 3, 4, 10); arrays come from the C run-time heap and
// belong to the caller.

struct SRawQueueItem {
    float m_fPrice;
    int64_t m_nVolume;
    uint32_t m_nOrders;
    uint8_t m_cFlag;
};
static_assert(sizeof(SRawQueueItem) == 17);

struct SRawQueuePair {
    int32_t m_nKey;
    float m_fDescPrice;
    int64_t m_nDescVolume;
    int16_t m_sDescLevels;
    uint32_t m_nDescOrders;
    float m_fAscPrice;
    int64_t m_nAscVolume;
    int16_t m_sAscLevels;
    uint32_t m_nAscOrders;
    SRawQueueItem* m_pDesc;
    int32_t m_nDescCount;
    SRawQueueItem* m_pAsc;
    int32_t m_nAscCount;
};
static_assert(sizeof(SRawQueuePair) == 64);

struct SRawKeyFlagItem {
    uint8_t m_cFlags;
    uint32_t m_nKey;
    int32_t m_nAmount;
};
static_assert(sizeof(SRawKeyFlagItem) == 9);

struct SRawKeyFlags {
    int32_t m_nKey;
    uint8_t m_cByte;
    float m_fPrice;
    SRawKeyFlagItem* m_pItems;
    int32_t m_nCount;
};
static_assert(sizeof(SRawKeyFlags) == 21);

struct SRawDepthSide {
    float m_fPrice[20];
    int64_t m_nVolume[20];
    int32_t m_nOrders[20];
    uint8_t m_cFlag[20];
};
struct SRawDepthQuote {
    char m_szText[4];
    uint8_t m_cCategory;
    int32_t m_nStamp;
    uint8_t m_cHeader[7];
    uint8_t m_cHeaderByte;
    float m_fPrice[5];
    double m_dQuantity1;
    int64_t m_nQuantity2;
    SRawDepthSide m_Desc;
    SRawDepthSide m_Asc;
    int8_t m_cState;
    int64_t m_nQuantity3_6[4];
    float m_fNumber1;
    int64_t m_nQuantity7_8[2];
    float m_fNumber2_3[2];
    int64_t m_nQuantity9;
    float m_fNumber4;
    int64_t m_nQuantity10;
    int16_t m_sShort1;
    int32_t m_nNumber5;
    float m_fNumber6;
    int64_t m_nQuantity11;
    int16_t m_sShort2;
    int32_t m_nNumber7;
};
static_assert(sizeof(SRawDepthQuote) == 838);

struct SRawFlowBlock {
    double m_dPair[8];  // pair[0] to pair[3], first then second
    double m_dExtra;
    uint32_t m_nSmall;
};
struct SRawFundFlowPeriod {
    SRawFlowBlock m_Blocks[4];
    double m_dTotal;
    int64_t m_nLarge1[4];
    int64_t m_nLarge2[4];
    uint32_t m_nCount1[4];
    uint32_t m_nCount2[4];
};
static_assert(sizeof(SRawFundFlowPeriod) == 408);

#pragma pack(pop)

class CListCompressIf {
public:
    static CListCompressIf* CreateInstance();
    static void FreeInstance(CListCompressIf* p);

    CListCompressIf() = default;
    CListCompressIf(const CListCompressIf&) {}
    CListCompressIf(CListCompressIf&&) {}
    CListCompressIf& operator=(const CListCompressIf&) { return *this; }
    CListCompressIf& operator=(CListCompressIf&&) { return *this; }

    // Slots 0 to 20. Each returns false for a null source, a length below 1
    // or a packet it cannot decode; nothing is thrown out of a slot.
    virtual bool UncompressCodeDict(const char* src, int len, uint8_t market, SRawCodeDictRec** out, int* count) = 0;
    virtual bool UncompressColumnQuotes(const char* src, int len, SRawColumnQuote** rows, int* rowCount,
                                        uint16_t** columns, int* columnCount, uint8_t* full) = 0;
    virtual bool UncompressQueuePair(const char* src, int len, SRawQueuePair* out) = 0;
    virtual bool UncompressKeyFlags(const char* src, int len, SRawKeyFlags* out) = 0;
    virtual bool UncompressDepthQuote(const char* src, int len, SRawDepthQuote* out) = 0;
    virtual bool UncompressKLineGroups(const char* src, int len, SRawGroup** out, int* count) = 0;
    virtual bool UncompressMinuteFlowGroups(const char* src, int len, SRawGroup** out, int* count) = 0;
    virtual bool UncompressDailyFlowGroups(const char* src, int len, SRawGroup** out, int* count) = 0;
    virtual bool UncompressDayBarGroups(const char* src, int len, SRawGroup** out, int* count) = 0;
    virtual bool UncompressDailyBarGroups(const char* src, int len, SRawGroup** out, int* count) = 0;
    virtual bool UncompressFundFlowPeriod(const char* src, int len, SRawFundFlowPeriod* out) = 0;
    virtual bool UncompressSideTicks(const char* src, int len, SRawSideTick** out, int* count) = 0;
    virtual bool UncompressPriceTicks(const char* src, int len, SRawPriceTick** out, int* count) = 0;
    virtual bool UncompressStatsList(const char* src, int len, SRawStatsRec** out, int* count, uint8_t* full) = 0;
    virtual bool UncompressVolumeSplitList(const char* src, int len, SRawVolumeSplitRec** out, int* count,
                                           uint8_t* full) = 0;
    virtual bool UncompressRatioList(const char* src, int len, SRawRatioRec** out, int* count, uint8_t* full) = 0;
    virtual bool UncompressChangeList(const char* src, int len, SRawChangeRec** out, int* count, uint8_t* full) = 0;
    virtual bool UncompressBlockQtList(const char* src, int len, SRawBlockQtRec** out, int* count,
                                       uint8_t* full) = 0;
    virtual bool UncompressPriceList(const char* src, int len, SRawPriceRec** out, int* count, uint8_t* full) = 0;
    virtual bool UncompressTurnoverList(const char* src, int len, SRawTurnoverRec** out, int* count,
                                        uint8_t* full) = 0;
    virtual bool UncompressStockQtList(const char* src, int len, SRawStockQtRec** out, int* count,
                                       uint8_t* full) = 0;

protected:
    // Destroyed only through FreeInstance.
    ~CListCompressIf() = default;
};
