// The dispatch of every quote answer: by packet type to the request class that owns it, or handled by the
// quote center itself. Runs on the UI thread; the record and its body live only during the call.
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/RequestCodeRecord.h"
#include "dict/LittleEndian.h"
#include "center/CenterInternal.h"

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

    // Tick details.
    case 515:
    case 518:
    case 901:
      CRequestCodeDetail::GetInstance()->ResolvePacket515(&p);
      break;
    case 8115:
      CRequestCodeDetail::GetInstance()->ResolvePacket8115(&p);
      break;
    case 8544:
      CRequestCodeDetail::GetInstance()->ResolvePacket8544(&p);
      break;

    // Quote records and snapshots.
    case 725:
      CRequestCodeRecord::GetInstance()->ResolvePacket725(&p);
      break;
    case 737:
      CRequestCodeRecord::GetInstance()->ResolvePacket737(&p);
      break;
    case 791:
      CRequestCodeRecord::GetInstance()->ResolvePacket791(&p);
      break;
    case 812:
      CRequestCodeRecord::GetInstance()->ResolvePacket812(&p);
      break;
    case 8111:
      CRequestCodeRecord::GetInstance()->ResolvePacket8111(&p);
      break;

    // Level-2 logon: rights answers start the decoders of their link afresh.
    case 8533:
      CRequestFutLevel2::GetInstance()->OnAnswer8533(&p);
      break;
    case 8534:
      if (p.serverType == QUOTE_SERVER_DERURIR || p.serverType == QUOTE_SERVER_DERURIR_LEVEL2)
        CRequestCodeRecord::GetInstance()->ReleaseDecoders(p.serverType);
      CRequestFutLevel2::GetInstance()->OnAnswer8534(&p);
      break;
    case 8535:
      CRequestFutLevel2::GetInstance()->OnAnswer8535(&p);
      break;

    // Answers of the request classes: add their cases here.
    case 1065: CRequestKLineData::GetInstance()->ResolvePacket1065(&p); break;
    case 1072: CRequestKLineData::GetInstance()->ResolvePacket1072(&p); break;
    case 8542: CRequestKLineData::GetInstance()->ResolvePacket8542(&p); break;
    case 8103: CRequestKLineData::GetInstance()->ResolvePacket8103(&p); break;
    case 1061: CRequestKLineData::GetInstance()->ResolvePacket1061(&p); break;

    default:
      break;
  }
  return 0;
}

long QuoteCenter::QuoteRecvErrProc(unsigned, long lParam) {
  const auto* e = reinterpret_cast<const QuoteRecvError*>(static_cast<intptr_t>(lParam));
  if (!e) return 0;
  // Types 1061 and 1115 go to the trend-line error handler of the K-line request class once it exists.
  return 0;
}
