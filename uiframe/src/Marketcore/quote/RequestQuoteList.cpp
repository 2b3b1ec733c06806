// The quote-list registry, the stored code lists, and the 8110 list requests.
#include "Marketcore/RequestQuoteList.h"

#include <algorithm>

#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteCenter.h"  // WM_QUOTE_NOTIFY
#include "Marketcore/TradeLog.h"
#include "QuoteListCenter.h"
#include "win/codepage.h"

namespace {

CRequestQuoteList* g_instance = nullptr;

// Lives for the process: references handed out by GetMarketCodeList stay valid across ReleaseInstance.
struct CodeListStore {
  std::map<uint8_t, std::vector<MarketCode>> byMarket;
  std::vector<MarketCode> markets104And246;
  std::vector<MarketCode> otherMarkets;
  std::map<int32_t, std::vector<MarketCode>> plates;
  std::map<int32_t, std::vector<MarketCode>> industryIndex;
  std::map<int32_t, std::vector<MarketCode>> byType;  // 2 to 8, 10, 11
  std::vector<MarketCode> sharedTypes;                // 12 and above
  std::map<MarketType, std::vector<MarketCode>> related;
};
CodeListStore& Store() {
  static CodeListStore* store = new CodeListStore;  // never destroyed: callers may hold references at exit
  return *store;
}

const char* BlockOfType(int type) {
  switch (type) {
    case 4: return "MK0830";
    case 5: return "MK0604";
    case 6: return "MK0603";
    case 7: return "MK0792";
    case 11: return "MK0002";
    default: return nullptr;
  }
}

int BlockServer(const std::string& code) { return code == "MK0791" || code == "MK0830" ? 8 : 5; }

// The server an item's 8110 request goes to, 0 for types that send nothing.
int ServerOfItem(const QuoteListReqItem& item) {
  const int type = item.reqType;
  if (type == 0) return qlc::IsDeruriRerverVariety(item.market) ? 8 : 5;
  if (type == 2 || type == 3) return 8;
  if (const char* block = BlockOfType(type)) return BlockServer(block);
  return 0;
}

void LogItem(std::wstring& line, int32_t container, const QuoteListReqItem& item) {
  line += L" containerID:" + std::to_wstring(container) + L"  market:" + std::to_wstring(item.market) +
          L"  plate:" + std::to_wstring(item.plate) + L"  reqtype:" + std::to_wstring(item.reqType) + L" ";
}

}  // namespace

bool QuoteListReqItemLess::operator()(const QuoteListReqItem& a, const QuoteListReqItem& b) const {
  const int32_t ta = a.reqType, tb = b.reqType;
  if (ta == 0 && tb == 0) return a.market < b.market;
  if (ta >= 2 && tb >= 2) return ta < tb;
  if (ta == 1 && tb == 1) return static_cast<uint32_t>(a.plate) < static_cast<uint32_t>(b.plate);
  return ta < tb;
}

bool ListStreamKey::operator<(const ListStreamKey& o) const {
  if (answerId != o.answerId) return answerId < o.answerId;
  if (kind != o.kind) return kind < o.kind;
  return third < o.third;
}

bool IsReservedListId(int32_t id) {
  switch (id) {
    case 256: case 512: case 768: case 1024: case 1280: case 1536: case 1792: case 2048: case 5120: case 5376:
    case 5632:
      return true;
    default:
      return false;
  }
}

CRequestQuoteList* CRequestQuoteList::GetInstance() {
  if (!g_instance) g_instance = new CRequestQuoteList;
  return g_instance;
}

void CRequestQuoteList::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CRequestQuoteList::~CRequestQuoteList() = default;

// ---- send path

int32_t CRequestQuoteList::NextTag() {
  tagCounter_ = std::max(tagCounter_, 1024) + 1;
  return tagCounter_;
}

bool CRequestQuoteList::Send(const std::vector<uint8_t>& packet, uint16_t packetType, int32_t tag, int serverType) {
  if (packet.size() > 0xFFFF) {
    qlc::NoteOnce("quotelist packet " + std::to_string(packetType) + " too large to send");
    return false;
  }
  const tagSendQuoteRequest2 r{packet.data(), static_cast<uint16_t>(packet.size()), packetType, tag, serverType};
  if (sender_) return sender_(r);
  if (!HqModule::IsInstanced()) return false;
  return HqModule::GetInstance()->RequestQuote(&r);
}

