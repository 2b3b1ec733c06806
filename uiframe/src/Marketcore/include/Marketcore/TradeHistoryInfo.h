// The logged-on account's trade history from the trade-history web service: orders and deals over a date
// range, and per instrument the deals of the last days, by trading day and merged by date. One enciphered
// JSON POST per request on a pool of request objects; the answer's parser fills the stores and the
// subscribers of its function number get an RspInfo.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/Delegate.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/RspInfo.h"

#define MARKETCORE_API __attribute__((visibility("default")))

class ReqHttpToJson;

// What the history takes from the trading protocol and the quote center; an empty function is logged once
// and reads as "not known" (codes unchanged, market -1, names empty).
struct TradeHistoryHooks {
  std::function<std::string(const std::string&)> tradeInstrumentFromQuote;  // GetTradeInstrumentFromQuoteInstrument
  std::function<std::string(const std::string&)> quoteInstrumentFromTrade;  // GetQuoteInstrumentFromTradeInstrument
  // CDerurirContract::SearchContractWithOptionByCode: false when no contract (or an empty one) is found.
  std::function<bool(const std::string& quoteCode, std::string& exchangeId, int& productClass)> findContract;
  // DERURIR::GetTradeMarketFromExchangeID; productClass -1 for the one-argument form; -1 when unknown.
  std::function<int(const std::string& exchangeId, int productClass)> tradeMarketFromExchangeId;
  std::function<std::wstring(int market)> marketNameByMarketId;
  std::function<std::wstring(const std::string&)> convertDceOptionTradeCode2QuoteCode;
  std::function<bool(const MarketCode&)> knownInstrument;  // QuoteCenter::GetStock != null
  std::function<int()> serverDate;                         // QuoteCenter::GetServerDate, yyyymmdd
  std::function<std::string()> headerDeviceId;             // CTradeCoperation::GetDeviceID
};
MARKETCORE_API TradeHistoryHooks& GetTradeHistoryHooks();

struct TradeHistorySettings {
  std::string bodyKey = "Hq8rWx2LmT5vNc7K";
};
MARKETCORE_API TradeHistorySettings& GetTradeHistorySettings();

namespace DERURIR {

struct MARKETCORE_API TradeHistoryDeal {
  std::string instrumentId, exchangeId, direction, offsetFlag, price, volume, tradeDateTime;
  int32_t userForceClose = 0;
  std::string tradeType;
  std::wstring instrumentName, marketName, directionOffsetText, tradeTimeText;
  MarketCode marketCode;
};

struct MARKETCORE_API TradeHistoryEntrust {
  std::string instrumentId, exchangeId, direction, combOffsetFlag, limitPrice, volumeTotalOriginal, orderStatus,
      orderSubmitStatus, orderDateTime, volumeTraded, volumeTotal;
  int32_t userForceClose = 0;
  std::wstring instrumentName, marketName, directionOffsetText, statusText, orderTimeText;
};

struct MARKETCORE_API DailyTradeHistoryInfo {
  std::string tradeDate;
  int32_t detailNum = 0;
  std::vector<TradeHistoryDeal> data;
};

struct MARKETCORE_API TradeInfoMergeDateInfo {
  std::string investorId;
  std::wstring instrumentName;
  std::string instrumentId, exchangeId, tradeDate, tradeType;
  MarketCode marketCode;
};

MARKETCORE_API bool IsTradeHistoryForceCloseOrder(const TradeHistoryDeal& deal);
MARKETCORE_API bool IsTradeHistoryForceCloseOrder(const TradeHistoryEntrust& order);

// Display texts.
MARKETCORE_API std::wstring TradeDirectionText(const std::string& direction);
MARKETCORE_API std::wstring TradeOffsetText(const std::string& offset);
MARKETCORE_API std::wstring TradeOrderStatusText(const std::string& status, const std::string& submitStatus);
MARKETCORE_API std::wstring TradeHistoryTimeText(const std::string& dateTime);

class MARKETCORE_API TradeHistoryInfoInterface {
 public:
  using Document = rapidjson::Document;
  using Parser = vex::delegate<int(const Document&, const RspInfo&)>;
  using Callback = vex::delegate<void(const RspInfo&)>;

