#include "Records.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Byte sum modulo 256, 32 bytes per step so the compiler keeps it in
// vector registers; lanes may wrap, which keeps the low byte right.
uint32_t AddBytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    uint32_t lanes[32] = {};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (size_t j = 0; j < 32; ++j) lanes[j] += b[i + j];
    uint32_t s = 0;
    for (uint32_t l : lanes) s += l;
    for (; i < n; ++i) s += b[i];
    return s;
}

// Sum of the bytes [from, to) of a record.
template <class T>
uint32_t AddRange(const T& rec, size_t from, size_t to = sizeof(T)) {
    return AddBytes(reinterpret_cast<const uint8_t*>(&rec) + from, to - from);
}

template <size_t N>
bool SameText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N) == 0;
}

// Base of a compact integer (its low 29 bits).
bool ZeroBase(const CBigInt& x) { return (uint32_t(x.GetRawData()) & 0x1FFFFFFFu) == 0; }

template <class T>
void Zero(T& rec) {
    rec = T();
}

// Owned array of n zeroed elements; a byte size beyond 32 bits cannot be
// allocated.
template <class T>
T* NewZeroed(int n) {
    if (n < 0 || uint64_t(n) * sizeof(T) > UINT32_MAX) throw std::bad_alloc();
    return new T[size_t(n)]();
}

} // namespace

// ---- CFundFlow

bool CFundFlow::operator==(const CFundFlow& o) const {
    for (int i = 0; i < 4; ++i)
        if (!(m_xVolume1[i] == o.m_xVolume1[i]) || !(m_xVolume2[i] == o.m_xVolume2[i]) ||
            !(m_xAmount1[i] == o.m_xAmount1[i]) || !(m_xAmount2[i] == o.m_xAmount2[i]))
            return false;
    return true;
}

uint8_t CFundFlow::GetChecksum() const { return uint8_t(AddRange(*this, offsetof(CFundFlow, m_xVolume1))); }

void CFundFlow::Clear() { Zero(*this); }

// ---- quote record parts

bool CStaticValue::operator==(const CStaticValue& o) const {
    return SameText(m_szText1, o.m_szText1) && m_cByte1 == o.m_cByte1 && m_cByte2 == o.m_cByte2 &&
           m_cByte3 == o.m_cByte3 && SameText(m_szText2, o.m_szText2) && m_nValue1 == o.m_nValue1 &&
           m_xValue1 == o.m_xValue1 && m_xValue2 == o.m_xValue2 && m_nValue2 == o.m_nValue2 &&
           m_nValue3 == o.m_nValue3 && m_nValue4 == o.m_nValue4 && m_nValue5 == o.m_nValue5 &&
           m_xValue3 == o.m_xValue3 && m_xValue4 == o.m_xValue4 && m_xValue5 == o.m_xValue5 &&
           m_xValue6 == o.m_xValue6 && m_nValue6 == o.m_nValue6 && m_nValue7 == o.m_nValue7;
}

bool CDynamicValue::IsEqualMMP(const CDynamicValue& o) const {
    for (int i = 0; i < 20; ++i)
        if (m_nMMPPrice[i] != o.m_nMMPPrice[i] || !(m_xMMPVolume[i] == o.m_xMMPVolume[i])) return false;
    return true;
}

