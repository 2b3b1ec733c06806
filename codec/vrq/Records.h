#pragma once
// Exported plain record classes of the quote lists. All byte-packed: modules
// that exchange them rely on the field order and widths. Equality compares
// CBigInt fields by value; checksums are byte sums modulo 256 of the raw
// stored bytes.
#include <cstdint>
#include <cstring>

#include "BigInt.h"

// Copies a whole record byte for byte. Records holding int32 arrays need it:
// the member-wise copy would read the arrays as aligned even where a packed
// parent leaves them unaligned.
#define VRQ_BYTE_COPY(C)                                                         \
    C() = default;                                                               \
    C(const C& o) { std::memcpy(static_cast<void*>(this), &o, sizeof(C)); }      \
    C& operator=(const C& o) {                                                   \
        std::memmove(static_cast<void*>(this), &o, sizeof(C));                   \
        return *this;                                                            \
    }

#pragma pack(push, 1)

// Fund flow of one period: four classes, two sides.
class CFundFlow {
public:
    int32_t m_nCount1[4] = {};
    int32_t m_nCount2[4] = {};
    CBigInt m_xVolume1[4];
    CBigInt m_xVolume2[4];
    CBigInt m_xAmount1[4];
    CBigInt m_xAmount2[4];

    VRQ_BYTE_COPY(CFundFlow)
    bool operator==(const CFundFlow& o) const;  // counts not compared
    uint8_t GetChecksum() const;                 // counts not summed
    void Clear();
};

// Static part of a quote record.
class CStaticValue {
public:
    int32_t m_nKey = 0;
    uint8_t m_cByte1 = 0;
    uint8_t m_cByte2 = 0;
    char m_szText1[23] = {};
    uint8_t m_cByte3 = 0;
    char m_szText2[23] = {};
    int32_t m_nValue1 = 0;
    CBigInt m_xValue1, m_xValue2;
    int32_t m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0, m_nValue5 = 0;
    CBigInt m_xValue3, m_xValue4, m_xValue5, m_xValue6;
    int32_t m_nValue6 = 0, m_nValue7 = 0;

    bool operator==(const CStaticValue& o) const;
};

// Changing part of a quote record; entry i of the volumes belongs to entry i
// of the ladder prices.
class CDynamicValue {
public:
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0, m_nValue5 = 0;
    CBigInt m_xValue1, m_xValue2;
    int32_t m_nValue6 = 0;
    uint8_t m_cByte1 = 0, m_cByte2 = 0;
    int32_t m_nMMPPrice[20] = {};
    CBigInt m_xMMPVolume[20];
    int32_t m_nValue7 = 0;
    CBigInt m_xValue3;
    int32_t m_nValue8 = 0;
    CBigInt m_xValue4, m_xValue5, m_xValue6;
    uint8_t m_cByte3 = 0;
    int32_t m_nValue9 = 0, m_nValue10 = 0, m_nValue11 = 0;
    uint8_t m_cByte4 = 0;
    CBigInt m_xValue7;
    CFundFlow m_FundFlow;
    CBigInt m_xValue8, m_xValue9;
    int32_t m_nValue12 = 0;
    uint8_t m_cByte5 = 0, m_cByte6 = 0, m_cByte7 = 0, m_cByte8 = 0;
    int32_t m_nValue13 = 0, m_nValue14 = 0, m_nValue15 = 0, m_nValue16 = 0, m_nValue17 = 0, m_nValue18 = 0;
    uint8_t m_cByte9 = 0, m_cByte10 = 0, m_cByte11 = 0, m_cByte12 = 0;

    VRQ_BYTE_COPY(CDynamicValue)
    bool IsEqualMMP(const CDynamicValue& o) const;
    bool operator==(const CDynamicValue& o) const;  // m_xValue8 not compared
    // The ladder is summed only with `withLadder`; the second flag is unused.
    uint8_t GetChecksum(bool withLadder, bool unused) const;
    uint8_t GetChecksumH() const;
    bool IsSimple();
};

class CQtRec {
public:
    CStaticValue m_Static;
    CDynamicValue m_Dynamic;
};

// Records keyed by a short key; equality and checksums leave the key out.
class CMinKline {
public:
    int32_t m_nKey = 0;
    int16_t m_sValue1 = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0;
    CBigInt m_xValue1, m_xValue2, m_xValue3, m_xValue4;
    int32_t m_nValue5 = 0;

    bool operator==(const CMinKline& o) const;
    uint8_t GetCheckSum() const;  // up to m_xValue2 only
    void Clear();
};

class CRtMin {
public:
    int32_t m_nKey = 0;
    int16_t m_sValue1 = 0;
    int32_t m_nValue1 = 0;
    CBigInt m_xValue1, m_xValue2;
    int32_t m_nValue2 = 0;
    CBigInt m_xValue3, m_xValue4, m_xValue5;

    bool operator==(const CRtMin& o) const;
    uint8_t GetCheckSum() const;
    void Clear();
};

