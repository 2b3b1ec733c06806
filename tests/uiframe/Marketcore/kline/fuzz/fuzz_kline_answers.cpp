// Any bytes as a history K-line answer: the first byte picks 1065 or 1072, the rest is the body. The
// answer carries a foreign request id, so it is parsed and converted in full but nothing is written to disk.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Marketcore/RequestKLineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<char> body(data + 1, data + size);
  QuoteRecvPacket p{};
  p.serverType = 6;
  p.packetType = (data[0] & 1) ? 1072 : 1065;
  p.requestId = 900;
  p.count = 1;
  p.body = body.empty() ? nullptr : body.data();
  p.bodyLength = static_cast<int32_t>(body.size());
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  if (p.packetType == 1065) k->ResolvePacket1065(&p);
  else k->ResolvePacket1072(&p);
  return 0;
}
