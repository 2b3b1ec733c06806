#pragma once
// In-memory records of the zdx codec and the flat records handed to callers.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "CacheRecords.h"

#define ZDX_API __attribute__((visibility("default")))

namespace domestic_derurir {

// Raised by the LZMA stage; never leaves an exported entry point.
class ZDX_API CZdxException : public std::exception {
public:
    CZdxException(int c, std::string m) : code(c), message(std::move(m)) {}
    const char* what() const noexcept override { return message.c_str(); }
    int32_t code;
    std::string message;
};

// One minute bar or one day bar.
struct BaseRtMin {
    uint32_t nTime;
    int64_t llNum0;
    int32_t nOpen;
    int32_t nHigh;
    int32_t nLow;
    int32_t nClose;
    int32_t nPrice2;
    bool byWide;
    int64_t llNum1, llNum2, llNum3, llNum4, llNum5, llNum6;
    int32_t nNum1;
    int32_t nNum2;
    int32_t nNum3;
};

// One instrument with its bars, oldest first.
struct SStockMultiMin {
    char szCode[16];
    uint8_t byMarket;
    std::vector<BaseRtMin> vecBars;
};
struct SStockMultiDayKLine {
    char szCode[16];
    uint8_t byMarket;
    std::vector<BaseRtMin> vecBars;
};

// One tick.
struct CStdCacheMx {
    int32_t nDate;
    int32_t nTime;
    int32_t nPrice;
    int64_t llVolume;
    int32_t nNum1;
    int32_t nNum2;
    int32_t nNum3;
    uint8_t byWide;
    uint8_t reserved1;
};

#pragma pack(push, 1)

struct SRawMultiRtMin {
    uint32_t nTime;
    int64_t llNum0;
    int32_t nOpen;
    int32_t nHigh;
    int32_t nLow;
    int32_t nClose;
    int32_t nPrice2;
    int64_t llNum1, llNum2, llNum3, llNum4, llNum5, llNum6;
    int32_t nNum1;
    int32_t nNum2;
    int32_t nNum3;
};
static_assert(sizeof(SRawMultiRtMin) == 92);
static_assert(offsetof(SRawMultiRtMin, llNum0) == 4 && offsetof(SRawMultiRtMin, nOpen) == 12 &&
              offsetof(SRawMultiRtMin, nPrice2) == 28 && offsetof(SRawMultiRtMin, llNum1) == 32 &&
              offsetof(SRawMultiRtMin, nNum1) == 80 && offsetof(SRawMultiRtMin, nNum3) == 88);

struct SRawMultiMx {
    int32_t nDate;
    int32_t nTime;
    int32_t nPrice;
    int64_t llVolume;
    int32_t nNum1;
    int32_t nNum2;
    int32_t nNum3;
    uint8_t byTickKind;
};
static_assert(sizeof(SRawMultiMx) == 33);
static_assert(offsetof(SRawMultiMx, llVolume) == 12 && offsetof(SRawMultiMx, nNum1) == 20 &&
              offsetof(SRawMultiMx, byTickKind) == 32);

// Owned run of flat items: pointer then count. With 64-bit pointers this is
// 12 bytes (the 32-bit layout had 8).
template <class T>
struct RawItemArray {
    T* items;
    int32_t count;
};
static_assert(sizeof(RawItemArray<SRawMultiRtMin>) == 12);

struct SRawStockMultiMin {
    char szCode[16];
    uint8_t byMarket;
    RawItemArray<SRawMultiRtMin> items;
};
struct SRawStockMultiDayKline {
    char szCode[16];
    uint8_t byMarket;
    RawItemArray<SRawMultiRtMin> items;
};
static_assert(sizeof(SRawStockMultiMin) == 29 && offsetof(SRawStockMultiMin, items) == 17);
static_assert(sizeof(SRawStockMultiDayKline) == 29);

#pragma pack(pop)

} // namespace domestic_derurir

#include "RawRecords.h"