class CNewRtMin {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0, m_nValue5 = 0, m_nValue6 = 0;
    CBigInt m_xValue1, m_xValue2, m_xValue3, m_xValue4, m_xValue5, m_xValue6;
    int32_t m_nValue7 = 0, m_nValue8 = 0;

    bool operator==(const CNewRtMin& o) const;
    uint8_t GetCheckSum() const;
    void Clear();
};

class CRedGreenCol {
public:
    int32_t m_nKey = 0;
    int16_t m_sValue1 = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0;

    bool operator==(const CRedGreenCol& o) const;
    uint8_t GetCheckSum() const;
};

class CSimpleIndex {
public:
    int32_t m_nKey = 0;
    int16_t m_sValue1 = 0;
    int32_t m_nValue1 = 0;

    bool operator==(const CSimpleIndex& o) const;
    uint8_t GetCheckSum() const;
};

class CIndexStat {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0;

    bool operator==(const CIndexStat& o) const;
    uint8_t GetCheckSum() const;
};

// Sector statistics.
class CBlockStat {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0;
    CBigInt m_xValue1;
    int32_t m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0, m_nValue5 = 0, m_nValue6 = 0, m_nValue7 = 0,
            m_nValue8 = 0, m_nValue9 = 0, m_nValue10 = 0, m_nValue11 = 0, m_nValue12 = 0, m_nValue13 = 0;
    CBigInt m_xValue2, m_xValue3;
    int32_t m_nValue14 = 0, m_nValue15 = 0, m_nValue16 = 0;

    bool operator==(const CBlockStat& o) const;
    uint8_t GetCheckSum() const;
};

class CFundFlowMin {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0;
    CFundFlow m_FundFlow;

    bool operator==(const CFundFlowMin& o) const;
    uint8_t GetCheckSum() const;
    void Clear();
};

// Records with a volume and no equality test.
class CMingXi {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0;
    int32_t m_nValue2 = 0;
    CBigInt m_xVolume;
    int32_t m_nValue3 = 0, m_nValue4 = 0;

    uint8_t GetCheckSum() const;
    uint32_t GetVol() const;  // low 32 bits of the volume's value
};

class CTransaction {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0;
    uint8_t m_cByte1 = 0;
    int32_t m_nValue3 = 0;
    uint32_t m_nVolume = 0;
    int32_t m_nValue4 = 0, m_nValue5 = 0, m_nValue6 = 0;

    uint8_t GetCheckSum() const;
    uint32_t GetVol() const { return m_nVolume; }
};

class COrderRec {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0;
    uint32_t m_nVolume = 0;
    uint8_t m_cByte1 = 0, m_cByte2 = 0;
    int32_t m_nValue4 = 0;

    uint8_t GetCheckSum() const;
    uint32_t GetVol() const { return m_nVolume; }
};

// Order-book alerts; their checksums include the key.
class CPanKouYiDong {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0;

    uint8_t GetCheckSum() const;
};

class CPanKouYiDongNew {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0;
    char m_szText[128] = {};

    uint8_t GetCheckSum() const;
};

// Code dictionary entry: the packed code, its market character and texts.
class CStockDict {
public:
    int32_t m_nKey = 0;
    uint8_t m_cMarket = 0;
    uint8_t m_cByte1 = 0;
    char m_szCode[23] = {};
    char m_szName[23] = {};
    char m_szText[31] = {};
    uint8_t m_cByte2 = 0;

    bool operator==(const CStockDict& o) const;
};

class CMajorIndex {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0;
    char m_szText1[23] = {};
    char m_szText2[23] = {};
    int32_t m_nValue2 = 0;
    float m_fValue1 = 0, m_fValue2 = 0, m_fValue3 = 0, m_fValue4 = 0, m_fValue5 = 0, m_fValue6 = 0, m_fValue7 = 0;
    int32_t m_nValue3 = 0;

    bool operator==(const CMajorIndex& o) const;
};

// Ex-rights and ex-dividend data.
class CCqcxData {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0;
    char m_szText[23] = {};
    uint8_t m_cByte1 = 0;
    int32_t m_nValue2 = 0;
    float m_fValue1 = 0, m_fValue2 = 0, m_fValue3 = 0, m_fValue4 = 0, m_fValue5 = 0, m_fValue6 = 0, m_fValue7 = 0,
          m_fValue8 = 0;

    bool operator==(const CCqcxData& o) const;
    uint8_t GetCheckSum() const;
};

// Order-cancel rankings: an item is in use when its m_nValue1 is not zero.
class CSingleOrderCancelRankingItem {
public:
    int16_t m_sValue1 = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0;

    uint8_t GetCheckSum() const;
};

class CSingleOrderCancelRanking {
public:
    int32_t m_nKey = 0;
    uint8_t m_cByte1 = 0, m_cByte2 = 0;
    CSingleOrderCancelRankingItem m_Items[10];

    bool operator==(const CSingleOrderCancelRanking& o) const;  // every byte
    uint8_t GetCheckSum() const;                                 // items in use only
};