bool CDynamicValue::operator==(const CDynamicValue& o) const {
    return m_nValue1 == o.m_nValue1 && m_nValue5 == o.m_nValue5 && m_xValue1 == o.m_xValue1 &&
           m_xValue2 == o.m_xValue2 && m_nValue6 == o.m_nValue6 && m_cByte1 == o.m_cByte1 &&
           m_cByte2 == o.m_cByte2 && IsEqualMMP(o) && m_nValue7 == o.m_nValue7 && m_xValue3 == o.m_xValue3 &&
           m_nValue8 == o.m_nValue8 && m_xValue4 == o.m_xValue4 && m_xValue5 == o.m_xValue5 &&
           m_xValue6 == o.m_xValue6 && m_cByte3 == o.m_cByte3 && m_nValue9 == o.m_nValue9 &&
           m_nValue10 == o.m_nValue10 && m_nValue11 == o.m_nValue11 && m_cByte4 == o.m_cByte4 &&
           m_FundFlow == o.m_FundFlow && m_nValue2 == o.m_nValue2 && m_nValue3 == o.m_nValue3 &&
           m_nValue4 == o.m_nValue4 && m_xValue7 == o.m_xValue7 && m_xValue9 == o.m_xValue9 &&
           m_nValue12 == o.m_nValue12 && m_cByte5 == o.m_cByte5 && m_cByte6 == o.m_cByte6 &&
           m_cByte7 == o.m_cByte7 && m_cByte8 == o.m_cByte8 && m_nValue13 == o.m_nValue13 &&
           m_nValue14 == o.m_nValue14 && m_nValue15 == o.m_nValue15 && m_nValue16 == o.m_nValue16 &&
           m_nValue17 == o.m_nValue17 && m_nValue18 == o.m_nValue18 && m_cByte9 == o.m_cByte9 &&
           m_cByte10 == o.m_cByte10 && m_cByte11 == o.m_cByte11 && m_cByte12 == o.m_cByte12;
}

uint8_t CDynamicValue::GetChecksum(bool withLadder, bool) const {
    using D = CDynamicValue;
    uint32_t s = AddRange(*this, 0, offsetof(D, m_cByte1));  // the leading eight words
    if (withLadder) s += AddRange(*this, offsetof(D, m_nMMPPrice), offsetof(D, m_nValue7));
    s += AddRange(*this, offsetof(D, m_nValue7), offsetof(D, m_nValue11));  // m_nValue7 .. m_nValue10
    s += AddRange(*this, offsetof(D, m_xValue7), offsetof(D, m_FundFlow));
    s += m_FundFlow.GetChecksum();
    s += AddRange(*this, offsetof(D, m_xValue9));  // m_xValue9 to the end
    return uint8_t(s);
}

uint8_t CDynamicValue::GetChecksumH() const {
    using D = CDynamicValue;
    uint32_t s = AddRange(*this, 0, offsetof(D, m_cByte1));
    s += AddBytes(&m_nValue11, 4) + AddBytes(&m_nMMPPrice[10], 4) + AddBytes(&m_nMMPPrice[9], 4);
    s += AddRange(*this, offsetof(D, m_xValue5), offsetof(D, m_nValue10));  // m_xValue5 .. m_nValue9
    return uint8_t(s);
}

bool CDynamicValue::IsSimple() {
    return ZeroBase(m_xValue1) && m_nValue5 != 0 && m_xMMPVolume[9] == m_xMMPVolume[10] &&
           m_xMMPVolume[9].GetValue() > 0 && (ZeroBase(m_xMMPVolume[8]) || ZeroBase(m_xMMPVolume[11]));
}

// ---- short-key records

bool CMinKline::operator==(const CMinKline& o) const {
    return m_sValue1 == o.m_sValue1 && m_nValue1 == o.m_nValue1 && m_nValue2 == o.m_nValue2 &&
           m_nValue3 == o.m_nValue3 && m_nValue4 == o.m_nValue4 && m_xValue1 == o.m_xValue1 &&
           m_xValue2 == o.m_xValue2 && m_xValue3 == o.m_xValue3 && m_xValue4 == o.m_xValue4 &&
           m_nValue5 == o.m_nValue5;
}
uint8_t CMinKline::GetCheckSum() const {
    return uint8_t(AddRange(*this, offsetof(CMinKline, m_sValue1), offsetof(CMinKline, m_xValue3)));
}
void CMinKline::Clear() { Zero(*this); }

bool CRtMin::operator==(const CRtMin& o) const {
    return m_sValue1 == o.m_sValue1 && m_nValue1 == o.m_nValue1 && m_xValue1 == o.m_xValue1 &&
           m_xValue2 == o.m_xValue2 && m_nValue2 == o.m_nValue2 && m_xValue3 == o.m_xValue3 &&
           m_xValue4 == o.m_xValue4 && m_xValue5 == o.m_xValue5;
}
uint8_t CRtMin::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CRtMin, m_sValue1))); }
void CRtMin::Clear() { Zero(*this); }

