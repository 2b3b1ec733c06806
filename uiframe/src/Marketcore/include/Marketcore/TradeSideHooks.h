// What the monitoring upload and the account warnings take from the trade session, the trading protocol,
// the quote center, the server lists and the monitoring subsystem. Those subsystems install their functions
// at start-up; an empty function stands for "not available" (empty text, 0, false).
// Set on the UI thread before the services are used.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

struct TradeLoginInfo {
  std::wstring account;
  std::string brokerId;
  std::wstring serverAddress;
  int32_t serverPort = 0;
};

struct TradeSideHooks {
  // The current futures trade login; false when no account is logged in.
  std::function<bool(TradeLoginInfo&)> currentTradeLogin;
  std::function<std::string()> deviceId;             // the installation id
  std::function<std::string()> token;                // of the current trade login
  std::function<std::string()> tradeSessionId;       // of the current trade login
  std::function<std::string(const std::wstring&)> brokerId;  // "7070" when the account has none
  std::function<std::wstring(bool shortForm)> tradeVersion;
  std::function<std::wstring()> platformName;        // "WINDOWS_10_64" style; empty when unknown
  std::function<time_t()> serverDateTime;            // the quote servers' time
  std::function<int()> userIspType;
  std::function<bool()> tradeServerProbeOpen;        // the trade configuration's probe switch
  std::function<bool()> useTestProbe;                // the developer's test probe setting
  std::function<void(int event, const std::wstring& text)> recordUserEvent;
};

TradeSideHooks& GetTradeSideHooks();

// Settings of the monitoring upload and the account services with their built-in defaults.
struct AccountServiceSettings {
  // Enciphers accounts in the monitoring records and the status requests of the account warnings.
  std::string accountKey = "7305918264730591";
  // Enciphers the event requests of the account warnings.
  std::string eventKey = "Hq8rWx2LmT5vNc7K";
  // Upload keys of the monitoring records; the test key while the test probe is selected.
  std::string uploadKey = "VzApmUploadKey01";
  std::string testUploadKey = "VzApmTestKey0001";
  // Used when the server table has no "probe_host" entry.
  std::wstring probeBase = L"https://apm.vzterminal.cn:9102/api/";
  std::string appId = "cn.vzterminal.futures.pc";
  // Bounds of the monitoring queue and of one upload body.
  size_t maxQueuedRecords = 2000;
  size_t maxRecordsPerUpload = 500;
  size_t maxTextBytes = 1024;
};

AccountServiceSettings& GetAccountServiceSettings();
