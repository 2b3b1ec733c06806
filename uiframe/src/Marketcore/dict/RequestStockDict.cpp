#include "Marketcore/dict/RequestStockDict.h"

#include <zlib.h>

#include <memory>

#include "Marketcore/ContractAlias.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/dict/FormatString.h"
#include "Marketcore/dict/DictHooks.h"

namespace {

constexpr uint32_t kDictServer = 10;
constexpr uint32_t kInnerServer = 4;
constexpr uint32_t kFuturesServer = 8;

dictpkt::ClientVersion Version() {
  dictpkt::ClientVersion v;
  if (const auto& get = GetDictHooks().getVersion) get(v.part[0], v.part[1], v.part[2], v.part[3]);
  return v;
}

uint32_t Window() {
  const auto& w = GetDictHooks().quoteWindow;
  return w ? w() : 0;
}

bool PassesTradeStockType(const StockDictFileItem& e) {
  if (e.market != 0 && e.market != 1) return true;
  switch (e.type) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 9: case 10: case 13: case 23: case 34: case 80: case 81:
      return true;
    default:
      return false;
  }
}

}  // namespace

CRequestStockDict* CRequestStockDict::GetInstance() {
  static CRequestStockDict* instance = new CRequestStockDict();
  return instance;
}

// The center is looked up on each use: it may have been released and made again since.
CRequestStockDict::CRequestStockDict() { StockDictCenter::GetInstance(); }

uint32_t CRequestStockDict::NewRequestId() {
  if (const auto& next = GetDictHooks().nextRequestId) return next();
  static uint32_t counter = 0;
  if (counter < dictpkt::kRequestIdFloor) counter = dictpkt::kRequestIdFloor;
  ++counter;
  uint32_t id = counter & 0xFFFF;
  // After the counter wraps its low bits pass through the ids that answers are told apart by (1, 3, 5).
  if (id < dictpkt::kRequestIdFloor) {
    counter += dictpkt::kRequestIdFloor - id;
    id = dictpkt::kRequestIdFloor;
  }
  return id;
}

bool CRequestStockDict::Send(std::vector<unsigned char> packet, uint32_t packetType, uint32_t requestId,
                             uint32_t serverType) {
  if (packet.empty()) return false;
  const auto& send = GetDictHooks().requestQuote;
  if (!send) {
    dictlog::MissingOnce("quote link");
    return false;
  }
  QuoteRequestPacket p;
  p.bytes = std::move(packet);
  p.packetType = packetType;
  p.requestId = requestId;
  p.serverType = serverType;
  return send(p);
}

uint32_t CRequestStockDict::RequestQuote101(int32_t requestId) {
  Send(dictpkt::Build101(Version(), Window(), requestId), 101, static_cast<uint32_t>(requestId), kDictServer);
  return static_cast<uint32_t>(requestId);
}

uint32_t CRequestStockDict::RequestQuote102(int32_t, const std::string& token, uint8_t) {
  const uint32_t id = NewRequestId();
  // No storage-device query on this platform: the disk id is 0, as when no drive opens.
  Send(dictpkt::Build102(Version(), 0, token, Window(), static_cast<int32_t>(id)), 102, id, kDictServer);
  return id;
}

uint32_t CRequestStockDict::RequestQuote188(int32_t, const std::string& token, const std::string& user,
                                            const std::string& second, uint8_t) {
  const uint32_t id = NewRequestId();
  // No disk serial on this platform; the screen and the system code come from the frame when it is there.
  const QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  const std::string client = FormatString("%d%s|%d*%d|%d", 0, "", h.screenWidth ? h.screenWidth() : 0,
                                          h.screenHeight ? h.screenHeight() : 0, h.osCode ? h.osCode() : 0);
  Send(dictpkt::Build188(Version(), 0, user, second, client, token, Window(), static_cast<int32_t>(id)), 188, id,
       kDictServer);
  return id;
}

uint32_t CRequestStockDict::RequestQuote104_106(int32_t requestId, const std::vector<MarketDictCheckInfo>& checks,
                                                const std::vector<uint32_t>& fields, uint8_t flag) {
  for (const MarketDictCheckInfo& c : checks)
    dictlog::TradeF(L"StockDict--request--market:%u, seqID:%llu, count:%u, sum:%llu", static_cast<unsigned>(c.market),
                    static_cast<unsigned long long>(c.seqID), c.count, static_cast<unsigned long long>(c.sum));
  Send(dictpkt::BuildCheckRequest(104, flag, checks, fields, Window(), requestId), 104,
       static_cast<uint32_t>(requestId), kDictServer);
  return static_cast<uint32_t>(requestId);
}

