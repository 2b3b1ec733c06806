// The replay player: keeps the downloaded replay days (at most ten at once), plays the current day on a
// clock that the replay window advances tick by tick, and builds its one-minute bars up to that clock.
// It posts nothing; its users read it after each call.
//
// Thread affinity: UI thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/MarketPeriod.h"
#include "Marketcore/MarketReplayFile.h"
#include "Marketcore/QuoteKLine.h"

#define MARKETCORE_API __attribute__((visibility("default")))

struct ReplayCodeKey {
  uint64_t date = 0;  // yyyymmdd
  uint16_t market = 0;
  std::string code;

  bool operator==(const ReplayCodeKey&) const = default;
  bool operator<(const ReplayCodeKey& o) const {
    return std::tie(date, market, code) < std::tie(o.date, o.market, o.code);
  }
};

struct ReplayQuoteInfo {
  ReplayFileHeader header;
  std::vector<BaseQt> details;
};

class MARKETCORE_API MarketReplayMgr {
 public:
  struct ReplayBasePrices {
    float preSettlement = 0;
    float preClose = 0;
    float open = 0;
    int32_t firstTradeIndex = -1;
  };

  static MarketReplayMgr* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();

  // Written directly by the replay window: 1, 3, 10, 30, 60, 120 or 600.
  int32_t m_nSpeed = 60;

  void SetCodeAndDateReplayQuoteData(const MarketCode& code, uint64_t date, ReplayFileHeader& header,
                                     std::vector<BaseQt>& details);
  void SetCodeAndDateRequestDateTime(const MarketCode& code, uint64_t date, int serverDate, int serverTime);
  bool GetCodeAndDateRequestDateTime(const MarketCode& code, uint64_t date, int& outDate, int& outTime) const;

  void SetQuoteDataKey(int market, const std::string& code, int date);
  ReplayCodeKey GetQuoteDataKey() const { return m_curKey; }
  uint64_t GetCurDate() const { return m_curKey.date; }
  void SetCurPlayCode(const MarketCode& code) { m_playCode = code; }
  MarketCode GetCurPlayCode() const { return m_playCode; }
  int GetCurPlayIndex() const { return m_nPlayIndex; }
  uint64_t GetCurTime() const;

  void ClearQuoteData();
  // 0 no data or no periods, 1 playing, 2 the day is over, 3 standing at the live limit.
  int UpdateReplayData();
  // 0 rewind, 1 back 30 s, 2 forward 30 s, 3 to the end.
  void ResetQuoteData(int market, const std::string& code, int date, int action);
  void SkipToIndex(int index);
  bool LimitTime();
  void RefreshData();

  const ReplayQuoteInfo& GetCodeAndDate2ReplayQuoteData(const MarketCode& code, uint64_t date) const;
  const std::vector<BaseQt>& GetCodeAndDate2ReplayDetail(const MarketCode& code, uint64_t date) const;
  const std::vector<BaseQt>& GetCodeAndDate2ReplayDeal(const MarketCode& code, uint64_t date, int minVolume);
  const std::vector<int>& GetCodeAndDate2ReplayFilterIndex(const MarketCode& code, uint64_t date, int minVolume) const;
  std::vector<tagQuoteKLine>& GetCodeAndDate2ReplayKLine(const MarketCode& code, uint64_t date);
  std::vector<MarketPeriod> GetReplayDatePeriod(const MarketCode& code, uint64_t date) const;
  int GetEndTime(const MarketCode& code, uint64_t date) const;
  ReplayBasePrices GetBasePriceByCodeDate(const MarketCode& code, uint64_t date) const;
  bool GetLimitUpPrice(const MarketCode& code, uint64_t date, double& up, double& down) const;

  // The day's minute list yyyymmddHHMM (empty when the day is not stored), and its limit time.
  std::vector<int64_t> GetReplayMinutes(const MarketCode& code, uint64_t date) const;
  uint64_t GetLimitTimeOf(const MarketCode& code, uint64_t date) const;
  size_t StoredDayCount() const { return m_data.size(); }

 private:
  MarketReplayMgr() = default;
  ~MarketReplayMgr() = default;

  // High/low tracking of the bar being built.
  struct HighLowTrack {
    int32_t barMinute = 0;
    int32_t started = 0;
    float dayHigh = 0;
    float dayLow = 0;
  };

  uint64_t ForwardTargetTime(const std::vector<MarketPeriod>& periods, int step);
  uint64_t BackwardTargetTime(const std::vector<MarketPeriod>& periods, int step);
  bool LimitTime(uint64_t& time, const std::vector<BaseQt>& details, const std::vector<MarketPeriod>& periods) const;
  void MergeLoop(uint64_t target);
  void MergeData(std::vector<tagQuoteKLine>& bars, const std::vector<BaseQt>& details,
                 const std::vector<MarketPeriod>& periods, const float divisor, const int decimals,
                 const uint64_t target);
  float CalculateAvgPrice(const std::vector<BaseQt>& details, int index, float fallback, float divisor, int decimals);
  // Pieces of MergeData.
  void MergeFirstBar(std::vector<tagQuoteKLine>& bars, const std::vector<BaseQt>& details,
                     const std::vector<MarketPeriod>& periods, const std::vector<int64_t>& minutes, float divisor);
  void UpdateHighLow(tagQuoteKLine& bar, float price, const BaseQt& record, float divisor);
  bool BarCloses(const std::vector<BaseQt>& details, int64_t barMinute, bool atEdge,
                 const std::vector<MarketPeriod>& periods) const;
  void FoldClosingRecords(std::vector<tagQuoteKLine>& bars, const std::vector<BaseQt>& details,
                          const std::vector<int64_t>& minutes, float divisor, int decimals);

  const ReplayQuoteInfo* FindDay(const ReplayCodeKey& key) const;
  template <class Map>
  static const typename Map::mapped_type* Find(const Map& map, const ReplayCodeKey& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  }

  std::map<ReplayCodeKey, ReplayQuoteInfo> m_data;
  int32_t m_nPlayIndex = 0;
  uint64_t m_nPlayTime = 0;
  std::vector<tagQuoteKLine> m_bars;
  std::map<ReplayCodeKey, std::vector<int64_t>> m_minutes;
  std::map<ReplayCodeKey, std::map<int, std::vector<BaseQt>>> m_deals;
  std::map<ReplayCodeKey, std::map<int, std::vector<int>>> m_dealIndexes;
  std::map<ReplayCodeKey, std::vector<MarketPeriod>> m_periods;
  std::map<ReplayCodeKey, ReplayBasePrices> m_basePrices;
  std::map<ReplayCodeKey, uint64_t> m_limits;
  std::map<ReplayCodeKey, int64_t> m_arrivals;
  ReplayCodeKey m_curKey;
  int64_t m_closeVolume = 0;
  uint64_t m_closeAmount = 0;
  double m_priceSum = 0;
  HighLowTrack m_track;
  // The closing records have been folded into the final bar.
  bool m_bDayClosed = false;
  MarketCode m_playCode;
};
