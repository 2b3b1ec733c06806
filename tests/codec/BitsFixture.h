#pragma once
// Builds bit streams by hand, most significant bit first, in whole words.
#include <cstdint>
#include <string>
#include <vector>

struct BitWriter {
    std::vector<uint8_t> bytes;
    size_t bits = 0;
    BitWriter& Put(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((v >> i) & 1) bytes.back() |= uint8_t(0x80 >> (bits % 8));
            ++bits;
        }
        return *this;
    }
    // "0101" style.
    BitWriter& Put(const std::string& s) {
        for (char c : s) Put(c == '1' ? 1 : 0, 1);
        return *this;
    }
    std::vector<uint8_t> Words() const {
        std::vector<uint8_t> out = bytes;
        while (out.size() % 4) out.push_back(0);
        return out;
    }
};

// Single codebook words spelled out as the tables give them: the prefix,
// then the data bits of the one entry each helper covers.
struct CodeStream : BitWriter {
    CodeStream& Bits(const char* s) { return static_cast<CodeStream&>(Put(s)); }
    CodeStream& Raw(uint32_t v, int n) { return static_cast<CodeStream&>(Put(v, n)); }
    CodeStream& Bit(bool b) { return Raw(b ? 1 : 0, 1); }
    CodeStream& Price(uint32_t v) { return Bits("10").Raw(v, 8); }                      // D8_D16_D24_S16, 0..255
    CodeStream& Step(int v) { return Bits("0").Raw(uint32_t(v) & 15, 4); }               // I4_I6_I8_I16, -8..7
    CodeStream& Hundreds(int v) { return Bits("0").Raw(uint32_t(v / 100) & 63, 6); }     // h6_h8_h12, -3200..3100
    CodeStream& Count(uint32_t v) { return v == 1 ? Bits("0") : Bits("10").Raw(v - 2, 7); }  // C1_D7, 1..129
    CodeStream& Small(uint32_t v) { return Bits("0").Raw(v, 4); }                        // D4_D6_D8_D16, 0..15
    CodeStream& Wide(int v) { return Bits("00").Raw(uint32_t(v) & 0xFFFF, 16); }         // I16_I24_I28, 16 bits
    CodeStream& S24(uint32_t v) { return Bits("110").Raw(v, 12); }                       // D12_D16_D24_S24, 0..4095
    CodeStream& H4(uint32_t v) { return Bits("10").Raw(v / 100, 4); }                    // H4_H8_H12_D12, 0..1500
    CodeStream& Near(int v) { return Bits("00").Raw(uint32_t(v) & 15, 4); }              // I4_I8_I12_I16_I24, -8..7
    CodeStream& Tiny(int v) { return Bits("0").Raw(uint32_t(v) & 7, 3); }                // I3_I6_I10_I14, -4..3
};
