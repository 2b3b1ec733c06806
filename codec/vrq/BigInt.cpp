#include "BigInt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const int32_t CBigInt::m_nMinBase = -268435456;
const int32_t CBigInt::m_nMaxBase = 268435455;
const uint8_t CBigInt::m_cMaxMul = 7;

uint32_t CBigInt::Encode(long long v) {
    uint32_t k = 0;
    while ((v < m_nMinBase || v > m_nMaxBase) && k < m_cMaxMul) {
        long long r = v % 16;
        v /= 16;
        ++k;
        if (r >= 8) ++v;
        if (r <= -8) --v;
    }
    return (k << 29) | (static_cast<uint32_t>(static_cast<uint64_t>(v)) & 0x1FFFFFFFu);
}

long long CBigInt::Decode(uint32_t raw) {
    const uint32_t k = raw >> 29;
    const int64_t base = static_cast<int32_t>(raw << 3) >> 3;
    // Shift the unsigned form: a negative base must not be shifted as signed.
    return static_cast<long long>(static_cast<uint64_t>(base) << (4 * k));
}

CBigInt CBigInt::operator=(long long v) {
    m_nRaw = static_cast<int32_t>(Encode(v));
    return *this;
}

long long CBigInt::GetValue() const { return Decode(static_cast<uint32_t>(m_nRaw)); }

CBigInt CBigInt::operator+=(long long d) {
    const uint64_t sum = static_cast<uint64_t>(GetValue()) + static_cast<uint64_t>(d);
    return *this = static_cast<long long>(sum);
}

CBigInt CBigInt::operator/(int d) const {
    CBigInt r;
    if (d == 0) return r;  // no value to give; never a trap
    const long long v = GetValue();
    if (d == -1) return CBigInt(static_cast<long long>(0ull - static_cast<uint64_t>(v)));
    return CBigInt(v / d);
}

namespace {

// Decimal value of the leading digits, 0 when there are none.
uint64_t DecimalPrefix(const char* s) {
    uint64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) v = (v * 10 + uint64_t(*s - '0')) & 0xFFFFFFFFull;
    return v;
}

int Digits2(const char* s) {
    if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return -1;
    return (s[0] - '0') * 10 + (s[1] - '0');
}

} // namespace

uint32_t EncodeSpecialCode(const char* code, uint8_t market) {
    if (!code) return 0xFFFFFFFFu;
    if (market == 10 || market == 12) {
        const uint32_t top = market == 10 ? 0x80000000u : 0xC0000000u;
        return top | (uint32_t(DecimalPrefix(code)) & 0x1FFFFFFFu);
    }
    if (market != 11) return 0xFFFFFFFFu;
    // Two letters, YYMM, "-C-" or "-P-", strike.
    if (std::strlen(code) < 9) return 0xFFFFFFFFu;
    const int yy = Digits2(code + 2), mm = Digits2(code + 4);
    if (yy < 14 || mm < 1 || mm > 12) return 0xFFFFFFFFu;
    const uint32_t month = uint32_t((yy - 14) * 12 + (mm - 1)) % 128u;
    const uint32_t product = (code[0] == 'H' && code[1] == 'O') ? 1u : 0u;
    const uint32_t side = code[7] != 'C' ? 1u : 0u;
    const uint32_t strike = uint32_t(DecimalPrefix(code + 9)) & 0x1FFFFu;
    return 0xA0000000u | (month << 22) | (product << 18) | (side << 17) | strike;
}

int DecodeSpecialCode(uint32_t key, char* text, uint8_t& market) {
    if (!text) return -1;
    switch (key >> 29) {
    case 4:
    case 6:
        market = (key >> 29) == 4 ? 10 : 12;
        std::snprintf(text, 16, "%08u", key & 0x1FFFFFFFu);
        return 0;
    case 5: {
        const uint32_t product = (key >> 18) & 15u;
        if (product > 1) return -1;
        const uint32_t month = (key >> 22) & 127u;
        market = 11;
        std::snprintf(text, 16, "%s%02u%02u-%c-%u", product ? "HO" : "IO", month / 12 + 14, month % 12 + 1,
                      (key >> 17) & 1u ? 'P' : 'C', key & 0x1FFFFu);
        return 0;
    }
    default: return -1;
    }
}

uint32_t EncodeStockCode(const char* code, uint8_t market) {
    if (!code) return 0xFFFFFFFFu;
    if (market == 10 || market == 11 || market == 12) return EncodeSpecialCode(code, market);
    if (market == 90 || market == 63) {
        if (std::strlen(code) < 2) return 0xFFFFFFFFu;
        code += 2;
        if (market == 90) market = 45;
    }
    const size_t n = std::strlen(code);
    if (n > 6) return 0xFFFFFFFFu;
    uint32_t key = 0;
    for (size_t i = 0; i < n; ++i) key += (uint32_t(uint8_t(code[i]) - uint8_t('0')) & 15u) << (26 - 4 * i);
    return key + (market & 63u);
}

int DecodeStockCode(uint32_t key, char* text, uint8_t& market) {
    if (!text) return -1;
    text[0] = 0;
    if (key & 0x80000000u) return DecodeSpecialCode(key, text, market);
    market = uint8_t(key & 63u);
    char digits[7] = {};
    for (int i = 0; i < 6; ++i) {
        const uint32_t n = (key >> (26 - 4 * i)) & 15u;
        if (n == 15) {
            std::memcpy(text, digits, size_t(i));
            text[i] = 0;
            return 0;
        }
        digits[i] = char('0' + n);
    }
    switch (market) {
    case 3:
    case 6: std::memcpy(text, digits, 5), text[5] = 0; break;
    case 45:
        std::memcpy(text, "BK", 2), std::memcpy(text + 2, digits, 4), text[6] = 0;
        market = 90;
        break;
    case 63: std::memcpy(text, "MK", 2), std::memcpy(text + 2, digits, 4), text[6] = 0; break;
    default: std::memcpy(text, digits, 7); break;
    }
    return 0;
}
