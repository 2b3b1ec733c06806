#pragma once
// Sample records and helpers shared by the codec tests.
#include <string>
#include <vector>

#include "MultiCompress.h"
#include "MultiCompressIf.h"
#include "OutputBuffer.h"

namespace zdxtest {

using Bytes = std::vector<uint8_t>;

// Protocol versions at which the formats change.
const std::vector<uint16_t>& BoundaryVersions();

std::vector<domestic_derurir::BaseRtMin> MinuteBars(int n, uint16_t ver, uint32_t seed = 1);
std::vector<domestic_derurir::BaseRtMin> DayBars(int n, uint16_t ver, uint32_t seed = 1);
std::vector<domestic_derurir::CStdCacheMx> Ticks(int n, uint16_t ver, uint32_t seed = 1);

Bytes Take(multicommon::OutputBuffer& out);
// "0101..." with spaces ignored, packed MSB first and padded to 4-byte groups.
Bytes PackBits(const std::string& bits);
std::string Field(uint64_t v, int n);

// A codec object freed with the test.
struct Codec {
    explicit Codec(uint16_t v) : p(domestic_derurir::CMultiCompressIf::CreateInstance(v)) {}
    ~Codec() { domestic_derurir::CMultiCompressIf::FreeInstance(p); }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
    domestic_derurir::CMultiCompressIf* p;
};

} // namespace zdxtest
