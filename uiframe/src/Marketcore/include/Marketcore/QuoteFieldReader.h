// The field-id table of the field-list answers (8545, 8546): for every field id, how many bytes its value
// takes on the wire, how it is converted and which member of the instrument's records it fills. The width
// of a value is known only from its id, so a reader that meets an id outside the table cannot go on.
//
// Thread affinity: none (pure functions over the records passed in).
#pragma once

#include <cstdint>

class BufferReader;
struct StockInfo;

namespace quotefield {

// True for every id of the table (those read and not stored included).
bool IsKnownField(uint16_t fieldId);

// A 32-bit volume with a scale in bits 29 and 30 of its magnitude: the low 29 bits times 16 to the power
// of the scale, with the sign of the input.
int64_t DecodeScaledVolume(int32_t value);
// A 32-bit value with a scale in its top two bits: the low 30 bits times 16 to the power of the scale,
// kept to 32 bits.
int32_t DecodeScaled32(uint32_t value);
// Truncations that saturate at the target's limits; NaN gives 0.
int32_t SaturateToInt32(double value);
int64_t SaturateToInt64(double value);

// Reads one value and stores it in `info` (its quote record and extended record; nothing when either is
// missing). False when the value could not be read or the id is outside the table (then nothing is read).
bool ReadQuoteField(BufferReader& reader, uint16_t fieldId, StockInfo* info);
// Fields 41 and 43: five levels of the first depth side, then five of the second, each price and volume.
bool ReadDepthBlock(BufferReader& reader, StockInfo* info);

}  // namespace quotefield
