// The dispatch of every quote answer: by packet type to the request class that owns it, or handled by the
// quote center itself. Runs on the UI thread; the record and its body live only during the call.
#include <cstring>
#include <map>
#include <string>

#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/RequestMarketEvent.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/RequestCodeRecord.h"
#include "Marketcore/RequestMine.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/dict/DictLink.h"
#include "dict/LittleEndian.h"
#include "center/CenterInternal.h"
#include "center/KLineSource.h"
#include "win/codepage.h"
#include "win/window.h"

namespace {

// The market-date lists asked for on connect: one-byte market numbers, in this order.
const std::vector<uint8_t> kMdsTradeDateMarkets = {10,  11,  90,  100, 101, 102, 103, 104, 108, 109,
                                                   110, 111, 112, 118, 119, 120, 121, 122, 123, 124,
                                                   130, 131, 132, 133, 134, 139, 246, 251};
const std::vector<uint8_t> kFuturesTradeDateMarkets = {113, 114, 115, 140, 141, 142, 151, 157,
                                                       158, 159, 163, 220, 221, 225, 226};

// The connect answer 8001: the link's decoders start afresh; with a whole answer, its decoder version is
// kept and the market unit and trade dates are asked for.
void OnConnectAnswer(QuoteCenter& center, const QuoteRecvPacket& p) {
  const int kind = p.serverType;
  if (kind == QUOTE_SERVER_DERURIR || kind == QUOTE_SERVER_MDS) {
    CRequestCodeRecord::GetInstance()->ReleaseDecoders(kind);
    CRequestQuoteList* lists = CRequestQuoteList::GetInstance();
    if (kind == QUOTE_SERVER_DERURIR) {
      lists->ClearBlockDecoders();
      lists->ClearStreamDecoders();
      lists->ClearCodeListDecoders();
    } else {
      lists->ClearWpBlockDecoders();
      lists->ClearWpStreamDecoders();
      lists->ClearWpCodeListDecoders();
    }
    // The lists are asked for again on the logon notice that follows (the trade receiving window).
  }
  if (!p.body || p.bodyLength < 38 || p.count == 0) return;
  const auto* at = reinterpret_cast<const unsigned char*>(p.body);
  uint32_t raw = 0;
  std::memcpy(&raw, at + 34, 4);
  const uint32_t inner = ~raw;  // its host-order value, shown most significant byte first
  std::wstring text = L"inner ip " + std::to_wstring(inner >> 24) + L"." + std::to_wstring((inner >> 16) & 0xFF) +
                      L"." + std::to_wstring((inner >> 8) & 0xFF) + L"." + std::to_wstring(inner & 0xFF);
  if (kind == QUOTE_SERVER_DERURIR) text += L"fut ";
  else if (kind == QUOTE_SERVER_DERURIR_LEVEL2) text += L"fut2 ";
  else if (kind == QUOTE_SERVER_MDS) text += L"mds ";
  const uint16_t version = static_cast<uint16_t>(at[3] | at[4] << 8);
  center.SetZdxVersionFromConnect(kind, version);
  text += L" zdx:" + std::to_wstring(version);
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  if (kind == QUOTE_SERVER_MDS) {
    center.RequestQuote8109(QUOTE_SERVER_MDS, win::WideToMultiByte(info->GetBaseInfoMd5(), CP_UTF8).c_str(), 1);
  } else {
    center.RequestQuote8109(QUOTE_SERVER_DERURIR, win::WideToMultiByte(info->GetBaseInfoMd5Fut(), CP_UTF8).c_str(),
                            1);
  }
  CTradeLog::GetInstance()->TradeLog(text.c_str());
  center.RequestGssMarketInfo(static_cast<QUOTE_TRANS_SERVER_TYPE>(kind),
                              kind == QUOTE_SERVER_MDS ? kMdsTradeDateMarkets : kFuturesTradeDateMarkets, 1);
}


// The quote center's own step after a list answer 8110: reserved request ids stand for requesters inside
// the terminal, told by broadcast or by their window.
void OnListAnswer8110(QuoteCenter& center, const QuoteRecvPacket& p, uint8_t full) {
  static const std::map<int32_t, unsigned> kBroadcasts = {{256, 33},  {768, 35},  {1024, 44}, {1280, 45},
                                                          {1536, 46}, {1792, 47}, {4096, 71}, {4352, 72},
                                                          {4608, 73}, {4864, 74}, {5120, 88}};
  const int32_t id = p.requestId;
  if (auto it = kBroadcasts.find(id); it != kBroadcasts.end()) {
    center.PostBroadcastCommand(it->second, full);
    return;
  }
  switch (id) {
    case 512:
    case 513:
      // Positions and funds are revalued by the trade side, which tells its own windows.
      NoteMissingQuoteCenterNeighbour("trade positions (DerurirInterface::UpdatePositionData)");
      center.PostBroadcastCommand(34, full);
      break;
    case 2048:
      NoteMissingQuoteCenterNeighbour("simulated trading (CSimTradeDataMgr)");
      break;
    case 2304:
      NoteMissingQuoteCenterNeighbour("quote assistant dialog (CTradeCoperation::GetQuoteAssistDlg)");
      break;
    case 5376:
    case 5632:
    case 5888: {
      const int kind = id == 5376 ? 0 : id == 5632 ? 1 : 2;
      for (int32_t requester : QuoteCenter::HeatmapRequesters(kind)) {
        if (IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(requester))) || (requester & 0xFF) == 0)
          center.PostMsgToWndOrContainer(requester, WM_QUOTE_NOTIFY, 8110, full);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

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
    case 734:
      CRequestCodeRecord::GetInstance()->ResolvePacket734(&p);
      break;
    case 745:
      CRequestCodeRecord::GetInstance()->ResolvePacket745(&p);
      break;
    case 786:
      CRequestCodeRecord::GetInstance()->ResolvePacket786(&p);
      break;

    // Abnormal-move events.
    case 8536:
      CRequestMarketEvent::GetInstance()->OnAnswer8536(&p);
      break;

    case 8001:
      OnConnectAnswer(*this, p);
      break;

    // Code dictionary.
    case 104:
    case 105:
    case 106:
    case 107:
    case 110:
    case 719:
    case 8132:
      DispatchDictPacket(p);
      break;

    // Level-2 logon: rights answers start the decoders of their link afresh.
    case 8533:
      CRequestFutLevel2::GetInstance()->OnAnswer8533(&p);
      break;
    case 8534:
      if (p.serverType == QUOTE_SERVER_DERURIR || p.serverType == QUOTE_SERVER_DERURIR_LEVEL2) {
        CRequestCodeRecord::GetInstance()->ReleaseDecoders(p.serverType);
        CRequestQuoteList* lists = CRequestQuoteList::GetInstance();
        lists->ClearBlockDecoders();
        lists->ClearStreamDecoders();
        lists->ClearCodeListDecoders();
        lists->ResendAfterLogon(QUOTE_SERVER_DERURIR);
      }
      CRequestFutLevel2::GetInstance()->OnAnswer8534(&p);
      break;
    case 8535:
      CRequestFutLevel2::GetInstance()->OnAnswer8535(&p);
      break;

    // Quote lists and code sets.
    case 8110: {
      uint8_t full = 0;
      CRequestQuoteList::GetInstance()->ResolvePacket8110(&p, &full);
      OnListAnswer8110(*this, p, full);
      break;
    }
    case 718:
      CRequestQuoteList::GetInstance()->ResolvePacket718(&p);
      break;
    case 720:
      CRequestQuoteList::GetInstance()->ResolvePacket720(&p);
      break;
    case 721:
      CRequestQuoteList::GetInstance()->ResolvePacket721(&p);
      break;
    case 723:
    case 731:
      CRequestQuoteList::GetInstance()->ResolvePacket723(&p);
      break;
    case 724:
    case 793:
      CRequestQuoteList::GetInstance()->ResolvePacket724(&p);
      break;
    // Option, field-list and extra-information answers.
    case 8510: {
      uint8_t full = 0;
      CRequestQuoteList::GetInstance()->ResolvePacket8510(&p, &full);
      break;
    }
    case 8543: CRequestQuoteList::GetInstance()->ResolvePacket8543(&p); break;
    case 8539: CRequestQuoteList::GetInstance()->ResolvePacket8539(&p); break;
    case 8545: CRequestQuoteList::GetInstance()->ResolvePacket8545(&p); break;
    case 8546: CRequestQuoteList::GetInstance()->ResolvePacket8546(&p); break;

    // Answers of the request classes: add their cases here.
    case 1065: CRequestKLineData::GetInstance()->ResolvePacket1065(&p); break;
    case 1072: CRequestKLineData::GetInstance()->ResolvePacket1072(&p); break;
    case 8542: CRequestKLineData::GetInstance()->ResolvePacket8542(&p); break;
    case 8103: CRequestKLineData::GetInstance()->ResolvePacket8103(&p); break;
    case 8104: CRequestKLineData::GetInstance()->ResolvePacket8104(&p); break;
    case 1061: CRequestKLineData::GetInstance()->ResolvePacket1061(&p); break;
    case 1046: CRequestKLineData::GetInstance()->ResolvePacket1046(&p); break;
    case 1070: CRequestKLineData::GetInstance()->ResolvePacket1070(&p); break;
    case 1071: CRequestKLineData::GetInstance()->ResolvePacket1071(&p); break;
    case 1170: CRequestKLineData::GetInstance()->ResolvePacket1170(&p); break;
    case 1115: CRequestKLineData::GetInstance()->ResolvePacket1115(&p); break;
    case 1015: CRequestKLineData::GetInstance()->ResolvePacket1015(&p); break;
    case 1027: CRequestKLineData::GetInstance()->ResolvePacket1027(&p); break;
    case 1081: CRequestKLineData::GetInstance()->ResolvePacket1081(&p); break;
    case 5312: CRequestKLineData::GetInstance()->ResolvePacket5312(&p); break;
    case 5315: CRequestKLineData::GetInstance()->ResolvePacket5315(&p); break;
    case 8537: CRequestKLineData::GetInstance()->ResolvePacket8537(&p); break;

    // Info-server data: the news answers are announced to the last requester of their kind (nobody before
    // the first request).
    case 4170:
    case 4180:
    case 4200: {
      if (p.packetType == 4200) CTradeLog::GetInstance()->TradeLog(L"MINE REQ_TYPE_MQ_NEW_V2 4200");
      CRequestMine* requests = CRequestMine::GetInstance();
      int count = 0;
      if (requests->ResolveMQPacket(&p, count) && p.packetType == 4200 && requests->HomeNewsRequester())
        PostMsgToWndOrContainer(requests->HomeNewsRequester(), WM_QUOTE_NOTIFY, 4200, count);
      break;
    }
    case 4190: {
      CTradeLog::GetInstance()->TradeLog(L"MINE REQ_TYPE_MQ_DERURIR 4190");
      CRequestMine* requests = CRequestMine::GetInstance();
      if (requests->ResolveDerurirInfoPacket(&p) && requests->DerurirInfoRequester())
        PostMsgToWndOrContainer(requests->DerurirInfoRequester(), WM_QUOTE_NOTIFY, 4190, 0);
      break;
    }
    case 784: CRequestKLineData::GetInstance()->ResolvePacket784(&p); break;
    case 3020: CRequestKLineData::GetInstance()->ResolvePacket3020(&p); break;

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
