// The store of futures-option reference data: option types per market (with change detection), underlyings
// per option variety, code lists per variety and underlying, and per underlying the call/put pairs by expiry
// and strike. Fed by the quote request layer's answers, read by the option views.
//
// Thread affinity: UI thread only (answers are dispatched there); no lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

#define REFDATA_API __attribute__((visibility("default")))

struct MarketVariety {
  uint16_t market = 0;
  uint32_t variety = 0;
  bool operator<(const MarketVariety& o) const { return market != o.market ? market < o.market : variety < o.variety; }
  bool operator==(const MarketVariety&) const = default;
};

struct DerurirOptionType {
  int32_t id = 0;
  std::string name;  // code page 936
  bool operator==(const DerurirOptionType&) const = default;
};

struct OptionUnderlyingInfo {
  std::string uniqueId;
  MarketCode underlying;
  MarketCode indexUnderlying;
  int32_t expireDate = 0;
  int32_t extra = 0;
  bool updated = false;
  bool operator==(const OptionUnderlyingInfo&) const = default;
};

struct CallAndPutOption {
  MarketCode call;
  MarketCode put;
  int32_t index = 0;
  int32_t expireDate = 0;
  bool operator==(const CallAndPutOption&) const = default;
};

struct OptionUnderlyingUseInfo {
  uint16_t market = 0;
  uint32_t variety = 0;
  int32_t useCount = 0;
  bool operator==(const OptionUnderlyingUseInfo&) const = default;
};

enum OptionShowType : int32_t { kOptionShowBoth = 0, kOptionShowCall = 1, kOptionShowPut = 2 };

// The five fields of a decoded multi-field quote record that the store reads.
struct OptionQuoteRecord {
  std::string code;
  uint8_t market = 0;
  double strike = 0;
  uint32_t expireDate = 0;
  uint8_t callPut = 0;  // 1 call, else put
};

class REFDATA_API COptionDataFuture {
 public:
  using StrikeMap = std::map<double, CallAndPutOption>;
  using ExpiryMap = std::map<uint32_t, StrikeMap>;
  using UnderlyingIndex = std::map<MarketCode, ExpiryMap>;

  static COptionDataFuture* GetInstance();
  static void ReleaseInstance();

  void SetMarketOptionTypeList(unsigned short market, const std::vector<DerurirOptionType>& list);
  bool UpdateMarketVariety2NewData();
  bool IsMarketVarietyChanged() const { return m_bChanged; }
  void SetOptionUnderlyingList(const MarketVariety& variety, std::vector<OptionUnderlyingInfo>& list);
  void UpdateOptionUnderlyingList(const MarketVariety& variety, std::vector<OptionUnderlyingInfo>& list);
  void SetVarietyList(const MarketVariety& variety, const std::string& key, const std::vector<MarketCode>& codes);
  void SetOptionUnderlying2MarketCodeList(const MarketCode& underlying, const OptionQuoteRecord* records, int count);

  std::vector<DerurirOptionType> GetMarketOptionTypeList(unsigned short market) const;
  std::vector<std::vector<DerurirOptionType>> GetMarketOptionList(const std::vector<unsigned short>& markets) const;
  std::vector<OptionUnderlyingInfo> GetOptionUnderlyingList(const MarketVariety& variety) const;
  std::vector<MarketCode> GetOptionUnderlyingMarketCodeList(const MarketVariety& variety) const;
  OptionUnderlyingInfo GetOptionUnderlyingInfo(const MarketCode& underlying, const MarketVariety& variety) const;
  OptionUnderlyingInfo GetOptionUnderlyingInfo(const MarketCode& underlying, const MarketVariety& variety,
                                               unsigned int expireDate) const;
  const std::vector<MarketCode>& GetMarketCodeList(const MarketVariety& variety, const std::string& key) const;
  const std::vector<CallAndPutOption>& GetUnderlyingCallAndPutOptionList(const MarketCode& underlying) const;
  const std::vector<MarketCode>& GetUnderlyingMarketCodeList(const MarketCode& underlying) const;
  const CallAndPutOption& FindUnderlyingCallAndPutOptionByStrikePrice(const MarketCode& underlying,
                                                                     unsigned int expireDate, double strike) const;
  const UnderlyingIndex& GetUnderlyingMap2Expiration2StrikePrice2OptionCodeMap() const { return m_futureIndex; }

  // ---- selection shared by the option views ----
  void SetSelectedMarketVariety(const MarketVariety& v) { m_selectedVariety = v; }
  const MarketVariety& GetSelectedMarketVariety() const { return m_selectedVariety; }
  void SetSelectedUnderlying(const MarketCode& u) { m_selectedUnderlying = u; }
  const MarketCode& GEtSelectedUnderlying() const { return m_selectedUnderlying; }
  void SetSelectedOptionUnderlyingInfo(const OptionUnderlyingInfo& i) { m_selectedInfo = i; }
  const OptionUnderlyingInfo& GetSelectedOptionUnderlyingInfo() const { return m_selectedInfo; }
  void SetOptionShowType(OptionShowType t) { m_showType = t; }
  const OptionShowType& GetOptionShowType() const { return m_showType; }
  // The lists of the selected underlying: futures unless it is in market 0 or 1 (ETF options).
  const std::vector<CallAndPutOption>& GetUnderlyingCallAndPutOptionList_Current() const;
  const std::vector<MarketCode>& GetUnderlyingMarketCodeList_Current() const;
  const CallAndPutOption& FindUnderlyingCallAndPutOptionByStrikePrice_Current(unsigned int expireDate, double strike) const;

  // ---- use counts of option varieties ("\config\user\OptionConfig.ini") ----
  void AddOptionUnderlyingUseInfo(unsigned short market, unsigned int variety);
  std::vector<OptionUnderlyingUseInfo> GetOptionUnderlyingUseInfo() const { return m_useList; }
  // A repeated load merges: an entry already in memory keeps the larger of the two counts.
  void LoadOptionUnderlyingUseInfo();
  void SaveOptionUnderlyingUseInfo();

 private:
  COptionDataFuture() = default;
  OptionUnderlyingInfo FindUnderlying(const MarketCode& underlying, const MarketVariety& variety, bool byExpiry,
                                      unsigned int expireDate) const;

  std::map<unsigned short, std::vector<DerurirOptionType>> m_committedTypes;
  std::map<unsigned short, std::vector<DerurirOptionType>> m_pendingTypes;
  bool m_bChanged = true;
  std::map<MarketVariety, std::map<std::string, std::vector<MarketCode>>> m_varietyCodes;
  UnderlyingIndex m_futureIndex;
  std::map<MarketCode, std::vector<CallAndPutOption>> m_futurePairs;
  std::map<MarketCode, std::vector<MarketCode>> m_futureCodes;
  std::map<MarketVariety, std::vector<OptionUnderlyingInfo>> m_underlyings;

  MarketVariety m_selectedVariety;
  MarketCode m_selectedUnderlying;
  OptionUnderlyingInfo m_selectedInfo;
  OptionShowType m_showType = kOptionShowBoth;
  std::vector<OptionUnderlyingUseInfo> m_useList;
  bool m_bUseChanged = false;
};
