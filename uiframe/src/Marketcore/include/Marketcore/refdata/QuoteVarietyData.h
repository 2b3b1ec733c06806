// The futures variety configuration, "derurir_app_peizhi.txt" in the trade configuration folder: varieties
// per market, sort-index groups, sessions and night flags, holidays, index and main-continuous pairs,
// related varieties, spot/futures pairs, index display lists, hidden codes and the market 8/220 names.
//
// Thread affinity: any thread. The tables are one set behind a shared mutex; a read of the file parses
// into a fresh set off the lock and swaps it in, so a lookup never sees a half-read file and a failed read
// leaves the last good set. References handed out stay valid until the next read of the file.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Marketcore/MarketCode.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "mfc/cstring.h"

#define REFDATA_API __attribute__((visibility("default")))

// The key of a variety kind: market compared unsigned, then type compared signed.
struct MarketType {
  uint16_t market = 0;
  int16_t type = 0;
  MarketType() = default;
  MarketType(int m, int t) : market(static_cast<uint16_t>(m)), type(static_cast<int16_t>(t)) {}
  bool operator<(const MarketType& o) const {
    return market != o.market ? market < o.market : type < o.type;
  }
  bool operator==(const MarketType& o) const { return market == o.market && type == o.type; }
};

namespace DERURIR {

struct DerurirTypes {
  int32_t market = -1;
  std::string name;  // code page 936; a sort-index group's "tag"
  std::string code;  // code page 936
  std::string key;   // sort-index group key
  int32_t type = -1;
  int32_t groupParam = 0;
  bool operator==(const DerurirTypes&) const = default;
};

struct NightCodeInfo {
  int32_t market = -1;
  int32_t type = -1;
  int32_t tradeType = 0;  // 1: trades at night
  std::string name;
  std::string code;
  std::string tradeTime;  // "hhmm-hhmm,hhmm-hhmm"
  std::vector<std::pair<int32_t, int32_t>> tradeTimeRanges;
};

// Every table of the file; one set is current at a time.
struct VarietyTables {
  std::map<int32_t, std::vector<DerurirTypes>> m_mapDerurirTypes;
  std::vector<std::vector<DerurirTypes>> m_vecSortIndexVariety;
  std::map<MarketType, NightCodeInfo> m_mapNightCode;
  std::set<int32_t> m_setNightMarket;
  std::set<int32_t> m_setHoliday;
  std::set<int32_t> m_setNoNightWorkDay;
  std::map<MarketCode, MarketCode> m_mapIndex2Main;
  std::map<MarketCode, MarketCode> m_mapMain2Index;
  std::map<MarketCode, MarketCode> m_mapFuture2Spot;
  std::map<MarketCode, MarketCode> m_mapSpot2Future;
  std::map<MarketCode, MarketCode> m_mapRelatedOption;
  std::map<MarketType, std::vector<DerurirTypes>> m_mapNeipanRelated;
  std::map<MarketType, std::vector<DerurirTypes>> m_mapWaipanRelated;
  std::map<MarketType, int32_t> m_mapIndexOrDebtType;
  std::map<std::string, std::string> m_mapMarket8To220;
  std::map<std::string, std::string> m_mapMarket220To8;
  std::map<MarketCode, std::wstring> m_mapHotChartVarietyName;
  std::vector<MarketCode> m_vecHotChartVarietyIndex;
  std::map<MarketCode, std::wstring> m_mapHotChartIndustryName;
  std::vector<MarketCode> m_vecHotChartIndustryIndex;
  std::map<MarketCode, std::wstring> m_mapRankVarietyName;
  std::vector<MarketCode> m_vecRankVarietyIndex;
  std::map<MarketCode, std::wstring> m_mapRankIndustryName;
  std::vector<MarketCode> m_vecRankIndustryIndex;
  std::set<MarketCode> m_setHideCodes;
  std::set<MarketCode> m_setJump2RecentCodes;
};

class REFDATA_API QuoteVarietyData {
 public:
  static QuoteVarietyData* GetInstance();
  // Deletes the handle; the tables stay.
  static void ReleaseInstance();

  // ---- the file ----
  // Refills the tables from the file; with `readAll` false only the varieties and sort-index groups.
  // False, tables unchanged, when the file is missing or unusable.
  bool ReadDerurirTypesData(bool readAll);
  // After a verified download: re-reads the two index display sections and posts broadcast 68.
  bool UpdatePeizhiLiveData();
  // Parses a document text (from its first "{") into `tables` as a read would; false on unusable text.
  // Used by the readers and the fuzz target.
  static bool ParseInto(const std::string& text, VarietyTables& tables, bool readAll);

  // ---- sessions and break texts ----
  std::vector<int> GetTradeTime(const MarketCode& code);
  const NightCodeInfo& GetNightCodeInfo(const MarketCode& code);
  const std::map<MarketType, NightCodeInfo>& GetNightCodeMap();
  bool IsNightCode(const MarketCode& code);
  bool IsNightCode(int market, int type);
  bool IsMarketHaveNightCode(int market);
  bool IsHoliday(int date);
  bool IsNoNightWorkDay(int date);
  CString GetStopTime(const MarketCode& code);
  CString GetNextTradeOpenTime(const MarketCode& code, int& value);

