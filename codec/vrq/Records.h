#pragma once
// Exported plain record classes of the quote lists. All byte-packed.
#include <cstdint>

#include "BigInt.h"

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

    bool operator==(const CFundFlow& o) const;
    uint8_t GetChecksum() const;
    void Clear();
};

#pragma pack(pop)
static_assert(sizeof(CFundFlow) == 96);
