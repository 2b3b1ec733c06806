// Any bytes as a K-line answer: the first byte picks 1065, 1072, 8103, 8542 or 1061, the rest is the body. History
// answers carry a foreign request id, so they are parsed and converted in full but nothing is written to
// disk; the pushes decode through the futures link's multi-field decoder and merge into the caches.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Marketcore/RequestKLineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<char> body(data + 1, data + size);
  QuoteRecvPacket p{};
  p.serverType = 6;
  static const uint16_t kTypes[] = {1065, 1072, 8103, 8542, 1061};
  p.packetType = kTypes[data[0] % 5];
  p.serverType = p.packetType > 8000 ? 8 : 6;
  p.requestId = 900;
  p.count = 1;
  p.body = body.empty() ? nullptr : body.data();
  p.bodyLength = static_cast<int32_t>(body.size());
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  switch (p.packetType) {
    case 1065: k->ResolvePacket1065(&p); break;
    case 1072: k->ResolvePacket1072(&p); break;
    case 8103: k->ResolvePacket8103(&p); break;
    case 1061: k->ResolvePacket1061(&p); break;
    default: k->ResolvePacket8542(&p); break;
  }
  // Keep memory bounded across runs.
  static int runs = 0;
  if (++runs % 1000 == 0) CRequestKLineData::ResetForTest();
  return 0;
}