  // ---- variety lookups ----
  bool GetQuoteVarietyData(int market, std::vector<DerurirTypes>& out);
  bool GetQuoteMarket(std::vector<int>& out);
  const std::vector<std::vector<DerurirTypes>>& GetSortIndexVariety();
  const std::vector<DerurirTypes>& GetSortIndexByIndexKey(const std::string& key);
  std::vector<MarketCode> GetSortIndexMarketCodeListByIndexKey(const std::string& key);
  std::string GetSortIndexVarietyKey(const std::string& name);
  std::string GetSortIndexVarietyName(const CString& key);
  bool IsDerurirIndustryIndex(const MarketCode& code);
  bool IsIndustryIndexList(const CString& key);

  std::optional<RefStock> FindMainContinuousCodeByIndexMarketCode(const MarketCode& index);
  std::optional<RefStock> FindIndexMarketCodeByMainMarketCode(const MarketCode& main);

  const std::vector<MarketCode>& GetHotChartVarietyIndexList();
  const std::vector<MarketCode>& GetHotChartIndustryIndexList();
  const std::vector<MarketCode>& GetPriceChangeRankVarietyIndexList();
  const std::vector<MarketCode>& GetPriceChangeRankIndustryIndexList();
  CString GetHotChartVarietyIndexDisplayName(const MarketCode& code);
  CString GetHotChartIndustryIndexDisplayName(const MarketCode& code);
  CString GetVarietyIndexDisplayName(const MarketCode& code);
  CString GetIndustryIndexDisplayName(const MarketCode& code);
  std::vector<MarketCode> GetFilterOfHotChartVarietyIndexCodeList(const std::vector<MarketCode>& codes);
  std::vector<MarketCode> GetFilterOfHotChartIndustryIndexCodeList(const std::vector<MarketCode>& codes);
  std::vector<MarketCode> GetFilterOfVarietyIndexCodeList(const std::vector<MarketCode>& codes);
  std::vector<MarketCode> GetFilterOfIndustryIndexCodeList(const std::vector<MarketCode>& codes);

  bool GetFuture2SpotCode(const MarketCode& futures, MarketCode& spot);
  bool GetSpot2DerurirCode(const MarketCode& spot, MarketCode& futures);
  bool getConvertedMarketCode(const MarketCode& code, MarketCode& out);
  bool IsCodeHaveSpotOrDerurir(const MarketCode& code);
  bool IsRelatedOptionStockCode(const MarketCode& code, MarketCode& out);

  const std::vector<DerurirTypes>& GetRelatedNeipanVariety(const MarketType& key);
  const std::vector<DerurirTypes>& GetRelatedNeipanVariety(const MarketCode& code);
  const std::vector<DerurirTypes>& GetRelatedWaipanVariety(const MarketType& key);
  const std::vector<DerurirTypes>& GetRelatedWaipanVariety(const MarketCode& code);
  std::vector<MarketCode> GetRelatedNeipanVarietyMarketCodeType(const MarketCode& code);
  std::vector<MarketCode> GetRelatedWaipanVarietyMarketCodeType(const MarketCode& code);
  std::vector<MarketCode> GetRelatedVarietyMarketCodeType(const MarketCode& code);
  std::vector<MarketCode> GetRelatedSimilarVarietyMarketCodeType(const MarketCode& code);

  std::string GetMarket220CodeNameByMarket8(const std::string& code);
  std::string GetMarket8CodeNameByMarket220(const std::string& displayCode);
  bool IsMarketCodeNeed2Hide(const MarketCode& code);
  void FilterMarketCode2Hide(std::vector<MarketCode>& codes);
  bool IsCodeJump2RecentList(const MarketCode& code);
  bool IsCodeBelong2StockIndex(const MarketType& key);

  // A copy of the current tables (tests, the user variety configuration).
  VarietyTables Snapshot();
  // How many times the file was read (tests: the cached misses).
  static int FileReadCount();
  // Empties every table and cache (tests only: the tables otherwise live for the whole process).
  static void ClearForTest();

 private:
  QuoteVarietyData() = default;
  std::string ReadPeizhiData();
  CString GetFilePath();
  static void AddVarietyData(VarietyTables& t, int market, const std::string& name, const std::string& code, int type);
  static void AddWaiPanRelatedVarietyData(VarietyTables& t, const MarketType& key, int market,
                                          const std::string& name, const std::string& code, int type);
  CString DisplayName(const std::map<MarketCode, std::wstring> VarietyTables::*table, const MarketCode& code);
  std::vector<MarketCode> Filter(const std::map<MarketCode, std::wstring> VarietyTables::*table,
                                 const std::vector<MarketCode>& codes);
  bool DayState(const MarketCode& code, int& date, int& time, bool& closed, bool& evening, std::vector<int>& sessions);

  friend class QuoteVarietyDataAccess;
};

bool IsDerurirIndustryIndex(const MarketCode& code);
bool IsCodeJump2RecentList(const MarketCode& code);
bool IsCodeBelong2StockIndex(const MarketType& key);

}  // namespace DERURIR
