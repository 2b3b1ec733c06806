// The first byte picks the parser; the rest is the received list or the stored file. The JSON files of
// these holders are left out: Debian 12's RapidJSON adds an offset to its still-null parse stack on the
// first push, which clang's pointer-overflow check stops at in any document (see the dict target).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/RefDataHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool hooks = [] {
    GetRefDataHooks().attachOptionDetail = [](const MarketCode&, const OptionDetail&) { return true; };
    GetRefDataHooks().postBroadcastCommand = [](int, int) {};
    return true;
  }();
  (void)hooks;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 2) {
    case 0:  // option list of answer 719
      COptionDataFuture::GetInstance()->Parse_ETF_Data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                       static_cast<int>(bytes.size()));
      COptionDataFuture::ReleaseInstance();
      break;
    case 1: {  // the cache file
      int version = 0;
      std::vector<char> md5, list;
      COptionDataFuture::ParseEtfCache(bytes, version, md5, list);
      break;
    }
  }
  return 0;
}
