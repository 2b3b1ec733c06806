// The common data of single codes: requests 745 and 734 to the domestic link, and the answers 745, 734 and
// push 786, which complete the code's quote record and tell the container whose id the answer carries.
#include <cstring>

#include "Marketcore/CommonDataPackets.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/KnownStock.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/RequestCodeRecord.h"
#include "quote/SubscriptionSend.h"

namespace {

bool HasBody(const QuoteRecvPacket* p) { return p && p->body && p->count != 0; }

void StoreCommonData(const MarketCode& code, const common_data::CommonData745& record) {
  StockInfo* stock = FindKnownStock(code);
  if (!stock) return;
  if (!stock->commonData745) stock->commonData745 = std::make_unique<common_data::CommonData745>();
  *stock->commonData745 = record;
}

}  // namespace

int32_t CRequestCodeRecord::RequestCodeCommonData745(int32_t container, const MarketCode& code, int32_t value,
                                                     signed char flag) {
  const auto packet = common_data::Build745(subscription::CenterWindow(), container, code, value, flag);
  if (packet.empty()) return 0;
  return subscription::Send(packet, 745, 0, QUOTE_SERVER_NEIPAN) ? container : 0;
}

uint16_t CRequestCodeRecord::RequestQuote734(int32_t container, const char* code, uint8_t market) {
  if (!code) return 0;
  const auto id = static_cast<uint16_t>(QuoteCenter::GenReqID());
  const auto packet = common_data::Build734(subscription::CenterWindow(), container, code, market);
  return subscription::Send(packet, 734, id, QUOTE_SERVER_NEIPAN) ? id : 0;
}

bool CRequestCodeRecord::ResolvePacket745(const QuoteRecvPacket* p) {
  if (!HasBody(p)) return false;
  common_data::Answer745 a;
  if (!common_data::Parse745(p->body, p->bodyLength, a)) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  // Without the record the container is still told, so a waiting view stops waiting.
  if (a.hasRecord) StoreCommonData(a.code, a.record);
  subscription::Notify(p->requestId, 745, 0);
  return a.hasRecord;
}

bool CRequestCodeRecord::ResolvePacket786(const QuoteRecvPacket* p) {
  if (!HasBody(p)) return false;
  common_data::Push786 push;
  if (!common_data::Parse786(p->body, p->bodyLength, push)) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  char text[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(static_cast<uint32_t>(push.number), text, kind) == -1) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  StoreCommonData(MarketCode(static_cast<uint8_t>(kind), std::string(text, strnlen(text, sizeof text))), push.record);
  subscription::Notify(p->requestId, 786, 0);
  return true;
}

bool CRequestCodeRecord::ResolvePacket734(const QuoteRecvPacket* p) {
  if (!HasBody(p)) return false;
  common_data::Answer734 a;
  if (!common_data::Parse734(p->body, p->bodyLength, a)) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  // NaN fails these tests too.
  if (!(a.valueA > 0) || !(a.valueB > 0)) return false;
  StockInfo* stock = FindKnownStock(a.code);
  if (!stock) return false;
  if (!stock->extension) stock->extension = std::make_unique<StockExtension>();
  stock->extension->value734A = a.valueA;
  stock->extension->value734B = a.valueB;
  if (common_data::Has734Mark(a)) stock->flag734 = 1;
  subscription::Notify(p->requestId, 734, 0);
  return true;
}
