// The dispatch of every quote answer: by packet type to the request class that owns it, or handled by the
// quote center itself. Runs on the UI thread; the record and its body live only during the call.
#include "Marketcore/QuoteRequests.h"
#include "dict/LittleEndian.h"
#include "center/CenterInternal.h"
#include "center/KLineSource.h"

long QuoteCenter::QuoteRecvProc(unsigned, long lParam) {
  const auto* p = reinterpret_cast<const QuoteRecvPacket*>(static_cast<intptr_t>(lParam));
  if (!p) return 0;
  return Dispatch(*p);
}

void QuoteCenter::OnServerTime(const QuoteRecvPacket& p) {
  if (!p.body || p.bodyLength < 8) return;
  const auto* at = reinterpret_cast<const unsigned char*>(p.body);
  const int32_t date = le::Get<int32_t>(at);
  const int32_t time = le::Get<int32_t>(at);
  SetServerDataTime(date, time);
}

long QuoteCenter::Dispatch(const QuoteRecvPacket& p) {
  switch (p.packetType) {
    // Server clock and market information.
    case 8002:
      OnServerTime(p);
      break;
    case 8108:
      CRequestMarketPeriod::GetInstance()->OnAnswer8108(&p);
      break;
    case 8109:
      CRequestMarketPeriod::GetInstance()->OnAnswer8109(&p);
      break;
    case 8130:
      CRequestMarketPeriod::GetInstance()->OnAnswer8130(&p);
      break;

    // Answers of the request classes: add their cases here.

    default:
      break;
  }
  return 0;
}

long QuoteCenter::QuoteRecvErrProc(unsigned, long lParam) {
  const auto* e = reinterpret_cast<const QuoteRecvError*>(static_cast<intptr_t>(lParam));
  if (e && (e->packetType == 1061 || e->packetType == 1115)) center::KLines().trendError(*e);
  return 0;
}