int32_t CRequestQuoteList::Send8110(int serverType, int32_t id, uint8_t push, int32_t constant, uint8_t kind,
                                    const std::vector<uint8_t>& payload, bool* accepted) {
  const int32_t tag = NextTag();
  const bool ok = Send(quotelist::Build8110(qlc::CenterWindow(), id, push, constant, kind, payload), 8110, tag,
                       serverType);
  if (accepted) *accepted = ok;
  if (push == 0) ForgetStreams(id, serverType);
  return tag;
}

// A cancelled request's stream decoders are of no further use; a new request starts from a full list.
void CRequestQuoteList::ForgetStreams(int32_t answerId, int serverType) {
  if (serverType != 8 && serverType != 5) return;
  DecoderTables& t = Tables(serverType);
  for (auto* table : {&t.streams, &t.codeLists}) {
    for (auto it = table->begin(); it != table->end();) {
      it = it->first.answerId == answerId ? table->erase(it) : std::next(it);
    }
  }
}

bool CRequestQuoteList::SendListItem(int32_t requestId, const QuoteListReqItem& item, uint8_t push) {
  const int type = item.reqType;
  const int server = ServerOfItem(item);
  if (server == 0 || !qlc::IsServerLogon(server)) return false;
  bool accepted = false;
  if (type == 0) {
    Send8110(server, requestId, push, 1, 0, quotelist::Payload8110Market(qlc::RequestMarket(item.market)), &accepted);
  } else if (type == 2 || type == 3) {
    std::vector<std::pair<int16_t, int16_t>> pairs;
    for (uint8_t m : quotelist::kFuturesGroup) pairs.emplace_back(m, type == 2 ? 3 : 5);
    Send8110(server, requestId, push, 1, type == 2 ? 10 : 13, quotelist::Payload8110Pairs(pairs), &accepted);
  } else {
    Send8110(server, requestId, push, 1, 2, quotelist::Payload8110Block(BlockOfType(type)), &accepted);
  }
  return accepted;
}

int32_t CRequestQuoteList::SendQuoteListRequest(int32_t requestId, const QuoteListReqItem& item, uint8_t push) {
  SendListItem(requestId, item, push);
  return 1;
}

// ---- registry

int32_t CRequestQuoteList::RequestQuoteList(int32_t container, const QuoteListReqItem& item) {
  std::wstring line = L"quotelist request ";
  LogItem(line, container, item);
  auto copy = std::make_shared<const QuoteListReqItem>(item);
  auto found = listRequests_.find(copy);
  if (found == listRequests_.end()) {
    const int32_t id = std::max(listIdCounter_, 10000);
    listIdCounter_ = id + 1;
    ListRequest& request = listRequests_[copy];
    request.id = id;
    containerItems_[container].insert(copy);
    requestItems_.emplace(id, copy);
    line += L" NewRequestID:" + std::to_wstring(id);
    CTradeLog::GetInstance()->TradeLog(line.c_str());
    request.sent = SendListItem(id, item, 1);
    return 1;
  }
  containerItems_[container].insert(found->first);
  // A list whose subscribe never went out (link down, refused) is asked for again now.
  if (!found->second.sent) found->second.sent = SendListItem(found->second.id, *found->first, 1);
  qlc::PostMsgToWndOrContainer(container, WM_QUOTE_NOTIFY, 8110, 1);
  line += L"add to queue";
  CTradeLog::GetInstance()->TradeLog(line.c_str());
  return 0;
}

int32_t CRequestQuoteList::StopQuoteList(int32_t container, const QuoteListReqItem& item) {
  containerItems_.erase(container);
  std::vector<std::pair<int32_t, ItemPtr>> dropped;
  for (auto it = listRequests_.begin(); it != listRequests_.end();) {
    const bool held = std::any_of(containerItems_.begin(), containerItems_.end(),
                                  [&](const auto& c) { return c.second.count(it->first) != 0; });
    if (held) {
      ++it;
      continue;
    }
    const int32_t id = it->second.id;
    requestItems_.erase(id);
    dropped.emplace_back(id, it->first);
    it = listRequests_.erase(it);
  }
  for (const auto& [id, dropItem] : dropped) {
    SendListItem(id, *dropItem, 0);
    ForgetStreams(id, ServerOfItem(*dropItem));
  }
  if (!dropped.empty()) {
    std::wstring line = L"quotelist stop request  requestID: ";
    for (const auto& d : dropped) line += std::to_wstring(d.first) + L",";
    LogItem(line, container, item);
    CTradeLog::GetInstance()->TradeLog(line.c_str());
  }
  return 0;
}

