#pragma once
// Prefix code tables: each entry selects a value range by a short prefix.
#include <cstddef>
#include <cstdint>

namespace multicommon {

// 12 bytes: code, prefix length, kind, data bits, then the value at offset 8.
struct CodeEntry {
    uint16_t code;     // prefix, right-aligned
    uint8_t length;    // prefix bits, 1..16
    char kind;         // 'C', 'D', 'H', 'I', 'h' or 'O' (escape, always last)
    uint8_t dataBits;  // 0..32
    uint32_t value;    // constant or offset
};
static_assert(sizeof(CodeEntry) == 12);
static_assert(offsetof(CodeEntry, kind) == 3 && offsetof(CodeEntry, dataBits) == 4 &&
              offsetof(CodeEntry, value) == 8);

#define MC_TABLE(n, count) extern const CodeEntry kCodeTable##n[count];
MC_TABLE(01, 4) MC_TABLE(02, 4) MC_TABLE(03, 4) MC_TABLE(04, 7) MC_TABLE(05, 5)
MC_TABLE(06, 7) MC_TABLE(07, 4) MC_TABLE(08, 5) MC_TABLE(09, 7) MC_TABLE(10, 5)
MC_TABLE(11, 5) MC_TABLE(12, 5) MC_TABLE(13, 5) MC_TABLE(14, 4) MC_TABLE(15, 4)
MC_TABLE(16, 5) MC_TABLE(17, 5) MC_TABLE(18, 5) MC_TABLE(19, 6) MC_TABLE(20, 4)
MC_TABLE(21, 6) MC_TABLE(22, 6) MC_TABLE(23, 5) MC_TABLE(24, 4) MC_TABLE(25, 5)
MC_TABLE(26, 7) MC_TABLE(27, 4) MC_TABLE(28, 5) MC_TABLE(29, 6) MC_TABLE(30, 4)
MC_TABLE(31, 4) MC_TABLE(32, 4) MC_TABLE(33, 5) MC_TABLE(34, 6)
#undef MC_TABLE

// A table with its entry count, so call sites cannot pass a wrong count.
struct CodeTable {
    const CodeEntry* entries;
    int count;
    template <int N>
    constexpr CodeTable(const CodeEntry (&t)[N]) : entries(t), count(N) {}
    constexpr CodeTable(const CodeEntry* t, int n) : entries(t), count(n) {}
};

} // namespace multicommon