bool CNewRtMin::operator==(const CNewRtMin& o) const {
    return m_nValue1 == o.m_nValue1 && m_nValue2 == o.m_nValue2 && m_nValue3 == o.m_nValue3 &&
           m_nValue4 == o.m_nValue4 && m_nValue5 == o.m_nValue5 && m_nValue6 == o.m_nValue6 &&
           m_xValue1 == o.m_xValue1 && m_xValue2 == o.m_xValue2 && m_xValue3 == o.m_xValue3 &&
           m_xValue4 == o.m_xValue4 && m_xValue5 == o.m_xValue5 && m_xValue6 == o.m_xValue6 &&
           m_nValue7 == o.m_nValue7 && m_nValue8 == o.m_nValue8;
}
uint8_t CNewRtMin::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CNewRtMin, m_nValue1))); }
void CNewRtMin::Clear() { Zero(*this); }

bool CRedGreenCol::operator==(const CRedGreenCol& o) const {
    return m_sValue1 == o.m_sValue1 && m_nValue1 == o.m_nValue1 && m_nValue2 == o.m_nValue2;
}
uint8_t CRedGreenCol::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CRedGreenCol, m_sValue1))); }

bool CSimpleIndex::operator==(const CSimpleIndex& o) const {
    return m_sValue1 == o.m_sValue1 && m_nValue1 == o.m_nValue1;
}
uint8_t CSimpleIndex::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CSimpleIndex, m_sValue1))); }

bool CIndexStat::operator==(const CIndexStat& o) const {
    return m_nValue1 == o.m_nValue1 && m_nValue2 == o.m_nValue2 && m_nValue3 == o.m_nValue3;
}
uint8_t CIndexStat::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CIndexStat, m_nValue1))); }

bool CBlockStat::operator==(const CBlockStat& o) const {
    return m_nValue1 == o.m_nValue1 && m_xValue1 == o.m_xValue1 && m_nValue2 == o.m_nValue2 &&
           m_nValue3 == o.m_nValue3 && m_nValue4 == o.m_nValue4 && m_nValue5 == o.m_nValue5 &&
           m_nValue6 == o.m_nValue6 && m_nValue7 == o.m_nValue7 && m_nValue8 == o.m_nValue8 &&
           m_nValue9 == o.m_nValue9 && m_nValue10 == o.m_nValue10 && m_nValue11 == o.m_nValue11 &&
           m_nValue12 == o.m_nValue12 && m_nValue13 == o.m_nValue13 && m_xValue2 == o.m_xValue2 &&
           m_xValue3 == o.m_xValue3 && m_nValue14 == o.m_nValue14 && m_nValue15 == o.m_nValue15 &&
           m_nValue16 == o.m_nValue16;
}
uint8_t CBlockStat::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CBlockStat, m_nValue1))); }

bool CFundFlowMin::operator==(const CFundFlowMin& o) const {
    return m_nValue1 == o.m_nValue1 && m_FundFlow == o.m_FundFlow;
}
uint8_t CFundFlowMin::GetCheckSum() const { return uint8_t(AddBytes(&m_nValue1, 4) + m_FundFlow.GetChecksum()); }
void CFundFlowMin::Clear() { Zero(*this); }

// ---- records with a volume

uint8_t CMingXi::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CMingXi, m_nValue2))); }
uint32_t CMingXi::GetVol() const { return uint32_t(m_xVolume.GetValue()); }

uint8_t CTransaction::GetCheckSum() const {
    return uint8_t(AddRange(*this, offsetof(CTransaction, m_nValue1), offsetof(CTransaction, m_nValue4)));
}

uint8_t COrderRec::GetCheckSum() const {
    return uint8_t(AddRange(*this, offsetof(COrderRec, m_nValue1), offsetof(COrderRec, m_nValue4)));
}

uint8_t CPanKouYiDong::GetCheckSum() const { return uint8_t(AddRange(*this, 0)); }
uint8_t CPanKouYiDongNew::GetCheckSum() const { return uint8_t(AddRange(*this, 0)); }