void CRequestQuoteList::ClearQuoteListQueue() {
  for (const auto& [item, request] : listRequests_) {
    SendListItem(request.id, *item, 0);
    ForgetStreams(request.id, ServerOfItem(*item));
  }
  listRequests_.clear();
  containerItems_.clear();
  requestItems_.clear();
  CTradeLog::GetInstance()->TradeLog(L"quotelist clear all");
}

std::set<int32_t> CRequestQuoteList::FindListContainers(const QuoteListReqItem& item, int32_t answerId) const {
  std::set<int32_t> result;
  if (requestItems_.find(answerId) == requestItems_.end()) return result;
  const auto key = std::make_shared<const QuoteListReqItem>(item);
  for (const auto& [container, items] : containerItems_) {
    if (items.count(key)) result.insert(container);
  }
  if (qlc::DebugLogOpen()) {
    std::wstring line = L"quotelist push find " + std::to_wstring(answerId);
    LogItem(line, 0, item);
    CTradeLog::GetInstance()->TradeLog(line.c_str());
    if (!result.empty()) {
      std::wstring found = L"quotelist push " + std::to_wstring(answerId);
      LogItem(found, 0, item);
      for (int32_t c : result) found += std::to_wstring(c) + L" ";
      CTradeLog::GetInstance()->TradeLog(found.c_str());
    }
  }
  return result;
}

void CRequestQuoteList::ResendAfterLogon(int serverType) {
  if (serverType == 8 || serverType == 5) {
    for (auto& [item, request] : listRequests_) {
      if (ServerOfItem(*item) == serverType) request.sent = SendListItem(request.id, *item, 1);
    }
    return;
  }
  if (serverType != 4) return;
  for (uint16_t type : {720, 724, 793}) {
    std::vector<int32_t> codes = CodeSetUnion(type);
    if (!codes.empty()) SendCodeSet(type, lastCodeSetId_[type], codes);
  }
  if (active721_.id != 0) SendRequest721(active721_.id, 1, active721_.first, active721_.second);
  if (activePlate_.id != 0) SendRequest731(activePlate_.id, 1, 1, activePlate_.plate);
}

// ---- stored code lists

std::vector<MarketCode>& CRequestQuoteList::GetMarketCodeList(QuoteListReqItem item) {
  CodeListStore& s = Store();
  const int type = item.reqType;
  if (type == 0) {
    if (item.market == 104) return s.markets104And246;
    if (qlc::IsHaveCMEMarketRight(item.market)) return s.byMarket[item.market];
    return s.otherMarkets;
  }
  if (type == 1) return s.plates[item.plate];
  if (type == 9) return s.industryIndex[item.plate];
  if (type >= 12) return s.sharedTypes;
  std::vector<MarketCode>& list = s.byType[type];
  if (type == 7) qlc::FilterCMEMarketCodeWhenUnsign(list);
  return list;
}

std::vector<MarketCode>& CRequestQuoteList::GetRelatedMarketCodeList(const MarketType& type) {
  return Store().related[type];
}

// Emptied rather than erased: a reference handed out earlier must stay valid.
void CRequestQuoteList::ClearPlateCodeList(QuoteListReqItem item) {
  if (item.reqType != 1) return;
  auto it = Store().plates.find(item.plate);
  if (it != Store().plates.end()) std::vector<MarketCode>().swap(it->second);
}

void CRequestQuoteList::StoreCombinedMarketList(std::vector<MarketCode>& list, uint16_t market) {
  std::vector<MarketCode>& shared = Store().markets104And246;
  std::vector<MarketCode> merged;
  if (market == 104) {
    merged = list;
    for (const MarketCode& c : shared)
      if (c.market == 246) merged.push_back(c);
  } else {
    for (const MarketCode& c : shared)
      if (c.market == 104) merged.push_back(c);
    merged.insert(merged.end(), list.begin(), list.end());
  }
  shared.swap(merged);
}

// ---- 8110 request family

int32_t CRequestQuoteList::RequestQuote8110(int32_t id, int8_t push, uint8_t market, int32_t) {
  const int server = qlc::IsDeruriRerverVariety(market) ? 8 : 5;
  if (!qlc::IsServerLogon(server)) return 0;
  const uint8_t wireMarket = qlc::RequestMarket(market);
  return Send8110(server, id, static_cast<uint8_t>(push), 1, 0, quotelist::Payload8110Market(wireMarket));
}

