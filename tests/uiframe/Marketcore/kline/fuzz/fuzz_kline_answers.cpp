// Any bytes as a K-line answer: the first byte picks the packet, the rest is the body. History answers
// carry a foreign request id, so they are parsed and converted in full but nothing is written to disk;
// the pushes decode through the futures link's multi-field decoder, or the overseas link's older one, and
// merge into the caches; the
// domestic, continued-history and assist answers go through their bounded readers into the caches.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Marketcore/RequestKLineData.h"
#include "quote/SubscriptionSend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<char> body(data + 1, data + size);
  QuoteRecvPacket p{};
  static const uint16_t kTypes[] = {1065, 1072, 8103, 8542, 1061, 1046, 1027, 1115, 1015, 1170, 1071, 1070,
                                    1081, 5312, 5315, 8537, 784, 3020, 8104};
  constexpr size_t kKinds = sizeof kTypes / sizeof kTypes[0];
  p.packetType = kTypes[data[0] % kKinds];
  p.serverType = p.packetType == 784 || p.packetType == 3020 ? 4 : p.packetType == 8537 ? 6 : p.packetType > 8000 ? 8 : 6;
  // The next bit sends the bar pushes down the overseas link (8104 only comes that way).
  if (p.packetType == 8104 || ((p.packetType == 8103 || p.packetType == 8542) && (data[0] / kKinds / 2) % 2))
    p.serverType = 5;
  // The upper bits of the first byte choose between a chart's id and a day-slot id (id * 256 + day).
  p.requestId = (data[0] / kKinds) % 2 ? 900 * 256 + 2 : 900;
  p.count = 1;
  p.body = body.empty() ? nullptr : body.data();
  p.bodyLength = static_cast<int32_t>(body.size());
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  static const bool spied = [] {
    subscription::SetSendSpy([](const std::vector<uint8_t>&, int, int, int) { return true; });
    return true;
  }();
  (void)spied;
  // A month-statistics answer is read only for an id that was asked.
  if (p.packetType == 1070) p.requestId = k->SendRequest1070(0, CodePeriod(113, 7, "rb2405"));
  switch (p.packetType) {
    case 1065: k->ResolvePacket1065(&p); break;
    case 1072: k->ResolvePacket1072(&p); break;
    case 8103: k->ResolvePacket8103(&p); break;
    case 1061: k->ResolvePacket1061(&p); break;
    case 1046: k->ResolvePacket1046(&p); break;
    case 1027: k->ResolvePacket1027(&p); break;
    case 1115: k->ResolvePacket1115(&p); break;
    case 1015: k->ResolvePacket1015(&p); break;
    case 1170: k->ResolvePacket1170(&p); break;
    case 1071: k->ResolvePacket1071(&p); break;
    case 1070: k->ResolvePacket1070(&p); break;
    case 1081: k->ResolvePacket1081(&p); break;
    case 5312: k->ResolvePacket5312(&p); break;
    case 5315: k->ResolvePacket5315(&p); break;
    case 8537: k->ResolvePacket8537(&p); break;
    case 784: k->ResolvePacket784(&p); break;
    case 3020: k->ResolvePacket3020(&p); break;
    case 8104: k->ResolvePacket8104(&p); break;
    default: k->ResolvePacket8542(&p); break;
  }
  // Keep memory bounded across runs.
  static int runs = 0;
  if (++runs % 1000 == 0) CRequestKLineData::ResetForTest();
  return 0;
}