uint32_t CRequestStockDict::RequestQuote110(int32_t requestId, const std::vector<MarketDictCheckInfo>& checks,
                                            const std::vector<uint32_t>& fields, uint8_t flag) {
  for (const MarketDictCheckInfo& c : checks)
    dictlog::TradeF(L"StockDict--alias--request--market:%u, seqID:%llu, count:%u, sum:%llu",
                    static_cast<unsigned>(c.market), static_cast<unsigned long long>(c.seqID), c.count,
                    static_cast<unsigned long long>(c.sum));
  Send(dictpkt::BuildCheckRequest(110, flag, checks, fields, Window(), requestId), 110,
       static_cast<uint32_t>(requestId), kDictServer);
  return static_cast<uint32_t>(requestId);
}

uint32_t CRequestStockDict::RequestStoredDict(int32_t requestId, bool clearFlag) {
  std::vector<MarketDictCheckInfo> checks;
  StockDictCenter::GetInstance()->GetStockDictCheckInfo(checks);
  return RequestQuote104_106(requestId, checks, dictpkt::DictFieldIds(), clearFlag ? 0 : 1);
}

uint32_t CRequestStockDict::RequestResetDict(int32_t requestId, bool clearFlag) {
  std::vector<MarketDictCheckInfo> checks;
  StockDictCenter::GetInstance()->GetStockDictCheckInfo(checks);
  for (MarketDictCheckInfo& c : checks) c.seqID = c.count = 0, c.sum = 0;
  return RequestQuote104_106(requestId, checks, dictpkt::DictFieldIds(), clearFlag ? 0 : 1);
}

uint32_t CRequestStockDict::RequestStoredAlias(int32_t requestId, bool clearFlag) {
  std::vector<MarketAliasCheckInfo> aliasChecks;
  if (CContractAlias* alias = CContractAlias::GetInstance()) alias->GetMarketAliasCheckInfo(aliasChecks);
  std::vector<MarketDictCheckInfo> checks;
  for (const MarketAliasCheckInfo& a : aliasChecks) checks.push_back({a.market, a.seqID, a.count, a.sum});
  return RequestQuote110(requestId, checks, dictpkt::AliasFieldIds(), clearFlag ? 0 : 1);
}

uint32_t CRequestStockDict::RequestQuote719(int32_t requestId, const std::vector<dictpkt::Md5Item719>& items) {
  if (items.empty()) return 0;
  const uint32_t id = NewRequestId();
  Send(dictpkt::Build719(items, Window(), requestId), 719, id, kInnerServer);
  return id;
}

bool CRequestStockDict::OnRegisterAnswer(const DictRecvPacket& packet) {
  if (packet.data == nullptr || packet.count == 0 || packet.length != 75) return false;
  RequestStoredAlias(1, false);
  RequestStoredDict(1, false);
  return true;
}

void CRequestStockDict::AnnounceDictionary() {
  std::unique_ptr<std::vector<tagTradeStockName>> names(StockDictCenter::GetInstance()->Convert2OldStockDict());
  if (const auto& update = GetDictHooks().updateStockDict)
    update(*names);
  else
    dictlog::MissingOnce("trade code table");
  if (const auto& shell = GetDictHooks().sendMsgToShell)
    shell(29, 0);
  else
    dictlog::MissingOnce("trade receiving window");
}

bool CRequestStockDict::OnRecv104_106(const DictRecvPacket& packet) {
  if (packet.count == 0) return false;
  dictpkt::DictAnswer answer;
  if (!dictpkt::ParseDictAnswer(packet.data, packet.length, answer)) return false;
  dictlog::TradeF(L"StockDict--resultType:%d, dynamicCount:%d, marketCount:%u", answer.resultType,
                  static_cast<int>(answer.fields.size()), static_cast<unsigned>(answer.blocks.size()));
  bool repeat = false;
  bool changed = false;
  for (const auto& block : answer.blocks) {
    InternalDetails::CStockDictList* list = StockDictCenter::GetInstance()->GetMarketStockDictList(block.market);
    dictlog::TradeF(L"StockDict--market:%u, resultFlag:%d, seqID:%llu, count:%u", static_cast<unsigned>(block.market),
                    block.resultFlag, static_cast<unsigned long long>(block.seqID), block.count);
    if (block.count == 0 && block.resultFlag == 0) continue;
    if (block.resultFlag == 1) {
      if (list) list->DelErrorMarketSeqID(block.seqID);
      repeat = true;
    } else if (block.resultFlag >= 2 && block.resultFlag <= 5) {
      if (list) list->Clear();
    }
    for (const StockDictFileItem& e : block.entries)
      if (PassesTradeStockType(e)) InternalDetails::RefreshQuoteRecord(e);
    dictlog::Trade(L"StockDict--UpdateStockDictItemAndIndex Start");
    StockDictCenter::GetInstance()->UpdateStockDictItemAndIndex(block.seqID, block.market, block.entries);
    dictlog::Trade(L"StockDict--UpdateStockDictItemAndIndex End");
    if (block.count > 0) changed = true;
  }
  if (answer.resultType == 3) {
    RequestStoredDict(3, true);
    RequestStoredDict(packet.requestId, false);
    AnnounceDictionary();
    if (packet.requestId == 5) {
      if (const auto& notify = GetDictHooks().notifySettingsCenter) notify(0);
    }
  } else if (repeat) {
    RequestStoredDict(packet.requestId, false);
  } else if (changed) {
    AnnounceDictionary();
  }
  return true;
}