int32_t CRequestQuoteList::RequestQuote8110_BanKuai(int32_t id, int8_t push, const std::string& code, int32_t) {
  const int server = BlockServer(code);
  if (!qlc::IsServerLogon(server)) return 0;
  return Send8110(server, id, static_cast<uint8_t>(push), 1, 2, quotelist::Payload8110Block(code));
}

int32_t CRequestQuoteList::RequestQuote8110_Favor(int32_t id, int8_t push, const std::vector<MarketCode>& codes,
                                                  int32_t) {
  std::vector<MarketCode> futures, others;
  for (const MarketCode& c : codes) {
    if (qlc::IsDeruriRerverVariety(c.market)) {
      futures.push_back(c);
    } else if (qlc::IsHaveCMEMarketRight(static_cast<uint8_t>(c.market))) {
      others.emplace_back(qlc::FavorMarket(c.market), c.code);
    }
  }
  uint8_t futuresPush = 0;
  if (!futures.empty()) {
    if (!qlc::IsServerLogon(8)) return 0;
    futuresPush = static_cast<uint8_t>(push);
  }
  Send8110(8, id, futuresPush, 1, 1, quotelist::Payload8110Codes(futures));
  if (others.empty()) return Send8110(5, id, 0, 1, 1, quotelist::Payload8110Codes(others));
  if (!qlc::IsServerLogon(5)) return 0;
  return Send8110(5, id, static_cast<uint8_t>(push), 1, 1, quotelist::Payload8110Codes(others));
}

int32_t CRequestQuoteList::RequestQuote8110_IndustryIndex(int32_t id, int8_t push, int32_t value) {
  if (!qlc::IsServerLogon(8)) return 0;
  return Send8110(8, id, static_cast<uint8_t>(push), value, 15, quotelist::Bytes(16, 0));
}

int32_t CRequestQuoteList::RequestQuote8110_IndustryIndex_Component(int32_t id, int8_t push, const MarketCode& code,
                                                                    int32_t reserved) {
  if (code.code.empty() || code.market != 159) return 0;
  return RequestQuote8110_IndustryIndex_Component(id, push, std::vector<MarketCode>{code}, reserved);
}

int32_t CRequestQuoteList::RequestQuote8110_IndustryIndex_Component(int32_t id, int8_t push,
                                                                    const std::vector<MarketCode>& codes, int32_t) {
  if (codes.empty() || !qlc::IsServerLogon(8)) return 0;
  return Send8110(8, id, static_cast<uint8_t>(push), 1, 15, quotelist::Payload8110Codes(codes));
}

namespace {
std::vector<std::pair<int16_t, int16_t>> MarketPairs(const std::vector<uint8_t>& markets, int32_t value) {
  std::vector<std::pair<int16_t, int16_t>> pairs;
  for (uint8_t m : markets) pairs.emplace_back(m, static_cast<int16_t>(value));
  return pairs;
}
}  // namespace

int32_t CRequestQuoteList::RequestQuote8110_MainContract(int32_t id, int8_t push, const std::vector<uint8_t>& markets,
                                                         int32_t value, int32_t) {
  if (!qlc::IsServerLogon(8)) return 0;
  return Send8110(8, id, static_cast<uint8_t>(push), 1, 10, quotelist::Payload8110Pairs(MarketPairs(markets, value)));
}

int32_t CRequestQuoteList::RequestQuote8110_NightCode(int32_t id, int8_t push, const std::vector<uint8_t>& markets,
                                                      int32_t value, int32_t) {
  if (!qlc::IsServerLogon(8)) return 0;
  return Send8110(8, id, static_cast<uint8_t>(push), 1, 13, quotelist::Payload8110Pairs(MarketPairs(markets, value)));
}

int32_t CRequestQuoteList::RequestQuote8110_RelatedContract(int32_t id, int8_t push,
                                                            const std::vector<MarketType>& types, int32_t) {
  if (!qlc::IsServerLogon(8)) return 0;
  std::vector<std::pair<int16_t, int16_t>> pairs;
  for (const MarketType& t : types) pairs.emplace_back(static_cast<int16_t>(t.market), t.type);
  return Send8110(8, id, static_cast<uint8_t>(push), 1, 4, quotelist::Payload8110Pairs(pairs));
}

int32_t CRequestQuoteList::SendCodeListRequest8110(int32_t server, const std::vector<MarketCode>& codes, int32_t id,
                                                   uint8_t push) {
  return Send8110(server, id, push, 1, 1, quotelist::Payload8110Codes(codes));
}
