// Any bytes as an assist-line or cross-period answer: the first byte picks 1081, 5312, 5315 or 8537, the
// rest is the body.
#include <cstdint>
#include <vector>

#include "Marketcore/RequestKLineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<char> body(data + 1, data + size);
  static const uint16_t kTypes[] = {1081, 5312, 5315, 8537};
  QuoteRecvPacket p{};
  p.packetType = kTypes[data[0] % 4];
  p.serverType = p.packetType == 1081 ? 6 : p.packetType == 8537 ? 8 : 13;
  p.requestId = 1100;
  p.count = 1;
  p.body = body.empty() ? nullptr : body.data();
  p.bodyLength = static_cast<int32_t>(body.size());
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  switch (p.packetType) {
    case 1081: k->ResolvePacket1081(&p); break;
    case 5312: k->ResolvePacket5312(&p); break;
    case 5315: k->ResolvePacket5315(&p); break;
    default: k->ResolvePacket8537(&p); break;
  }
  // Keep memory bounded across runs.
  static int runs = 0;
  if (++runs % 1000 == 0) CRequestKLineData::ResetForTest();
  return 0;
}
