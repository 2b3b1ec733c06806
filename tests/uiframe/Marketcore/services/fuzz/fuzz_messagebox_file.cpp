// Any bytes as a notices file: refused, or read into rows that encode back to the same bytes (lengths of 0
// or less read as empty strings and come back as 0, so only files written by the encoder round-trip).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Marketcore/MessageBoxData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MessageBoxInfo info;
  if (!MessageBoxData::Decode(bytes, info)) return 0;
  if (info.items.empty()) std::abort();
  MessageBoxInfo again;
  if (!MessageBoxData::Decode(MessageBoxData::Encode(info), again) || !(again.items == info.items) ||
      again.md5 != info.md5)
    std::abort();
  return 0;
}
