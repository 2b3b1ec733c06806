#include "Marketcore/QuoteLink.h"

#include <algorithm>
#include <cstring>

namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void QuoteRequestHeader::WriteTo(uint8_t* packet) const {
  Put32(packet, static_cast<uint32_t>(bodyLength));
  Put16(packet + 4, packetType);
  Put32(packet + 6, window);
  Put32(packet + 10, static_cast<uint32_t>(requestId));
}

QuoteRequestHeader QuoteRequestHeader::ReadFrom(const uint8_t* packet) {
  QuoteRequestHeader h;
  h.bodyLength = static_cast<int32_t>(Get32(packet));
  h.packetType = static_cast<uint16_t>(packet[4] | packet[5] << 8);
  h.window = Get32(packet + 6);
  h.requestId = static_cast<int32_t>(Get32(packet + 10));
  return h;
}

void QuotePacketWriter::U16(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void QuotePacketWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void QuotePacketWriter::Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void QuotePacketWriter::FixedText(const std::string& text, size_t width, size_t maxChars) {
  const size_t n = std::min({text.size(), maxChars, width});
  Bytes(text.data(), n);
  Zeros(width - n);
}

void QuotePacketWriter::CountedText(const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), 0xFFFF);
  U16(static_cast<uint16_t>(n));
  Bytes(text.data(), n);
}

std::vector<uint8_t> QuotePacketWriter::Finish(uint16_t packetType, uint32_t window, int32_t requestId) {
  QuoteRequestHeader h;
  h.bodyLength = static_cast<int32_t>(BodySize());
  h.packetType = packetType;
  h.window = window;
  h.requestId = requestId;
  h.WriteTo(bytes_.data());
  return std::move(bytes_);
}
