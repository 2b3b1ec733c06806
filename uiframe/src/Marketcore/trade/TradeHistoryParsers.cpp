// The trade history's records: the five answer parsers, the display texts and the instrument conversion of
// the per-instrument lists.
#include <cstdlib>

#include "Marketcore/JsonReaders.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeHistoryInfo.h"

namespace DERURIR {

namespace {

std::string Narrow(const rapidjson::Value& obj, const char* key) {
  std::string out;
  if (obj.IsObject()) JsonGetString(out, obj, key, true);
  return out;
}
std::wstring WideText(const rapidjson::Value& obj, const char* key) {
  std::wstring out;
  if (obj.IsObject()) JsonGetWString(out, obj, key);
  return out;
}
int Number(const rapidjson::Value& obj, const char* key) {
  int out = 0;
  if (obj.IsObject()) JsonGetInt(out, obj, key);
  return out;
}

int TradeMarket(const std::string& exchangeId, int productClass) {
  const TradeHistoryHooks& h = GetTradeHistoryHooks();
  if (!h.tradeMarketFromExchangeId) {
    NoteMissingNeighbour("futures trading protocol (GetTradeMarketFromExchangeID)");
    return -1;
  }
  return h.tradeMarketFromExchangeId(exchangeId, productClass);
}

// An unknown exchange (-1) becomes 255.
uint16_t AsMarketByte(int market) { return static_cast<uint8_t>(market); }

std::wstring MarketName(const MarketCode& code) {
  const TradeHistoryHooks& h = GetTradeHistoryHooks();
  if (!h.knownInstrument || !h.knownInstrument(code) || !h.marketNameByMarketId) return {};
  return h.marketNameByMarketId(code.market);
}

// The per-instrument lists key their records by the quote-side code and market.
MarketCode ConvertInstrument(std::string& instrumentId, const std::string& exchangeId) {
  const TradeHistoryHooks& h = GetTradeHistoryHooks();
  const std::string quote = h.quoteInstrumentFromTrade ? h.quoteInstrumentFromTrade(instrumentId) : instrumentId;
  std::string contractExchange;
  int productClass = 0;
  int market;
  if (h.findContract && h.findContract(quote, contractExchange, productClass)) {
    market = TradeMarket(contractExchange, productClass);
    if (market == 140 && h.convertDceOptionTradeCode2QuoteCode)
      instrumentId = WideToGbk(h.convertDceOptionTradeCode2QuoteCode(instrumentId).c_str());
  } else {
    if (!h.findContract) NoteMissingNeighbour("futures contract table (CDerurirContract::SearchContractWithOptionByCode)");
    market = TradeMarket(exchangeId, -1);
  }
  return MarketCode(AsMarketByte(market), instrumentId);
}

TradeHistoryDeal ReadDeal(const rapidjson::Value& v) {
  TradeHistoryDeal d;
  d.instrumentId = Narrow(v, "instrumentId");
  d.exchangeId = Narrow(v, "exchangeId");
  d.direction = Narrow(v, "direction");
  d.offsetFlag = Narrow(v, "offsetFlag");
  d.price = Narrow(v, "price");
  d.volume = Narrow(v, "volume");
  d.tradeDateTime = Narrow(v, "tradeDateTime");
  d.userForceClose = Number(v, "userForceClose");
  d.instrumentName = WideText(v, "instrumentName");
  return d;
}

void DeriveDeal(TradeHistoryDeal& d) {
  d.marketName = MarketName(d.marketCode);
  d.directionOffsetText = TradeDirectionText(d.direction) + TradeOffsetText(d.offsetFlag);
  d.tradeTimeText = TradeHistoryTimeText(d.tradeDateTime);
}

}  // namespace

bool IsTradeHistoryForceCloseOrder(const TradeHistoryDeal& deal) { return deal.userForceClose == 1; }
bool IsTradeHistoryForceCloseOrder(const TradeHistoryEntrust& order) { return order.userForceClose == 1; }

std::wstring TradeDirectionText(const std::string& d) {
  if (d == "0") return L"买入";
  if (d == "1") return L"卖出";
  return {};
}

std::wstring TradeOffsetText(const std::string& o) {
  static const wchar_t* const kTexts[] = {L"开仓", L"平仓", L"强平", L"平今", L"平昨", L"强平", L"本地强平"};
  if (o.size() == 1 && o[0] >= '0' && o[0] <= '6') return kTexts[o[0] - '0'];
  return {};
}

std::wstring TradeOrderStatusText(const std::string& s, const std::string& submit) {
  if (s == "0") return L"全成";
  if (s == "1" || s == "2") return L"部分成交";
  if (s == "3" || s == "4") return L"未成交";
  if (s == "5") return submit == "4" ? L"废单" : L"撤单";
  if (s == "a") return L"未知";
  if (s == "b") return L"未触发";
  if (s == "c") return L"已触发";
  return {};
}

std::wstring TradeHistoryTimeText(const std::string& dateTime) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t space = dateTime.find(' ', start);
    std::string piece = dateTime.substr(start, space == std::string::npos ? std::string::npos : space - start);
    const size_t a = piece.find_first_not_of(" \t\r\n"), b = piece.find_last_not_of(" \t\r\n");
    pieces.push_back(a == std::string::npos ? std::string() : piece.substr(a, b - a + 1));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  if (pieces.size() != 2) return GbkToWString(dateTime.c_str());
  const long v = std::strtol(pieces[0].c_str(), nullptr, 10);
  wchar_t date[32];
  std::swprintf(date, 32, L"%d-%02d-%02d", static_cast<int>(v / 10000), static_cast<int>(v % 10000 / 100),
                static_cast<int>(v % 100));
  return std::wstring(date) + L" " + GbkToWString(pieces[1].c_str());
}

