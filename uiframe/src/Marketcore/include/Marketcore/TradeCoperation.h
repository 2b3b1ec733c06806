// The trade side's process-wide operation object. Creating it for the first time starts the data side of
// Marketcore in a fixed order: the hidden receive-data window, the paced query window, the quote center,
// the code dictionary, the variety types, the trade code table, the formula manager and the market
// information. Steps whose owners are later subsystems run through TradeStartupHooks; a missing owner is
// logged once and the start-up goes on, as its only failure of its own is a missing receive-data window.
//
// Thread affinity: UI thread only. The mutex guards only the trade code table.
#pragma once

#include "GlobalContext.h"  // ContextClientType
#include "Marketcore/dict/DictTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <set>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/refdata/QuoteVarietyData.h"

#include "Marketcore/TradeAnswers.h"
#include "MarketcoreObjects.h"
#include "win/types.h"

class TradeRecDataWindow;
struct StockInfo;

// The start-up and release steps owned by later subsystems.
struct TradeStartupHooks {
  std::function<bool()> createPacedQueryWindow;    // CMessageControlWnd
  std::function<bool()> createQuoteCenter;         // QuoteCenter::GetInstance
  std::function<bool()> createStockDictCenter;     // CContractAlias and StockDictCenter
  std::function<bool()> readDerurirTypesData;      // DERURIR::QuoteVarietyData::ReadDerurirTypesData(true)
  std::function<bool()> buildTradeCodeTable;       // StockDictCenter::Convert2OldStockDict + UpdateStockDict
  std::function<bool()> createListFilterData;      // ListFilterDataMgr
  std::function<bool()> createFormulaManager;      // FormulaManager
  std::function<bool()> createMarketInfo;          // MarketInfoV2
  std::function<bool()> createColorStyle;          // ColorStyle
  // Later singletons to release, in start-up order, after those of this library's own.
  std::vector<std::function<void()>> releaseOthers;
};
TradeStartupHooks& GetTradeStartupHooks();

class __attribute__((visibility("default"))) CTradeCoperationImpl final : public CTradeCoperation {
 public:
  static CTradeCoperationImpl* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();
  // The object if it exists, without starting it (safe while its start-up runs).
  static CTradeCoperationImpl* Existing();
  void Release() override { ReleaseInstance(); }

  static int CheckStaticPointSafe();
  static int ResetAllHwnd();
  static void SetInitDLLNeeded(bool v);
  static void SetUseInCTP(bool v);
  static void SetUseInCTPSim(bool v);
  static bool IsUseInCTP();
  static bool IsUseInCTPSim();
  static bool IsInitialized();

  HWND GetTradeRecDataHwnd() const;
  // Message 1124 with `command` as wParam to the hidden receiving window: sent when `send`, else posted.
  // Command 17 tells that a quote link of server type `value` logged on, 21 that it logged off.
  int SendMsgToShell(int command, long value, bool send);
  static std::wstring GetConfigPath();
  float GetDpiScale() const { return dpiScale_; }

  HWND GetPCQuickDlgHwnd() const { return quickDlg_; }
  void SetPCQuickDlgHwnd(HWND w) { quickDlg_ = w; }
  HWND GetSimulateTradeHwnd() const { return simulateTrade_; }
  void SetSimulateTradeHwnd(HWND w) { simulateTrade_ = w; }
  HWND GetOfflineDLgHwnd() const { return offlineDlg_; }
  HWND GetWebChartDlgHwnd() const { return webChartDlg_; }
  void SetFundLogonDlgHwnd(HWND w) { fundLogonDlg_ = w; }
  HWND GetQuoteAssistDlg() const { return quoteAssistDlg_; }
  void SetQuoteAssistDlgHwnd(HWND w) { quoteAssistDlg_ = w; }
  HWND GetQuoteAbnormalDlg() const { return quoteAbnormalDlg_; }
  void SetQuoteAbnormalDlgHwnd(HWND w) { quoteAbnormalDlg_ = w; }
  void SetLightingStyle(bool v) { lightingStyle_ = v; }
  bool LightingStyle() const { return lightingStyle_; }

  std::mutex& TradeCodeMutex() { return tradeCodeMutex_; }

  // The change columns' base price: 0 previous settlement, 1 previous close, 2 today's open.
  int GetPricePercentMode();
  void SavePricePercentMode(int mode);
  double GetPercentBasePrice(const StockInfo* info);
  CString GetPriceChangeTitle(bool plain) const;
  CString GetPricePercentTitle(bool plain) const;
  CString GetPricePercentModelTitle(bool plain) const;
  static CString GetVersion();
  static CString GetInnerVersion();
  static void GetTradeVersion(CString& out, bool shortForm);
  static void GetVerion(int& major, int& minor, int& patch, int& build);
  static CString GetDeviceID();
  static CString GetCurrWorkingDir();
  // Pop-up window sizes by dialog name (stored at 100 % scale in the common configuration file).
  void InitPopWndSize();
  void UpdatePopWndSize(const CString& name, int width, int height);
  void UpdateToFile();
  void SavePopWndSize(const CString& name, int width, int height);
  bool GetPopWndSize(const CString& name, int& width, int& height) const;
  void SetDpiScale(float scale) { dpiScale_ = scale; }

