#pragma once
// Compact 64-bit integers, packed code keys and the list codec's exception.
#include <cstdint>
#include <exception>
#include <string>

// A 64-bit value kept in 32 bits: exponent k (bits 31..29) over a 29-bit
// two's-complement base; value = base * 16^k. Byte-aligned, so the packed
// records can hold it at any offset and still call its members.
#pragma pack(push, 1)
class CBigInt {
public:
    static const int32_t m_nMinBase;
    static const int32_t m_nMaxBase;
    static const uint8_t m_cMaxMul;

    CBigInt() = default;
    CBigInt(long long v) { *this = v; }
    CBigInt(const CBigInt&) = default;

    CBigInt operator=(const CBigInt& other) {
        m_nRaw = other.m_nRaw;
        return *this;
    }
    CBigInt operator=(long long v);
    operator long long() const { return GetValue(); }
    long long GetValue() const;
    CBigInt operator+=(long long d);
    bool operator==(const CBigInt& other) const { return GetValue() == other.GetValue(); }
    CBigInt operator/(int d) const;

    int32_t GetRawData() const { return m_nRaw; }
    void SetRawData(int raw) { m_nRaw = raw; }

    static uint32_t Encode(long long v);
    static long long Decode(uint32_t raw);

private:
    int32_t m_nRaw = 0;
};
#pragma pack(pop)
static_assert(sizeof(CBigInt) == 4 && alignof(CBigInt) == 1);

// Packed code keys: 0xFFFFFFFF when a text cannot be packed; the decoders
// return -1 for an invalid key. `text` must hold at least 16 bytes.
uint32_t EncodeStockCode(const char* code, uint8_t market);
int DecodeStockCode(uint32_t key, char* text, uint8_t& market);
uint32_t EncodeSpecialCode(const char* code, uint8_t market);
int DecodeSpecialCode(uint32_t key, char* text, uint8_t& market);

// Raised inside the codec for a packet that does not fit the kept state.
// The base text stays empty: catchers read Code() and Message().
class CVrqException : public std::exception {
public:
    CVrqException(int32_t code, std::string message) : m_nCode(code), m_strMessage(std::move(message)) {}
    const char* what() const noexcept override { return ""; }
    int32_t Code() const { return m_nCode; }
    const std::string& Message() const { return m_strMessage; }

private:
    int32_t m_nCode;
    std::string m_strMessage;
};