bool TradeHistoryInfoInterface::IsCloseType(const std::string& o) {
  return o.size() == 1 && o[0] >= '1' && o[0] <= '6';
}

int TradeHistoryInfoInterface::ParseHistoryEntrust(const Document& doc, const RspInfo&) {
  orders_.clear();
  auto result = doc.FindMember("result");
  if (result == doc.MemberEnd() || !result->value.IsArray()) return 0;
  for (const rapidjson::Value& v : result->value.GetArray()) {
    TradeHistoryEntrust o;
    o.instrumentId = Narrow(v, "instrumentId");
    o.exchangeId = Narrow(v, "exchangeId");
    o.direction = Narrow(v, "direction");
    o.combOffsetFlag = Narrow(v, "combOffsetFlag");
    o.limitPrice = Narrow(v, "limitPrice");
    o.volumeTotalOriginal = Narrow(v, "volumeTotalOriginal");
    o.orderStatus = Narrow(v, "orderStatus");
    o.orderSubmitStatus = Narrow(v, "orderSubmitStatus");
    o.orderDateTime = Narrow(v, "orderDateTime");
    o.volumeTraded = Narrow(v, "volumeTraded");
    o.volumeTotal = Narrow(v, "volumeTotal");
    o.userForceClose = Number(v, "userForceClose");
    o.instrumentName = WideText(v, "instrumentName");
    o.marketName = MarketName(MarketCode(AsMarketByte(TradeMarket(o.exchangeId, -1)), o.instrumentId));
    o.directionOffsetText = TradeDirectionText(o.direction) + TradeOffsetText(o.combOffsetFlag);
    o.statusText = TradeOrderStatusText(o.orderStatus, o.orderSubmitStatus);
    o.orderTimeText = TradeHistoryTimeText(o.orderDateTime);
    orders_.push_back(std::move(o));
  }
  return 1;
}

int TradeHistoryInfoInterface::ParseHistoryDeal(const Document& doc, const RspInfo&) {
  deals_.clear();
  auto result = doc.FindMember("result");
  if (result == doc.MemberEnd() || !result->value.IsArray()) return 0;
  for (const rapidjson::Value& v : result->value.GetArray()) {
    TradeHistoryDeal d = ReadDeal(v);
    d.marketCode = MarketCode(AsMarketByte(TradeMarket(d.exchangeId, -1)), d.instrumentId);
    DeriveDeal(d);
    deals_.push_back(std::move(d));
  }
  return 1;
}

bool TradeHistoryInfoInterface::ReadDays(const Document& doc, std::vector<DailyTradeHistoryInfo>& days,
                                         MarketCode& last) {
  auto result = doc.FindMember("result");
  if (result == doc.MemberEnd() || !result->value.IsArray()) return false;
  for (const rapidjson::Value& day : result->value.GetArray()) {
    DailyTradeHistoryInfo info;
    info.tradeDate = Narrow(day, "tradeDate");
    info.detailNum = Number(day, "detailNum");
    if (!day.IsObject()) return false;
    auto data = day.FindMember("data");
    if (data == day.MemberEnd() || !data->value.IsArray()) return false;
    for (const rapidjson::Value& v : data->value.GetArray()) {
      TradeHistoryDeal d = ReadDeal(v);
      d.marketCode = ConvertInstrument(d.instrumentId, d.exchangeId);
      DeriveDeal(d);
      if (d.offsetFlag == "0")
        d.tradeType = d.direction == "0" ? "1" : "2";
      else
        d.tradeType = d.direction == "0" ? "4" : "3";
      last = d.marketCode;
      info.data.push_back(std::move(d));
    }
    days.push_back(std::move(info));
  }
  return true;
}

int TradeHistoryInfoInterface::ParseListSomeDaysTradeInfo(const Document& doc, const RspInfo&) {
  std::vector<DailyTradeHistoryInfo> days;
  MarketCode last;
  if (!ReadDays(doc, days, last)) return 0;
  if (!last.code.empty()) daily_[last] = std::move(days);
  return 1;
}

int TradeHistoryInfoInterface::ParseListTradeInfoByTradingDay(const Document& doc, const RspInfo&) {
  std::vector<DailyTradeHistoryInfo> days;
  MarketCode last;
  if (!ReadDays(doc, days, last)) return 0;
  std::map<int, DailyTradeHistoryInfo> byDay;
  for (DailyTradeHistoryInfo& d : days) {
    const int key = std::atoi(d.tradeDate.c_str());
    if (key != 0) byDay[key] = std::move(d);
  }
  if (!last.code.empty()) byDay_[last] = std::move(byDay);
  return 1;
}

int TradeHistoryInfoInterface::ParseListTradeInfoMergeDate(const Document& doc, const RspInfo&) {
  auto result = doc.FindMember("result");
  if (result == doc.MemberEnd() || !result->value.IsArray()) return 0;
  std::vector<TradeInfoMergeDateInfo> list;
  MarketCode last;
  for (const rapidjson::Value& v : result->value.GetArray()) {
    TradeInfoMergeDateInfo m;
    m.investorId = Narrow(v, "investroId");
    m.instrumentName = WideText(v, "instrumentName");
    m.instrumentId = Narrow(v, "instrumentId");
    m.exchangeId = Narrow(v, "exchangeId");
    m.tradeDate = Narrow(v, "tradeDate");
    m.tradeType = Narrow(v, "tradeType");
    m.marketCode = ConvertInstrument(m.instrumentId, m.exchangeId);
    last = m.marketCode;
    list.push_back(std::move(m));
  }
  if (!last.code.empty()) merged_[last] = std::move(list);
  return 1;
}

}  // namespace DERURIR