bool CRequestStockDict::OnRecv105_107(const DictRecvPacket& packet) {
  if (packet.count == 0) return false;
  uint64_t seqID = 0;
  std::vector<StockDictFileItem> entries;
  if (!dictpkt::Parse105_107(packet.data, packet.length, seqID, entries)) return false;
  StockDictCenter::GetInstance()->UpdateStockDictItemAndIndex(seqID, 1, entries);
  return true;
}

bool CRequestStockDict::OnRecv110(const DictRecvPacket& packet) {
  if (packet.count == 0) return false;
  dictpkt::AliasAnswer answer;
  if (!dictpkt::ParseAliasAnswer(packet.data, packet.length, answer)) return false;
  dictlog::TradeF(L"StockDict--Alias resultType:%d, dynamicCount:%d, marketCount:%u", answer.resultType,
                  static_cast<int>(answer.fields.size()), static_cast<unsigned>(answer.blocks.size()));
  CContractAlias* alias = CContractAlias::GetInstance();
  if (!alias) return false;
  bool repeat = false;
  bool changed = false;
  for (const auto& block : answer.blocks) {
    dictlog::TradeF(L"StockDict--Alias market:%u, resultFlag:%d, seqID:%llu, count:%u",
                    static_cast<unsigned>(block.market), block.resultFlag,
                    static_cast<unsigned long long>(block.seqID), block.count);
    if (block.count == 0 && block.resultFlag == 0) continue;
    InternalDetails::CAliasList* list = alias->GetMarketAliasList(block.market);
    if (block.resultFlag == 1) {
      if (list) list->DelErrorMarketSeqID(block.seqID);
      repeat = true;
    } else if (block.resultFlag >= 2 && block.resultFlag <= 5) {
      if (list) list->Reset();
    }
    dictlog::Trade(L"StockDict--Alias UpdateAliasItemAndIndex Start");
    alias->UpdateAliasItemAndIndex(block.seqID, block.market, block.entries);
    dictlog::Trade(L"StockDict--Alias UpdateAliasItemAndIndex End");
    if (block.count > 0) changed = true;
  }
  if (answer.resultType == 3) {
    RequestStoredAlias(3, true);
    RequestStoredAlias(packet.requestId, false);
    if (const auto& shell = GetDictHooks().sendMsgToShell) shell(29, 0);
  } else if (repeat) {
    RequestStoredAlias(packet.requestId, false);
  } else if (changed) {
    AnnounceDictionary();
  }
  return true;
}

bool CRequestStockDict::OnRecv719(const DictRecvPacket& packet) {
  if (packet.count == 0) return false;
  std::vector<dictpkt::Item719> items;
  if (!dictpkt::Parse719(packet.data, packet.length, items)) return false;
  const auto& take = GetDictHooks().on719Item;
  for (const dictpkt::Item719& it : items) {
    if (it.kind != 1 && it.kind != 2 && it.kind != 19) continue;
    if (it.kind == 1) {
      if (take) take(1, it.md5, it.packed.data(), it.packed.size());
      else dictlog::MissingOnce("option data store");
      continue;
    }
    std::vector<unsigned char> out(static_cast<size_t>(it.unpackedLength) + (it.kind == 19 ? 1 : 0), 0);
    uLongf produced = it.unpackedLength;
    const int rc = uncompress(out.data(), &produced, it.packed.data(), static_cast<uLong>(it.packed.size()));
    if (rc != Z_OK && produced != it.unpackedLength) return false;
    if (take) take(it.kind, it.md5, out.data(), produced);
    else dictlog::MissingOnce("market information store");
  }
  return true;
}

bool CRequestStockDict::OnRecv8132(const DictRecvPacket& packet) {
  uint8_t kind = 0;
  std::vector<MarketCode> first, second;
  if (!dictpkt::Parse8132(packet.data, packet.length, kind, first, second)) return false;
  StockDictCenter::GetInstance()->UpdateMainContract(kind, first, second);
  if (kind == 1) {
    const uint32_t id = NewRequestId();
    Send(dictpkt::Build8132(static_cast<int32_t>(id)), 8132, id, kFuturesServer);
  }
  return true;
}