  // The first-run guidance mark: false the first time (and then sets it).
  static bool IsSkinGuidancedShowed();

  // Gateway answers and the callbacks per function number (UI thread).
  void RegistDataReceiveCallback(int funcNo, TradeAnswerDelegate callback, bool unregister) {
    answers_.RegistDataReceiveCallback(funcNo, std::move(callback), unregister);
  }
  void UnRegistDataReceiveCallback(int funcNo, TradeAnswerDelegate callback) {
    answers_.UnRegistDataReceiveCallback(funcNo, std::move(callback));
  }
  void OnTradeRequestResponse(const tagTradeRequestResponse* response) { answers_.OnTradeRequestResponse(response); }
  int PushRequestMsg(int tag, RequestBase* request) { return answers_.PushRequestMsg(tag, request); }
  void ClearSendingTradeMessage() { answers_.ClearSendingTradeMessage(); }

  // The trade code table: the dictionary's tradable contracts by market and code. Any thread.
  int UpdateStockDict(const std::vector<tagTradeStockName>& list);
  void ClearAllDict();
  tagTradeStockName FindStockByCodeAndMarket(const std::string& code, unsigned short market);
  int GetStockByMarket(std::vector<tagTradeStockName>& out, unsigned short market);
  int GetStockListByMarketType(std::vector<MarketCode>& out, const MarketCode& contract);
  int GetStockListByMarketType(std::vector<MarketCode>& out, const MarketType& type);
  MarketCode GetNearStockByMarket(const MarketCode& contract, uint8_t market, bool towardsLower);
  void SwitchToDict(bool useNew);
  void ReloadStockDict();

  // The main-contract registry (UI thread): the server's main, sub-main, main-continuous and
  // sub-main-continuous contracts, with a cache per market type. The sets passed in receive the old ones.
  void UpdateMainContract(std::set<MarketCode>& mains, std::set<MarketCode>& subMains);
  void UpdateMainContract(const std::vector<MarketCode>& mains, const std::vector<MarketCode>& subMains);
  void UpdateMainContinuousContract(std::set<MarketCode>& mains, std::set<MarketCode>& subMains);
  void UpdateMainContinuousContract(const std::vector<MarketCode>& mains, const std::vector<MarketCode>& subMains);
  MarketCode GetMainContract(const MarketType& type);
  MarketCode GetSubMainContract(const MarketType& type);
  MarketCode GeMainContinuousContract(const MarketType& type);
  void GetMainContractList(std::vector<MarketCode>& out) const;
  bool IsMainContract(const MarketCode& code) const { return mains_[0].count(code) != 0; }
  bool IsSubMainContract(const MarketCode& code) const { return mains_[1].count(code) != 0; }
  bool IsMainContinuousContract(const MarketCode& code) const { return mains_[2].count(code) != 0; }
  bool ConvertMainContinuousToMainContract(MarketCode& out, const MarketCode& in);

  ~CTradeCoperationImpl();

 private:
  CTradeCoperationImpl();
  bool InitDLL();
  bool InitDlg();
  static int WriteLog(const wchar_t* logger, const std::wstring& text);

  std::unique_ptr<TradeRecDataWindow> recData_;
  HWND quickDlg_ = nullptr;
  HWND simulateTrade_ = nullptr;
  HWND offlineDlg_ = nullptr;
  HWND webChartDlg_ = nullptr;
  HWND fundLogonDlg_ = nullptr;
  HWND quoteAssistDlg_ = nullptr;
  HWND quoteAbnormalDlg_ = nullptr;
  float dpiScale_ = 1.0f;
  int priceChangeBaseMode_ = -1;
  bool lightingStyle_ = false;
  TradeAnswerRegistry answers_;
  std::mutex tradeCodeMutex_;
  std::map<uint16_t, std::map<std::string, tagTradeStockName>> tradeCodes_;  // under tradeCodeMutex_
  // Main, sub-main, main-continuous, sub-main-continuous: the sets and their caches per market type.
  void UpdateMarked(std::set<MarketCode>& incoming, int role);
  MarketCode FindInRole(const MarketType& type, int role);
  std::map<std::wstring, std::pair<int, int>> popSizes_;
  std::map<std::wstring, std::pair<int, int>> pendingPopSizes_;
  std::set<MarketCode> mains_[4];
  std::map<MarketType, MarketCode> mainCache_[4];
};

// Whether `type` is a security type the trade code table keeps for markets 0 and 1.
bool IsKeptSecurityType(int type);
