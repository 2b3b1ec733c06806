#include "Records.h"

#include <cstring>

namespace {

uint8_t ByteSum(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i) s += b[i];
    return uint8_t(s);
}

} // namespace

bool CFundFlow::operator==(const CFundFlow& o) const {
    for (int i = 0; i < 4; ++i)
        if (!(m_xVolume1[i] == o.m_xVolume1[i]) || !(m_xVolume2[i] == o.m_xVolume2[i]) ||
            !(m_xAmount1[i] == o.m_xAmount1[i]) || !(m_xAmount2[i] == o.m_xAmount2[i]))
            return false;
    return true;
}

uint8_t CFundFlow::GetChecksum() const { return ByteSum(m_xVolume1, 4 * 4 * sizeof(CBigInt)); }

void CFundFlow::Clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
