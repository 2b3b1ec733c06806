// Installs the quote center into the hook tables of the libraries that call it (quote module, market
// rules, reference data, code dictionary, K-line cache), so they reach it once it exists.
#include <cstring>

#include "Marketcore/KLineData.h"
#include "Marketcore/ListRequests.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/RequestCodeRecord.h"
#include "Marketcore/RequestMine.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/UniqueIdCodes.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "center/CenterInternal.h"
#include "center/DataListInternal.h"

namespace center {

namespace {

QuoteCenter* C() { return QuoteCenter::GetInstance(); }

// The record of a code when the center holds one; never creates it.
StockInfo* HeldRecord(const MarketCode& code) {
  QuoteDataList* list = C()->FindMarketList(code.market);
  if (!list || code.code.empty()) return nullptr;
  return list->GetStockInfo(list->FindStockIndex(code.code));
}

void InstallOtherHooks() {
  MarketRuleNeighbours& rules = GetMarketRuleNeighbours();
  rules.serverDate = [] { return static_cast<uint32_t>(C()->GetServerDate()); };
  rules.serverDateTime = [] {
    int date = 0, time = 0;
    C()->GetServerDateTime(date, time);
    return static_cast<uint64_t>(date) * 1000000ull + static_cast<uint64_t>(time);
  };
  rules.hasQuoteRecord = [](const MarketCode& code) { return C()->GetStock(code) != nullptr; };
  rules.tradePeriods = [](const MarketCode& code, std::vector<MarketPeriod>& out) {
    MarketPeriodInfo info;
    if (!MarketInfoV2::GetInstance()->GetMarketPeriod(info, code)) return false;
    out = info.periods;
    return true;
  };
  GetMarketRecordNeighbours().quoteRecord = [](const MarketCode& code) -> const StockInfo* {
    return C()->GetStock(code);
  };

  RefDataHooks& ref = GetRefDataHooks();
  ref.getStock = [](const MarketCode& code) -> std::optional<RefStock> {
    const StockInfo* s = C()->GetStock(code);
    if (!s || s->dictState != 0) return std::nullopt;  // only instruments the dictionary knows
    RefStock r;
    r.code = code;
    r.type = s->kind;
    r.name = datalist::FieldText(s->name, sizeof s->name);
    r.status = s->dictValue;
    return r;
  };
  ref.serverDateTime = [](int& date, int& time) {
    if (!C()->IsTimeUdated()) return false;
    C()->GetServerDateTime(date, time);
    return true;
  };

  DictHooks& dict = GetDictHooks();
  dict.updateQuoteRecord = [](const MarketCode& code, const DictQuoteRecordUpdate& u) {
    StockInfo* s = C()->GetStock(code);
    if (!s) return false;
    if (u.name) datalist::CopyText(s->name, sizeof s->name, u.name, sizeof s->name - 1);
    if (u.pinyin) datalist::CopyText(s->pinyin, sizeof s->pinyin, u.pinyin, sizeof s->pinyin - 1);
    if (u.setTypeFlag) {
      s->kind = u.type;
      s->subType = static_cast<int8_t>(u.flag);
    }
    if (u.setStatus) s->dictValue = u.status;
    return true;
  };
  dict.plateRecordOf = [](const MarketCode& code) -> unsigned char* {
    StockInfo* s = C()->GetStock(code);
    if (!s) return nullptr;
    if (!s->plate) s->plate = std::make_unique<std::array<uint8_t, 22>>();
    return s->plate->data();
  };
  dict.financialRecordOf = [](const MarketCode& code) -> unsigned char* {
    StockInfo* s = C()->GetStock(code);
    if (!s) return nullptr;
    if (!s->financial) s->financial = std::make_unique<std::array<uint8_t, 349>>();
    return s->financial->data();
  };
  dict.stockTypeOf = [](const MarketCode& code) {
    const StockInfo* s = HeldRecord(code);
    return s ? static_cast<int>(s->kind) : -1;
  };
  dict.serverDate = [] { return C()->IsTimeUdated() ? C()->GetServerDate() : 0; };
  dict.quoteWindow = [] { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(C()->GetHWnd())); };

  GetKLineCacheNeighbours().marketUnitPrecision = [](const MarketCode& code, uint8_t& precision) {
    MarketUnitItem item;
    if (!MarketInfoV2::GetInstance()->GetMarketInfo(item, code)) return false;
    precision = static_cast<uint8_t>(item.float_base);
    return true;
  };
  GetMarketcoreHooks().serverYear = [] { return C()->GetServerDate() / 10000; };

