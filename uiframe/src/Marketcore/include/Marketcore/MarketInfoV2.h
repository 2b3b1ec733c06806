// The process-wide market reference data: the market units (float_base, share_board_lot, decimal of every
// market and variety, one XML document per quote server type), the trading periods (server tables, the
// stock-market period text, built-in periods), the trade date of each market and the last quote time of
// each code; and the stock-code classification rules.
//
// Thread affinity: updates on the UI thread (the quote dispatch and start-up); lookups from any thread.
// One mutex guards the two unit tables and the two server period tables, and is never held while another
// lock is taken. The stock-market period table, the trade dates and the code times are UI-thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/MarketPeriod.h"

class CMarkup;
struct StockInfo;

struct MarketUnitItem {
  std::wstring key;
  int32_t reserved = -1;
  int32_t float_base = 2;
  int32_t share_board_lot = 100;
  int32_t decimal = 2;
};

struct MarketPeriodInfo {
  std::wstring key;
  int32_t market = -1;
  int32_t totalMinutes = 0;
  std::vector<MarketPeriod> periods;
  bool operator==(const MarketPeriodInfo&) const = default;
};

struct MarketCodeDateTime {
  int32_t tradeDate = 0;  // yyyymmdd
  int32_t date = 0;       // yyyymmdd
  int32_t time = 0;       // hhmmss
};

class MarketInfoV2 {
 public:
  using UnitTable = std::map<int32_t, std::map<std::wstring, MarketUnitItem>>;
  using PeriodTable = std::map<int32_t, std::map<std::wstring, MarketPeriodInfo>>;
  using HsPeriodTable = std::map<int32_t, std::map<int32_t, MarketPeriodInfo>>;

  static MarketInfoV2* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();
  ~MarketInfoV2();

  // ---- market units ----
  bool LoadMarketUnit(int serverType, CMarkup& document);
  bool SaveMarketUnit(int serverType, const char* text, unsigned long length, const char* md5);
  int GetMarketInfo(MarketUnitItem& item, int market, const std::wstring& key);
  int GetMarketInfo(MarketUnitItem& item, const MarketCode& code);
  static int GetMarketInfoNp(MarketUnitItem& item, int market, const std::wstring& key);
  const std::wstring& GetBaseInfoMd5() const { return baseInfoMd5_; }
  const std::wstring& GetBaseInfoMd5Fut() const { return baseInfoMd5Fut_; }
  static std::wstring MakeConfigFilePath(const std::wstring& subFolder, const std::wstring& fileName,
                                         bool useExeFolder);
  // Changes every time a unit table is replaced (never 0), across instances.
  static uint32_t UnitGeneration();
  // The user copy (false) or installation copy (true) of a server type's unit file; empty for other types.
  static std::wstring MarketUnitFilePath(int serverType, bool installation);

  // ---- server period tables and trade dates ----
  int ClearPeriodInfo(uint8_t market);
  int UpdatePeriodInfo(int market, const std::wstring& key, const std::vector<MarketPeriod>& periods);
  void SetMarketTradeDate(uint16_t market, uint32_t date);
  uint32_t GetMarketTradeDate(uint16_t market) const;

  // ---- stock-market period text ----
  int SaveHSMarketPeriod(const char* text, unsigned long length, const char* md5);
  std::string GetHSMarketPeriodFileMd5() const;
  static std::wstring GetHSMarketPeriodFilePath(bool useExeFolder);
  bool DoLoadHSMarketPeriod(const std::wstring& path);
  void AnalysisHsPeriod(const std::wstring& text);
  static std::map<std::wstring, std::vector<std::wstring>> GetMarketPeriodMapWithString(const std::wstring& text);
  static std::vector<MarketPeriod> GetMarketPeriodWithString(const std::wstring& text, bool callAuction,
                                                             bool spareFlag);
  const HsPeriodTable& HsPeriods() const { return hsPeriods_; }

  // ---- period lookups ----
  int GetMarketPeriod(MarketPeriodInfo& info, int market, const std::wstring& key);
  int GetMarketPeriod(MarketPeriodInfo& info, const MarketCode& code);
  int GetMarketPeriodWithJHJJ(MarketPeriodInfo& info, const MarketCode& code);
  int GetHSMarketPeriod_ONLY_JHJJ(MarketPeriod& period, const MarketCode& code);
  int GetMarketPeriodNp(MarketPeriodInfo& info, int market, const std::wstring& key) const;
  int GetDayMinPeriodCount(int market, const std::wstring& key);
  int GetHSMarketPeriod(MarketPeriodInfo& info, const StockInfo* stock) const;

  // ---- period helpers ----
  static void RemovePeriod_JHJJ(MarketPeriodInfo& info);
  void UpdateHSMarketTradeDate(const StockInfo* stock, MarketPeriodInfo& info) const;
  static void UpdatePeriodCount(std::vector<MarketPeriod>& periods);
  void UpdatePeriodCount_HS(std::vector<MarketPeriod>& periods) const;
  static void UpdateTradeTotalCount(MarketPeriodInfo& info);

  // ---- code times (process-wide table) ----
  static bool SetMarketCodeTime(const MarketCodeDateTime& dateTime, const MarketCode& code);
  static bool SetMarketCodeTime(int tradeDate, int date, int time, const MarketCode& code);
  static bool GetMarketCodeTime(MarketCodeDateTime& dateTime, const MarketCode& code);
  static int GetMarketCodeTradeDate(const MarketCode& code);
  static void ClearMarketCodeTimes();

  // ---- stock defaults ----
  static void GetStkDefaultFixData(const char* code, int market, int kind, int32_t& baseUnit, int32_t& lotSize);

 private:
  MarketInfoV2();
  void LoadUnitFile(int serverType);
  void LoadHsPeriodFile();
  int ServerDate() const;

  UnitTable units5_;
  UnitTable units8_;
  PeriodTable periods5_;
  PeriodTable periods8_;
  HsPeriodTable hsPeriods_;
  std::map<uint16_t, uint32_t> tradeDates5_;
  std::map<uint16_t, uint32_t> tradeDates8_;
  std::wstring baseInfoMd5_;
  std::wstring baseInfoMd5Fut_;
  mutable std::mutex lock_;
  std::wstring hsPeriodMd5_;
};

// Stock code classification of the stock markets.
int8_t GetDecimal(int market, const std::wstring& code);
int GetStockType(int market, const std::wstring& code);
bool IsZQ_SZ(int market, const std::wstring& code);
bool IsZQ_SH(int market, const std::wstring& code);
bool IsZhiShu(int market, const std::wstring& code);

// Installs the quote module's market-information hooks (MarketInfoV2::GetInstance does it).
void InstallMarketInfoHooks();
