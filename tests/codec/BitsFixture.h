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