  // Quote-list request 8546 and the unique id texts of instruments.
  GetMarketcoreHooks().requestQuote8546 = [](char op, int key, int kind, const std::vector<std::string>& codes,
                                             const std::vector<uint16_t>& ids, int reserved) {
    return C()->RequestQuote8546(op, key, static_cast<uint8_t>(kind), codes, ids, reserved);
  };
  ListRequestHooks& lists = GetListRequestHooks();
  lists.requestQuote8546Codes = [](char op, int key, int kind, const std::vector<MarketCode>& codes,
                                   const std::vector<uint16_t>& ids, int reserved) {
    return C()->RequestQuote8546(op, key, static_cast<uint8_t>(kind), codes, ids, reserved);
  };
  lists.convertMarketCode2UniqueID = [](const MarketCode& code) { return ConvertMarketCode2UniqueID(code); };
  GetMarketRecordNeighbours().marketCodeFromUniqueId = [](const std::string& text, MarketCode& out) {
    out = GetMarketCodeFromUniqueID(text);
    return !out.code.empty();
  };
}

void UninstallOtherHooks() {
  MarketRuleNeighbours& rules = GetMarketRuleNeighbours();
  rules.serverDate = nullptr;
  rules.serverDateTime = nullptr;
  rules.hasQuoteRecord = nullptr;
  rules.tradePeriods = nullptr;
  GetMarketRecordNeighbours().quoteRecord = nullptr;
  RefDataHooks& ref = GetRefDataHooks();
  ref.getStock = nullptr;
  ref.serverDateTime = nullptr;
  DictHooks& dict = GetDictHooks();
  dict.updateQuoteRecord = nullptr;
  dict.plateRecordOf = nullptr;
  dict.financialRecordOf = nullptr;
  dict.stockTypeOf = nullptr;
  dict.serverDate = nullptr;
  dict.quoteWindow = nullptr;
  GetKLineCacheNeighbours().marketUnitPrecision = nullptr;
  GetMarketcoreHooks().serverYear = nullptr;
  GetMarketcoreHooks().requestQuote8546 = nullptr;
  GetListRequestHooks() = {};
  GetMarketRecordNeighbours().marketCodeFromUniqueId = nullptr;
}

}  // namespace

void InstallQuoteCenterHooks() {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  h.quoteCenterWindow = [] { return QuoteCenter::GetInstance()->GetHWnd(); };
  h.genReqID = [] { return QuoteCenter::GenReqID(); };
  h.quoteRecvProc = [](const QuoteRecvPacket& p) { QuoteCenter::GetInstance()->Dispatch(p); };
  h.setZdxVersion = [](int type, uint16_t version) {
    QuoteCenter::GetInstance()->SetZdxVersionFromServerInfo(type, version);
  };
  h.resetKLineData = [](int type) {
    QuoteCenter::GetInstance()->ResetKLineData(static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
  };
  h.refreshCodeRecordWhenQuoteConnected = [](int type) {
    QuoteCenter::GetInstance()->RefreshCodeRecordWhenQuoteConnnected(type);
  };
  h.forceRequestAllSnapShot = [] { QuoteCenter::GetInstance()->ForceRequestAllSnapShot(); };
  h.resetCodeDetail = [](int type) {
    QuoteCenter::GetInstance()->ResetCodeDetail(static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
  };
  h.setTradeDayChange = [](int type) {
    QuoteCenter::GetInstance()->SetTradeDayChange(static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
  };
  InstallOtherHooks();
  InstallKLineRequestHooks();
  // The quote module's answers reach the market information, which is made on their first use.
  InstallMarketInfoHooks();
}

void UninstallQuoteCenterHooks() {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  h.quoteCenterWindow = nullptr;
  h.genReqID = nullptr;
  h.quoteRecvProc = nullptr;
  h.setZdxVersion = nullptr;
  h.resetKLineData = nullptr;
  h.refreshCodeRecordWhenQuoteConnected = nullptr;
  h.forceRequestAllSnapShot = nullptr;
  h.resetCodeDetail = nullptr;
  h.setTradeDayChange = nullptr;
  UninstallOtherHooks();
}

}  // namespace center

void InstallQuoteCenterStartup() {
  TradeStartupHooks& t = GetTradeStartupHooks();
  if (!t.createQuoteCenter)
    t.createQuoteCenter = [] { return QuoteCenter::GetInstance() != nullptr; };
  if (!t.createMarketInfo)
    t.createMarketInfo = [] { return MarketInfoV2::GetInstance() != nullptr; };
  t.releaseOthers.push_back([] { QuoteCenter::ReleaseInstance(); });
}

namespace center {

void ReleaseRequestClasses() {
  CRequestMarketPeriod::ReleaseInstance();
  CRequestCodeDetailNew::ReleaseInstance();
  CRequestCodeRecord::ReleaseInstance();
  CRequestQuoteList::ReleaseInstance();
  CRequestMine::ReleaseInstance();
}

}  // namespace center
