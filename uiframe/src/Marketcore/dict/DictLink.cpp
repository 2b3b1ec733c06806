#include "Marketcore/dict/DictLink.h"

#include <memory>

#include "Marketcore/ContractAlias.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/RequestStockDict.h"

namespace {

DictRecvPacket ToDict(const QuoteRecvPacket& p) {
  DictRecvPacket d;
  d.packetType = p.packetType;
  d.requestId = p.requestId;
  d.count = p.count;
  d.data = reinterpret_cast<const unsigned char*>(p.body);
  d.length = p.body && p.bodyLength > 0 ? static_cast<size_t>(p.bodyLength) : 0;
  return d;
}

}  // namespace

bool DispatchDictPacket(const QuoteRecvPacket& p) {
  CRequestStockDict* dict = CRequestStockDict::GetInstance();
  const DictRecvPacket d = ToDict(p);
  switch (p.packetType) {
    case 104: case 106: dict->OnRecv104_106(d); return true;
    case 105: case 107: dict->OnRecv105_107(d); return true;
    case 110: dict->OnRecv110(d); return true;
    case 719: dict->OnRecv719(d); return true;
    case 8132: dict->OnRecv8132(d); return true;
    default: return false;
  }
}

void InstallDictionaryLink() {
  DictHooks& d = GetDictHooks();
  d.requestQuote = [](const QuoteRequestPacket& p) {
    if (!HqModule::IsInstanced()) {
      dictlog::MissingOnce("quote module");
      return false;
    }
    tagSendQuoteRequest2 r{p.bytes.data(), static_cast<uint16_t>(p.bytes.size()), static_cast<int32_t>(p.packetType),
                           static_cast<int32_t>(p.requestId), static_cast<int32_t>(p.serverType)};
    return HqModule::GetInstance()->RequestQuote(&r);
  };
  d.nextRequestId = [] {
    if (!HqModule::IsInstanced()) return CRequestStockDict::NewRequestId();
    // The shared counter wraps through the low ids that tell the dictionary's own requests apart.
    uint32_t id = HqModule::GetInstance()->GenerateRequestID();
    while (id < 1024) id = HqModule::GetInstance()->GenerateRequestID();
    return id;
  };
  // The trade cooperation's start-up: the dictionary built from the market files, then the trade code table.
  TradeStartupHooks& t = GetTradeStartupHooks();
  if (!t.createStockDictCenter)
    t.createStockDictCenter = [] {
      CContractAlias::GetInstance();
      StockDictCenter::GetInstance();
      return true;
    };
  if (!t.buildTradeCodeTable)
    t.buildTradeCodeTable = [] {
      std::unique_ptr<std::vector<tagTradeStockName>> names(StockDictCenter::GetInstance()->Convert2OldStockDict());
      dictlog::TradeF(L"StockDict-- NewStick updateNum: %u", static_cast<unsigned>(names->size()));
      if (const auto& update = GetDictHooks().updateStockDict)
        update(*names);
      else
        dictlog::MissingOnce("trade code table");
      return true;
    };
  MarketcoreHooks& m = GetMarketcoreHooks();
  if (!m.allSupportMarkets)
    m.allSupportMarkets = [] {
      const auto& all = GetAllSupportMarket();
      return std::vector<uint16_t>(all.begin(), all.end());
    };
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  if (!d.quoteWindow && h.quoteCenterWindow)
    d.quoteWindow = [] {
      const auto& w = GetQuoteNeighbourHooks().quoteCenterWindow;
      return w ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(w())) : 0u;
    };
  if (!d.sendMsgToShell && h.sendMsgToShell)
    d.sendMsgToShell = [](int command, intptr_t value) {
      if (const auto& shell = GetQuoteNeighbourHooks().sendMsgToShell) shell(command, static_cast<int>(value));
    };
  h.stockDictRegister = [](long, const std::string& token, const std::string& user, const std::string& password) {
    CRequestStockDict::GetInstance()->RequestQuote188(0, token, user, password, 0);
  };
  h.stockDictRecv = [](const QuoteRecvPacket& p) { CRequestStockDict::GetInstance()->OnRegisterAnswer(ToDict(p)); };
  auto previous = h.quoteRecvProc;
  h.quoteRecvProc = [previous](const QuoteRecvPacket& p) {
    if (!DispatchDictPacket(p) && previous) previous(p);
  };
}