// ---- records with texts

bool CStockDict::operator==(const CStockDict& o) const {
    return m_cMarket == o.m_cMarket && m_cByte1 == o.m_cByte1 && SameText(m_szCode, o.m_szCode) &&
           SameText(m_szName, o.m_szName) && m_cByte2 == o.m_cByte2;
}

bool CMajorIndex::operator==(const CMajorIndex& o) const {
    return m_nValue1 == o.m_nValue1 && m_nValue2 == o.m_nValue2 && m_fValue1 == o.m_fValue1 &&
           m_fValue2 == o.m_fValue2 && m_fValue3 == o.m_fValue3 && m_fValue4 == o.m_fValue4 &&
           m_fValue5 == o.m_fValue5 && m_fValue6 == o.m_fValue6 && m_fValue7 == o.m_fValue7 &&
           m_nValue3 == o.m_nValue3;
}

bool CCqcxData::operator==(const CCqcxData& o) const {
    return m_nValue1 == o.m_nValue1 && SameText(m_szText, o.m_szText) && m_cByte1 == o.m_cByte1 &&
           m_nValue2 == o.m_nValue2 && m_fValue1 == o.m_fValue1 && m_fValue2 == o.m_fValue2 &&
           m_fValue3 == o.m_fValue3 && m_fValue4 == o.m_fValue4 && m_fValue5 == o.m_fValue5 &&
           m_fValue6 == o.m_fValue6 && m_fValue7 == o.m_fValue7 && m_fValue8 == o.m_fValue8;
}
uint8_t CCqcxData::GetCheckSum() const { return uint8_t(AddRange(*this, offsetof(CCqcxData, m_nValue1))); }

// ---- order-cancel rankings