class CConsolidatedOrderCancelRankingItem {
public:
    int16_t m_sValue1 = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0;

    uint8_t GetCheckSum() const;
};

class CConsolidatedOrderCancelRanking {
public:
    int32_t m_nKey = 0;
    uint8_t m_cByte1 = 0, m_cByte2 = 0;
    CConsolidatedOrderCancelRankingItem m_Items[10];

    bool operator==(const CConsolidatedOrderCancelRanking& o) const;
    uint8_t GetCheckSum() const;
};

// ---- containers owning one array each

class COrderQueueItem {
public:
    int32_t m_nVolume = 0;
    uint8_t m_cByte1 = 0;
};

// The order queue at one price.
class COrderQueue {
public:
    int32_t m_nKey = 0;
    int32_t m_nValue1 = 0, m_nValue2 = 0;
    uint8_t m_cByte1 = 0;
    int32_t m_nValue3 = 0;
    COrderQueueItem* m_pItems = nullptr;
    int32_t m_nCount = 0;

    COrderQueue() = default;
    COrderQueue(const COrderQueue& o) { Copy(o); }
    virtual ~COrderQueue() { Clear(); }
    COrderQueue& operator=(const COrderQueue& o);

    // Drops the items, then makes n zeroed ones; a size that does not fit
    // 32 bits throws std::bad_alloc and leaves the queue empty.
    void Resize(int n);
    bool operator==(const COrderQueue& o) const;  // items only
    uint8_t GetCheckSum() const;

private:
    void Copy(const COrderQueue& o);
    void Clear();
};

// An array of 32-bit members, such as a sector's member list.
class CBlockMap {
public:
    int32_t m_nId = 0;
    int32_t* m_pData = nullptr;
    int32_t m_nSize = 0;

    CBlockMap() = default;
    CBlockMap(const CBlockMap& o) { Copy(o); }
    virtual ~CBlockMap() { Clear(); }
    CBlockMap& operator=(const CBlockMap& o);

    void Resize(int n);
    bool operator==(const CBlockMap& o) const;  // elements only
    uint8_t GetCheckSum() const;

private:
    void Copy(const CBlockMap& o);
    void Clear();
};

// An opaque key and value, deep-copied.
class CRawData {
public:
    uint8_t* m_pKey = nullptr;
    int32_t m_nKeyLen = 0;
    uint8_t* m_pValue = nullptr;
    int32_t m_nValueLen = 0;

    CRawData() = default;
    CRawData(const CRawData& o) { Copy(o); }
    virtual ~CRawData() { Clear(); }
    CRawData& operator=(const CRawData& o);

    // A null pointer or length 0 leaves that side empty; a negative length
    // throws std::bad_alloc with the side empty.
    void SetKey(const uint8_t* p, int n);
    void SetValue(const uint8_t* p, int n);
    bool operator==(const CRawData& o) const;
    uint8_t GetCheckSum() const;

protected:
    void Copy(const CRawData& o);
    void Clear();
};

class CRawDataEx : public CRawData {
public:
    CRawDataEx() = default;
    CRawDataEx(const CRawDataEx& o) : CRawData(o) {}
    ~CRawDataEx() override = default;
    CRawDataEx& operator=(const CRawDataEx& o);
    bool operator==(const CRawDataEx& o) const { return CRawData::operator==(o); }
};

#pragma pack(pop)
#undef VRQ_BYTE_COPY

static_assert(sizeof(CFundFlow) == 96);
static_assert(sizeof(CStaticValue) == 105 && sizeof(CDynamicValue) == 376 && sizeof(CQtRec) == 481);
static_assert(sizeof(CMinKline) == 42 && sizeof(CRtMin) == 34 && sizeof(CNewRtMin) == 60);
static_assert(sizeof(CRedGreenCol) == 14 && sizeof(CSimpleIndex) == 10 && sizeof(CIndexStat) == 16);
static_assert(sizeof(CBlockStat) == 80 && sizeof(CFundFlowMin) == 104);
static_assert(sizeof(CMingXi) == 24 && sizeof(CTransaction) == 33 && sizeof(COrderRec) == 26);
static_assert(sizeof(CPanKouYiDong) == 20 && sizeof(CPanKouYiDongNew) == 144);
static_assert(sizeof(CStockDict) == 84 && sizeof(CMajorIndex) == 90 && sizeof(CCqcxData) == 68);
static_assert(sizeof(CSingleOrderCancelRankingItem) == 18 && sizeof(CSingleOrderCancelRanking) == 186);
static_assert(sizeof(CConsolidatedOrderCancelRankingItem) == 10 && sizeof(CConsolidatedOrderCancelRanking) == 106);
static_assert(sizeof(COrderQueueItem) == 5);
// Containers: vtable pointer first, then the listed fields.
static_assert(sizeof(COrderQueue) == 8 + 29 && sizeof(CBlockMap) == 8 + 16);
static_assert(sizeof(CRawData) == 8 + 24 && sizeof(CRawDataEx) == sizeof(CRawData));
