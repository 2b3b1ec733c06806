// What the web services and tables of this library take from other subsystems (trade session, server
// lists, passport users, quote center, code dictionary, preferences). Those subsystems install their
// functions here at start-up; an empty function stands for "not available" and each user falls back
// as its failure handling says. Set on the UI thread before the services are used.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "netfetch/ProxyInfo.h"

struct MarketCode;

struct PassportUserInfo {
  std::wstring uid;
  std::wstring name;
  std::wstring ctoken;
  std::wstring utoken;
  bool guest = true;
};

struct MarketcoreHooks {
  // Trade server manager: the quote-side proxy settings; false when there are none.
  std::function<bool(TRANS_PROXY_INFO&)> getQuoteProxy;
  // Address of the maker's HTTP server of a type (GetTradeServerAddr).
  std::function<std::wstring(int type)> getTradeServerAddr;
  // Address of entry `index` of HTTP service type `type`; empty when missing.
  std::function<std::wstring(int type, int index)> getHttpServerByIdx;
  // The common header block of the maker's HTTP services, CR LF separated lines.
  std::function<std::wstring()> getHttpCommonHeader;
  // The last logged-on passport user; false when none.
  std::function<bool(PassportUserInfo&)> getLastPassportUser;
  // The account of the current trade session; empty when none.
  std::function<std::wstring()> getTradeAccount;

  // Owners of the other parts of the configuration bundle: their version texts and their parsers.
  std::function<std::string()> relatedStockMd5;
  std::function<std::string()> overseasMarketMd5;
  std::function<std::string()> riskLevelConfigMd5;
  std::function<std::string()> riskLevelResultConfigMd5;
  std::function<std::string()> tradeNoticeMd5;
  std::function<std::string()> waipanCodeMd5;
  std::function<void(const rapidjson::Value&)> parseRelatedStocks;
  std::function<void(const rapidjson::Value&)> parseOverseasMarket;
  std::function<void(const rapidjson::Value&)> parseRiskLevelConfig;
  std::function<void(const rapidjson::Value&)> parseRiskLevelResult;
  std::function<void(const rapidjson::Value&)> parseWaipanCode;
  std::function<void(const rapidjson::Value&)> parseTradeNotice;

  // Switches the instrument dictionary (CTradeCoperation::SwitchToDict).
  std::function<void(bool useNewDict)> switchToDict;
  // Preferences: the agreement sign state of a user.
  std::function<void(const std::string& uid, bool signedState)> setCMEMarketSignInfo;
  std::function<void(int command, int argument)> postBroadcastCommand;
  std::function<void(int serverType)> reconnectQuoteServer;

  // Quote center: the current year of the server time; the market and product type of an instrument
  // (false when the instrument is unknown).
  std::function<int()> serverYear;
  std::function<bool(const MarketCode& code, int& market, int& type)> instrumentMarketType;
  // Quote center: quote-list request 8546 with a list kind and its code texts; the request id or 0.
  std::function<int(char operation, int requestKey, int listKind, const std::vector<std::string>& codes,
                    const std::vector<uint16_t>& fieldIds, int reserved)>
      requestQuote8546;
  // Code dictionary: the supported markets, in its order.
  std::function<std::vector<uint16_t>()> allSupportMarkets;
};

MarketcoreHooks& GetMarketcoreHooks();

// Settings of the web services with their built-in defaults.
struct WebServiceSettings {
  // The 16-character key under which the trade account is enciphered for the "tradeId" header.
  std::string tradeIdKey = "VzTerminalTrdKey";
  // Used when the server table has no agreement service address.
  std::wstring agreementAddress = L"https://agreement.vzterminal.cn";
  // Used when the server table has no address of the leading-index list service (type 64).
  std::wstring leadingIndexBase = L"http://download.vzterminal.cn/skeleton";
};

WebServiceSettings& GetWebServiceSettings();

// The trade log of the services: one line to the logger of that name. Tokens and passwords are never
// handed here.
void WriteServiceLog(const wchar_t* logName, const std::wstring& text, int level);
