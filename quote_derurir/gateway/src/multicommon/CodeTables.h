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

// The tables lie in one pool so that a table pointer tells which table it is:
// the reader then finds the prefix through a lookup instead of a search.
#define MC_CODE_TABLES(X) \
    X(01, 4) X(02, 4) X(03, 4) X(04, 7) X(05, 5) \
    X(06, 7) X(07, 4) X(08, 5) X(09, 7) X(10, 5) \
    X(11, 5) X(12, 5) X(13, 5) X(14, 4) X(15, 4) \
    X(16, 5) X(17, 5) X(18, 5) X(19, 6) X(20, 4) \
    X(21, 6) X(22, 6) X(23, 5) X(24, 4) X(25, 5) \
    X(26, 7) X(27, 4) X(28, 5) X(29, 6) X(30, 4) \
    X(31, 4) X(32, 4) X(33, 5) X(34, 6)

struct CodeTablePool {
#define MC_MEMBER(n, count) CodeEntry t##n[count];
    MC_CODE_TABLES(MC_MEMBER)
#undef MC_MEMBER
};
extern const CodeTablePool kCodeTablePool;

#define MC_TABLE(n, count) inline constexpr const CodeEntry(&kCodeTable##n)[count] = kCodeTablePool.t##n;
MC_CODE_TABLES(MC_TABLE)
#undef MC_TABLE

// A table with its entry count, so call sites cannot pass a wrong count.
struct CodeTable {
    const CodeEntry* entries;
    int count;
    template <int N>
    constexpr CodeTable(const CodeEntry (&t)[N]) : entries(t), count(N) {}
    constexpr CodeTable(const CodeEntry* t, int n) : entries(t), count(n) {}
};

// Prefix lookup: for a table starting at pool entry k, row[k] holds, for
// each value of the next kPrefixBits bits, the index of the entry the
// first-match search would find, or kPrefixSlow where there is none or a
// longer prefix decides (rows of entries that start no table hold only
// kPrefixSlow). Six bits cover every prefix here and make a row one cache line.
inline constexpr int kPrefixBits = 6;
inline constexpr uint8_t kPrefixSlow = 0xFF;
#define MC_ONE(n, count) +1
inline constexpr int kCodeTableCount = 0 MC_CODE_TABLES(MC_ONE);
#undef MC_ONE
inline constexpr int kCodePoolEntries = int(sizeof(CodeTablePool) / sizeof(CodeEntry));
struct PrefixIndex {
    alignas(64) uint8_t row[kCodePoolEntries][1 << kPrefixBits];
};
extern const PrefixIndex kPrefixIndex;

inline bool InCodePool(const CodeEntry* table) {
    return uintptr_t(table) - uintptr_t(&kCodeTablePool) < sizeof(CodeTablePool);
}

// For a table in the pool: the entry index of the code starting the 16 bits
// `look`, as the first-match search over table[0..count) finds it, or -1
// when the search must decide (no match, or a longer prefix).
[[gnu::always_inline]] inline int PrefixEntry(const CodeEntry* table, int count, uint32_t look) {
    const uintptr_t k = (uintptr_t(table) - uintptr_t(&kCodeTablePool)) / sizeof(CodeEntry);
    const int hit = kPrefixIndex.row[k][look >> (16 - kPrefixBits)];
    return hit < count && hit != kPrefixSlow ? hit : -1;
}

} // namespace multicommon
