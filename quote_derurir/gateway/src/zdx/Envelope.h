#pragma once
// List message envelope: pack flag, optional LZMA stage (internal).
#include <cstdint>
#include <vector>

#include "OutputBuffer.h"
#include "PackBuffer.h"

namespace domestic_derurir {

bool LzmaAppend(multicommon::OutputBuffer& out, const uint8_t* bytes, uint32_t n);
// Throws CZdxException; the result never exceeds `cap` bytes.
bool LzmaExpand(std::vector<uint8_t>& out, const uint8_t* bytes, uint32_t n, uint32_t cap);
// Appends a list body as a list message (LZMA above 2048 bytes).
bool StorePacked(multicommon::OutputBuffer& body, multicommon::OutputBuffer& out);
// Opens a list message: `body` points into the message, or into `scratch`
// when it was LZMA-packed. False when there is none.
bool OpenListMessage(const char* data, int32_t len, std::vector<uint8_t>& scratch, const uint8_t*& body,
                     uint32_t& size);

} // namespace domestic_derurir
