// What the reference-data tables take from the quote center and the trade side, which are built
// elsewhere. Each owner installs its functions at start-up on the UI thread; an empty function means the
// piece is not there: the caller logs that once (NoteMissingRefData) and gives its failure answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

struct OptionDetail;

// The fields of the quote center's instrument record that these tables read.
struct RefStock {
  MarketCode code;
  int16_t type = 0;   // the instrument's variety type within its market
  std::string name;   // code page 936
  int32_t status = 0;  // trading status: 1 listed and trading
};

struct RefDataHooks {
  // Quote center: the dictionary entry of an instrument (QuoteCenter::GetStock); nullopt without one.
  std::function<std::optional<RefStock>(const MarketCode&)> getStock;
  // Quote center: the server date (yyyymmdd) and time (hhmmss); false while unknown.
  std::function<bool(int& date, int& time)> serverDateTime;
  // Quote center: the market predicates (futures markets, futures option markets).
  std::function<bool(int market)> isFutureVariety;
  std::function<bool(int market)> isDerurirOptionMarket;
  // Trade side: main-continuous codes and the contracts of a code's market type.
  std::function<bool(const MarketCode&)> isCodeMainContinuous;
  std::function<MarketCode(const MarketCode&)> convertCode2MainContinuous;
  std::function<void(std::vector<MarketCode>& out, const MarketCode& code)> getStockListByMarketType;
  // Trade server lists: whether the exchange index is offered for a market
  // (CTradeServerManager::IsExchangeIndexSupport).
  std::function<bool(int market)> isExchangeIndexSupport;
  // Market information: a market's variety items (MarketVarietyData::GetVarietyList) as (variety number,
  // display name in code page 936), in stored order.
  std::function<std::vector<std::pair<uint16_t, std::string>>(uint16_t market)> marketVarietyList;
  // Quote center: the entry of an option (created when missing) takes over the option detail; false when
  // there is no entry.
  std::function<bool(const MarketCode& option, const OptionDetail& detail)> attachOptionDetail;
  // Trade side: posts a broadcast command to every view (TradeCom::PostBroadcastCommand).
  std::function<void(int command, int argument)> postBroadcastCommand;
  // Trade side: a message to a window or element container (TradeCom::PostMsgToWndOrContainer); the
  // variety code of an option contract, empty when the contract is unknown
  // (CDerurirContract::SearchOptionContractByCode).
  std::function<void(long target, unsigned message)> postMsgToWndOrContainer;
  std::function<std::wstring(const std::wstring& contractCode)> optionContractVariety;
  // Navigation and layout: the page style shown now (StyleManager::GetCurrentStyleNodeName); the frame's
  // command invocation (TradeCom::InvokeCommand).
  std::function<std::wstring()> currentStyleNodeName;
  std::function<void(const std::wstring& command)> invokeCommand;
};

RefDataHooks& GetRefDataHooks();

// The quote center's entry of an instrument through the hook; nullopt (and one log line) without the hook.
std::optional<RefStock> RefStockOf(const MarketCode& code);

// Logs "<what> is not available" to the "RefData" logger once per process for each missing piece.
void NoteMissingRefData(const char* what);
