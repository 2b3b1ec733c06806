// First byte picks the parser, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/dict/DictHooks.h"

#include "FuzzParsers.h"

// The plate merge writes its working copy: keep it in a private folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz_dict_XXXXXX";
  if (char* dir = mkdtemp(pattern)) {
    const std::wstring root(dir, dir + std::strlen(dir));
    GetDictFolders() = DictFolders{root, root};
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  RunDictParser(data[0], data + 1, size - 1);
  return 0;
}
