// First byte picks the parser, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  RunDictParser(data[0], data + 1, size - 1);
  return 0;
}