namespace {

template <class Ranking>
uint8_t RankingSum(const Ranking& r) {
    uint32_t s = AddRange(r, 0, offsetof(Ranking, m_Items));
    for (const auto& item : r.m_Items)
        if (item.m_nValue1 != 0) s += AddRange(item, 0);
    return uint8_t(s);
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

uint8_t CSingleOrderCancelRankingItem::GetCheckSum() const { return uint8_t(AddRange(*this, 0)); }
uint8_t CConsolidatedOrderCancelRankingItem::GetCheckSum() const { return uint8_t(AddRange(*this, 0)); }

bool CSingleOrderCancelRanking::operator==(const CSingleOrderCancelRanking& o) const { return SameBytes(*this, o); }
uint8_t CSingleOrderCancelRanking::GetCheckSum() const { return RankingSum(*this); }

bool CConsolidatedOrderCancelRanking::operator==(const CConsolidatedOrderCancelRanking& o) const {
    return SameBytes(*this, o);
}
uint8_t CConsolidatedOrderCancelRanking::GetCheckSum() const { return RankingSum(*this); }

// ---- COrderQueue

COrderQueue& COrderQueue::operator=(const COrderQueue& o) {
    if (this != &o) Copy(o);
    return *this;
}

void COrderQueue::Resize(int n) {
    Clear();
    if (n == 0) return;
    m_pItems = NewZeroed<COrderQueueItem>(n);
    m_nCount = n;
}

void COrderQueue::Copy(const COrderQueue& o) {
    m_nKey = o.m_nKey;
    m_nValue1 = o.m_nValue1;
    m_nValue2 = o.m_nValue2;
    m_cByte1 = o.m_cByte1;
    m_nValue3 = o.m_nValue3;
    Resize(o.m_nCount);
    if (m_nCount) std::memcpy(m_pItems, o.m_pItems, sizeof(COrderQueueItem) * size_t(m_nCount));
}

void COrderQueue::Clear() {
    delete[] m_pItems;
    m_pItems = nullptr;
    m_nCount = 0;
}

bool COrderQueue::operator==(const COrderQueue& o) const {
    if (m_nCount != o.m_nCount) return false;
    for (int i = 0; i < m_nCount; ++i)
        if (m_pItems[i].m_cByte1 != o.m_pItems[i].m_cByte1 || m_pItems[i].m_nVolume != o.m_pItems[i].m_nVolume)
            return false;
    return true;
}

uint8_t COrderQueue::GetCheckSum() const {
    uint32_t s = AddBytes(&m_nValue1, 4) + AddBytes(&m_nValue2, 4) + m_cByte1 + AddBytes(&m_nValue3, 4);
    if (m_nCount > 0) s += AddBytes(m_pItems, sizeof(COrderQueueItem) * size_t(m_nCount));
    return uint8_t(s);
}

// ---- CBlockMap

CBlockMap& CBlockMap::operator=(const CBlockMap& o) {
    if (this != &o) Copy(o);
    return *this;
}

void CBlockMap::Resize(int n) {
    Clear();
    if (n == 0) return;
    m_pData = NewZeroed<int32_t>(n);
    m_nSize = n;
}

void CBlockMap::Copy(const CBlockMap& o) {
    m_nId = o.m_nId;
    Resize(o.m_nSize);
    if (m_nSize) std::memcpy(m_pData, o.m_pData, sizeof(int32_t) * size_t(m_nSize));
}

void CBlockMap::Clear() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = 0;
}

bool CBlockMap::operator==(const CBlockMap& o) const {
    return m_nSize == o.m_nSize && (m_nSize <= 0 || std::memcmp(m_pData, o.m_pData, sizeof(int32_t) * size_t(m_nSize)) == 0);
}

uint8_t CBlockMap::GetCheckSum() const {
    uint32_t s = 0;
    for (int i = 0; i < m_nSize; ++i) s += uint32_t(m_pData[i]);
    return uint8_t(s);
}

// ---- CRawData

namespace {

// A fresh copy of n bytes, or none for a null pointer or length 0. Values
// rather than references: the owning fields are packed.
struct Owned {
    uint8_t* data = nullptr;
    int32_t len = 0;
};
Owned CopyBytes(const uint8_t* p, int n) {
    if (n == 0 || !p) return {};
    Owned o{NewZeroed<uint8_t>(n), n};
    std::memcpy(o.data, p, size_t(n));
    return o;
}

bool SameBytes(const uint8_t* a, const uint8_t* b, int32_t n) { return n <= 0 || std::memcmp(a, b, size_t(n)) == 0; }

} // namespace

CRawData& CRawData::operator=(const CRawData& o) {
    if (this != &o) Copy(o);
    return *this;
}

void CRawData::SetKey(const uint8_t* p, int n) {
    delete[] m_pKey;
    m_pKey = nullptr, m_nKeyLen = 0;
    const Owned o = CopyBytes(p, n);
    m_pKey = o.data, m_nKeyLen = o.len;
}

void CRawData::SetValue(const uint8_t* p, int n) {
    delete[] m_pValue;
    m_pValue = nullptr, m_nValueLen = 0;
    const Owned o = CopyBytes(p, n);
    m_pValue = o.data, m_nValueLen = o.len;
}

void CRawData::Copy(const CRawData& o) {
    SetKey(o.m_pKey, o.m_nKeyLen);
    SetValue(o.m_pValue, o.m_nValueLen);
}

void CRawData::Clear() {
    SetKey(nullptr, 0);
    SetValue(nullptr, 0);
}

bool CRawData::operator==(const CRawData& o) const {
    return m_nKeyLen == o.m_nKeyLen && m_nValueLen == o.m_nValueLen && SameBytes(m_pValue, o.m_pValue, m_nValueLen) &&
           SameBytes(m_pKey, o.m_pKey, m_nKeyLen);
}

uint8_t CRawData::GetCheckSum() const {
    uint32_t s = 0;
    if (m_nKeyLen > 0) s += AddBytes(m_pKey, size_t(m_nKeyLen));
    if (m_nValueLen > 0) s += AddBytes(m_pValue, size_t(m_nValueLen));
    return uint8_t(s);
}

CRawDataEx& CRawDataEx::operator=(const CRawDataEx& o) {
    CRawData::operator=(o);
    return *this;
}
