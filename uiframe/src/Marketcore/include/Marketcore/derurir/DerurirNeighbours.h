// What the futures trading protocol takes from its neighbours: the trade session (the account's session
// record and the hand-over of a request), the quote center, the preferences, the monitoring code and the
// UI thread. Each owner installs its functions when it starts; an empty function stands for "not there
// yet": the caller logs that once and takes its failure path. Set on the UI thread before use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirRecords.h"

namespace DERURIR {

// The part of the trade session's account record the protocol reads and writes.
struct DerurirUser {
  void* session = nullptr;  // the trade session's own record, passed back to it unchanged
  std::wstring account;
  std::string brokerId;
  std::wstring password;
  bool autoRelogon = false;
  int frontId = 0, sessionId = 0, maxOrderRef = 0;
};

struct DerurirHooks {
  // TradeModule::User: the session record of `account`, or of the current account for null.
  std::function<bool(const wchar_t* account, DerurirUser& out)> findUser;
  // TradeModule::SendTradeRequest: nonzero when handed to the transport.
  std::function<int(const DerurirUser& user, uintptr_t window, const std::string& bytes, uint16_t funcNo,
                    int requestId, int kind)>
      sendTradeRequest;
  // CTradeCoperation::PushRequestMsg: queues a paced query and takes it over; 0 when not queued. When empty
  // the trade cooperation object, if it exists, is asked.
  std::function<int(int owner, RequestBase* record)> pushRequestMsg;
  // The account of a session record carried by a received packet.
  std::function<std::wstring(const TradeUserInfo* session)> sessionAccount;
  std::function<bool()> anyUserOnLine;  // TradeModule::IsUserOnLine(null)
  std::function<std::string()> pcInfo;  // TradeModule::GetPCInfo
  std::function<std::wstring(bool shortForm)> tradeVersion;  // CTradeCoperation::GetTradeVersion
  std::function<std::wstring()> deviceId;                    // CTradeCoperation::GetDeviceID
  std::function<std::wstring()> platformName;                // MONITOR_PC::PlatFormCheck
  std::function<std::wstring()> installId;                   // MONITOR_PC::GetInstallID (empty: none)
  std::function<bool()> convertDceOptionCode;  // CTradeServerManager::IsNeedConvertDCEOptionCode (on when empty)
  std::function<bool()> debugLogOpen;          // DebugDetails::GetDebugLogOpen
  std::function<bool()> tradeProbeOpen;        // both trade-probe switches
  std::function<void(const std::wstring& text, int result, const std::wstring& account)> recordBusinessTcp;
  // Message 1300 with this LPARAM to the quick-trade dialog and the firm-trade page (live windows only).
  std::function<void(int lparam)> postFundRefreshGuidance;
  // Runs `step` on the UI thread (posted); the chase delay hands its expiry over this way.
  std::function<void(std::function<void()> step)> postToUiThread;
  // CTP_GetSystemInfo and the machine information (first physical active adapter's MAC, IPv4 address).
  std::function<void(char* buffer, int& length)> systemInfo;
  std::function<bool(std::string& mac, std::string& ip)> machineInfo;
  std::function<void()> resetConditionData;  // DERURIR::ConditionInterface::ResetData
  // TradeCom::PostMsgToWndOrContainer: a message to a window or an element container.
  std::function<void(uintptr_t target, unsigned message, uintptr_t wParam, intptr_t lParam)> postToTarget;

  // Quote center.
  std::function<bool(const MarketCode&, QuoteData& out)> quote;
  std::function<bool(const MarketCode&, int& decimals)> stockDecimals;
  std::function<unsigned(long tag, char kind, const std::vector<MarketCode>& codes, int flag)> requestQuote8110;
  std::function<unsigned(long tag, char kind, const std::vector<MarketCode>& codes)> requestQuote720;
  std::function<int()> serverTime;  // HHMMSS
  std::function<bool(const MarketCode&, std::vector<int>& periodStartsHhmm)> marketPeriods;
  std::function<int(const MarketCode&)> stockMarket;  // the StockInfo's market, -1 when not held

  // Preferences of an account (narrow account id).
  std::function<bool(const std::string&, int& time, int& priceMode, int& stopCount)> autoTracing;
  std::function<bool(const std::string&, int& buyTicks, int& sellTicks, const tagDerurirContractItem&)> cjMinUnit;
  std::function<bool(const std::string&, int& kind)> cjBasePrice;
  std::function<bool(const std::string&, int& volume, const tagDerurirContractItem&)> defaultOrderNum;
  std::function<bool(const std::string&, bool option, int& type)> tradeOrderPrice;
  std::function<bool(const std::string&, unsigned& type)> tradedClearDataType;
  std::function<bool(const std::string&, int& flag)> orderConfirm;
};

DerurirHooks& GetDerurirHooks();
// Logs once per process that `what` is not there.
void NoteMissingDerurirNeighbour(const char* what);

// The current account's session record (TradeModule::User with a null account).
bool CurrentUser(DerurirUser& out);
bool FindUser(const wchar_t* account, DerurirUser& out);
bool ConvertDceOptionCode();

}  // namespace DERURIR
