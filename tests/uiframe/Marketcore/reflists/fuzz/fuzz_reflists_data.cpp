// Any bytes as reference-list data: the first byte picks the list filter payload, the market variety
// payload (both the data of answer 8539), the MD5-tagged file image or the downloaded leading-index list;
// the second byte is the count of the payloads.
#include <cstdint>
#include <string>

#include "Marketcore/refdata/LingxianManager.h"
#include "Marketcore/refdata/ListFilterData.h"
#include "Marketcore/refdata/MarketVarietyData.h"
#include "Marketcore/refdata/TaggedDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const int count = data[1];
  switch (data[0] % 4) {
    case 0:
      ListFilterDataMgr::GetInstance()->ParseData(count, rest.data(), static_cast<int>(rest.size()));
      break;
    case 1:
      MarketVarietyData::GetInstance()->ParseData("d", count, rest.data(), static_cast<int>(rest.size()));
      break;
    case 2: {
      int32_t n = 0;
      std::string digest, payload;
      tagged_file::ParseImage(rest, n, digest, payload);
      break;
    }
    default:
      LingxianManager::ParseList(rest);
      break;
  }
  return 0;
}