  static TradeHistoryInfoInterface* GetInstance();
  static void ReleaseInstance();
  ~TradeHistoryInfoInterface();
  // Not copied: the service owns its request objects.
  TradeHistoryInfoInterface(const TradeHistoryInfoInterface&) = delete;
  TradeHistoryInfoInterface& operator=(const TradeHistoryInfoInterface&) = delete;

  int HistoryEntrust(const std::string& startDate, const std::string& endDate, int pageNo, int pageSize);
  int HistoryDeal(const std::string& startDate, const std::string& endDate, int pageNo, int pageSize);
  int ListSomeDaysTradeInfo(const std::string& startDate, const std::string& endDate, const std::string& instrument,
                            const std::string& queryDayNum);
  int ListSomeDaysTradeInfo(const std::string& instrument);
  int ListTradeInfoByTradingDay(const std::string& startDate, const std::string& endDate,
                                const std::string& instrument);
  int ListTradeInfoByTradingDay(const std::string& tradingDay, const std::string& instrument);
  int ListTradeInfoMergeDate(const std::string& startDate, const std::string& endDate, const std::string& instrument);
  int ListTradeInfoMergeDate(const std::string& instrument);

  void RegistDataReceiveCallback(int funcNo, Callback callback, bool unregister);
  void ResetData();

  const std::vector<TradeHistoryEntrust>& GetTradeHistoryEntrustList() const { return orders_; }
  const std::vector<TradeHistoryDeal>& GetTradeHistoryDealList() const { return deals_; }
  const std::vector<DailyTradeHistoryInfo>& GetDailyTradeHistoryInfoList(const MarketCode& code) const;
  const DailyTradeHistoryInfo& GetTradeHistoryDealListByTradeDay(const MarketCode& code, int day) const;
  const std::vector<TradeInfoMergeDateInfo>& GetTradeHistoryDealInfoList(const MarketCode& code) const;
  static bool IsCloseType(const std::string& offset);

  size_t IdleObjects() const { return idle_.size(); }
  size_t BusyObjects() const { return busy_.size(); }

 private:
  TradeHistoryInfoInterface();
  void InitAllParser();
  bool AddParser(std::map<int, Parser>& parsers, int funcNo, Parser parser);
  ReqHttpToJson* GetHttpObj();
  void ReleaseHttpObj(ReqHttpToJson* object);
  void OnHttpWorkEnd(int requestId);
  int Send(int funcNo, const std::vector<std::pair<const char*, std::string>>& body);
  std::string Instrument(const std::string& quoteCode) const;

  int ParseHistoryEntrust(const Document& doc, const RspInfo& info);
  int ParseHistoryDeal(const Document& doc, const RspInfo& info);
  int ParseListSomeDaysTradeInfo(const Document& doc, const RspInfo& info);
  int ParseListTradeInfoByTradingDay(const Document& doc, const RspInfo& info);
  int ParseListTradeInfoMergeDate(const Document& doc, const RspInfo& info);
  bool ReadDays(const Document& doc, std::vector<DailyTradeHistoryInfo>& days, MarketCode& last);

  std::vector<TradeHistoryEntrust> orders_;
  std::vector<TradeHistoryDeal> deals_;
  std::map<MarketCode, std::vector<DailyTradeHistoryInfo>> daily_;
  std::map<MarketCode, std::map<int, DailyTradeHistoryInfo>> byDay_;
  std::map<MarketCode, std::vector<TradeInfoMergeDateInfo>> merged_;
  std::vector<ReqHttpToJson*> idle_;
  std::vector<ReqHttpToJson*> busy_;
  int32_t counter_ = 0;
  std::map<int, int> pendingFunctions_;
  std::map<int, ReqHttpToJson*> pendingObjects_;
  std::map<int, Parser> parsers_;
  std::map<int, Callback> subscribers_;
};

}  // namespace DERURIR
